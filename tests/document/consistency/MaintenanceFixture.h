/*
 * Gives each test its own database in a temporary folder and points the program's global hooks at
 * the fixture: settings file, language pack, output host and the handler for record changes. A
 * test stores objects with a chosen counter through object(), runs the code under test and reads
 * the counter back with count(). Setting writes to 0 midway limits the count to the record writes
 * that follow.
 */
#pragma once
// A fresh fixture project per test, the built English texts, scripted prompts, captured
// output lines and a count of record writes.
#include "FixtureProject.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "ProgramSettings.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class OutputLines final : public OutputHost {
public:
    int addMessage(int tab, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        // Text for other tabs is dropped, but the caller gets 1 for it as well.
        if (tab == 2)
            lines.append(text);
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    int count(const QString& part) const
    {
        int n = 0;
        // A line that holds the part twice still adds only 1.
        for (const QString& line : lines)
            n += line.contains(part);
        return n;
    }
    QStringList lines;
};

class MaintenanceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        setOutputHost(&output);
        project = std::make_unique<FixtureProject>(dir.filePath(QStringLiteral("project.mdb")));
        ASSERT_TRUE(project->ok());
        CDaoUserRecordset::SetModifiedHandler([this] { ++writes; });
    }
    void TearDown() override
    {
        // The handler captures this, so it must not stay registered after the fixture is gone.
        CDaoUserRecordset::SetModifiedHandler(nullptr);
        project.reset();
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }

    // A counted object with a stored counter.
    long object(int code, int useCount = 0)
    {
        long id = -1;
        switch (code) {
        case 'A': { svAMIB r; r.UseCount = qint16(useCount); id = project->addObject('A', r); break; }
        case 'D': { svDMIB r; r.UseCount = qint16(useCount); id = project->addObject('D', r); break; }
        case 'S': { svSMIB r; r.UseCount = qint16(useCount); id = project->addObject('S', r); break; }
        case 'T': { svTMIB r; r.UseCount = qint16(useCount); id = project->addObject('T', r); break; }
        case 'C': { svCURVE r; r.UseCount = qint16(useCount); id = project->addObject('C', r); break; }
        case 'N': { svCOLLECTION r; r.UseCount = qint16(useCount); id = project->addObject('N', r); break; }
        case 'B': { svBMIB r; r.UseCount = qint16(useCount); id = project->addObject('B', r); break; }
        case 'P': { svFTAST r; r.UseCount = qint16(useCount); id = project->addObject('P', r); break; }
        // This fails the test without stopping it, and the caller goes on with the id -1.
        default: ADD_FAILURE() << "no fixture row for " << char(code);
        }
        return id;
    }
    int count(int code, long id) { return project->useCount(code, id); }

    // Declared before project and so destroyed after it, which keeps the folder in place as long
    // as the database in it is in use.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    OutputLines output;
    std::shared_ptr<LanguagePack> pack;
    std::unique_ptr<FixtureProject> project;
    int writes = 0;
};
