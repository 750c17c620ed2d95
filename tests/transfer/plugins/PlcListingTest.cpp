// The program information's rows of the plug-ins, one per call.
#include "CPlcDriverDll.h"
#include "LanguagePack.h"
#include "PlcTestHost.h"

namespace {

using PlcListingTest = PlcFolderTest;

// Stands for "same as above": the blanks push the mark to the right according to the width of the
// text it repeats.
QString ditto(int blanks) { return QString(blanks, u' ') + u'"'; }

// Rows until the listing ends (-1) or gives none (-2); at most limit.
QList<QStringList> rowsOf(CPlcDriverList& list, int* last, int limit = 50)
{
    QList<QStringList> rows;
    for (int i = 0; i < limit; ++i) {
        QStringList row;
        *last = list.GetNextInfoLine(&row, 0);
        // -2 brings no row and so is tested before the append, while -1 comes together with the
        // last row, which has to be kept.
        if (*last == -2)
            break;
        rows.append(row);
        if (*last == -1)
            break;
    }
    return rows;
}

TEST_F(PlcListingTest, NoPluginGivesNoRow)
{
    CPlcDriverList list;
    QStringList row;
    EXPECT_EQ(list.GetNextInfoLine(&row, 0), -2);
}

TEST_F(PlcListingTest, ThreeProtocolsThenLanguageRowThenSeparator)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three")));
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___bare")));
    CPlcDriverList list;
    int last = 0;
    const QList<QStringList> rows = rowsOf(list, &last);
    EXPECT_EQ(last, -1);
    // Four rows for the first plug-in (protocols 100, 102, 103 and its language row), one
    // separator, and two for the other (protocol 401 and its language row).
    ASSERT_EQ(rows.size(), 7);
    const QString usable = loadText(51799);
    // The folder decides which plug-in comes first.
    const bool threeFirst = rows[0][1] == QStringLiteral("PLC___three.so");
    // With PLC___three first, its rows are 0 to 3, the separator 4 and PLC___bare 5 and 6; the
    // other way round, PLC___bare has 0 and 1, the separator 2 and PLC___three 3 to 6.
    const int three = threeFirst ? 0 : 3;
    const int bare = threeFirst ? 5 : 0;
    const int indent = int(loadText(51796).size());
    // The mark under a file name stands four places beyond its length: 14 characters give 18
    // blanks here, and the 13 of PLC___bare.so give 17.
    const int width = int(QStringLiteral("PLC___three.so").size()) + 4;

    EXPECT_EQ(rows[three], (QStringList{loadText(51796), "PLC___three.so", "2.3.0.1", "Protocol 100", usable}));
    EXPECT_EQ(rows[three + 1], (QStringList{ditto(indent), ditto(width), ditto(4), "Protocol 102", usable}));
    EXPECT_EQ(rows[three + 2], (QStringList{ditto(indent), ditto(width), ditto(4), "Protocol 103", usable}));
    // No module of its own: ditto marks; text 2 tells the module name the plug-in was given.
    EXPECT_EQ(rows[three + 3], (QStringList{loadText(51797), ditto(width), ditto(4), "v:PLCGB_three.so", usable}));

    const int bareWidth = int(QStringLiteral("PLC___bare.so").size()) + 4;
    EXPECT_EQ(rows[bare], (QStringList{loadText(51796), "PLC___bare.so", "02.01.01", "Protocol 401", usable}));
    // No SetLanguage: no language module.
    EXPECT_EQ(rows[bare + 1], (QStringList{loadText(51797), ditto(bareWidth), ditto(4), "v:", loadText(51803)}));

    const int separator = threeFirst ? 4 : 2;
    EXPECT_EQ(rows[separator], QStringList(5, QStringLiteral(" ")));

    // After the last row the next call starts a new listing.
    QStringList row;
    EXPECT_EQ(list.GetNextInfoLine(&row, 0), 0);
    EXPECT_EQ(row, rows[0]);
    // A second argument of 1 abandons the listing just begun; it needs no row to fill and answers
    // -2.
    EXPECT_EQ(list.GetNextInfoLine(nullptr, 1), -2);
}

TEST_F(PlcListingTest, OtherLanguagesAreListedAndThePluginSwitchedBack)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three")));
    // These language files hold a single byte and cannot be loaded, yet the listing below shows
    // them as usable.
    ASSERT_TRUE(addFile(QStringLiteral("PLCD__three.so")));
    ASSERT_TRUE(addFile(QStringLiteral("PLCGB_three.so")));  // ours: not listed again
    ASSERT_TRUE(addFile(QStringLiteral("PLCF__three.so")));
    CPlcDriverList list;
    int last = 0;
    const QList<QStringList> rows = rowsOf(list, &last);
    EXPECT_EQ(last, -1);
    // Three protocols, the row of the plug-in's own language module, and one row each for the D
    // and F files, whose order the folder decides.
    ASSERT_EQ(rows.size(), 6);
    const QString usable = loadText(51799);
    const QString first = rows[4][3].mid(5, 1);  // "v:PLCD__three.so": the letter after PLC
    ASSERT_TRUE(first == QStringLiteral("D") || first == QStringLiteral("F")) << rows[4][3].toStdString();
    const QString second = first == QStringLiteral("D") ? QStringLiteral("F") : QStringLiteral("D");
    EXPECT_EQ(rows[4], (QStringList{loadText(51798), "", "test plug-in", "v:PLC" + first + "__three.so", usable}));
    EXPECT_EQ(rows[5], (QStringList{ditto(int(loadText(51798).size())), "", "test plug-in",
                                    "v:PLC" + second + "__three.so", usable}));
    // To read the other languages' version texts the listing switches the shared binding, so once
    // it has ended the binding must answer in the host's language GB again.
    QString text2;
    CPlcDriverList::entry(0)->binding->ReadVersionInfo(nullptr, nullptr, nullptr, &text2);
    EXPECT_EQ(text2, QStringLiteral("v:PLCGB_three.so"));
}

TEST_F(PlcListingTest, ResetSwitchesAPluginInAnotherLanguageBack)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three")));
    ASSERT_TRUE(addFile(QStringLiteral("PLCD__three.so")));
    ASSERT_TRUE(addFile(QStringLiteral("PLCF__three.so")));
    CPlcDriverList list;
    QStringList row;
    // Stops in the middle on purpose: three protocols, the language row and the first of the two
    // other languages. Each call answers 0 because the second language is still to come.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(list.GetNextInfoLine(&row, 0), 0) << i;
    CPlcDriverDll* binding = CPlcDriverList::entry(0)->binding;
    QString text2;
    binding->ReadVersionInfo(nullptr, nullptr, nullptr, &text2);
    EXPECT_NE(text2, QStringLiteral("v:PLCGB_three.so"));  // stands in the other language

    // Abandoning a listing must also undo the language switch, or the plug-in would go on
    // answering in D or F to its other users.
    EXPECT_EQ(list.GetNextInfoLine(&row, 1), -2);
    binding->ReadVersionInfo(nullptr, nullptr, nullptr, &text2);
    EXPECT_EQ(text2, QStringLiteral("v:PLCGB_three.so"));
    // The next listing starts from the beginning.
    EXPECT_EQ(list.GetNextInfoLine(&row, 0), 0);
    EXPECT_EQ(row[3], QStringLiteral("Protocol 100"));
    list.GetNextInfoLine(nullptr, 1);
}

}  // namespace
