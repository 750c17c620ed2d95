#pragma once
// A project made in code as the Excel import sees it, scripted answers to its questions,
// the output lines, and workbooks written from rows.
#include "CExcelImport.h"
#include "CDAOStructSet.h"
#include "Database.h"
#include "ExchangeSheets.h"
#include "LanguagePack.h"
#include "NewProjekt.h"
#include "OutText.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"
#include "ProjectSchema.h"
#include "Statement.h"
#include "Workbook.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace xlsimport_test {

// Holds a real database but answers the remaining document calls from public fields, which tests
// may change between imports because they are read at call time.
class XlsProject final : public ExcelImportDocument {
public:
    explicit XlsProject(const QString& path)
    {
        NewProjekt(path, m_db);
        // The project folder is the database path without its extension, so ".../Target.mdb" gives
        // ".../Target/". It is created here because Project.ini is written into it later.
        m_folder = path.left(path.lastIndexOf(QLatin1Char('.'))) + QLatin1Char('/');
        QDir().mkpath(m_folder);
    }
    dao::Database* GetProjectDatabase() override { return m_db.get(); }
    // Rows added by a test and rows created through the import draw on this one counter, so their
    // ids cannot collide. The first id given out is 100001.
    qint32 GetNewMasterID() override { return ++next; }
    QString GetProjectFolder() override { return m_folder; }
    int CurrentLanguage() override { return language; }
    int KindSupport(ImportKind kind) override { return supported.contains(int(kind)) ? 1 : 0; }
    unsigned MessageFlagMask(ImportKind) override { return flagMask; }
    int ExchangeKindMask() override { return mask; }
    // Puts each input into the text, so a wrong argument shows up. Protocol 7, base 10, offset 2,
    // station 3 and data type 1 give "7:10.2 st3 t1".
    QString AddressText(int protocolType, const svPC& pc, const ImportAddressContext& context) override
    {
        return QStringLiteral("%1:%2.%3 st%4 t%5").arg(protocolType).arg(pc.Adr_Base).arg(pc.Adr_Offs)
            .arg(context.stationNo).arg(context.dataType);
    }
    // Logs the call before deleting, so even a failed delete is seen by the test. Texts and list
    // rows go first and their results are ignored, since a message may have none; only the delete
    // of the message row decides the answer, 1 for success.
    int DeleteMessage(int code, qint32 id) override
    {
        deleted.append(QStringLiteral("%1%2").arg(QChar(code)).arg(id));
        CDaoUserRecordset msgs(code == 'E' ? VERRORMSG_Def : VSTATUSMSG_Def, m_db.get());
        CDaoUserRecordset texts(code == 'E' ? VERRORMSG_TEXT_Def : VSTATUSMSG_TEXT_Def, m_db.get());
        CDaoUserRecordset list(VMIBLIST_Def, m_db.get());
        texts.Del(id, 0, true);
        list.Del(id, 0, true);
        return msgs.Del(id, 0, true) == 0 ? 1 : 0;
    }
    void RefreshListView() override { ++refreshes; }

    // Takes the row by value, so the caller's copy keeps its old CommonID and can be changed and
    // added again. The checks here are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    template <class Row>
    qint32 add(const TableDefinition& def, Row row)
    {
        CDaoUserRecordset set(def, m_db.get());
        row.CommonID = GetNewMasterID();
        EXPECT_EQ(set.Write(row.CommonID, &row), 0);
        return row.CommonID;
    }
    template <class Row>
    Row read(const TableDefinition& def, qint32 key)
    {
        CDaoUserRecordset set(def, m_db.get());
        Row row;
        EXPECT_EQ(set.Read(key, &row), 0) << def.tableName().toStdString() << " " << key;
        return row;
    }
    // The row of that name; CommonID 0 when none.
    template <class Row>
    Row named(const TableDefinition& def, const QString& name)
    {
        CDaoUserRecordset set(def, m_db.get());
        Row row;
        // Answers a fresh Row rather than the local one, so nothing a failed search left in it
        // reaches the caller.
        if (set.Find(QStringLiteral("[Name]"), name, &row, true) != 0)
            return Row();
        return row;
    }
    // The condition is put into the SQL as it stands; the default "1" is true for every row. A
    // failure gives -1, which cannot be mistaken for an empty table.
    int count(const char* table, const char* where = "1")
    {
        dao::Error error;
        dao::Statement* st =
            m_db->statement(QByteArray("SELECT COUNT(*) FROM [") + table + "] WHERE " + where, &error);
        if (!st)
            return -1;
        const int n = st->step() == SQLITE_ROW ? int(st->columnInt(0)) : -1;
        // The statement is not owned here, so it is reset to end the read before the database is
        // used again.
        st->reset();
        return n;
    }
    // A default driver and station (with an error and an operation bit array) in
    // Project.ini; answers the station's id.
    qint32 addDefaultStation(qint16 faultLength = 64, qint16 operationLength = 32)
    {
        svDRIVER driver;
        driver.Name = QStringLiteral("Drv");
        driver.ProtocolType = 7;
        // The driver is stored first because the station needs its id as ParentID.
        const qint32 driverId = add(VDRIVER_Def, driver);
        svPC fault;
        fault.Name = QStringLiteral("FaultBits");
        fault.Length = faultLength;
        svPC operation;
        operation.Name = QStringLiteral("OperationBits");
        operation.Length = operationLength;
        svSTATION station;
        station.ParentID = driverId;
        station.Name = QStringLiteral("St1");
        station.StationNo = 3;
        // The two lengths set the limits for bit offsets: with 64 fault bits, 63 is the last
        // offset a message keeps.
        station.FaultBitArrayPCID = add(VPC_Def, fault);
        station.OperationBitArrayPCID = add(VPC_Def, operation);
        CDaoUserRecordset stations(VSTATION_Def, m_db.get());
        // The station is identified by ID rather than by the CommonID that add() fills in, so it
        // is written directly with key 0. The ID it then holds goes into Project.ini and back to
        // the caller.
        EXPECT_EQ(stations.Write(0, &station), 0);
        PrivateProfile ini(m_folder + QStringLiteral("Project.ini"));
        ini.writeInt(QStringLiteral("PcDefault"), QStringLiteral("DefaultDriverID"), driverId);
        ini.writeInt(QStringLiteral("PcDefault"), QStringLiteral("DefaultStationID"), station.ID);
        return station.ID;
    }

    qint32 next = 100000;
    int language = 1;
    int mask = 31;
    QList<int> supported{1, 2, 3, 4, 5};
    unsigned flagMask = 0xFFFF;
    // Code letter and id of each DeleteMessage call in call order, such as "E100007".
    QStringList deleted;
    int refreshes = 0;

private:
    std::unique_ptr<dao::Database> m_db;
    QString m_folder;
};

// Hands out the queued answers in order and keeps the text of each question, so a test can check
// both what was asked and how often.
class XlsQuestions final : public ExcelImportQuestions {
public:
    int Ask(const QString&, const QString& text, const QList<ExcelImportAnswer>& buttons) override
    {
        asked.append(text);
        EXPECT_EQ(buttons.size(), 6);
        // A question nobody scripted fails the test, but a value is still returned so the import
        // can run to its end.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return 3;
        }
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<int> answers;
    QStringList asked;
};

class XlsLines final : public OutputHost {
public:
    int addMessage(int tab, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        // Only lines for tab 2 are kept, so the tests' searches and order checks see no text from
        // other tabs.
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

// One sheet to write: tab name, header row, rows.
struct XlsSheet {
    QString name;
    QStringList header;
    QList<QStringList> rows;
};

// Tab name and headings come from the exchange definitions themselves, so a test supplies only the
// data rows, with cells in that column order.
inline XlsSheet exchangeSheet(ExchangeSheet sheet, QList<QStringList> rows)
{
    return {exchangeSheetName(sheet), exchangeColumnNames(sheet), std::move(rows)};
}

class XlsImportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before anything else, so that settings are read from and written to the temporary
        // folder.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        setOutputHost(&output);
        project = std::make_unique<XlsProject>(dir.filePath(QStringLiteral("Target.mdb")));
        ASSERT_NE(project->GetProjectDatabase(), nullptr);
    }
    void TearDown() override
    {
        // The project goes first, closing its database while the folder still exists. The host is
        // then unhooked because output is a member and the global pointer would outlive it, and
        // the profile cache is emptied so that the next test does not see this Project.ini.
        project.reset();
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
        PrivateProfile::clearCache();
    }

    // Headings go to row 0 and data starts at row 1. Books with the same name share one path, so a
    // test needing two files side by side must name them.
    QString writeBook(const QList<XlsSheet>& sheets, const QString& name = QStringLiteral("book.xlsx"))
    {
        Workbook book;
        for (const XlsSheet& s : sheets) {
            WorkbookSheet& sheet = book.addSheet(s.name);
            for (int c = 0; c < s.header.size(); ++c)
                sheet.setCell(0, c, s.header[c]);
            for (int r = 0; r < s.rows.size(); ++r)
                for (int c = 0; c < s.rows[r].size(); ++c)
                    sheet.setCell(r + 1, c, s.rows[r][c]);
        }
        const QString path = dir.filePath(name);
        EXPECT_FALSE(writeWorkbook(path, book));
        return path;
    }
    // Scans the book and runs the writers with every row but later repeats checked.
    // checkAll: every row, repeats included, as the user may tick them.
    int import(const QList<XlsSheet>& sheets, bool checkAll = false)
    {
        CExcelImport in(project.get(), &questions, writeBook(sheets), true);
        // A failed scan gives -2, to tell it from a result of RunWizard; the tests expect 1 from a
        // completed import.
        if (!in.Scan())
            return -2;
        if (!checkAll)
            return in.RunWizard(nullptr);
        // The callback runs after the scan and before the writers, which is where a user would
        // change the ticks. Each list is resized to its row count with all entries set.
        return in.RunWizard([](CExcelImport& x) {
            for (ImportKind k : c_ImportKinds)
                x.kind(k).checked.assign(size_t(x.kind(k).rowCount()), 1);
            return true;
        });
    }
    bool hasLine(const QString& part) const
    {
        for (const QString& l : output.lines)
            if (l.contains(part))
                return true;
        return false;
    }

    // Declared first and so destroyed last, after the members that may still use files in it.
    QTemporaryDir dir;
    XlsQuestions questions;
    XlsLines output;
    std::shared_ptr<LanguagePack> pack;
    std::unique_ptr<XlsProject> project;
};

// Rows in the exchange layout, empty cells where not given.
inline QStringList dmibRow(const QString& name, const QString& group = {}, const QString& text0 = {},
                           const QString& text1 = {}, const QString& base = {}, const QString& comment = {})
{
    return {name, group, QStringLiteral("1"), text0, text1, base, QString(), QString(), QString(), QString(),
            comment};
}
inline QStringList amibRow(const QString& name, const QString& oplaus = {}, const QString& uplaus = {},
                           const QString& type = QStringLiteral("Integer"), const QString& base = {})
{
    return {name, QString(), QStringLiteral("1"), type, oplaus, uplaus, QStringLiteral("0"),
            base, QString(), QString(), QString(), QString(), QString()};
}
inline QStringList errorRow(const QString& name, const QString& text, const QString& bitOffset,
                            const QString& flags = QStringLiteral("0000000000"))
{
    // Six fixed cells, one cell for each character of flags, and a closing empty one: the default
    // ten flags make 17 cells. "1010000000" ticks the first and third flag columns.
    QStringList row{name, QString(), text, bitOffset, QStringLiteral("0"), QStringLiteral("1")};
    for (QChar f : flags)
        row << QString(f);
    row << QString();
    return row;
}
inline QStringList statusRow(const QString& name, const QString& text, const QString& bitOffset)
{
    return {name, QString(), text, bitOffset, QStringLiteral("0"), QStringLiteral("1"),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString()};
}

}  // namespace xlsimport_test
