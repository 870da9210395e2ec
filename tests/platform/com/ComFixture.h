#pragma once

#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// Points the machine root, which holds the class registry, at a temporary file.
class ComFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString machineFile() const { return dir.filePath("system/registry.ini"); }

    void SetUp() override
    {
        plat::registry::Registry::setRootFile(plat::registry::Root::LocalMachine, machineFile());
    }
    void TearDown() override { plat::registry::Registry::setRootFile(plat::registry::Root::LocalMachine, {}); }
};
