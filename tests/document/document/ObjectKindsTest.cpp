// The accessors of the document by table code: record set, counting set, name list,
// display name and object name.
#include "DocumentFixture.h"

#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "CDAOStructSet.h"
#include "CNameList.h"
#include "TableCodes.h"

#include <QSet>

namespace {

// Checks what the document answers for a table code: its record set, counting set, name list,
// display name and object names. codes() builds a set from letters and numbers, and three constant
// sets made with it say which codes have which accessor. The first test walks through all 256
// codes and demands a result exactly where the sets list one, so a code added to or taken from the
// document must be changed here too. The other tests look up display names, partly from the same
// sets, and object names in the demo project.
QSet<int> codes(const char* letters, std::initializer_list<int> numbers = {})
{
    QSet<int> set;
    // Ends at the terminating zero, so code 0 cannot be given as a letter.
    for (const char* c = letters; *c; ++c)
        set.insert(quint8(*c));
    for (int n : numbers)
        set.insert(n);
    return set;
}

// 137 is absent from the numbers, and J, K, Q and Y from the capitals; the first test expects null
// for these.
const QSet<int> RecordsetCodes =
    codes("ABCDEFGHILMNOPRSTUVWXZdehiopst", {129, 130, 131, 132, 133, 134, 135, 136, 138, 139, 140, 141, 142, 143,
                                             144, 145, 146});
// Has to stay a subset of RecordsetCodes, because the counting set is compared with the record set
// of the same code.
const QSet<int> CountedCodes = codes("ABCDGHNPRSTUVXZdehopst");
// Also a subset of RecordsetCodes: the test reads the record set's definition for every code that
// has a name list.
const QSet<int> NamedCodes = codes("ABCDEFGHILMNOPRSTUVWXZp", {146});

TEST_F(DocumentFixture, EveryTableCodeGivesItsSetsAndNameList)
{
    auto doc = openDemo();
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        CDaoUserRecordset* set = doc->GetRecordsetForType(code);
        // An assertion rather than an expectation, because the pointer is used further down.
        ASSERT_EQ(set != nullptr, RecordsetCodes.contains(code));
        // Only the low 8 bits of a code count.
        EXPECT_EQ(doc->GetRecordsetForType(code + 0x100), set);
        if (set) {
            // 'N' is the one code whose expected table is named here instead of being looked up.
            const TableDefinition* expected = code == 'N' ? &VCOLLECTION_Def : TableDefinitionOfCode(code);
            EXPECT_EQ(set->GetDefinition(), expected);
        }

        CDAOStructSet* counted = doc->GetStructSetForType(code);
        ASSERT_EQ(counted != nullptr, CountedCodes.contains(code));
        if (counted) {
            // Both accessors must give the same object, not two sets on one table.
            EXPECT_EQ(static_cast<CDaoUserRecordset*>(counted), set);
            EXPECT_GE(counted->UseCountIndex(), 0);
        }

        CNameList* list = doc->GetNameListForType(code);
        ASSERT_EQ(list != nullptr, NamedCodes.contains(code));
        EXPECT_EQ(IsObjectTypeLetter(code), NamedCodes.contains(code));
        if (list) {
            // The list is loaded first; 0 means success.
            ASSERT_EQ(list->GetList(), 0);
            EXPECT_EQ(list->GetRecordset()->GetDefinition(), set->GetDefinition());
        }
    }
    // The two sets with their own behaviour, and the tables without a code.
    EXPECT_NE(dynamic_cast<CDAOConditionSet*>(doc->GetRecordsetForType(133)), nullptr);
    EXPECT_NE(dynamic_cast<CDAOColorSet*>(doc->GetRecordsetForType(134)), nullptr);
    EXPECT_EQ(doc->GetRecordsetForType('J'), nullptr);
    EXPECT_EQ(doc->GetRecordsetForType('Y'), nullptr);
    // Case matters: 'E' has a record set but no counting set, while 'e' has both.
    EXPECT_EQ(doc->GetStructSetForType('E'), nullptr);
    EXPECT_EQ(doc->GetStructSetForType('e'), doc->GetRecordsetForType('e'));
    // These two are reached by table instead of by code.
    EXPECT_EQ(doc->recordset(TabRecTemp)->GetDefinition(), &VRECTEMP_Def);
    EXPECT_EQ(doc->recordset(TabRmibList)->GetDefinition(), &VRMIBLIST_Def);
}

TEST_F(DocumentFixture, KindsHaveDisplayNames)
{
    // No project is opened, so the display names cannot depend on one.
    CVisuDoc doc(QStringLiteral(VISTREL_BIN_DIR));
    QString text = QStringLiteral("old");
    EXPECT_NE(doc.GetTypeName(text, ' '), 0);
    EXPECT_EQ(text, loadText(51831));
    // An unknown kind returns 0 and empties the text, so no earlier name is left standing.
    EXPECT_EQ(doc.GetTypeName(text, 0), 0);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(doc.GetTypeName(text, 'Q'), 0);
    EXPECT_TRUE(text.isEmpty());
    // 'A' + 0x100 is 65 + 256 = 321, whose low 8 bits are 65 again.
    ASSERT_NE(doc.GetTypeName(text, 'A' + 0x100), 0);
    EXPECT_EQ(text, QStringLiteral("Analog variable"));
    // Every kind of the table has its text in the language pack.
    for (int code : RecordsetCodes + codes(" KJY")) {
        EXPECT_NE(doc.GetTypeName(text, code), 0) << code;
        EXPECT_FALSE(text.trimmed().isEmpty()) << code;
    }
}

TEST_F(DocumentFixture, ObjectNamesComeFromTheKindsTable)
{
    auto doc = openDemo();
    svPC pc;
    pc.CommonID = doc->GetNewMasterID();
    pc.Name = QStringLiteral("Line1");
    pc.PcInfo = QStringLiteral("DB10.DBW4");
    ASSERT_EQ(doc->GetRecordsetForType('U')->Write(pc.CommonID, &pc), 0);

    QString name = QStringLiteral("old"), second = QStringLiteral("old");
    // 'K' and the blank give one fixed text, whatever the id.
    doc->GetObjectName(name, 'K', 1234);
    EXPECT_EQ(name, loadText(51532));
    doc->GetObjectName(name, ' ', 0);
    EXPECT_EQ(name, loadText(51532));
    doc->GetObjectName(name, 'A', ids.pressure);
    EXPECT_EQ(name, QStringLiteral("Pressure"));
    // An id without a row empties the name, so "Pressure" from the call before must not survive.
    doc->GetObjectName(name, 'A', 99999);
    EXPECT_TRUE(name.isEmpty());
    doc->GetObjectName(name, 'P', ids.startPage);
    EXPECT_EQ(name, QStringLiteral("Start"));
    // Text rows have no names.
    doc->GetObjectName(name, 'e', 1);
    EXPECT_TRUE(name.isEmpty());
    doc->GetObjectName(name, 'U', pc.CommonID);
    EXPECT_EQ(name, QStringLiteral("Line1"));
    // The optional last argument receives the PcInfo of a 'U' row; without it only the name is
    // given.
    doc->GetObjectName(name, 'U', pc.CommonID, &second);
    EXPECT_EQ(name, QStringLiteral("Line1"));
    EXPECT_EQ(second, QStringLiteral("DB10.DBW4"));
}

}  // namespace
