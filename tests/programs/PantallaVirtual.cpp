/*
 * Starts an Xvfb server, reads the display number it prints on its standard output, and connects
 * to that display with xcb. The constructor stops at the first step that fails and records why in
 * m_error; the other members then work through the connection and the root window it found.
 * Windows are found by asking the root for its children and keeping the viewable ones with their
 * titles. Closing a window and pressing keys are sent as synthetic events and flushed at once, so
 * they reach the server right away. The destructor disconnects first, then stops the server.
 */
#include "PantallaVirtual.h"

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/prctl.h>

namespace pruebas {

namespace {

// Replies of xcb are allocated with malloc and freed by the caller.
template <typename T>
using Respuesta = std::unique_ptr<T, decltype(&std::free)>;

// A null reply, as xcb gives on an error, yields an empty wrapper, which callers test before use.
template <typename T>
Respuesta<T> respuesta(T* r)
{
    return Respuesta<T>(r, &std::free);
}

// Bounds the server's start and also each separate wait for more of its output.
constexpr int EsperaServidorMs = 15000;

} // namespace

PantallaVirtual::PantallaVirtual()
{
    m_servidor.setStandardErrorFile(QProcess::nullDevice());
    // A test killed on its timeout takes its display with it; the programs
    // on the display end when it goes.
    m_servidor.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // -displayfd makes the server take a free display number itself and write
    // it out once it accepts clients, so tests that run at once never meet.
    m_servidor.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                              QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp")});
    if (!m_servidor.waitForStarted(EsperaServidorMs)) {
        m_error = QStringLiteral("Xvfb no arranca: ") + m_servidor.errorString();
        return;
    }
    QByteArray numero;
    // The number may come in pieces, so output is gathered until a newline shows or one wait
    // passes with nothing new.
    while (!numero.contains('\n') && m_servidor.waitForReadyRead(EsperaServidorMs))
        numero += m_servidor.readAllStandardOutput();
    if (!numero.contains('\n')) {
        m_error = QStringLiteral("Xvfb no dice su número de pantalla");
        return;
    }
    // Output "42\n" becomes ":42".
    m_nombre = QLatin1Char(':') + QString::fromLatin1(numero.trimmed());

    int pantalla = 0;
    m_x = xcb_connect(m_nombre.toLatin1().constData(), &pantalla);
    // xcb_connect hands back a connection object even when it fails, so the error is asked for;
    // m_x stays set and the destructor still disconnects it.
    if (xcb_connection_has_error(m_x)) {
        m_error = QStringLiteral("No hay conexión con la pantalla ") + m_nombre;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_x));
    // Walks the setup's screen list to the screen the display name selected, which is the first
    // one for a bare ":N".
    for (int i = 0; i < pantalla; ++i)
        xcb_screen_next(&it);
    m_raiz = it.data->root;
}

PantallaVirtual::~PantallaVirtual()
{
    if (m_x)
        xcb_disconnect(m_x);
    // terminate lets Xvfb exit by itself; kill follows after 5 s, and the last wait reaps the
    // process.
    if (m_servidor.state() != QProcess::NotRunning) {
        m_servidor.terminate();
        if (!m_servidor.waitForFinished(5000))
            m_servidor.kill();
        m_servidor.waitForFinished(5000);
    }
}

uint32_t PantallaVirtual::atomo(const char* nombre)
{
    // A blocking round trip; only_if_exists 0 makes the server create the atom when it has none.
    auto r = respuesta(xcb_intern_atom_reply(m_x, xcb_intern_atom(m_x, 0, uint16_t(std::strlen(nombre)), nombre), nullptr));
    return r ? r->atom : uint32_t(XCB_ATOM_NONE);
}

QString PantallaVirtual::titulo(uint32_t ventana)
{
    // The UTF-8 title of today's toolkits, else the old Latin-1 one.
    auto r = respuesta(xcb_get_property_reply(
        m_x, xcb_get_property(m_x, 0, ventana, atomo("_NET_WM_NAME"), atomo("UTF8_STRING"), 0, 1024), nullptr));
    // The length of 1024 is counted in 32-bit units, so titles of up to 4096 bytes are read.
    if (r && xcb_get_property_value_length(r.get()) > 0)
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                                 xcb_get_property_value_length(r.get()));
    r = respuesta(xcb_get_property_reply(
        m_x, xcb_get_property(m_x, 0, ventana, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 1024), nullptr));
    if (r && xcb_get_property_value_length(r.get()) > 0)
        return QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(r.get())),
                                   xcb_get_property_value_length(r.get()));
    return {};
}

QList<VentanaX> PantallaVirtual::ventanas()
{
    QList<VentanaX> lista;
    if (!m_x)
        return lista;
    // Without a window manager every top-level window is a child of the root.
    auto arbol = respuesta(xcb_query_tree_reply(m_x, xcb_query_tree(m_x, m_raiz), nullptr));
    if (!arbol)
        return lista;
    const xcb_window_t* hijas = xcb_query_tree_children(arbol.get());
    for (int i = 0; i < xcb_query_tree_children_length(arbol.get()); ++i) {
        auto atributos =
            respuesta(xcb_get_window_attributes_reply(m_x, xcb_get_window_attributes(m_x, hijas[i]), nullptr));
        // Unmapped windows, and mapped ones under an unmapped parent, are left out.
        if (atributos && atributos->map_state == XCB_MAP_STATE_VIEWABLE)
            lista.append({hijas[i], titulo(hijas[i])});
    }
    return lista;
}

void PantallaVirtual::cerrar(uint32_t ventana)
{
    xcb_client_message_event_t mensaje{};
    mensaje.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 makes the data five 32-bit values: the protocol atom first, then the time.
    mensaje.format = 32;
    mensaje.window = ventana;
    mensaje.type = atomo("WM_PROTOCOLS");
    mensaje.data.data32[0] = atomo("WM_DELETE_WINDOW");
    mensaje.data.data32[1] = XCB_CURRENT_TIME;
    // With no propagation and an empty event mask, X delivers the event to the client that created
    // the window, which is the program under test.
    xcb_send_event(m_x, 0, ventana, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&mensaje));
    xcb_flush(m_x);
}

uint8_t PantallaVirtual::codigoTecla(uint32_t keysym)
{
    const xcb_setup_t* ajustes = xcb_get_setup(m_x);
    // A keycode range of 8 to 255 asks for 248 keycodes.
    const int cuantos = ajustes->max_keycode - ajustes->min_keycode + 1;
    auto mapa = respuesta(xcb_get_keyboard_mapping_reply(
        m_x, xcb_get_keyboard_mapping(m_x, ajustes->min_keycode, uint8_t(cuantos)), nullptr));
    if (!mapa)
        return 0;
    const xcb_keysym_t* simbolos = xcb_get_keyboard_mapping_keysyms(mapa.get());
    for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(mapa.get()); ++i)
        if (simbolos[i] == keysym)
            return uint8_t(ajustes->min_keycode + i / mapa->keysyms_per_keycode);
    return 0;
}

void PantallaVirtual::pulsar(uint32_t ventana, uint32_t keysym)
{
    // If the window stops being viewable, focus returns to whatever window is under the pointer.
    xcb_set_input_focus(m_x, XCB_INPUT_FOCUS_POINTER_ROOT, ventana, XCB_CURRENT_TIME);
    const uint8_t codigo = codigoTecla(keysym);
    for (uint8_t tipo : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t tecla{};
        tecla.response_type = tipo;
        tecla.detail = codigo;
        tecla.time = XCB_CURRENT_TIME;
        tecla.root = m_raiz;
        tecla.event = ventana;
        tecla.child = XCB_NONE;
        tecla.same_screen = 1;
        xcb_send_event(m_x, 0, ventana,
                       tipo == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&tecla));
    }
    // The focus request and both key events leave together in this one flush.
    xcb_flush(m_x);
}

} // namespace pruebas
