/*
 * Builds the surroundings that language export and import need, on a real database in a temporary
 * folder. LanguageProject answers the document interface from that database, while its public
 * fields let a test force failures and count calls. LanguageTextFixture sets up settings, language
 * pack and output host first, then creates and fills the project, and takes them down again with
 * the project going first. Ids and slots chosen in SetUp are what the tests' expected values rest
 * on.
 */
#pragma once
// A project named Plant built in code, seen as the language text code sees a document:
// three languages, texts in the six text tables, one page with static texts in language
// 3; a pinned clock, a faked language sheet, scripted prompts and recorded output lines.
#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "LanguagePack.h"
#include "LanguageTextDocument.h"
#include "LanguageTextTables.h"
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

namespace languagetexts_test {

class LanguageProject final : public LanguageTextDocument {
public:
    // The folder must end in a slash, because paths are made by joining: "x/" and "Plant" give the
    // database x/Plant.mdb and the project folder x/Plant/.
    LanguageProject(const QString& folder, const QString& name)
    {
        NewProjekt(folder + name + QStringLiteral(".mdb"), m_db);
        m_name = name;
        m_folder = folder + name + u'/';
        QDir().mkpath(m_folder);
        CDaoUserRecordset info(VCOMMON_Def, m_db.get());
        info.Read(-2, &common);
    }
    dao::Database* GetProjectDatabase() override { return m_db.get(); }
    CDaoUserRecordset* GetRecordsetForType(int code) override
    {
        // One recordset is kept per code and handed to all callers, so a read moves the position
        // for whoever else is walking the same table.
        auto& s = m_sets[code];
        if (!s) {
            // Colour sets need their own class; the cast in GetColorSet relies on this branch.
            if (code == 134) {
                s = std::make_unique<CDAOColorSet>(m_db.get());
            } else {
                const TableDefinition* def = TableDefinitionOfCode(code);
                if (!def)
                    return nullptr;
                s = std::make_unique<CDaoUserRecordset>(*def, m_db.get());
            }
            s->SetDisplayMode(0);
        }
        return s.get();
    }
    CDAOColorSet* GetColorSet() override { return static_cast<CDAOColorSet*>(GetRecordsetForType(134)); }
    QString GetProjectFolder() override { return m_folder; }
    QString GetProjectName() override { return m_name; }
    QString GetTemplateFolder() override { return templateFolder; }
    int GetCurrentLanguage() override { return currentLanguage; }
    qint32 GetProjectStamp() override { return common.Anker19ID; }
    int StampAndSave(qint32 stamp) override
    {
        // Counted before the failure check, so saves is the number of attempts. A failed attempt
        // leaves the stamp as it was.
        ++saves;
        if (failSave)
            return -1;
        common.Anker19ID = stamp;
        return saveInfo();
    }
    qint32 GetNewMasterID() override
    {
        // With failIdsAfter at 2 the calls see 2, 1 and 0: two ids, then one -1. The counter is
        // then at -1, which switches the failure off again.
        if (failIdsAfter >= 0 && failIdsAfter-- == 0)
            return -1;
        return ++m_next;
    }
    int NewLanguage() override
    {
        ++sheets;
        // 0 plays a cancelled sheet: it is counted, but no language row is written.
        if (newLanguage > 0) {
            svLNGUDEFTAB def;
            def.CommonID = newLanguage;
            def.Name = QStringLiteral("Language %1").arg(newLanguage);
            GetRecordsetForType('L')->Write(def.CommonID, &def);
        }
        return newLanguage;
    }
    // Just counts; the cached recordsets and the common record stay as they are.
    void ReloadAfterRollback() override { ++reloads; }
    QDateTime CurrentTime() override { return clock; }

    int saveInfo() { return CDaoUserRecordset(VCOMMON_Def, m_db.get()).Write(-2, &common); }

    // A text row with texts in the given slots.
    void text(int code, qint32 id, std::initializer_list<std::pair<int, const char*>> texts)
    {
        // Starts from an empty row, so slots not listed are stored empty, also when an existing id
        // is written again. The row type is shared by all the text tables.
        svHEADLINE_TEXT row;
        row.ParentID = id;
        for (const auto& [slot, t] : texts)
            row.text(slot) = QString::fromUtf8(t);
        EXPECT_EQ(GetRecordsetForType(code)->Write(id, &row), 0);
    }
    svHEADLINE_TEXT readText(int code, qint32 id)
    {
        svHEADLINE_TEXT row;
        EXPECT_EQ(GetRecordsetForType(code)->Read(id, &row), 0) << code << " " << id;
        return row;
    }
    qint32 colourSet(quint8 fg, quint8 bg, quint8 attrib)
    {
        svColor c;
        c.FgColor = fg;
        c.BgColor = bg;
        c.Attrib = attrib;
        c.State = 128;
        EXPECT_EQ(GetColorSet()->Write(0, &c), 0);
        // The id comes back in the row after the write; tests compare ColorID against it.
        return c.ParentID;
    }
    // A page whose static texts in the slot form group; returns the page id.
    qint32 page(const QString& name, int slot, qint32 group)
    {
        svFTAST p;
        // The page, its StapagID and its IDTAB row all share this one id.
        p.CommonID = ++m_next;
        p.StapagID = p.CommonID;
        p.Name = name;
        EXPECT_EQ(GetRecordsetForType('P')->Write(p.CommonID, &p), 0);
        svIDTAB idtab;
        idtab.ParentID = p.CommonID;
        idtab.id(slot) = group;
        EXPECT_EQ(GetRecordsetForType('i')->Write(idtab.ParentID, &idtab), 0);
        return p.CommonID;
    }
    void stapag(qint32 group, qint16 left, qint16 top, const QString& text, qint32 colour, quint8 chrSet = 1)
    {
        svSTAPAG s;
        s.ParentID = group;
        s.ID = ++m_next;
        s.Left = left;
        s.Top = top;
        // Gives the rectangle a real size, 10, 20 becoming 50, 30, so that the zero size after an
        // import can be told apart.
        s.Right = qint16(left + 40);
        s.Bottom = qint16(top + 10);
        s.State = 2;
        s.Text = text;
        s.ChrSet = chrSet;
        s.ColorID = colour;
        EXPECT_EQ(GetRecordsetForType(138)->Write(0, &s), 0);
    }
    void language(int number, const QString& name)
    {
        svLNGUDEFTAB def;
        def.CommonID = number;
        def.Name = name;
        EXPECT_EQ(GetRecordsetForType('L')->Write(number, &def), 0);
    }
    // Every row of the tables the language code writes, as text: equal dumps, equal projects.
    QString dump()
    {
        QString out;
        // VCOMMON brings the stamp into the dump. The language definitions are not in the list, so
        // tests that add a language check them separately.
        for (const char* table : {"VHEADLINE_TEXT", "VERRORMSG_TEXT", "VSTATUSMSG_TEXT", "VSYSTEMMSG_TEXT",
                                  "VDMIB_TEXT", "VTMIB_TEXT", "VIDTAB", "VSTAPAG", "VCOLOR", "VCOMMON"})
            out += rowsOf(m_db.get(), table);
        return out;
    }
    static QString rowsOf(dao::Database* db, const char* table)
    {
        dao::Error error;
        // The fixed order makes two dumps comparable as plain strings. The table name is pasted
        // into the SQL, so pass literals.
        auto st = db->privateStatement(QByteArray("SELECT * FROM [") + table + "] ORDER BY rowid", &error);
        QString out = QString::fromLatin1(table) + u'\n';
        if (!st)
            return out + QStringLiteral("(none)\n");
        while (st->step() == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st->handle()); ++c)
                out += st->columnText(c) + u'|';
            out += u'\n';
        }
        return out;
    }
    bool execute(const char* sql)
    {
        dao::Error error;
        return m_db->execute(sql, &error);
    }

    // The copy in memory, read by the constructor and written by saveInfo; a rollback in the
    // database does not change it.
    svCommon common;
    // Pinned because the export test expects the exact stamp made from this time.
    QDateTime clock{QDate(2026, 12, 14), QTime(10, 37, 58)};
    QString templateFolder;
    int currentLanguage = 1;
    int newLanguage = 0;
    int failIdsAfter = -1;
    bool failSave = false;
    int saves = 0, sheets = 0, reloads = 0;

private:
    std::unique_ptr<dao::Database> m_db;
    // Declared after m_db and so destroyed before it: the recordsets hold a plain pointer to the
    // database.
    std::map<int, std::unique_ptr<CDaoUserRecordset>> m_sets;
    QString m_folder, m_name;
    // Ids from here start at 1001, clear of the fixed text ids from 2001 and the group 3001 as
    // long as a test draws fewer than a thousand.
    qint32 m_next = 1000;
};

class LanguageLines final : public OutputHost {
public:
    int addMessage(int tab, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        // Lines for other tabs are dropped, though the caller still gets 1.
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

// Plant: languages 1 to 3; texts in slot 2 (language 3) in every text table, one of them
// empty there; a page "Start" whose language-3 texts are two rows in two colour sets.
class LanguageTextFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the first write, so that settings go to the temporary folder.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        pack = std::make_shared<LanguagePack>();
        // A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        setOutputHost(&output);
        project = std::make_unique<LanguageProject>(dir.path() + u'/', QStringLiteral("Plant"));
        ASSERT_NE(project->GetProjectDatabase(), nullptr);
        project->templateFolder = dir.filePath(QStringLiteral("program/Projects"));
        project->language(2, QStringLiteral("Deutsch"));
        project->language(3, QStringLiteral("Francais"));
        project->text('h', 2001, {{0, "Start"}, {2, "Demarrage"}});
        project->text('e', 2002, {{0, "Too hot"}, {2, "Trop chaud"}});
        project->text('s', 2003, {{0, "Running"}, {2, "En marche"}});
        project->text('o', 2004, {{0, "Battery"}, {2, "Batterie"}});
        project->text('d', 2005, {{0, "On"}, {1, "Ein"}, {2, "Marche"}});
        // No text in slot 2: the case of a row that an export of language 3 leaves out.
        project->text('d', 2006, {{0, "Off"}, {1, "Aus"}});
        project->text('t', 2007, {{0, "Manual"}, {2, "Manuel"}});
        red = project->colourSet(4, 15, 0);
        blue = project->colourSet(1, 14, 3);
        startGroup = 3001;
        startPage = project->page(QStringLiteral("Start"), 2, startGroup);
        project->stapag(startGroup, 10, 20, QStringLiteral("Chaudiere"), red);
        // Differs from the first text in colour set and in ChrSet, so a mix-up between the two
        // rows shows.
        project->stapag(startGroup, 30, 40, QStringLiteral("Pompe"), blue, 2);
    }
    void TearDown() override
    {
        // The project goes while the pack and host are still set; the host is then unset before
        // the output member it points to is destroyed.
        project.reset();
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }
    QString exportPath(int language) const
    {
        return languageDatabasePath(dir.path() + QStringLiteral("/Plant/"), QStringLiteral("Plant"), language);
    }

    // Declared first, so the folder is removed last, after the project has closed its database.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    LanguageLines output;
    std::shared_ptr<LanguagePack> pack;
    std::unique_ptr<LanguageProject> project;
    qint32 red = 0, blue = 0, startGroup = 0, startPage = 0;
};

}  // namespace languagetexts_test
