// What a copy gathers for a page, and for one draw object of the page editor.
#include "CClipboardData.h"
#include "ClipCollectSupport.h"
#include "ClipRecordTables.h"
#include "ProjectSchema.h"

using clipcollect::readChildren;
using clipcollect::readRow;

namespace {

// The content number of a dynamic field; -1 for displays above 16, which have none. A value
// field goes by its direction, as the tool that placed it: set value ('S', content 0),
// actual value ('I', 1), set and actual value ('W', 2).
int fieldContent(const svFIELD& field)
{
    // Type counts only for displays 0 to 6: display 3 with type 'W' gives 2, while display 7 gives
    // 4 whatever its type.
    switch (field.Display) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6:
        return field.Type == 'I' ? 1 : field.Type == 'W' ? 2 : 0;
    case 7: case 14: case 15: return 4;
    case 8: case 16: return 10;
    case 9: return 5;
    case 10: return 8;
    case 11: return 11;
    case 12: return 6;
    case 13: return 7;
    default: return -1;
    }
}

// The row's State outranks the kind the caller passed, which holds only for a state not listed
// here. A page collected as 5 with State 0x20 goes on as 8, so its base page is then looked up as
// kind 9.
int pageKindOfState(int state, int kind)
{
    switch (state) {
    case 0: return 5;
    case 0x40: return 6;
    case 0x20: return 8;
    case 0x60: return 9;
    default: return kind;
    }
}

}  // namespace

bool CClipboardData::IsContentSelected(int n) const
{
    // Tested before the range of n, so a full copy also takes fields whose content number is -1.
    if (m_options.l == 0)
        return true;
    if (m_options.l == 1 || n < 0 || n > 31)
        return false;
    // One bit for each content number: with p = 0x208, bits 3 and 9 are set, which lets static
    // texts (3) and pictures (9) through in CollectPage. The range test above keeps the shift
    // within 32 bits.
    return (quint32(m_options.p) >> n) & 1u;
}

// Settles the page's references first, then encodes its row, then the rows hanging under it.
// Returns 1 when the page row cannot be read, else 0, even if references were dropped on the way.
// Help and base pages are only noted in members here.
int CClipboardData::CollectPage(int kind)
{
    svFTAST page;
    if (readRow(*m_document, VFTAST_Def, m_currentId, page) != 0)
        return 1;
    const QString name = page.Name;
    // Cuts the contents from the local copy of the row, so the blocks below find no key to follow.
    // FktID and ColorID stay, and their rows are still collected.
    if (m_options.l == 1) {
        page.DDIBID = page.BPageID = page.DarkID = page.HelpID = 0;
        page.Lines = 0;
        page.StagrafID = page.StalineID = page.StapagID = page.HeadlineID = page.SoftKeyID = 0;
    }
    kind = pageKindOfState(page.State, kind);

    // The help page, its help base page and the base page, collected after this one.
    if (m_helpPageId == 0 && page.HelpID != 0) {
        // Noted only while no help page is known, so a later page cannot replace the first one
        // found.
        if (exists(8, page.HelpID)) {
            m_helpPageId = page.HelpID;
        } else {
            page.HelpID = 0;
            referenceLine(name, -8);
        }
    } else if (m_helpPageId > 0 && m_helpPageId == m_currentId && page.BPageID > 0) {
        if (exists(9, page.BPageID)) {
            m_helpBasePageId = page.BPageID;
        } else {
            page.BPageID = 0;
            m_helpBasePageId = 0;
            referenceLine(name, -9);
        }
    }
    // A base page's or help base page's own [BPageID] is left unchecked.
    if (m_basePageId == 0 && page.BPageID != 0 && kind != 6 && kind != 9) {
        // The base of a help page (8) is looked up as kind 9, that of other pages as kind 6.
        if (exists(kind == 8 ? 9 : 6, page.BPageID)) {
            m_basePageId = page.BPageID;
        } else {
            page.BPageID = 0;
            referenceLine(name, -10);
        }
    }

    svIDTAB texts;
    // Languages count from 1 and slots from 0: language 2 reads texts.id(1).
    const int slot = m_document->currentLanguage() - 1;
    if (page.StapagID > 0) {
        if (readRow(*m_document, VIDTAB_Def, page.StapagID, texts) != 0) {
            page.StapagID = 0;
            referenceLine(name, -11);
        } else if (slot < 0 || slot > 31 || texts.id(slot) == 0) {
            // A missing text key for this language drops the reference without a line in the log.
            // From here on, StapagID > 0 means that texts was read and slot is valid, which the
            // static text block below relies on.
            page.StapagID = 0;
        }
    }
    checkReference(page.SoftKeyID, 134, -12, name);
    checkReference(page.HeadlineID, 132, 0, name);
    checkReference(page.FktID, 120, -5, name);
    checkReference(page.DDIBID, 119, -14, name);
    checkReference(page.ColorID, 121, -2, name);
    checkReference(page.StagrafID, 117, -7, name);
    checkReference(page.StalineID, 122, -15, name);

    // The page must precede its child rows: the paste takes elements in order, and pasteMain
    // deletes what lies under the page's DDIBID, StagrafID, StalineID and FktID before it writes
    // the page.
    EncodeRecord(m_origin, &page, qint16(kind));
    logLine(kind, name);
    CollectColors(page.ColorID);

    if (page.StagrafID > 0 && IsContentSelected(9)) {
        const QString folder = m_document->projectFolder() + pictureFolder();
        // readChildren hands back its own vector, so the longer path goes into the payload and not
        // into the rows kept for other objects.
        for (svSTAGRAF picture : readChildren<svSTAGRAF>(*m_document, VSTAGRAF_Def, page.StagrafID)) {
            picture.Grafic = folder + picture.Grafic;
            EncodeRecord(m_origin, &picture, 117);
        }
    }
    if (page.StalineID > 0 && (IsContentSelected(12) || IsContentSelected(13))) {
        for (svSTALINE line : readChildren<svSTALINE>(*m_document, VSTALINE_Def, page.StalineID)) {
            checkReference(line.ColorID, 121, 0, name);
            EncodeRecord(m_origin, &line, 122);
            CollectColors(line.ColorID);
        }
    }
    if (page.StapagID > 0 && IsContentSelected(3)) {
        // The key row goes out with its slots for all languages, but only the texts of the current
        // language follow it.
        EncodeRecord(m_origin, &texts, 136);
        for (svSTAPAG text : readChildren<svSTAPAG>(*m_document, VSTAPAG_Def, texts.id(slot))) {
            checkReference(text.ColorID, 121, 0, name);
            EncodeRecord(m_origin, &text, 133);
            CollectColors(text.ColorID);
        }
    }
    CollectFunctions(page.FktID);
    if (page.SoftKeyID > 0) {
        for (svSOFTKEY key : readChildren<svSOFTKEY>(*m_document, VSOFTKEY_Def, page.SoftKeyID)) {
            checkReference(key.FktID, 120, 0, name);
            EncodeRecord(m_origin, &key, 134);
            CollectFunctions(key.FktID);
        }
    }
    if (page.HeadlineID > 0) {
        svHEADLINE_TEXT headline;
        if (readRow(*m_document, VHEADLINE_TEXT_Def, page.HeadlineID, headline) == 0)
            EncodeRecord(m_origin, &headline, 132);
    }
    if (page.DDIBID > 0) {
        for (svDDIB ddib : readChildren<svDDIB>(*m_document, VDDIB_Def, page.DDIBID)) {
            svFIELD field;
            // A display item without a readable field row is left out, and the page is still
            // copied.
            if (readRow(*m_document, VFIELD_Def, ddib.FieldID, field) != 0)
                continue;
            if (!IsContentSelected(fieldContent(field)))
                continue;
            checkReference(ddib.FktID, 120, 0, name);
            checkReference(ddib.MultiplexID, 152, 0, name);
            checkReference(ddib.ColorID, 121, 0, name);
            CollectDynamicField(ddib, field);
            if (!m_singleObject)
                CollectFieldReferences(field);
        }
    }
    CollectConditions(page.DarkID);
    return 0;
}

// Encodes the rows held in m_draw instead of reading the object's own from the tables; only what a
// field refers to is collected by id. The first element matters: PasteIntoView picks the kind of
// draw object by its code and, except for a text, takes the parent key from it. A shape not
// handled here adds nothing and still returns 0.
int CClipboardData::CollectDrawObject()
{
    const ClipDrawObject& d = m_draw;
    switch (d.shape) {
    // A rounded rectangle is a row like the other shapes: without it a paste would drop it.
    case 0: case 1: case 2: case 3: {
        svSTALINE line = d.line;
        svColor colour = d.color;
        EncodeRecord(m_origin, &line, 122);
        EncodeRecord(m_origin, &colour, 121);
        return 0;
    }
    case DrawShape::Text: {
        svSTAPAG text;
        text.ParentID = 0;
        text.ID = d.recordId;
        text.Left = qint16(d.left);
        text.Top = qint16(d.top);
        text.Right = qint16(d.right);
        text.Bottom = qint16(d.bottom);
        text.Text = d.text;
        text.ChrSet = d.charSet;
        text.State = 0;
        text.ColorID = 0;
        EncodeRecord(m_origin, &text, 133);
        svColor colour;
        colour.FgColor = d.lineColorIndex;
        colour.BgColor = d.fillColorIndex;
        // Must directly follow the text: PasteIntoView looks for the text's colour only in the
        // second element.
        EncodeRecord(m_origin, &colour, 121);
        return 0;
    }
    case DrawShape::Bitmap: {
        svSTAGRAF picture = d.picture;
        picture.Grafic = m_sourceProject + QStringLiteral("\\") + pictureFolder() + d.picture.Grafic;
        EncodeRecord(m_origin, &picture, 117);
        return 0;
    }
    default:
        break;
    }
    // Shape 13, for example, is no dynamic field and ends here.
    if (!IsDynamicFieldShape(d.shape))
        return 0;
    svDDIB ddib = d.ddib;
    svFIELD field = d.field;
    EncodeRecord(m_origin, &ddib, 119);
    EncodeRecord(m_origin, &field, 118);
    CollectFunctions(ddib.FktID);
    // Key and state are set anew, so the three colours form one group under the field's ColorID,
    // with states 0, 1 and 2, whatever fieldColors held there.
    for (int state = 0; state < 3; ++state) {
        svColor colour = d.fieldColors[std::size_t(state)];
        colour.ParentID = ddib.ColorID;
        colour.State = quint8(state);
        EncodeRecord(m_origin, &colour, 121);
    }
    CollectMultiplex(ddib.MultiplexID);
    CollectConditions(ddib.DarkID);
    CollectConditions(ddib.ConditionID);
    // A marker without a record, set between the field's own elements and those of the objects it
    // refers to.
    EncodeRecord(m_origin, nullptr, ClipMarker::FieldRefs);
    // Collected whatever m_singleObject says, unlike the fields of a page.
    CollectFieldReferences(field);
    return 0;
}
