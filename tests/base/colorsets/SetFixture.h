/*
 * Holds the state that record set tests share. SetUp points the settings at a file in the
 * temporary directory and loads the language pack before it creates the database; a failed
 * assertion there keeps the test body from running.
 */
#pragma once
// A fresh project database per test, with the built language pack and prompts captured.
#include "Database.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"
#include "ProjectSchema.h"
#include "ScriptedPrompts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class SetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        dao::Error error;
        db = dao::Database::create(dir.filePath(QStringLiteral("project.mdb")), &error);
        ASSERT_TRUE(db) << error.message.toStdString();
    }
    void TearDown() override { setCurrentLanguagePack(nullptr); }

    // Members are destroyed in reverse order, so the database goes before the directory that holds
    // its file.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<dao::Database> db;
};
