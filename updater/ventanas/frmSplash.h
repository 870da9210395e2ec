#pragma once
// The splash window: the application's name, "Actualización" and the maker
// over the splash picture, for 2.5 seconds. Its timer carries the program on.

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class frmSplash;
}

namespace actualizador {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    // siguiente runs once the splash has closed: it shows the next windows.
    explicit frmSplash(std::function<void()> siguiente = {}, QWidget* parent = nullptr);
    ~frmSplash() override;

    Ui::frmSplash* ui() const { return m_ui.get(); }
    QTimer& tmrTemporizador() { return m_temporizador; }

public slots:
    void tmrTemporizador_Timer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PonerTextos();

    std::unique_ptr<Ui::frmSplash> m_ui;
    QTimer m_temporizador;
    std::function<void()> m_siguiente;
    QPixmap m_imagen;
};

} // namespace actualizador
