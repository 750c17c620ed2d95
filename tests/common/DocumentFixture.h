/*
 * Gives each test its own temporary folder, settings file and output host, and opens documents on
 * a demo database there. SetUp installs the program-wide state and TearDown resets most of it, so
 * tests sharing a process must not run side by side. A test calls openDemo first, then reopen for
 * another document on the same file, and checks messages through linesWith.
 */
#pragma once
// A demo project built fresh per test, the built English texts, output lines captured,
// scripted prompts; the document's registries are emptied after each test.
#include "AppContext.h"
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "DemoProject.h"
#include "DocumentShell.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "ProgramSettings.h"
#include "PropertyEntries.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

class LineCapture final : public OutputHost {
public:
    int addMessage(int, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        lines.append(text);
        return 1;
    }
    // Reports success but keeps the captured lines, so counts run from the start of the test.
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    QStringList lines;
};

class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, though TearDown still runs.
        ASSERT_TRUE(dir.isValid());
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        setOutputHost(&output);
        appContext().activeDocument = nullptr;
        appContext().programFolder = QStringLiteral(VISTREL_BIN_DIR "/");
    }
    void TearDown() override
    {
        propertyEntries() = PropertyEntries();
        documentShell() = DocumentShell();
        CDaoUserRecordset::SetModifiedHandler(nullptr);
        appContext().activeDocument = nullptr;
        // The host is a member of this fixture, so the global pointer must be dropped before the
        // fixture is destroyed.
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }

    QString demoPath() const { return dir.filePath(QStringLiteral("Demo.mdb")); }
    // Builds the demo project and opens a document on it.
    std::unique_ptr<CVisuDoc> openDemo()
    {
        QString error;
        // Built once per test: a second call opens the same file with whatever the test has saved
        // in it.
        if (!built) {
            EXPECT_TRUE(BuildDemoProject(demoPath(), QStringLiteral(VISTREL_BIN_DIR), &error, &ids)) << str(error);
            built = true;
        }
        return reopen();
    }
    std::unique_ptr<CVisuDoc> reopen()
    {
        auto doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        EXPECT_TRUE(doc->OpenDatabase(demoPath()));
        return doc;
    }
    int linesWith(const QString& text) const
    {
        int n = 0;
        // Adds 0 or 1 per line: for "Pump Pump" and "Pump", searching "Pump" gives 2, not 3.
        for (const QString& line : output.lines)
            n += line.contains(text);
        return n;
    }

    // Declared first and so destroyed last; its destructor deletes the folder.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    LineCapture output;
    DemoProjectIds ids;
    bool built = false;
};
