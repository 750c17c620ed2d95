/*
 * Loads a text list with its entries and their texts into two parallel vectors, then derives and
 * draws the one string that stands for the list on a page. LoadFromDatabase fills the vectors,
 * GetWidestText picks and pads the kept string from them, and Draw shows it through shownText.
 * GetWidestText has to run before Draw: until then the kept string is empty and Draw shows at most
 * the mark.
 */
#include "CDrawTextList.h"

#include "CCharSet.h"
#include "CDaoUserRecordset.h"
#include "EditorDocument.h"
#include "LanguagePack.h"
#include "OutText.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr unsigned TextDefaultListName = 41864, TextReversedEntry = 51544, TextNoTexts = 51576;
constexpr int FamilyText = 1, FamilyGraphic = 2;

}  // namespace

CDrawTextList::CDrawTextList(EditorDocument* document, QChar mark, const QString& initialText, int fieldKind)
    : m_pDocument(document), m_chMark(mark), m_nFieldKind(fieldKind), m_strInit(initialText)
{
    m_nLanguage = document ? std::clamp(document->languageIndex(), 0, 31) : 0;
}

int CDrawTextList::LoadFromDatabase(qint32 listId)
{
    m_lstEntries.clear();
    m_lstTexts.clear();
    CDaoUserRecordset* lists = m_pDocument ? m_pDocument->recordset(EditorTable::Tmib) : nullptr;
    CDaoUserRecordset* entries = m_pDocument ? m_pDocument->recordset(EditorTable::TmibTab) : nullptr;
    CDaoUserRecordset* texts = m_pDocument ? m_pDocument->recordset(EditorTable::TmibText) : nullptr;
    if (!lists || !entries || !texts)
        return -1;
    if (const int rc = lists->Read(listId, &m_recList); rc != 0)
        return rc;
    if (m_recList.CommonID == 0)
        m_recList.Name = loadText(TextDefaultListName);
    int reversed = 0;
    int result = 0;
    for (int n = 0; n < m_recList.Number; ++n) {
        svTMIBTAB entry;
        // The list id fetches the first entry and -1 steps on to the next row, so these reads must
        // stay in sequence.
        if (entries->Read(n == 0 ? listId : -1, &entry) != 0) {
            result = 1;
            break;
        }
        // A range of 10 to 4 becomes 0 to 0. Only the first such entry is remembered, counted from
        // 1, for the message after the loop.
        if (entry.Last < entry.First) {
            // Corrected in memory; painting and off-screen rendering must never prompt.
            if (reversed == 0)
                reversed = n + 1;
            entry.First = entry.Last = 0;
            m_bChanged = true;
        }
        svTMIB_TEXT text;
        // A failed text read leaves the loop before either push, so entry and text at the same
        // index keep belonging together.
        if (const int rc = texts->Read(entry.IndexID, &text); rc != 0) {
            result = rc;
            break;
        }
        m_lstEntries.push_back(entry);
        m_lstTexts.push_back(text);
    }
    if (reversed > 0)
        outtext_edit(QString::asprintf(qPrintable(loadText(TextReversedEntry)), reversed) + QStringLiteral(" (")
                         + m_recList.Name + QLatin1Char(')'),
                     OutWarning);
    return result;
}

QString CDrawTextList::GetWidestText(int language, CCharSet* charSet)
{
    // The minimum length is at least 1 once computed, so a non-zero value marks the string as
    // kept; later calls ignore their language and character set.
    if (m_nMinLength > 0)
        return m_strText;
    language = std::clamp(language, 0, 31);
    QString widest;
    int widestWidth = -1;
    for (const auto& text : m_lstTexts) {
        const QString& candidate = text.text(language);
        // Without a character set the number of characters stands in for the width. The strict
        // comparison keeps the earlier of two equally wide texts.
        const int width = charSet ? charSet->GetTextWidth(candidate) : int(candidate.size());
        if (width > widestWidth) {
            widest = candidate;
            widestWidth = width;
        }
    }
    if (widest.isEmpty())
        widest = loadText(TextNoTexts);
    const int family = m_pDocument ? m_pDocument->deviceFamily() : 0;
    m_nMinLength = family == FamilyText || family == FamilyGraphic || !m_pDocument
                       ? 1
                       : std::max(1, m_pDocument->maxPromTextLength(m_recList.CommonID));
    // With a minimum of 5, "ON" gets three blanks.
    if (widest.size() < m_nMinLength)
        widest += QString(m_nMinLength - int(widest.size()), QLatin1Char(' '));
    m_strText = widest;
    return m_strText;
}

QString CDrawTextList::shownText() const { return m_nFieldKind == 11 ? m_strText : QString(m_chMark) + m_strText; }

void CDrawTextList::Draw(QPainter& painter, const QRect& rect, CCharSet* charSet, const QColor& textColour,
                         const QColor& backgroundColour)
{
    (void)backgroundColour;   // drawn transparent
    if (!charSet || !charSet->hasFont())
        return;
    const QRect n = QRect(QPoint(std::min(rect.left(), rect.right()), std::min(rect.top(), rect.bottom())),
                          QPoint(std::max(rect.left(), rect.right()), std::max(rect.top(), rect.bottom())));
    const int width = n.right() - n.left();
    const QString text = shownText();
    int count = 0;
    // Measures one character more than already accepted: with cells 8 wide and a width of 40, five
    // characters pass and the sixth stops the loop.
    while (count < text.size() && charSet->GetTextWidth(text, count + 1) <= width)
        ++count;
    if (count == 0)
        return;
    painter.save();
    painter.setPen(textColour);
    charSet->DrawCells(painter, n.topLeft(), text, count);
    painter.restore();
}

void CDrawTextList::ResetIds()
{
    m_recList.CommonID = 0;
    m_recList.UseCount = 0;
    // With IndexID cleared, only the shared position in the two vectors still ties an entry to its
    // text.
    for (auto& entry : m_lstEntries)
        entry.ParentID = entry.ID = entry.IndexID = 0;
    for (auto& text : m_lstTexts)
        text.ParentID = 0;
    m_bChanged = true;
}
