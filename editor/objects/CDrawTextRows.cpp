// Static texts in the project: one VSTAPAG row each under the page's text key of the
// language being edited, colours in a VCOLOR set of state 128 (never shared with shapes).
#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawText.h"
#include "EditorDocument.h"

namespace {

constexpr quint8 TextColorState = 128;

}  // namespace

// Takes over the row first and then the colour set it names, so a failed colour read returns an
// error with position, text and ids already replaced.
int CDrawText::LoadFromDatabase(long key)
{
    EditorDocument* doc = document();
    CDaoUserRecordset* texts = doc ? doc->recordset(EditorTable::StaPag) : nullptr;
    if (!texts || !doc->colorSet())
        return -1;
    if (const int rc = texts->Read(key, &m_recText); rc != 0)
        return rc;
    m_nParentId = m_recText.ParentID;
    m_nRecordId = m_recText.ID;
    m_rcPos.setCoords(m_recText.Left, m_recText.Top, m_recText.Right, m_recText.Bottom);
    // Only sets 0 to 3 exist, so a stored 7 becomes 3.
    m_nCharSet = quint8(std::min<int>(m_recText.ChrSet, 3));
    m_strText = m_recText.Text;
    m_nColorId = m_recText.ColorID;
    if (const int rc = doc->colorSet()->Read(m_recText.ColorID, &m_recColor); rc != 0)
        return rc;
    SetLineColorIndex(m_recColor.FgColor, false);
    SetFillColorIndex(m_recColor.BgColor, false);
    m_nShape = ShapeText;
    m_nCaret = 0;
    m_bEditing = false;
    ClearTextSelection();
    return 0;
}

// Writes the colour set before the row that refers to it. The argument is unused: the row goes
// under the view's text key, or under the parent already held when there is no view.
int CDrawText::StoreToDatabase(long)
{
    EditorDocument* doc = document();
    CDaoUserRecordset* texts = doc ? doc->recordset(EditorTable::StaPag) : nullptr;
    if (!texts || !doc->colorSet())
        return -1;
    // A new text draws its id once, and the colour set is written under that same id. When no id
    // is available the member stays 0, so a later store asks again.
    if (m_nRecordId == 0) {
        const qint32 id = doc->newMasterId();
        if (id <= 0)
            return -1;
        m_nRecordId = id;
    }
    svColor color;
    color.ParentID = m_nRecordId;
    color.FgColor = m_nLineColor;
    color.BgColor = m_nFillColor;
    color.Attrib = 0;
    color.State = TextColorState;
    const int colorResult = doc->colorSet()->Write(m_nRecordId, &color);
    m_recColor = color;

    const qint32 textKey = m_pView ? m_pView->textKey() : m_nParentId;
    m_recText.ParentID = textKey;
    m_recText.ID = m_nRecordId;
    m_recText.Left = qint16(m_rcPos.left());
    m_recText.Top = qint16(m_rcPos.top());
    m_recText.Right = qint16(m_rcPos.right());
    m_recText.Bottom = qint16(m_rcPos.bottom());
    m_recText.State = 0;
    m_recText.Text = m_strText;
    m_recText.ChrSet = m_nCharSet;
    m_recText.ColorID = color.ParentID;
    m_nColorId = color.ParentID;
    m_nParentId = textKey;
    const int textResult = texts->Write(m_nRecordId, &m_recText);
    if (m_pView)
        m_pView->setTextsWritten();
    // The row is written even when the colours failed; the combined result is 0 only if both
    // writes returned 0.
    return colorResult | textResult;
}

int CDrawText::DeleteFromDatabase()
{
    // A text that was never stored has no row, which counts as success.
    if (m_nRecordId == 0)
        return 0;
    EditorDocument* doc = document();
    CDaoUserRecordset* texts = doc ? doc->recordset(EditorTable::StaPag) : nullptr;
    if (!texts)
        return -1;
    // The parent id still names the key the row was loaded from or last written under, because
    // loading and storing both update it.
    return texts->Del(m_nParentId, m_nRecordId, false);
}
