#pragma once

#include "registry/Registry.h"
#include "system/ProgramFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// A program folder with the test server in its system folder, and the
// machine root, which holds the class registry, in that folder: classes are
// loaded only from the program folder they are looked up in.
class ComFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString machineFile() const { return dir.filePath("system/registry.ini"); }
    // The test server as installed in the program folder.
    QString server() const { return QDir(dir.filePath("system")).filePath(QFileInfo(COM_TEST_SERVER).fileName()); }

    void SetUp() override
    {
        plat::sys::setProgramFolder(dir.path());
        QDir(dir.path()).mkpath("system");
        ASSERT_TRUE(QFile::copy(COM_TEST_SERVER, server()));
        plat::registry::Registry::setRootFile(plat::registry::Root::LocalMachine, machineFile());
    }
    void TearDown() override
    {
        plat::registry::Registry::setRootFile(plat::registry::Root::LocalMachine, {});
        plat::sys::setProgramFolder({});
    }
};
