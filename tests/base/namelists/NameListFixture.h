/*
 * Sets up the process-wide state the tests rely on, in order: settings file, language pack, output
 * host, then the database. All files live in a temporary folder, and TearDown takes the shared
 * hooks back so that nothing points into a finished test.
 */
#pragma once
// A fresh project database per test with the built language pack, output lines and
// message boxes captured.
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "ProgramSettings.h"
#include "ProjectSchema.h"
#include "ScriptedPrompts.h"
#include "TableNameIndex.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class OutputLines final : public OutputHost {
public:
    int addMessage(int, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        lines.append(text);
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    QStringList lines;
};

class ProjectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        setOutputHost(&output);
        dao::Error error;
        db = dao::Database::create(dir.filePath(QStringLiteral("project.mdb")), &error);
        ASSERT_TRUE(db) << error.message.toStdString();
    }
    void TearDown() override
    {
        // This runs before the members are destroyed, so the output host is unset while output
        // still exists and the name indexes go before the database.
        TableNameIndex::clearAll();
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }

    // Adds analog variables with the given ids and names.
    void addVariables(CDaoUserRecordset& set, std::initializer_list<std::pair<int, const char*>> rows)
    {
        for (const auto& [id, name] : rows) {
            svAMIB v;
            v.CommonID = id;
            v.Name = QString::fromUtf8(name);
            // A failed assertion leaves only this helper; the calling test runs on.
            ASSERT_EQ(set.Add(&v), 0);
        }
    }

    // Members are destroyed in reverse order, so the database closes before its folder is removed.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    OutputLines output;
    std::unique_ptr<dao::Database> db;
};
