#pragma once
// The data-link form: the provider, the database file and its password of a
// connection string. Other keys of the string are kept as they are.

#include <QDialog>

#include <memory>

namespace Ui {
class frmEnlaceDatos;
}

namespace actualizador {

class frmEnlaceDatos : public QDialog {
    Q_OBJECT
public:
    explicit frmEnlaceDatos(QWidget* parent = nullptr);
    ~frmEnlaceDatos() override;

    void setCadena(const QString& cadena);
    // The string with the form's fields.
    QString cadena() const;

    Ui::frmEnlaceDatos* ui() const { return m_ui.get(); }

private slots:
    void cmdExaminar_Click();

private:
    std::unique_ptr<Ui::frmEnlaceDatos> m_ui;
    QString m_cadena;
};

} // namespace actualizador
