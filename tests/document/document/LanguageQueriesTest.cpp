// Languages of the document: character sets and PROM slots of the current language, the
// language combo, the free PROM slot and the longest PROM text of a text list.
#include "DocumentFixture.h"
#include "TestBitmapFace.h"

#include "CDeviceDll.h"
#include "CTextList.h"
#include "LongestListText.h"

namespace {

class LanguageTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
    }
    void TearDown() override
    {
        doc.reset();
        DocumentFixture::TearDown();
    }
    // Writes language number with its PROM slot (and a first font).
    void language(qint32 number, qint16 prom, const QString& font = QStringLiteral("IBM437"))
    {
        CDaoUserRecordset* set = doc->GetRecordsetForType('L');
        svLNGUDEFTAB row;
        ASSERT_EQ(set->Read(0, &row), 0);  // the defaults
        row.CommonID = number;
        row.Name = QStringLiteral("Language%1").arg(number);
        row.PromID = prom;
        row.Font1 = font;
        row.Width1 = 6;
        row.Height1 = 10;
        ASSERT_EQ(set->Write(number, &row), 0);
    }
    // A text list with one entry per text row; texts by language slot.
    qint32 textList(const QList<QStringList>& entries)
    {
        svTMIB list;
        list.CommonID = doc->GetNewMasterID();
        list.Name = QStringLiteral("List%1").arg(list.CommonID);
        EXPECT_EQ(doc->GetRecordsetForType('T')->Write(list.CommonID, &list), 0);
        for (const QStringList& texts : entries) {
            svTMIB_TEXT text;
            text.ParentID = doc->GetNewMasterID();
            for (int slot = 0; slot < texts.size(); ++slot)
                text.text(slot) = texts[slot];
            EXPECT_EQ(doc->GetRecordsetForType('t')->Write(text.ParentID, &text), 0);
            svTMIBTAB entry;
            entry.ParentID = list.CommonID;
            entry.IndexID = text.ParentID;
            EXPECT_EQ(doc->GetRecordsetForType(142)->Write(0, &entry), 0);
        }
        return list.CommonID;
    }

    std::unique_ptr<CVisuDoc> doc;
};

TEST_F(LanguageTest, TheFreePromSlotIsTheLowestUnusedUpToTheTargetsCount)
{
    // QP-51 keeps 8 languages in its PROM; the demo's English takes slot 1, German slot 2.
    ASSERT_EQ(doc->currentDevice()->GetDescInt724(), 8);
    EXPECT_EQ(doc->FindFreeLanguageSlot(), 3);
    for (int n = 2; n <= 8; ++n)
        language(n, qint16(n));
    EXPECT_EQ(doc->FindFreeLanguageSlot(), 0);
    language(5, 0);
    EXPECT_EQ(doc->FindFreeLanguageSlot(), 5);
    // A fresh document, whose language set has not been opened yet, sees the same.
    doc.reset();
    auto again = reopen();
    EXPECT_EQ(again->FindFreeLanguageSlot(), 5);

    CVisuDoc noTarget(QStringLiteral(VISTREL_BIN_DIR));
    EXPECT_EQ(noTarget.FindFreeLanguageSlot(), 0);
}

TEST_F(LanguageTest, TheLongestPromTextCountsOnlyPromLanguages)
{
    language(2, 0);
    language(3, 2);
    const qint32 mixed = textList({{QStringLiteral("ab"), QStringLiteral("far longer text"), QStringLiteral("abcde")},
                                   {QStringLiteral("abc"), QString(), QStringLiteral("x")}});
    EXPECT_EQ(doc->GetMaxPromTextLength(mixed), 5);
    EXPECT_EQ(doc->GetMaxPromTextLength(ids.modes), 9);  // "Automatic"
    EXPECT_EQ(doc->GetMaxPromTextLength(textList({})), 1);
    EXPECT_EQ(doc->GetMaxPromTextLength(987654), 1);

    // Without a PROM language every list gives 1.
    language(1, 0);
    language(3, 0);
    EXPECT_EQ(doc->GetMaxPromTextLength(mixed), 1);
}

TEST_F(LanguageTest, TheLongestListTextInCodePageBytesCountsADoubleByteCharacterTwice)
{
    language(2, 0);
    language(3, 2);
    // Language 1 on a Japanese page, language 3 on a Western one.
    const auto codePageOf = [](int language) { return language == 1 ? 932 : 1252; };
    const QString japanese = QString::fromUtf8("\u6e29\u5ea6\u8a08");  // three characters, six bytes
    const qint32 list = textList({{japanese, QStringLiteral("ignored, no PROM slot"), QStringLiteral("abcd")}});
    EXPECT_EQ(GetLongestListText(*doc, list, codePageOf), 6);
    // The page editor keeps counting characters.
    EXPECT_EQ(doc->GetMaxPromTextLength(list), 4);
    // The same text in the single-byte language counts its characters.
    const qint32 western = textList({{QStringLiteral("ab"), QString(), QStringLiteral("\u00e4\u00f6\u00fc\u00df x")}});
    EXPECT_EQ(GetLongestListText(*doc, western, codePageOf), 6);
    EXPECT_EQ(GetLongestListText(*doc, textList({}), codePageOf), 1);
}

TEST_F(LanguageTest, CharacterSetsAndPromSlotsFollowTheLanguage)
{
    // Faces that are not installed fall back to the panel face.
    TestBitmapFaceScope panelFace;
    doc->LoadLanguageCharSets(-1);
    ASSERT_NE(doc->charSet(0), nullptr);
    EXPECT_EQ(doc->charSet(0)->fontName(), QStringLiteral("IBM437"));
    EXPECT_EQ(doc->charSet(1)->cellHeight(), 16);
    EXPECT_EQ(doc->charSet(2)->cellWidth(), 16);
    EXPECT_EQ(doc->promLanguage(1), 1);
    EXPECT_EQ(doc->defaultCharSet()->fontName(), QStringLiteral("Courier"));

    language(2, 2, QStringLiteral("Latin"));
    language(3, 2);
    doc->LoadLanguageCharSets(2);
    EXPECT_EQ(doc->currentLanguage(), 2);
    EXPECT_EQ(doc->charSet(0)->fontName(), QStringLiteral("Latin"));
    EXPECT_EQ(doc->charSet(0)->cellWidth(), 6);
    // Two languages on one slot: the higher number holds it.
    EXPECT_EQ(doc->promLanguage(2), 3);
    EXPECT_EQ(doc->GetTextList()->GetLanguage(), 2);

    doc->LoadLanguageCharSets(-1);
    EXPECT_EQ(doc->currentLanguage(), 2);
    EXPECT_EQ(doc->charSet(0)->fontName(), QStringLiteral("Latin"));

    // A language without a definition leaves sets, slots and text list as they were.
    CCharSet* before = doc->charSet(0);
    doc->LoadLanguageCharSets(9);
    EXPECT_EQ(doc->charSet(0), before);
    EXPECT_EQ(doc->promLanguage(2), 3);
    EXPECT_EQ(doc->GetTextList()->GetLanguage(), 2);
}

class RecordingCombo final : public ComboBoxTarget {
public:
    void ResetContent() override
    {
        items.clear();
        selection = -1;
        ++resets;
    }
    int AddString(const QString& text, qint32 data) override
    {
        items.append({text, data});
        return int(items.size()) - 1;
    }
    void SetCurSel(int index) override { selection = index; }
    QList<QPair<QString, qint32>> items;
    int selection = -2;
    int resets = 0;
};

TEST_F(LanguageTest, TheLanguageComboListsTheLanguagesButTheExcluded)
{
    language(2, 0);
    language(3, 0);
    RecordingCombo combo;
    combo.items.append({QStringLiteral("stale"), 99});
    EXPECT_EQ(doc->FillLanguageCombo(combo, 0, 1), 1);
    EXPECT_EQ(combo.resets, 1);
    ASSERT_EQ(combo.items.size(), 4);
    EXPECT_EQ(combo.items[0], qMakePair(g_strNoneElement, qint32(0)));
    EXPECT_EQ(combo.selection, 0);

    EXPECT_EQ(doc->FillLanguageCombo(combo, 3, 0, 2), 1);
    ASSERT_EQ(combo.items.size(), 2);
    EXPECT_EQ(combo.items[0].second, 1);
    EXPECT_EQ(combo.items[1], qMakePair(QStringLiteral("Language3"), qint32(3)));
    EXPECT_EQ(combo.selection, 1);

    // An excluded language is never listed, even when it is the selected one.
    EXPECT_EQ(doc->FillLanguageCombo(combo, 2, 0, 2, 1, 3), 1);
    EXPECT_TRUE(combo.items.isEmpty());
    EXPECT_EQ(combo.selection, -1);
}

}  // namespace
