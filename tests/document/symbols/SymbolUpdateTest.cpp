// Command 33121 on a copy of the demo project: symbol files re-imported into a station's
// symbol database, then the PLC connections and messages following their symbols.
#include "DocumentFixture.h"

#include "CUpdateSymbol.h"
#include "CUpdateSymbolRECON.h"
#include "Database.h"
#include "Statement.h"
#include "SymbolDatabase.h"
#include "SymbolFiles.h"
#include "SymbolUpdateCommand.h"
#include "TransferServices.h"

#include <QFile>

namespace {

// Runs the import of .rst symbol files and the update that carries symbol addresses into PLC
// connections and messages, both on a copy of the demo project. A test first creates stations with
// station(), then seeds symbols through putSymbols() or writeFile(), runs the import or the
// update, and reads the result back from the symbol database or the project tables. The tests
// share doc, which SetUp opens and TearDown releases. Symbol databases are opened afresh for each
// access, so the checks see what was really stored.
class SymbolUpdateTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
        ASSERT_TRUE(doc);
        // A stand-alone text builder, offset dot bit, so that a rebuilt PcInfo is predictable:
        // offset 12 with bit 0 gives "12.0".
        transferServices().MakePcTextBuilder = [](CVisuDoc*) {
            return [](const svPC& pc) { return QStringLiteral("%1.%2").arg(pc.Adr_Offs).arg(pc.Adr_Bit); };
        };
    }
    void TearDown() override
    {
        // The services object outlives the test, so the builder is taken out again before the
        // document goes.
        transferServices().MakePcTextBuilder = nullptr;
        doc.reset();
        DocumentFixture::TearDown();
    }
    // A driver of the given protocol with one station; the station's [ID].
    qint32 station(const QString& name, qint16 protocol = 240, qint32 triggerPc = 0)
    {
        svDRIVER driver;
        driver.CommonID = doc->GetNewMasterID();
        driver.Name = QStringLiteral("Driver_") + name;
        driver.ProtocolType = protocol;
        driver.StationID = doc->GetNewMasterID();
        EXPECT_EQ(doc->recordset(TabDriver)->Write(driver.CommonID, &driver), 0);
        svSTATION s;
        // The station hangs on the driver through the driver's StationID, not through its
        // CommonID.
        s.ParentID = driver.StationID;
        s.Name = name;
        s.TrigBitArrayPCID = triggerPc;
        EXPECT_EQ(doc->recordset(TabStation)->Write(0, &s), 0);
        // The row was written under key 0, so its ID is looked up by name. Each test must
        // therefore give its stations different names.
        return qint32(scalar("SELECT ID FROM VSTATION WHERE Name = ?1", name));
    }
    // Gives the first column of the first row, or -1 when the statement cannot be prepared or
    // finds no row. A null text means that the SQL has no parameter; an empty but non-null one is
    // still bound.
    qint64 scalar(const char* sql, const QString& text = QString())
    {
        dao::Error error;
        dao::Statement* st = doc->GetDatabase()->statement(sql, &error);
        EXPECT_NE(st, nullptr);
        if (!st)
            return -1;
        dao::StatementScope scope(st);
        if (!text.isNull())
            st->bindText(1, text);
        return st->step() == SQLITE_ROW ? st->columnInt(0) : -1;
    }
    // Takes the row by value: the new id goes into the copy, so a caller can store the same
    // template several times and get a separate connection each time.
    qint32 pc(svPC row)
    {
        row.CommonID = doc->GetNewMasterID();
        EXPECT_EQ(doc->recordset(TabPc)->Write(row.CommonID, &row), 0);
        return row.CommonID;
    }
    svPC readPc(qint32 id)
    {
        svPC row;
        EXPECT_EQ(doc->recordset(TabPc)->Read(id, &row), 0);
        return row;
    }
    QString symbolPath(const QString& stationName) const
    {
        return SymbolDatabasePath(doc->GetProjectFolder(), stationName);
    }
    void writeFile(const char* name, const QByteArray& text)
    {
        // Folder and name are joined without a separator, so the project folder has to end with
        // one.
        QFile file(doc->GetProjectFolder() + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Reads through a new connection. A failure is reported but does not end the test, and the
    // caller then gets whatever was loaded, possibly nothing. Use storedStatus() for [Status].
    CUpdateSymbolRECON::Symbols symbols(const QString& stationName)
    {
        dao::Error error;
        auto db = OpenSymbolDatabase(symbolPath(stationName), &error);
        CUpdateSymbolRECON::Symbols out;
        EXPECT_TRUE(db && LoadStationSymbols(*db, &out));
        return out;
    }
    // [Status] of a Symbol_Offs row as stored (loading for an import clears it).
    qint32 storedStatus(const QString& stationName, const QString& name)
    {
        dao::Error error;
        auto db = OpenSymbolDatabase(symbolPath(stationName), &error);
        EXPECT_TRUE(db);
        CDaoUserRecordset set(Symbol_Offs_Def, db.get());
        svSymbol row;
        // Read(-2) goes to the first row and Read(-3) to the next, until a result other than 0
        // ends the walk. The name must match exactly; -1 tells a missing row from the stored
        // values 0 and 1.
        for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row))
            if (row.Symbolname == name)
                return row.Status;
        return -1;
    }
    // Symbols as the list control would store them; Status given as is.
    void putSymbols(const QString& stationName, const CUpdateSymbolRECON::Symbols& s)
    {
        const QString path = symbolPath(stationName);
        // The database is created only when missing, so even an empty set of symbols leaves a file
        // behind.
        if (!QFile::exists(path)) {
            ASSERT_TRUE(CreateSymbolDatabase(path));
        }
        dao::Error error;
        auto db = OpenSymbolDatabase(path, &error);
        ASSERT_TRUE(db);
        ASSERT_TRUE(WriteStationSymbols(*db, s));
    }

    std::unique_ptr<CVisuDoc> doc;
};

// Address parts left at -1 are not given by the symbol, and a connection keeps its own value
// there: the one using Blk below stays at type 7.
svSymbol offsSymbol(const char* name, int offs, int bit, int status = 0)
{
    svSymbol s;
    s.Symbolname = QString::fromLatin1(name);
    s.Status = status;
    s.Adr_Type = -1;
    s.Adr_Base = -1;
    s.Adr_Offs = offs;
    s.Adr_Frmt = -1;
    s.Adr_Bit = bit;
    return s;
}

TEST_F(SymbolUpdateTest, SymbolFilesBecomeProtectedSymbolsOfTheStationsTheyName)
{
    svPC trigger;
    trigger.Adr_Offs = 12;  // trigger bits 96 .. 159
    trigger.Length = 64;
    const qint32 triggerPc = pc(trigger);
    station(QStringLiteral("S1"), 240, triggerPc);
    station(QStringLiteral("Other"), 240);
    CUpdateSymbolRECON::Symbols before;
    // Starts out protected (Status 1) and is named by no symbol file, so the import has to keep
    // its address but clear its status.
    before.offs.append(offsSymbol("Old", 4, -1, 1));
    putSymbols(QStringLiteral("S1"), before);
    putSymbols(QStringLiteral("Other"), {});

    // The extensions differ in case on purpose; all three files must be found. This one also holds
    // an unknown section, whose entry is dropped, and an address, 70000, that is refused.
    writeFile("A.RST", "%STATION\r\n0 S1\r\n%LOGR\r\n#12.3 Motor_On\r\n%LAB\r\n17 Valve\r\n%DB\r\n5 Block\r\n"
                       "%XYZ\r\n3 Ignored\r\n%DW\r\n20 Speed\r\n70000 Big\r\n");
    // Defines Speed and Motor_On again with other addresses. The expected "before" values below
    // hold only if A.RST is read ahead of this file.
    writeFile("b.rst", "%STATION\r\n0 S1\r\n%DW\r\n21 Speed\r\n%LOGR\r\n#13.3 Motor_On\r\n");
    writeFile("c.RST", "%STATION\r\n0 Other\r\n%DW\r\n1 Foreign\r\n%LAB\r\n300 Far\r\n");
    CUpdateSymbolRECON(doc.get()).ImportRstFiles();

    const auto s1 = symbols(QStringLiteral("S1"));
    // An unknown name yields index -1, for which value() returns a default row, so a missing
    // symbol fails the comparison instead of reading out of range.
    auto offs = [&](const char* name) { return s1.offs.value(s1.offsIndex.value(QString::fromLatin1(name), -1)); };
    // The second file's definitions win; every written symbol is protected, the old one no more.
    EXPECT_EQ(offs("Motor_On").Adr_Offs, 13);
    EXPECT_EQ(offs("Motor_On").Adr_Bit, 3);
    EXPECT_EQ(storedStatus(QStringLiteral("S1"), QStringLiteral("Motor_On")), 1);
    // The message bit is counted from offset 0: 13 * 8 + 3 = 107, which lies within the trigger
    // bits 96 .. 159.
    EXPECT_EQ(s1.msg.value(s1.msgIndex.value(QStringLiteral("Motor_On"))).Adr_Msg_Bit, 107);
    EXPECT_EQ(offs("Valve").Adr_Offs, 17);
    EXPECT_EQ(offs("Valve").Adr_Bit, -1);
    // The trigger bit is counted from the start of the trigger array: 17 * 8 - 96 = 40.
    EXPECT_EQ(s1.trig.value(s1.trigIndex.value(QStringLiteral("Valve"))).Adr_Trig_Bit, 40);
    EXPECT_EQ(offs("Speed").Adr_Offs, 21);
    EXPECT_EQ(s1.base.value(s1.baseIndex.value(QStringLiteral("Block"))).Adr_Base, 5);
    EXPECT_EQ(offs("Old").Adr_Offs, 4);
    EXPECT_EQ(storedStatus(QStringLiteral("S1"), QStringLiteral("Old")), 0);
    // Absent for different reasons: an unknown section, a refused address, and two symbols that
    // belong to the other station.
    for (const char* absent : {"Ignored", "Big", "Foreign", "Far"})
        EXPECT_FALSE(s1.offsIndex.contains(QString::fromLatin1(absent))) << absent;
    EXPECT_TRUE(symbols(QStringLiteral("Other")).offsIndex.contains(QStringLiteral("Foreign")));

    EXPECT_EQ(linesWith(QStringLiteral("Symbol Speed: the symbol files give 21, before 20.")), 1);
    EXPECT_EQ(linesWith(QStringLiteral("Symbol Motor_On: the symbol files give 13.3, before 12.3.")), 1);
    EXPECT_EQ(linesWith(QStringLiteral("A.RST, line 13")), 1);
    // Bit 300 * 8 - 1 lies outside Other's (empty) trigger array: said, and stored.
    EXPECT_EQ(linesWith(QStringLiteral("Symbol Far: the bit lies outside")), 1);
}

TEST_F(SymbolUpdateTest, StationsWhoseSymbolsCannotBeWrittenKeepThemAndTheOthersGoOn)
{
    // Used in a file name, this station name would lead out of the project folder.
    station(QStringLiteral("../Escape"), 240);
    station(QStringLiteral("S1"), 240);
    CUpdateSymbolRECON::Symbols before;
    before.offs.append(offsSymbol("Kept", 4, -1));
    putSymbols(QStringLiteral("S1"), before);

    // A write that runs out of room half way leaves the database as it was.
    CUpdateSymbolRECON::Symbols many;
    for (int i = 0; i < 3000; ++i)
        many.offs.append(offsSymbol(QStringLiteral("Sym_%1").arg(i).toLatin1().constData(), i, -1));
    {
        dao::Error error;
        auto db = OpenSymbolDatabase(symbolPath(QStringLiteral("S1")), &error);
        ASSERT_TRUE(db);
        const qint64 pages = [&] {
            dao::Statement* st = db->statement("PRAGMA page_count", &error);
            dao::StatementScope scope(st);
            return st->step() == SQLITE_ROW ? st->columnInt(0) : 0;
        }();
        // Two spare pages are too few for 3000 symbols, so the write fails midway. SQLite keeps
        // this limit per connection; it ends with the block, and the import further down can write
        // again.
        ASSERT_TRUE(db->execute("PRAGMA max_page_count = " + QByteArray::number(pages + 2), &error));
        EXPECT_FALSE(WriteStationSymbols(*db, many));
    }
    const auto kept = symbols(QStringLiteral("S1"));
    ASSERT_EQ(kept.offs.size(), 1);
    EXPECT_EQ(kept.offs.first().Symbolname, QStringLiteral("Kept"));

    // One file names both stations, so refusing the second must not cost S1 its new symbol.
    writeFile("A.RST", "%STATION\r\n0 S1\r\n0 ../Escape\r\n%DW\r\n20 Speed\r\n");
    CUpdateSymbolRECON(doc.get()).ImportRstFiles();
    EXPECT_EQ(linesWith(QStringLiteral("Station \"../Escape\": its name cannot be part of a file name")), 1);
    EXPECT_TRUE(symbols(QStringLiteral("S1")).offsIndex.contains(QStringLiteral("Speed")));
    EXPECT_FALSE(QFile::exists(doc->GetProjectFolder() + QStringLiteral("../Symbol_Escape.mdb")));
}

TEST_F(SymbolUpdateTest, ConnectionsAndMessagesFollowTheirSymbolsOnceAndOnlyOnTheirStation)
{
    const qint32 s1 = station(QStringLiteral("S1"), 7);
    const qint32 s2 = station(QStringLiteral("S2"), 7);
    CUpdateSymbolRECON::Symbols symbolsOfS1;
    svSymbol block = offsSymbol("Blk", 12, -1, 1);
    symbolsOfS1.base.append(block);
    // Pasted into a quoted SQL condition, this name would match every row. It must be compared as
    // plain text: only the connection holding exactly this name may change, not the one with "x".
    const QString injection = QStringLiteral("x\" OR \"1\"=\"1");
    symbolsOfS1.offs.append(offsSymbol(injection.toLatin1().constData(), 99, 2, 1));
    symbolsOfS1.offs.append(offsSymbol("Busy", 7, -1, 1));
    svSymbolMsgBit alarm;
    alarm.Symbolname = QStringLiteral("Alarm");
    alarm.Status = 1;
    alarm.Adr_Msg_Bit = 5;
    symbolsOfS1.msg.append(alarm);
    svSymbolMsgBit high = alarm;
    high.Symbolname = QStringLiteral("High");
    high.Adr_Msg_Bit = 20;
    symbolsOfS1.msg.append(high);
    putSymbols(QStringLiteral("S1"), symbolsOfS1);

    // PcInfo starts as "old", a marker that survives only where the update leaves the connection
    // alone.
    auto connection = [&](qint32 stationId, const char* baseSymbol, int type, int offs, qint16 fixed) {
        svPC row;
        row.StationID = stationId;
        row.Symbol_Base = QString::fromLatin1(baseSymbol);
        row.Adr_Type = type;
        row.Adr_Offs = offs;
        row.Fixed_Base = fixed;
        row.PcInfo = QStringLiteral("old");
        return pc(row);
    };
    const qint32 changes = connection(s1, "Blk", 7, 0, 0);
    // Already has offset 12 and a fixed base, so there is nothing to write, although its type
    // differs from the other's.
    const qint32 matching = connection(s1, "Blk", 3, 12, 1);
    // Same symbol name, but S2 has no symbol database, so the name must not be resolved through
    // S1's.
    const qint32 otherStation = connection(s2, "Blk", 7, 0, 0);
    svPC plain;
    plain.StationID = s1;
    plain.Symbol_Offs = QStringLiteral("x");
    const qint32 notInjected = pc(plain);
    plain.Symbol_Offs = injection;
    const qint32 injected = pc(plain);
    QList<qint32> busy;
    for (int i = 0; i < 11; ++i) {
        plain.Symbol_Offs = QStringLiteral("Busy");
        busy.append(pc(plain));
    }
    svPC bits;
    bits.StationID = s1;
    bits.PcType = 16;
    // Sixteen bits allow offsets 0 .. 15: Alarm's bit 5 fits, High's bit 20 does not.
    bits.Length = 16;
    const qint32 bitsPc = pc(bits);
    auto message = [&](const char* symbol) {
        svERRORMSG m;
        m.CommonID = doc->GetNewMasterID();
        m.PVID = bitsPc;
        m.BitOffset = 1;
        m.Symbol_Msg_Bit = QString::fromLatin1(symbol);
        EXPECT_EQ(doc->recordset(TabErrorMsg)->Write(m.CommonID, &m), 0);
        return m.CommonID;
    };
    const qint32 alarmMessage = message("Alarm");
    const qint32 highMessage = message("High");

    QList<unsigned> bars;
    const MaintenanceProgress recorder = [&bars](unsigned textId, int) -> std::unique_ptr<ProgressSink> {
        bars.append(textId);
        // Returns no sink, so the update also has to run without one.
        return nullptr;
    };
    // The constructor does the whole update; the results can be read as soon as it returns.
    CUpdateSymbol first(doc.get(), recorder);

    const svPC changed = readPc(changes);
    EXPECT_EQ(changed.Adr_Offs, 12);
    EXPECT_EQ(changed.Fixed_Base, 1);
    EXPECT_EQ(changed.Adr_Type, 7);
    EXPECT_EQ(changed.PcInfo, QStringLiteral("12.0"));
    EXPECT_EQ(readPc(matching).PcInfo, QStringLiteral("old"));
    EXPECT_EQ(readPc(otherStation).Adr_Offs, 0);
    EXPECT_EQ(readPc(notInjected).Adr_Offs, 0);
    EXPECT_EQ(readPc(injected).Adr_Offs, 99);
    EXPECT_EQ(readPc(injected).Adr_Bit, 2);
    EXPECT_EQ(readPc(busy.last()).Adr_Offs, 7);
    svERRORMSG m;
    ASSERT_EQ(doc->recordset(TabErrorMsg)->Read(alarmMessage, &m), 0);
    EXPECT_EQ(m.BitOffset, 5);
    ASSERT_EQ(doc->recordset(TabErrorMsg)->Read(highMessage, &m), 0);
    EXPECT_EQ(m.BitOffset, 1);  // bit 20 lies beyond the connection's 16
    // One bar for the database, one more only for the symbol with eleven users.
    EXPECT_EQ(bars, (QList<unsigned>{70, 71}));

    // Counters taken after the first run: the second must not write at all, not even identical
    // values.
    const quint64 pcChanges = doc->GetDatabase()->changeCount(u"VPC");
    const quint64 messageChanges = doc->GetDatabase()->changeCount(u"VERRORMSG");
    CUpdateSymbol second(doc.get(), recorder);
    EXPECT_EQ(doc->GetDatabase()->changeCount(u"VPC"), pcChanges);
    EXPECT_EQ(doc->GetDatabase()->changeCount(u"VERRORMSG"), messageChanges);
    // What each run did, as the command reports it.
    EXPECT_EQ(first.databases(), 1);
    // One connection through Blk, one through the quoted name and eleven through Busy make 13. The
    // matching one and the message are not counted.
    EXPECT_EQ(first.connections(), 13);
    EXPECT_EQ(second.connections(), 0);
    RunSymbolUpdate(doc.get());
    // No .rst file was written in this test, hence 0 read. The database still counts as applied
    // although no connection changes.
    EXPECT_EQ(output.lines.filter(QStringLiteral("Update symbol databases: symbol files (*.rst) read: 0, symbol "
                                                 "databases applied: 1, PLC connections changed: 0."))
                  .size(),
              1);
}

}  // namespace
