/*
 * Stands in for the application around clipboard code, so that tests run against a real database
 * in a temporary folder. The fixture points settings, texts and output at test objects before each
 * test, then takes output and texts away again afterwards. The database is created only when a
 * test first asks for it, and the document's record sets, master numbers and use counts all work
 * on that one database. Code that goes to the document directly must therefore have called
 * database() first.
 */
#pragma once
// A project database made in code behind the clipboard's document interface, the built
// English texts, and the output lines captured.
#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "ClipboardDocument.h"
#include "Database.h"
#include "LanguagePack.h"
#include "NewProjekt.h"
#include "OutText.h"
#include "ProjectSchema.h"
#include "ProgramSettings.h"
#include "TableCodes.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class ClipTestDocument final : public ClipboardDocument {
public:
    dao::Database* database() override { return db.get(); }
    QString databasePath() const override { return path; }
    QString projectName() const override { return QStringLiteral("Demo"); }
    QString projectFolder() const override { return folder; }
    int deviceFamily() const override { return family; }
    bool deviceOffersKind(int kind) const override { return offered.contains(kind); }
    int currentLanguage() const override { return language; }
    CDAOConditionSet* conditionSet() override
    {
        // Built on first request and then shared by later callers. While no database exists the
        // result is null and nothing is remembered, so a later call can still succeed.
        if (!conditions && db)
            conditions = std::make_unique<CDAOConditionSet>(db.get());
        return conditions.get();
    }
    CDAOColorSet* colorSet() override
    {
        if (!colors && db)
            colors = std::make_unique<CDAOColorSet>(db.get());
        return colors.get();
    }
    // The project-information row's [MasterID], counted up.
    qint32 GetNewMasterID() override
    {
        // Hands out the stored number and writes back the next: with 41 in the row, the caller
        // gets 41 and the row then holds 42. A failed read or write, or a stored number of zero or
        // below, gives -1.
        CDaoUserRecordset info(VCOMMON_Def, db.get());
        svCommon common;
        if (info.Read(-2, &common) != 0 || common.MasterID <= 0)
            return -1;
        const qint32 id = common.MasterID;
        common.MasterID = id + 1;
        return info.Write(-2, &common) == 0 ? id : -1;
    }
    // Counts straight into [UseCount] of the tables that have one.
    int AddUse(int typeLetter, qint32 id) override
    {
        // The mask keeps a letter above 127 usable when it arrives sign-extended: -60 becomes 196.
        // An id of zero or below, or a table without the counter, counts as success with nothing
        // written.
        const TableDefinition* def = TableDefinitionOfCode(typeLetter & 0xFF);
        if (id <= 0 || !def || def->indexOf(u"UseCount") < 0)
            return 0;
        CDAOStructSet set(*def, db.get());
        return set.MoveCounter(id, 1) < 0 ? -1 : 0;
    }
    int ReleaseUse(int typeLetter, qint32 id) override
    {
        const TableDefinition* def = TableDefinitionOfCode(typeLetter & 0xFF);
        if (id <= 0 || !def || def->indexOf(u"UseCount") < 0)
            return 0;
        CDAOStructSet set(*def, db.get());
        return set.MoveCounter(id, -1) < 0 ? -1 : 0;
    }
    void setBusy(bool on) override { busy = on; }
    bool isBusy() const override { return busy; }

    // Must stay declared above the two record sets: members are destroyed in reverse order, so the
    // sets go before the database they point to.
    std::unique_ptr<dao::Database> db;
    QString path;
    QString folder;
    int family = 0;
    QSet<int> offered;
    int language = 1;
    bool busy = false;
    std::unique_ptr<CDAOConditionSet> conditions;
    std::unique_ptr<CDAOColorSet> colors;
};

struct ClipOutputLine {
    QString text;
    QRgb colour = 0;
    bool bold = false;
    int tab = 0;
};

class ClipOutputCapture final : public OutputHost {
public:
    // Parts of one line (a selectable middle part) are joined.
    int addMessage(int tab, const QString& text, QRgb colour, bool, bool bold, bool, bool lineEnd, bool) override
    {
        // A part arriving while a line is open extends its text only; colour, weight and tab stay
        // those of the first part. The empty check covers a test that clears the lines midway.
        if (open && !lines.empty())
            lines.back().text += text;
        else
            lines.push_back({text, colour, bold, tab});
        open = !lineEnd;
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    std::vector<ClipOutputLine> lines;
    bool open = false;
};

class ClipFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Comes before the write below so that the flag lands in the temporary file.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        setOutputHost(&output);
        doc.path = dir.filePath(QStringLiteral("Demo.mdb"));
        doc.folder = dir.filePath(QStringLiteral("Demo")) + u'/';
        QDir().mkpath(doc.folder);
    }
    void TearDown() override
    {
        // The host is a member of this fixture, so the global pointer must be dropped before it is
        // destroyed.
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }
    // The project database, made on first use.
    dao::Database* database()
    {
        if (!doc.db) {
            // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value. After a failure the caller may get null.
            EXPECT_EQ(NewProjekt(doc.path, doc.db), 1);
        }
        return doc.db.get();
    }

    // Declared before the document so that the folder is removed only after the database has been
    // destroyed.
    QTemporaryDir dir;
    ClipTestDocument doc;
    ClipOutputCapture output;
};
