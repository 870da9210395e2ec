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
#include <memory>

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

    QTemporaryDir carpeta;
    plat::sys::ScriptedResponder script;
    std::unique_ptr<plat::sys::ResponderGuard> respuestas;
};
