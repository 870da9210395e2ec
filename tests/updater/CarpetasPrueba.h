#pragma once
// A program folder as an installation leaves it (the program, its settings
// and database, its help, a library registered in its machine registry, a
// font), an update folder beside it with its new files and the registration
// tool, and a canary file beside both that no update may touch.

#include "Instalador.h"
#include "cActualizacion.h"

#include "system/Messages.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>

class CarpetasPrueba : public ::testing::Test {
public:
    std::unique_ptr<QTemporaryDir> raiz = std::make_unique<QTemporaryDir>();
    plat::sys::ScriptedResponder respuestas;
    std::optional<plat::sys::ResponderGuard> guarda;

    QString programa() const { return raiz->filePath("programa"); }
    QString actualizacion() const { return raiz->filePath("actualizacion"); }
    QString canario() const { return raiz->filePath("canario.txt"); }
    QString fuera() const { return raiz->filePath("fuera"); }
    QString registro() const { return raiz->filePath("programa/system/registry.ini"); }
    QString enPrograma(const QString& relativa) const { return raiz->filePath("programa/" + relativa); }
    QString enActualizacion(const QString& relativa) const { return raiz->filePath("actualizacion/" + relativa); }

    void SetUp() override;
    void TearDown() override;
    // Starts again on fresh folders (for a table of cases).
    void reiniciar();

    // Lays out a program folder at carpeta (a second one for the tests that need it).
    void crearPrograma(const QString& carpeta);
    void lista(const QString& texto);
    // The registration tool of a program folder, replaced by one that hangs when registering.
    void registradorQueSeCuelga(const QString& carpeta);
    // Makes a folder unwritable for the rest of the test; false when this machine cannot.
    bool bloquear(const QString& carpeta);
    // Moves a folder of the program folder out to fuera() and leaves a link to it in its place.
    bool sacarFuera(const QString& relativa);

    // One update through the run, answering the folder picker with carpeta.
    bool actualizar(const QString& carpeta, actualizador::cActualizacion::Opciones opciones = {});
    static actualizador::cActualizacion::Opciones opcionesDePrueba();

    // Every file, folder and link under the test's root, except the update
    // folder: path -> kind, permissions and contents.
    std::map<QString, QByteArray> instantanea() const;
    // Temporary copies, backups and journals left anywhere in a program
    // folder, and what the registration tool leaves of them.
    QStringList restos(const QString& carpeta) const;
    // The library registered for progId in a program folder's machine registry.
    std::optional<QString> claseRegistrada(const QString& carpeta, const QString& progId) const;

private:
    QStringList m_bloqueadas;
};

// Records what a run shows of its progress.
struct ProgresoGrabado : actualizador::Progreso {
    int maximo = -1;
    int valor = 0;
    QStringList estados;
    void iniciar(int m) override { maximo = m, valor = 0; }
    void estado(const QString& texto, bool avanzar) override
    {
        estados << texto;
        if (avanzar && valor < maximo)
            ++valor;
    }
    void completar() override { valor = maximo; }
    void refrescar() override {}
};
