#pragma once
#include "registry/Registry.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class frmAcerca;
}

namespace brumel {

// The About box: the product texts, the program's revision, the maker's
// notice, and a button that starts the system-information tool.
class frmAcerca : public QDialog {
    Q_OBJECT
public:
    explicit frmAcerca(QWidget* parent = nullptr);
    ~frmAcerca() override;

    // Starts the system-information tool named in the machine registry, or
    // says that it is not available.
    void StartSysInfo();

    // Reads a text value of a registry key. False, with valor empty, when the
    // key or the value does not exist.
    static bool GetKeyValue(plat::registry::Root raiz, const QString& clave, const QString& nombreValor,
                            QString& valor);

    // Starts a program without waiting for it; false when it cannot start.
    using Arrancador = std::function<bool(const QString& programa)>;
    // Tests put a recorder in place of the real start.
    void setArrancador(Arrancador arrancador) { m_arrancador = std::move(arrancador); }

    Ui::frmAcerca* ui() const { return m_ui.get(); }

public slots:
    void cmdSysInfo_Click();

private:
    bool iniciarHerramienta();

    std::unique_ptr<Ui::frmAcerca> m_ui;
    Arrancador m_arrancador;
};

} // namespace brumel
