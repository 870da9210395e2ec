#pragma once
// Base fixture of the program's window tests: a fresh program folder with
// its settings file, scripted answers for every box, and the shared data
// environment released afterwards.

#include "denBrumel.h"
#include "system/Messages.h"
#include "system/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

class ProgramaPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        plat::sys::setProgramFolder(carpeta.path());
        QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/config/brumel.ini"), ruta("brumel.ini"));
        respuestas = std::make_unique<plat::sys::ResponderGuard>(&script);
    }

    void TearDown() override
    {
        respuestas.reset();
        brumel::denBrumel::liberar();
        plat::sys::setProgramFolder({});
    }

    QString ruta(const QString& relativa) const { return QDir(carpeta.path()).filePath(relativa); }

    // What may stand where the program folder's Temporal folder goes: a link
    // to a folder elsewhere (ajena) or to nothing, a file, a named pipe. Each
    // puts itself there.
    struct TemporalAjeno {
        const char* nombre;
        std::function<bool()> poner;
    };
    std::vector<TemporalAjeno> temporalesAjenos(const QString& ajena) const
    {
        const QString temporal = ruta(QStringLiteral("Temporal"));
        return {
            {"a link to a folder elsewhere", [=, this] { return QFile::link(ajena, temporal); }},
            {"a link to nothing", [=, this] { return QFile::link(ruta(QStringLiteral("no-existe")), temporal); }},
            {"a file",
             [=, this] {
                 QFile f(temporal);
                 return f.open(QIODevice::WriteOnly) && f.write("mío") == 4;
             }},
            {"a named pipe", [=] { return ::mkfifo(QFile::encodeName(temporal).constData(), 0600) == 0; }},
        };
    }

    QTemporaryDir carpeta;
    plat::sys::ScriptedResponder script;
    std::unique_ptr<plat::sys::ResponderGuard> respuestas;
};
