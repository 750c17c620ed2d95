/*
 * Gives each test a fresh demo project in a temporary folder and replaces the parts a user would
 * see. SetUp directs settings, texts and output to the test, then builds the database, opens it
 * and wraps the document for the deleter. Tests add rows through the helpers, run a CDelete on the
 * project, and then read back the rows, the prompts shown and the output lines. Several of these
 * connections are global pointers, so TearDown has to release them again.
 */
#pragma once
// A demo project opened in a document, the deleter's view of it, the built English texts,
// scripted prompts and the lines of the output window. Objects are added in code.
#include "AppContext.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDelete.h"
#include "CVisuDoc.h"
#include "OpenPageView.h"
#include "Database.h"
#include "DemoProject.h"
#include "DocumentObjectDelete.h"
#include "DocumentShell.h"
#include "ExchangeServices.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "ProgramSettings.h"
#include "ProjectSchema.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"
#include "Statement.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace objdelete_test {

class DeleteOutputLines final : public OutputHost {
public:
    int addMessage(int tab, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        // Only lines for tab 2 are kept; text for other tabs is accepted and dropped.
        if (tab == 2)
            lines.append(text);
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    // Counts lines, not occurrences: a line that contains the part twice counts once.
    int count(const QString& part) const
    {
        int n = 0;
        for (const QString& line : lines)
            n += line.contains(part);
        return n;
    }
    QStringList lines;
};

class DeleteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the first settings write, so that the write lands in the test's own file.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        setOutputHost(&output);
        appContext().activeDocument = nullptr;
        const QString path = dir.filePath(QStringLiteral("Demo.mdb"));
        QString error;
        ASSERT_TRUE(BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error, &ids)) << str(error);
        doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(doc->OpenDatabase(path));
        project = std::make_unique<DocumentObjectDelete>(doc.get());
        prompts.clear();
    }
    void TearDown() override
    {
        // The page windows and the deleter's view were built on the raw document pointer, so they
        // go before the document does.
        openPages.clear();
        // The hook is global; one set by a test would otherwise still be called in the next.
        exchangeServices().DeleteLanguageTexts = nullptr;
        project.reset();
        doc.reset();
        appContext().activeDocument = nullptr;
        // The output host is a member of this fixture, so the global pointer must not outlive it.
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }

    dao::Database& db() { return *doc->GetDatabase(); }
    CDaoUserRecordset* set(int code) { return doc->GetRecordsetForType(code); }

    // An object row under a new id.
    template <class Row>
    qint32 add(int code, Row row)
    {
        // The row is a copy, so the caller's own row keeps its old id; the new one is known only
        // through the return value.
        row.CommonID = doc->GetNewMasterID();
        EXPECT_EQ(set(code)->Write(row.CommonID, &row), 0);
        return row.CommonID;
    }
    // A child row under its owner key (tables with an auto-numbered [ID] number it).
    template <class Row>
    qint32 child(int code, qint32 owner, Row row)
    {
        row.ParentID = owner;
        EXPECT_EQ(set(code)->Write(0, &row), 0);
        // The number is read after the write, which has filled it in. Row types without an ID
        // field give back the owner key instead.
        if constexpr (requires { row.ID; })
            return row.ID;
        return owner;
    }
    qint32 newId() { return doc->GetNewMasterID(); }
    // A counted object with a stored counter.
    qint32 variable(int useCount = 0, const QString& name = QStringLiteral("Var"))
    {
        svAMIB a;
        a.Name = name;
        a.UseCount = qint16(useCount);
        a.OplType = 'K';
        a.UplType = 'K';
        return add('A', a);
    }
    int useCount(int code, qint32 id) { return doc->GetStructSetForType(code)->GetCounter(id); }
    // Rows whose column holds the value.
    int rows(const char* table, const char* column, qint64 value)
    {
        // Returns -1 when the statement cannot be built or gives no row, so a failure cannot pass
        // for a count of 0. Table and column names are joined into the text because SQL takes
        // parameters only for values.
        dao::Error error;
        dao::Statement* st = db().statement(
            QByteArray("SELECT COUNT(*) FROM [") + table + "] WHERE [" + column + "] = ?", &error);
        EXPECT_NE(st, nullptr) << table;
        if (!st)
            return -1;
        st->bindInt(1, value);
        const int n = st->step() == SQLITE_ROW ? int(st->columnInt(0)) : -1;
        // Ends the read, so the statement does not stay open on the table while the test goes on.
        st->reset();
        return n;
    }
    QString lastPromptText() const { return prompts.prompts().isEmpty() ? QString() : prompts.prompts().last().text; }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    DeleteOutputLines output;
    std::shared_ptr<LanguagePack> pack;
    DemoProjectIds ids;
    // The members below are built on this document. Declared after it, they are destroyed before
    // it even without TearDown.
    std::unique_ptr<CVisuDoc> doc;
    std::unique_ptr<DocumentObjectDelete> project;
    // Page windows the document has open.
    std::vector<std::unique_ptr<OpenPageView>> openPages;
};

}  // namespace objdelete_test
