// The project's languages as the document holds them: the character sets and PROM promCount of
// the current language, the language combo, the free PROM slot and the longest PROM text.
#include "CVisuDoc.h"

#include "CDaoUserRecordset.h"
#include "CodePage.h"
#include "LongestListText.h"
#include "CDeviceDll.h"
#include "EditorServices.h"
#include "CTextList.h"
#include "Filter.h"
#include "GlobalStrings.h"

#include <QList>

#include <vector>

namespace {

// Keeps the document's language state in step with the language table and answers questions about
// it. LoadLanguageCharSets sets the current language, remakes its four character sets, then
// refills the PROM slots and the text list; reloadCharSetFonts remakes only the fonts. The combo,
// the free slot search and the text measuring read the table afresh and leave the document's
// language state alone. In the reading loops, Read with -2 starts at the first language row and -3
// moves on, until a result other than 0 ends the loop.
constexpr int LanguageCount = 32;
constexpr int PromSlots = 4;

}  // namespace

qint16 CVisuDoc::promLanguage(int slot) const
{
    // Slots count from 1, so slot 4 is element 3. The result -1 stands both for a slot outside 1
    // to 4 and for one that no language holds.
    return slot >= 1 && slot <= PromSlots ? m_anPromLanguage[std::size_t(slot - 1)] : qint16(-1);
}

void CVisuDoc::setPromLanguage(int slot, qint16 language)
{
    if (slot >= 1 && slot <= PromSlots)
        m_anPromLanguage[std::size_t(slot - 1)] = language;
}

void CVisuDoc::setSystemFileLanguage(int index, qint16 value)
{
    if (index >= 1 && index <= 3)
        m_anSystemFileLanguage[std::size_t(index - 1)] = value;
}

qint16 CVisuDoc::systemFileLanguage(int index) const
{
    return index >= 1 && index <= 3 ? m_anSystemFileLanguage[std::size_t(index - 1)] : qint16(-1);
}

CCharSet* CVisuDoc::charSet(int font) const
{
    return font >= 0 && font < 4 ? m_charSets[std::size_t(font)].get() : nullptr;
}

// The four character sets of the current language; fresh objects, or the existing ones
// made again (after the font table changed, while windows may still point at them).
bool CVisuDoc::createCharSetFonts(bool fresh)
{
    CDaoUserRecordset& languages = *m_sets[TabLnguDef];
    // A set that is already open is queried again, so that a changed font definition is seen.
    if (languages.IsOpen())
        languages.Requery();
    svLNGUDEFTAB definition;
    // Leaving here keeps the existing character sets as they were.
    if (languages.Read(m_nCurrentLanguage, &definition) != 0)
        return false;
    // The font names are references into definition, which must therefore outlive this table.
    const struct {
        const QString& font;
        qint16 width;
        qint16 height;
    } fonts[4] = {
        {definition.Font1, definition.Width1, definition.Height1},
        {definition.Font2, definition.Width2, definition.Height2},
        {definition.Font3, definition.Width3, definition.Height3},
        {definition.Font4, definition.Width4, definition.Height4},
    };
    for (int i = 0; i < 4; ++i) {
        if (fresh || !m_charSets[std::size_t(i)])
            m_charSets[std::size_t(i)] = makeCharSet();
        m_charSets[std::size_t(i)]->CreateCharSetFont(fonts[i].font, fonts[i].width, fonts[i].height);
    }
    return true;
}

void CVisuDoc::reloadCharSetFonts()
{
    if (m_bProjectLoaded && m_pDatabase)
        createCharSetFonts(false);
}

void CVisuDoc::LoadLanguageCharSets(int language)
{
    // Passing -1 reloads the language that is already current.
    if (language != -1)
        m_nCurrentLanguage = qint16(language);
    if (!createCharSetFonts(true))
        return;
    CDaoUserRecordset& languages = *m_sets[TabLnguDef];

    // Cleared first, so that a slot no language claims any more reads as -1.
    m_anPromLanguage.fill(-1);
    for (int number = 1; number <= LanguageCount; ++number) {
        svLNGUDEFTAB other;
        const int rc = languages.Read(number, &other);
        // A negative result ends the search, while a positive one only skips this number, so gaps
        // between the languages do no harm.
        if (rc < 0)
            break;
        // A later language with the same PROM slot takes it over.
        if (rc == 0 && other.PromID >= 1 && other.PromID <= PromSlots)
            m_anPromLanguage[std::size_t(other.PromID - 1)] = qint16(number);
    }

    m_textList->Init(VDMIB_TEXT_Def, m_pDatabase.get(), m_nCurrentLanguage);
    RefreshListView();
}

int CVisuDoc::FillLanguageCombo(ComboBoxTarget& combo, qint32 selected, int flags, qint32 excluded1,
                                qint32 excluded2, qint32 excluded3)
{
    combo.ResetContent();
    combo.SetCurSel(-1);
    // Bit 0 of flags adds the "none" entry with the value 0 and preselects it; a language matching
    // selected replaces that choice further down.
    if (flags & 1) {
        const int index = combo.AddString(g_strNoneElement, 0);
        combo.SetCurSel(index);
    }
    CDaoUserRecordset& languages = *m_sets[TabLnguDef];
    languages.Requery();
    svLNGUDEFTAB row;
    int rc = languages.Read(-2, &row);
    if (rc != 0)
        return rc;
    for (; rc == 0; rc = languages.Read(-3, &row)) {
        // The row with CommonID 0 is left out in any case, so a caller with fewer than three
        // languages to exclude can pass 0 for the rest.
        if (row.CommonID == 0 || row.CommonID == excluded1 || row.CommonID == excluded2 || row.CommonID == excluded3)
            continue;
        const int index = combo.AddString(row.Name, row.CommonID);
        if (row.CommonID == selected)
            combo.SetCurSel(index);
    }
    // A database error has been shown by the record set.
    return rc < 0 ? 0 : rc;
}

int CVisuDoc::FindFreeLanguageSlot()
{
    // Without a device, or with one that reports no PROMs, the answer is 0, the same as when every
    // slot is taken.
    const int promCount = m_pCurrentDevice ? m_pCurrentDevice->GetDescInt724() : 0;
    if (promCount <= 0)
        return 0;
    // One element more than there are slots lets PromID serve directly as the index. Element 0
    // collects the languages with PromID 0 and is never searched. With promCount 4 and the PROM
    // numbers 1, 2 and 4 in use, the search below returns 3.
    std::vector<bool> used(std::size_t(promCount) + 1, false);
    CDaoUserRecordset& languages = *m_sets[TabLnguDef];
    // The set opens on first use; an unopened set would report every slot free.
    if (languages.IsInit() && languages.OpenTest() == 0) {
        svLNGUDEFTAB row;
        for (int rc = languages.Read(-2, &row); rc == 0; rc = languages.Read(-3, &row)) {
            if (row.CommonID > 0 && row.PromID >= 0 && row.PromID <= promCount)
                used[std::size_t(row.PromID)] = true;
        }
    }
    for (int slot = 1; slot <= promCount; ++slot) {
        if (!used[std::size_t(slot)])
            return slot;
    }
    return 0;
}

namespace {

// The longest text of a list in the PROM languages (at least 1): characters without code
// pages, else bytes in each language's code page.
qint16 longestPromText(dao::Database* database, CDaoUserRecordset& entries, CDaoUserRecordset& texts,
                       qint32 textListId, const std::function<int(int language)>* codePageOf)
{
    // The text slots of at most four PROM languages, with their code pages.
    QList<int> textSlots;
    // Runs parallel to textSlots: the same index in both lists means the same language.
    QList<int> codePages;
    {
        // A record set of its own, so that the filter and the reading position do not disturb the
        // document's language set.
        CDaoUserRecordset languages(VLNGUDEFTAB_Def, database);
        languages.SetFilter(dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0)
                            && dao::Filter::where(u"[PromID]", dao::Compare::Greater, 0));
        svLNGUDEFTAB row;
        for (int rc = languages.Read(-2, &row); rc == 0 && textSlots.size() < PromSlots; rc = languages.Read(-3, &row)) {
            // Text slots count from 0 and languages from 1: language 3 has its text in slot 2, and
            // language 32 is the last one accepted.
            if (row.CommonID < LanguageCount + 1) {
                textSlots.append(row.CommonID - 1);
                codePages.append(codePageOf ? (*codePageOf)(row.CommonID) : 0);
            }
        }
        languages.Close();
    }

    // Starting at 1 gives a list without entries or with only empty texts the length 1.
    qint16 longest = 1;
    svTMIBTAB entry;
    for (int rc = entries.Read(textListId, &entry); rc == 0; rc = entries.Read(-1, &entry)) {
        svTMIB_TEXT text;
        if (texts.Read(entry.IndexID, &text) != 0)
            break;
        for (qsizetype i = 0; i < textSlots.size(); ++i) {
            const QString& value = text.text(textSlots[i]);
            // The same text can have different lengths here, since a character may take more than
            // one byte in some code pages.
            const qsizetype length = codePageOf ? codepage::encode(value, codePages[i]).size() : value.size();
            // The length is capped before it is narrowed: 40000 would not fit a qint16 and is
            // returned as 32767.
            if (length > longest)
                longest = qint16(qMin<qsizetype>(length, 32767));
        }
    }
    return longest;
}

}  // namespace

qint16 CVisuDoc::GetMaxPromTextLength(qint32 textListId)
{
    if (!m_pDatabase)
        return 1;
    return longestPromText(m_pDatabase.get(), *m_sets[TabTmibTab], *m_sets[TabTmibText], textListId, nullptr);
}

qint16 GetLongestListText(CVisuDoc& document, qint32 textListId, const std::function<int(int language)>& codePageOf)
{
    CDaoUserRecordset* entries = document.recordset(TabTmibTab);
    CDaoUserRecordset* texts = document.recordset(TabTmibText);
    if (!document.GetDatabase() || !entries || !texts)
        return 1;
    // An empty codePageOf is passed on as a null pointer, which makes the measuring count
    // characters as GetMaxPromTextLength does.
    return longestPromText(document.GetDatabase(), *entries, *texts, textListId, codePageOf ? &codePageOf : nullptr);
}
