/*
 * Gives registry tests a fixture whose two roots write into one temporary folder, set before each
 * test and cleared after it, so no test touches real registry files.
 */
#pragma once

#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// Points both roots at files of a fresh temporary folder.
class RegistryFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        using plat::registry::Registry;
        using plat::registry::Root;
        Registry::setRootFile(Root::CurrentUser, dir.filePath("user/registry.ini"));
        Registry::setRootFile(Root::LocalMachine, dir.filePath("machine/registry.ini"));
    }

    void TearDown() override
    {
        using plat::registry::Registry;
        using plat::registry::Root;
        // An empty path drops the override, so later tests fall back to the usual lookup.
        Registry::setRootFile(Root::CurrentUser, {});
        Registry::setRootFile(Root::LocalMachine, {});
    }
};
