#pragma once
// A virtual X display of the test's own (Xvfb), on which the built programs
// run as on a desktop, and what a user does there: see which windows are
// shown and with which titles, close a window with its close box, press a
// key in a window.
//
// There is no window manager on the display, so the test does what one does
// for the user: it gives a window the keyboard focus, and it asks a window to
// close with the WM_DELETE_WINDOW message, which is what a click on the close
// box sends.

#include <QList>
#include <QProcess>
#include <QString>
#include <cstdint>

struct xcb_connection_t;

namespace pruebas {

struct VentanaX {
    uint32_t id = 0;
    QString titulo;
};

class PantallaVirtual {
public:
    PantallaVirtual();
    ~PantallaVirtual();
    PantallaVirtual(const PantallaVirtual&) = delete;
    PantallaVirtual& operator=(const PantallaVirtual&) = delete;

    // Empty when the display is ready; otherwise why it is not.
    QString error() const { return m_error; }
    // The display's name for DISPLAY, ":<number>".
    QString nombre() const { return m_nombre; }

    // The windows on the screen now: top-level windows that are mapped.
    QList<VentanaX> ventanas();
    // Asks the window to close, as its close box does.
    void cerrar(uint32_t ventana);
    // Gives the window the keyboard and presses and releases the key (an X keysym) in it.
    void pulsar(uint32_t ventana, uint32_t keysym);

private:
    uint32_t atomo(const char* nombre);
    QString titulo(uint32_t ventana);
    uint8_t codigoTecla(uint32_t keysym);

    QProcess m_servidor;
    QString m_nombre;
    QString m_error;
    xcb_connection_t* m_x = nullptr;
    uint32_t m_raiz = 0;
};

} // namespace pruebas
