/*
 * Gives transfer tests a source and a target project database in a temporary folder, along with
 * scripted prompts and captured output lines. TransferProject answers the ImportDocument calls
 * from its own database and logs the side effects asked of it, such as use resets, deletes and
 * reloads, so that a test can check them afterwards. Recordsets are created on first request and
 * kept, and they all work on the one database the project owns. The fixture installs the language
 * pack and the output host before it builds the projects, and removes them after the projects are
 * gone.
 */
#pragma once
// Two projects built in code, a source and a target, each seen as the transfer sees a
// document; scripted prompts and output lines; texts of the built language pack.
#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "GroupMembers.h"
#include "ImportDocument.h"
#include "LanguagePack.h"
#include "NewProjekt.h"
#include "OutText.h"
#include "ProgramSettings.h"
#include "ProjectSchema.h"
#include "ScriptedPrompts.h"
#include "Statement.h"
#include "TableCodes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace transfer_test {

class TransferProject final : public ImportDocument {
public:
    TransferProject(const QString& path, const QString& programFolder) : m_programFolder(programFolder)
    {
        // m_db is handed in to receive the new database. A constructor returns no result, so SetUp
        // checks GetProjectDatabase() for null afterwards.
        NewProjekt(path, m_db);
        // The project folder is the path without its extension: "/t/Source.mdb" gives
        // "/t/Source/".
        m_folder = path.left(path.lastIndexOf(QLatin1Char('.'))) + QLatin1Char('/');
        QDir().mkpath(m_folder);
    }
    dao::Database* GetProjectDatabase() override { return m_db.get(); }
    CDaoUserRecordset* GetRecordsetForType(int code) override
    {
        // Keeps the low byte, so a sign-extended code reaches the same recordset as the plain one:
        // -123 & 0xFF is 133.
        code &= 0xFF;
        auto& s = m_sets[code];
        // The slot is made by the lookup itself. For a code without a table it stays empty, so the
        // next call tries again and returns null again.
        if (!s) {
            if (code == 133) {
                s = std::make_unique<CDAOConditionSet>(m_db.get());
            } else if (code == 134) {
                s = std::make_unique<CDAOColorSet>(m_db.get());
            } else {
                const TableDefinition* def = code == 'N' ? &VCOLLECTION_Def : TableDefinitionOfCode(code);
                if (!def)
                    return nullptr;
                s = std::make_unique<CDaoUserRecordset>(*def, m_db.get());
            }
            s->SetDisplayMode(0);
        }
        return s.get();
    }
    int CollectGroupMembers(long groupId, CMibListArray* members) override
    {
        // The members come from the list the test puts in groupMembers.
        return FillGroupSelection(groupId, groupMembers, members);
    }
    // Counts up before returning, so a fresh project hands out 1001 first.
    qint32 GetNewMasterID() override { return ++m_next; }
    QString GetProjectFolder() override { return m_folder; }
    QString GetProgramFolder() override { return m_programFolder; }
    QString GetTypeName(int code) override { return QStringLiteral("kind %1").arg(code); }
    // The log entry is the code as a character followed by the id: 'A' and 7 give "A7".
    // DeleteByTable logs in the same form.
    void ResetUse(int code, long id) override { resets.append(QStringLiteral("%1%2").arg(QChar(code)).arg(id)); }
    int DeleteByTable(int code, long id, bool) override
    {
        // Logged before the refusal check, so a refused delete is in the list too.
        deletes.append(QStringLiteral("%1%2").arg(QChar(code)).arg(id));
        if (refuseDeletes)
            return 0;
        // The result is 1 for a deleted row, 0 for a refusal and -1 when Del reports an error.
        return GetRecordsetForType(code)->Del(id, 0, true) == 0 ? 1 : -1;
    }
    void ReloadAfterRollback() override { ++reloads; }
    int RunConsistencyUpdate() override
    {
        ++updates;
        return 0;
    }

    // Stores the row as a new object under the next master id and returns that id. A failed write
    // marks the test as failed but does not stop it. The code must be one that GetRecordsetForType
    // knows.
    template <class Row>
    qint32 add(int code, Row row)
    {
        row.CommonID = GetNewMasterID();
        EXPECT_EQ(GetRecordsetForType(code)->Write(row.CommonID, &row), 0);
        return row.CommonID;
    }
    // Stores the row under its owner. Write gets id 0 because the row has no id yet, and the new
    // one is taken from the row afterwards.
    template <class Row>
    qint32 child(int code, qint32 owner, Row row)
    {
        row.ParentID = owner;
        EXPECT_EQ(GetRecordsetForType(code)->Write(0, &row), 0);
        // Row types without an ID member are told apart at compile time; for them the owner's id
        // is returned.
        if constexpr (requires { row.ID; })
            return row.ID;
        return owner;
    }
    // A failed read is reported with code and id, and the row is still returned, so the checks
    // that follow may fail as well.
    template <class Row>
    Row read(int code, qint32 id)
    {
        Row row;
        EXPECT_EQ(GetRecordsetForType(code)->Read(id, &row), 0) << code << " " << id;
        return row;
    }
    // The id of the object of that name; 0 when none.
    template <class Row>
    qint32 named(int code, const QString& name)
    {
        Row row;
        return GetRecordsetForType(code)->Find(QStringLiteral("[Name]"), name, &row, true) == 0 ? row.CommonID : 0;
    }
    // Counts the rows of a table. Failure gives -1, so it cannot be mistaken for an empty table.
    int rows(const char* table)
    {
        dao::Error error;
        // The table name is joined into the text because SQL parameters cannot stand for
        // identifiers.
        dao::Statement* st = m_db->statement(QByteArray("SELECT COUNT(*) FROM [") + table + "]", &error);
        if (!st)
            return -1;
        const int n = st->step() == SQLITE_ROW ? int(st->columnInt(0)) : -1;
        // Ends the running query, which would otherwise stay open on the database.
        st->reset();
        return n;
    }
    // Lets go of the file (the sets hold statements of it).
    void close()
    {
        m_sets.clear();
        m_db.reset();
    }

    std::vector<std::pair<int, qint32>> groupMembers;
    QStringList resets, deletes;
    // When set, DeleteByTable logs the request, leaves the row alone and returns 0.
    bool refuseDeletes = false;
    int reloads = 0;
    int updates = 0;

private:
    std::unique_ptr<dao::Database> m_db;
    // Declared after m_db and so destroyed before it, since the recordsets work on a pointer to
    // that database.
    std::map<int, std::unique_ptr<CDaoUserRecordset>> m_sets;
    QString m_folder;
    QString m_programFolder;
    qint32 m_next = 1000;

public:
    // The first id handed out afterwards is next + 1.
    void startIdsAt(qint32 next) { m_next = next; }
};

class TransferLines final : public OutputHost {
public:
    int addMessage(int tab, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        // Texts for other tabs are dropped but still reported as added.
        if (tab == 2)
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

class TransferFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set first, so that the setting written next lands in the temporary folder.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        setOutputHost(&output);
        programFolder = dir.filePath(QStringLiteral("program"));
        QDir().mkpath(programFolder + QStringLiteral("/Grafic"));
        source = std::make_unique<TransferProject>(dir.filePath(QStringLiteral("Source.mdb")), programFolder);
        target = std::make_unique<TransferProject>(dir.filePath(QStringLiteral("Target.mdb")), programFolder);
        // Ids of the two projects differ, so that a copied reference cannot pass by chance.
        target->startIdsAt(50000);
        ASSERT_NE(source->GetProjectDatabase(), nullptr);
        ASSERT_NE(target->GetProjectDatabase(), nullptr);
    }
    void TearDown() override
    {
        // The projects go while the output host and the language pack are still installed.
        target.reset();
        source.reset();
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }

    // Declared first and so destroyed last, after the projects that keep files in it.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    TransferLines output;
    std::shared_ptr<LanguagePack> pack;
    QString programFolder;
    std::unique_ptr<TransferProject> source;
    std::unique_ptr<TransferProject> target;
};

}  // namespace transfer_test
