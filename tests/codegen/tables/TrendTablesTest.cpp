/*
 * Checks the three tables behind trend displays: the trends (hmib), the entries that assign curves
 * to a trend (hcurve) and the curves themselves (curve). A trend's CurveID matches the ParentID of
 * its entries, and an entry's CurveID names a curve; in the generated tables these links become
 * positions. Where a row refers to scales or process variables, the test first replaces the step
 * of that table by one that only fills its position map. After run() the element bytes, the maps
 * and the messages are compared.
 */
#include "MapNames.h"
#include "TableFixture.h"
#include "TableRows.h"

using namespace tablerows;

namespace {

constexpr int TrendSize = 18, TrendCurveSize = 13, CurveSize = 11;

svCURVE curve(int32_t id, qint16 buffer, qint16 uses = 1)
{
    svCURVE row;
    row.CommonID = id;
    row.Name = QStringLiteral("C%1").arg(id);
    row.UseCount = uses;
    row.BufferSize = buffer;
    return row;
}

svHCURVE trendCurve(int32_t owner, int32_t curveId, quint8 width)
{
    svHCURVE row;
    row.ParentID = owner;
    row.CurveID = curveId;
    row.BarWidth = width;
    return row;
}

// TimeSlice carries its type letter in front of the value, so a caller that sets another letter
// must set TimeSliceType to match.
svHMIB trend(int32_t id, int32_t curves, qint16 uses = 1)
{
    svHMIB row;
    row.CommonID = id;
    row.Name = QStringLiteral("T%1").arg(id);
    row.UseCount = uses;
    row.CurveID = curves;
    row.TimeSlice = QStringLiteral("K1");
    row.TimeSliceType = 'K';
    return row;
}

class TrendTables : public TableEmitterTest {
protected:
    void SetUp() override
    {
        TableEmitterTest::SetUp();
        // A run needs a page and an error page.
        doc->add('P', page(8, QStringLiteral("Error")));
        doc->info.errorPageId = 8;
        // Analog 57 at amib position 2.
        for (const int32_t id : {55, 56, 57})
            doc->add('A', analog(id, QStringLiteral("A%1").arg(id)));
    }
    // Replaces another table's step by one that fills its position map as that table would.
    void fillScales(std::vector<std::array<long, 3>> entries)
    {
        // The step runs later, inside run(), so it keeps its own copy of the entries. Each entry
        // is owner id, position and sub-index; sub-indexes 1, 2 and 3 stand for the X, Y1 and Y2
        // scales.
        generator.emitters().set("StoreVSCAL", [this, entries](CCodeGenerator& g) {
            CID2Pos& m = state->maps.bind(mapname::Scales, nullptr, 135, &g.errorCount(), 0);
            for (const auto& [owner, position, sub] : entries)
                m.Store(owner, position, int(sub));
            return 0;
        });
    }
    void fillProcessVariables()
    {
        generator.emitters().set("StoreVPC", [this](CCodeGenerator& g) {
            state->maps.bind(mapname::ProcessVariables, nullptr, 'U', &g.errorCount(), 0).Store(900, 5);
            return 0;
        });
    }
    QByteArray table(const char* name, int size) { return tables().slot(name, size); }
};

TEST_F(TrendTables, TrendsReferToTheirFirstCurveEntry)
{
    // Owner 500 has all three sub-indexes, 501 only the first, so the second trend finds its X
    // scale at 9 and gets FFFF for Y1.
    fillScales({{500, 4, 1}, {500, 5, 2}, {500, 6, 3}, {501, 9, 1}});
    doc->add('C', curve(520, 10));
    doc->add('C', curve(521, 10));
    svHMIB first = trend(500, 510);
    first.Axis = -2;
    first.X_ScalID = first.Y1_ScalID = first.Y2_ScalID = 500;
    first.Attribute = 0x80;
    first.ValueNumber = 100;
    first.NrHcurve = 0x103;
    first.TimeSlice = QStringLiteral("K10");
    doc->add('H', first);
    svHMIB second = trend(501, 511);
    second.X_ScalID = 501;
    second.Y1_ScalID = 501;   // no scale of sub-index 2
    second.TimeSlice = QStringLiteral("A57");
    second.TimeSliceType = 'A';
    doc->add('H', second);
    doc->add('H', trend(502, 512, 0));   // not used: neither it nor its curves
    doc->add('H', trend(503, 0));        // used, without curves
    // Reading order mixes the trends' curves.
    doc->add(145, trendCurve(511, 521, 200));   // -56 as a signed byte
    doc->add(145, trendCurve(510, 520, 5));
    doc->add(145, trendCurve(512, 520, 99));
    doc->add(145, trendCurve(510, 521, 12));
    doc->add(145, trendCurve(511, 520, 3));
    svHCURVE full = trendCurve(510, 0, 7);
    full.MultiplexID = 0;
    full.Attribute = 0x0201;
    full.LineType = -1;
    full.LimitState = 1;
    full.Color = 4;
    full.AlarmColorOpl = 1;
    full.AlarmColorUpl = 11;
    doc->add(145, full);
    doc->codeInfo = true;
    EXPECT_EQ(run(), 0);

    const QByteArray trends = table("hmib", TrendSize);
    ASSERT_EQ(trends.size(), 3 * TrendSize);
    // In order: axis -2, scales at 4, 5 and 6, the attribute, 100 values, first curve entry 0, the
    // low byte of NrHcurve 0x103, then 'K' and 10.
    EXPECT_EQ(trends.mid(0, TrendSize).toHex(),
              QByteArray::fromHex("FEFF 0400 0500 0600 8000 6400 0000 03 4B 0A00").toHex());
    // This trend's entries start at 3, behind the three of the first trend. Its time slice A57 is
    // stored as 'A' and the position of analog 57.
    EXPECT_EQ(trends.mid(TrendSize, TrendSize).toHex(),
              QByteArray::fromHex("0000 0900 FFFF FFFF 0000 0000 0300 00 41 0200").toHex());
    EXPECT_EQ(word(trends, 2 * TrendSize + 12), 0xFFFF) << "a trend without curves";

    // The groups words of both tables: their counts in groups of 16.
    EXPECT_EQ(tables().word(RunHeader::GroupWords + 2 * 7), 1);  // "hmib"
    EXPECT_EQ(tables().word(RunHeader::GroupWords + 2 * 8), 1);  // "hcurve"

    const QByteArray curves = table("hcurve", TrendCurveSize);
    // Six rows were added; the one for owner 512 is dropped with its unused trend. The others are
    // grouped by trend: three for 510, then two for 511.
    ASSERT_EQ(curves.size(), 5 * TrendCurveSize);
    EXPECT_EQ(word(curves, 0), 0) << "the first trend's curves in reading order";
    EXPECT_EQ(word(curves, TrendCurveSize), 1);
    // The entry without a curve: CurveID 0 and MultiplexID 0 give FFFF, attribute 0x0201 reads
    // 0102, and line type -1 reads FFFF.
    EXPECT_EQ(curves.mid(2 * TrendCurveSize, TrendCurveSize).toHex(),
              QByteArray::fromHex("FFFF FFFF 07 0102 FFFF 01 04 01 0B").toHex());
    EXPECT_EQ(word(curves, 3 * TrendCurveSize), 1);
    EXPECT_EQ(uint8_t(curves[3 * TrendCurveSize + 4]), 200);

    // The widest bar in both maps, signed: the second trend's -56 loses to 3.
    CID2Pos* trendCurves = state->maps.map(mapname::TrendCurves);
    ASSERT_TRUE(trendCurves);
    // Get1() and Get2() answer for the entry that the last Find() found, so these pairs must stay
    // in order. The widest of 5, 12 and 7 is 12.
    EXPECT_EQ(trendCurves->Find(510), 0);
    EXPECT_EQ(trendCurves->Get1(), 12);
    EXPECT_EQ(trendCurves->Find(511), 3);
    EXPECT_EQ(trendCurves->Get1(), 3);
    CID2Pos* trendMap = state->maps.map(mapname::Trends);
    EXPECT_EQ(trendMap->Find(500), 0);
    EXPECT_EQ(trendMap->Get1(), 12);
    // The second extra value is the trend's ValueNumber.
    EXPECT_EQ(trendMap->Get2(), 100);
    // Trend 502 is left out, so 503 moves up to position 2.
    EXPECT_EQ(trendMap->Find(503), 2);
    EXPECT_EQ(trendMap->Get1(), 0);

    const QString log = QString::fromLatin1(doc->read(QStringLiteral("Codeinfo.txt")));
    EXPECT_TRUE(log.contains(QStringLiteral("UseCount < 1; VHMIB; ID: 502\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\tHMIB:   1 'T501';\n")));
}

// No trend refers to owner 510, so its entry is not stored and both tables stay empty.
TEST_F(TrendTables, OnlyTheDefaultTrendRowWritesNothing)
{
    doc->add(145, trendCurve(510, 0, 5));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(tables().count(RunHeader::slotOf("hcurve")), 0);
    EXPECT_EQ(tables().count(RunHeader::slotOf("hmib")), 0);
}

TEST_F(TrendTables, CurveElementAndBufferChecks)
{
    struct Case {
        std::vector<svCURVE> curves;
        bool usedTwiceOff;
        int result;
        std::vector<QStringList> bufferMessages;
        int usedTwiceWarnings;
        int elements;
    };
    svCURVE full = curve(530, 100);
    full.TriggerMode = 1;
    full.MibID1 = 57;
    full.MibID2 = 56;
    full.PV1ID = 900;
    full.BitNumber1 = 3;
    // The limit applies to the sum over the used curves: 100 + 200 = 300 is over 250, 100 + 150
    // just fits, and curve 532 with its 999 values is unused and not counted. A curve used twice
    // gives a warning; suppressing message 51735 takes away both the message and its count.
    const Case cases[] = {
        {{full, curve(531, 200)}, false, 1, {{QStringLiteral("300"), QStringLiteral("250")}}, 0, 2},
        {{full, curve(531, 150, 2), curve(532, 999, 0)}, false, 0, {}, 1, 2},
        {{full, curve(531, 150, 2)}, true, 0, {}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curves.size());
        // A panel that holds 250 buffered values.
        use(QStringLiteral("dev___cgcurves.so"));
        // Called by hand so that the project of this case has the error page and analogs 55 to 57.
        SetUp();
        messages.messages.clear();
        fillProcessVariables();
        for (const svCURVE& row : c.curves)
            doc->add('C', row);
        if (c.usedTwiceOff)
            doc->suppressed = {51735};
        EXPECT_EQ(run(), c.result);
        const auto buffers = messages.withId(51620);
        ASSERT_EQ(buffers.size(), c.bufferMessages.size());
        for (size_t i = 0; i < buffers.size(); ++i) {
            EXPECT_EQ(buffers[i].inserts, c.bufferMessages[i]);
            EXPECT_EQ(buffers[i].caption, 51553u);
        }
        const auto twice = messages.withId(51735);
        EXPECT_EQ(int(twice.size()), c.usedTwiceWarnings);
        for (const auto& m : twice) {
            EXPECT_EQ(m.caption, 51554u);
            EXPECT_EQ(m.inserts, QStringList{QStringLiteral("C531")});
        }
        EXPECT_EQ(generator.warningCount(), c.usedTwiceWarnings);
        // Stored in any case; every generated buffer counts 4 bytes a value.
        const QByteArray bytes = table("curve", CurveSize);
        ASSERT_EQ(bytes.size(), c.elements * CurveSize);
        EXPECT_EQ(tables().word(RunHeader::GroupWords + 2 * 9), 1);  // "curve" in groups of 16
        // Trigger mode 1, analogs 57 and 56 at positions 2 and 1, 100 values, process variable 900
        // at position 5, bit 3.
        EXPECT_EQ(bytes.left(CurveSize).toHex(), QByteArray::fromHex("01 0200 0100 6400 0500 0300").toHex());
        // The buffer size is the word at offset 5 of an element. In the first case the total is 4
        // * (100 + 200) = 1200, although that run counts an error.
        EXPECT_EQ(generator.curveBufferTotal(), 4 * (100 + int16_t(word(bytes, CurveSize + 5))));
        EXPECT_EQ(state->maps.find(mapname::Curves, 531), 1);
    }
}

}  // namespace
