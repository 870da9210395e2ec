#pragma once
// Keeps a connection string in a one-line connection file beside a
// connection-description file (<folder>/<name>.cfg for <folder>/<name>.udl),
// splits it into its usual keys, and lets the user make or edit it in the
// data-link form. Every operation reports failure only through its result.

#include <QString>

class QWidget;

namespace actualizador {

class clsEditUdl {
public:
    // Reads the connection file (or, the first time, the third item of the
    // description file, which it then keeps in a new connection file) and
    // fills the properties.
    bool GetUdlInit();
    // Lets the user edit the string in the data-link form over ventana and saves it.
    bool OpenUdl(QWidget* ventana);
    // Writes the string as the one line of the connection file, readable by its owner only.
    bool SaveUdl(const QString& cadena);
    bool UdlExists() const;
    // The value of "<nombre>=" in cadena, found without regard to case; empty when absent.
    QString Properties(const QString& nombre, const QString& cadena) const;
    // A new string made in the data-link form over ventana, as the data layer completes it.
    QString CreateUdl(QWidget* ventana);
    // The description file's name without its extension, and its folder with a trailing separator.
    QString GetUdlName() const;
    QString GetUdlDir() const;
    // The connection file.
    QString RutaConexion() const { return GetUdlDir() + GetUdlName() + QStringLiteral(".cfg"); }

    QString Provider() const { return m_provider; }
    void setProvider(const QString& v) { m_provider = v; }
    QString IntegratedSecurity() const { return m_integratedSecurity; }
    void setIntegratedSecurity(const QString& v) { m_integratedSecurity = v; }
    QString PersistSecurityInfo() const { return m_persistSecurityInfo; }
    void setPersistSecurityInfo(const QString& v) { m_persistSecurityInfo = v; }
    QString UserId() const { return m_userId; }
    void setUserId(const QString& v) { m_userId = v; }
    QString InitialCatalog() const { return m_initialCatalog; }
    void setInitialCatalog(const QString& v) { m_initialCatalog = v; }
    QString DataSource() const { return m_dataSource; }
    void setDataSource(const QString& v) { m_dataSource = v; }
    QString InitialFileName() const { return m_initialFileName; }
    void setInitialFileName(const QString& v) { m_initialFileName = v; }
    QString Mode() const { return m_mode; }
    void setMode(const QString& v) { m_mode = v; }
    QString ConnectTimeout() const { return m_connectTimeout; }
    void setConnectTimeout(const QString& v) { m_connectTimeout = v; }
    QString UDLFilePath() const { return m_udlFilePath; }
    void setUDLFilePath(const QString& v) { m_udlFilePath = v; }
    QString ExtendedProperties() const { return m_extendedProperties; }
    void setExtendedProperties(const QString& v) { m_extendedProperties = v; }
    QString CurrentLanguage() const { return m_currentLanguage; }
    void setCurrentLanguage(const QString& v) { m_currentLanguage = v; }
    QString NetWorkAddress() const { return m_netWorkAddress; }
    void setNetWorkAddress(const QString& v) { m_netWorkAddress = v; }
    QString NetworkLibrary() const { return m_networkLibrary; }
    void setNetworkLibrary(const QString& v) { m_networkLibrary = v; }
    QString ApplicationName() const { return m_applicationName; }
    void setApplicationName(const QString& v) { m_applicationName = v; }
    QString InitString() const { return m_initString; }
    void setInitString(const QString& v) { m_initString = v; }

    // The value of the key numbered numeroClave (1 "Provider=" … 15
    // "Application Name="; there is no 10) in cadena; empty when absent.
    static QString ValorDeClave(const QString& cadena, int numeroClave);

private:
    void RutaPorDefecto();
    void rellenar(const QString& cadena);

    QString m_provider;
    QString m_integratedSecurity;
    QString m_persistSecurityInfo;
    QString m_userId;
    QString m_initialCatalog;
    QString m_dataSource;
    QString m_initialFileName;
    QString m_mode;
    QString m_connectTimeout;
    QString m_udlFilePath;
    QString m_extendedProperties;
    QString m_currentLanguage;
    QString m_netWorkAddress;
    QString m_networkLibrary;
    QString m_applicationName;
    QString m_initString;
};

} // namespace actualizador
