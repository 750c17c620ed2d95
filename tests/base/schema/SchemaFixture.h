/*
 * Gives each test its own folder, settings file, text pack and open database, and resets the
 * process-wide handler and pack afterwards. The settings file is redirected first, so the write
 * that follows lands in the test folder. A derived SetUp or TearDown has to call the one here.
 */
#pragma once
// A fresh folder and project database per test, the built English texts, scripted prompts.
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

class SchemaFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        db = makeDb(QStringLiteral("project.mdb"));
        ASSERT_TRUE(db);
    }
    void TearDown() override
    {
        CDaoUserRecordset::SetModifiedHandler(nullptr);
        setCurrentLanguagePack(nullptr);
    }
    std::unique_ptr<dao::Database> makeDb(const QString& name)
    {
        dao::Error error;
        auto made = dao::Database::create(dir.filePath(name), &error);
        EXPECT_TRUE(made) << str(error.message);
        return made;
    }

    // Declared before db and so destroyed after it: the database closes before its folder is
    // removed.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::shared_ptr<LanguagePack> pack;
    std::unique_ptr<dao::Database> db;
};
