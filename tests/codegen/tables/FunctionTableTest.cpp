/*
 * Checks the two panel tables that run() builds from function lists. The rows of set 131 are
 * calls, grouped under an id and ordered by Index; they come out as 12-byte elements in one slot,
 * with their parameter texts packed as bytes in the other. Rows and used groups have to be in
 * place before run(), and tables() is read after it. Tests whose cases must not see each other's
 * rows call use() and SetUp() again.
 */
#include "TableFixture.h"
#include "TableRows.h"

#include <QFile>

using namespace tablerows;

namespace {

constexpr int FunctSlot = 24, FunctparaSlot = 25;

class FunctionTable : public TableEmitterTest {
protected:
    // Called again after use() in several tests, so what the parameter texts refer to is added
    // here. Order counts: page 9 is the second page, which is why P9; is expected as position 1.
    void SetUp() override
    {
        TableEmitterTest::SetUp();
        doc->add('P', page(8, QStringLiteral("Error")));
        doc->add('P', page(9, QStringLiteral("Target")));
        doc->info.errorPageId = 8;
        svAMIB a;
        a.CommonID = 57;
        a.Name = QStringLiteral("A57");
        a.UseCount = 1;
        doc->add('A', a);
    }
    void compress(bool on)
    {
        QFile ini(doc->path(QStringLiteral("Project.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(on ? "[Flags]\r\nCompressFunCon=1\r\n" : "[Flags]\r\nCompressFunCon=0\r\n");
    }
    // [Index] of the group's rows in reading order, with their [ID]s.
    std::vector<std::pair<int, int>> rows(int32_t group)
    {
        CDaoUserRecordset* set = doc->set(131);
        // run() rewrites the rows, so a call made after it needs a fresh query.
        set->Requery();
        std::vector<std::pair<int, int>> found;
        svFUNCT row;
        // Read with a group id finds its first row, and -1 steps on to the next; a nonzero code
        // ends the list.
        for (int rc = set->Read(group, &row); rc == 0; rc = set->Read(-1, &row))
            found.emplace_back(row.ID, row.Index);
        return found;
    }
    QByteArray parameters() { return tables().slot(FunctparaSlot, 1); }
};

TEST_F(FunctionTable, GroupsAreRewrittenIntoIndexOrder)
{
    struct Case {
        std::vector<int> indexes;
        std::vector<int> after;
    };
    // Only the first group moves. The second is in order although index 1 occurs twice, the fourth
    // need not start at 0, and the group with index 200 stays unsorted, as stored.
    const Case cases[] = {
        {{2, 0, 1}, {0, 1, 2}},
        {{1, 1, 2}, {1, 1, 2}},
        {{200, 0, 1}, {200, 0, 1}},
        {{1, 2, 3}, {1, 2, 3}},
    };
    int32_t group = 500;
    for (const Case& c : cases) {
        ++group;
        // The function number travels with its call: indexes 2, 0, 1 are stored with numbers 3, 1,
        // 2 and must reach the panel as 1, 2, 3.
        for (size_t i = 0; i < c.indexes.size(); ++i)
            doc->add(131, call(group, qint16(c.indexes[i]), QString(), qint16(c.indexes[i] + 1)));
        doc->groups.append(group);
    }
    doc->codeInfo = true;
    const auto before = rows(501);
    EXPECT_EQ(run(), 0);
    group = 500;
    for (const Case& c : cases) {
        ++group;
        const auto now = rows(group);
        ASSERT_EQ(now.size(), c.after.size());
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i].second, c.after[i]) << group << " row " << i;
    }
    // The [ID]s stay where they were; the calls move.
    EXPECT_EQ(rows(501)[0].first, before[0].first);
    const QString log = QString::fromLatin1(doc->read(QStringLiteral("Codeinfo.txt")));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(log.contains(QStringLiteral("\tSORTFKT ParentID:  501; ID %1; Index %2;")
                                     .arg(before[size_t(i)].first, 4)
                                     .arg(i, 2)));
    EXPECT_EQ(log.count(QStringLiteral("SORTFKT")), 3);
    // The calls reach the panel in index order: function numbers index + 1.
    const QByteArray funct = tables().slot(FunctSlot, 12);
    EXPECT_EQ(word(funct, 0), 1);
    EXPECT_EQ(word(funct, 12), 2);
    EXPECT_EQ(word(funct, 24), 3);
}

TEST_F(FunctionTable, ParameterBlocks)
{
    struct Case {
        const char* text;
        const char* bytes;
        int errors, warnings;  // a missing page is an error, a missing variable a warning
    };
    // K2.5 becomes the float 0x40200000, low byte first, between two-byte positions for A57 and
    // P9. Without its closing semicolon it is dropped. In the third text l takes four bytes
    // (-70000 is 0xFFFEEE90), i keeps the low word of 65537, which is 1, w cuts 3.9 to 3, and the
    // empty entry adds nothing. An object that isn't found still takes its two bytes, as FFFF.
    for (const Case& c : {Case{"A57;K2.5;P9;", "0000 00002040 0100", 0, 0}, Case{"A57;K2.5", "0000", 0, 0},
                          Case{"l-70000;i65537;w3.9;;s-1;Q5;", "90EEFEFF 0100 0300 FFFF 0000", 0, 0},
                          Case{"P4711;D3;", "FFFF FFFF", 1, 1}}) {
        SCOPED_TRACE(c.text);
        use(QStringLiteral("dev___cgmode2.so"));
        SetUp();
        doc->add(131, call(700, 0, QString::fromLatin1(c.text)));
        doc->groups = {700};
        EXPECT_EQ(run(), c.errors);
        EXPECT_EQ(missingReferences(), c.errors + c.warnings);
        EXPECT_EQ(generator.warningCount(), c.warnings);
        EXPECT_EQ(parameters(), QByteArray::fromHex(c.bytes));
    }
}

TEST_F(FunctionTable, PointerParametersAreMissingReferences)
{
    doc->add(131, call(700, 0, QStringLiteral("p5;")));
    doc->groups = {700};
    // p5 only warns, so run(), which returns the number of errors, stays 0; P4711 above counts as
    // an error.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(missingReferences(), 1);
    EXPECT_EQ(generator.warningCount(), 1);
    EXPECT_EQ(parameters(), QByteArray::fromHex("FFFF"));
}

TEST_F(FunctionTable, CompressedAndUncompressedLayouts)
{
    struct Case {
        bool compressed;
        int secondGroup;
        int count;
        std::vector<int> groupEnds;   // elements with bit 31 (compressed) or end elements
        const char* parameters;
        std::vector<int> offsets;     // funcparam of the first two elements
    };
    // Compressed, the last call of a group carries the end mark, giving 2 + 3 = 5 elements, and
    // two calls with equal parameter bytes share one block at offset 0. Uncompressed, an end
    // element follows each group, giving 3 + 4 = 7, and the second block starts at byte 2.
    const Case cases[] = {
        {true, 2, 5, {1, 4}, "0000", {0, 0}},
        {false, 3, 7, {2, 6}, "0000 0000", {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compressed);
        use(QStringLiteral("dev___cgmode2.so"));
        SetUp();
        compress(c.compressed);
        doc->add(131, call(701, 0, QStringLiteral("A57;")));
        doc->add(131, call(701, 1, QStringLiteral(" A57;")));
        for (int i = 0; i < 3; ++i)
            doc->add(131, call(702, qint16(i)));
        doc->groups = {701, 702};
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(state->maps.find("VFUNCT", 701), 0);
        EXPECT_EQ(state->maps.find("VFUNCT", 702), c.secondGroup);
        const TableReader t = tables();
        ASSERT_EQ(t.count(FunctSlot), c.count);
        const QByteArray funct = t.slot(FunctSlot, 12);
        for (int i = 0; i < c.count; ++i) {
            const bool end = std::find(c.groupEnds.begin(), c.groupEnds.end(), i) != c.groupEnds.end();
            if (c.compressed) {
                EXPECT_EQ((dword(funct, i * 12 + 8) & 0x80000000u) != 0, end) << i;
            } else {
                EXPECT_EQ(word(funct, i * 12) == 0xFFFF, end) << i;
                if (end) {
                    EXPECT_EQ(funct.mid(i * 12 + 2, 10), QByteArray(10, '\0'));
                }
            }
        }
        EXPECT_EQ(word(funct, 2), c.offsets[0]);
        EXPECT_EQ(word(funct, 14), c.offsets[1]);
        EXPECT_EQ(parameters(), QByteArray::fromHex(c.parameters));
        EXPECT_EQ(t.count(FunctparaSlot), QByteArray::fromHex(c.parameters).size());
    }
}

TEST_F(FunctionTable, UnusedGroupsAndMissingTable)
{
    doc->add(131, call(800, 0));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(tables().count(FunctSlot), 0);

    use(QStringLiteral("dev___cgmode2.so"));
    SetUp();
    svDMIB d;
    d.CommonID = 3;
    d.Name = QStringLiteral("Starter");
    // Now the group is used but has no rows, which is a warning and not an error.
    d.FktID = 800;
    doc->add('D', d);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(missingReferences(), 1);
    EXPECT_EQ(generator.warningCount(), 1);
}

}  // namespace

namespace {

TEST_F(FunctionTable, ParametersPast64KBAreAnErrorNotAWrap)
{
    QString many;
    // A K value takes four bytes, so 17,000 of them need 68,000; a 16-bit offset ends at 65,535
    // and would wrap.
    for (int i = 0; i < 17000; ++i)
        many += QStringLiteral("K1;");
    doc->add(131, call(900, 0, many));
    doc->groups = {900};
    EXPECT_EQ(run(), 1);
    const auto refused = messages.withId(53731);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].inserts.value(0), "functpara");
    const TableReader t = tables();
    // The refusal empties both tables, so no element points at parameters that were not written.
    EXPECT_EQ(t.count(FunctSlot), 0);
    EXPECT_EQ(t.count(FunctparaSlot), 0);
}

}  // namespace
