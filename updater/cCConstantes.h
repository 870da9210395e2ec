#pragma once
// The updater's fixed texts. They are constants of the program: setting one
// is accepted and changes nothing, except the installation folder, which the
// run stores once the user has chosen it.

#include <QString>

namespace actualizador {

class cCConstantes {
public:
    QString NombreAplicacion() const { return QStringLiteral("."); }
    void setNombreAplicacion(const QString&) {}
    QString Aplicacion() const { return QStringLiteral("."); }
    void setAplicacion(const QString&) {}
    QString SplashAplicacion() const { return QStringLiteral("Brumel"); }
    void setSplashAplicacion(const QString&) {}
    QString SplashVersion() const { return QStringLiteral("Actualización"); }
    void setSplashVersion(const QString&) {}
    QString SplashCopyRight() const { return QStringLiteral("Norvex S.L."); }
    void setSplashCopyRight(const QString&) {}
    // The grade-entry program's executable, in the folder test and the running test.
    QString MainNombreEXE() const { return QStringLiteral("Brumel"); }
    void setMainNombreEXE(const QString&) {}
    QString MainDirPathEXE() const { return m_mainDirPathEXE; }
    void setMainDirPathEXE(const QString& carpeta) { m_mainDirPathEXE = carpeta; }

private:
    QString m_mainDirPathEXE;
};

// The one shared instance, alive until the program ends.
cCConstantes& objConstantes();

} // namespace actualizador
