// The phases of the where-used search that look at pages and print records: dynamic
// fields showing a variable or a list object, the start and error page, the fields and
// page numbers of print records.
#include "WhereUsedSearch.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "WhereUsedSets.h"
#include "WhereUsedTexts.h"

#include "Database.h"
#include "Statement.h"

using dao::Compare;
using dao::Filter;

// Picks the work of a phase by the object's kind. In phase 7 a page is compared with the project's
// start and error page and nothing else is searched; a page set as both gives two results.
// Variables and list objects go on to the fields on pages with the given state.
void WhereUsedSearch::SearchPages(int phase, quint8 state)
{
    if (phase == 7 && m_letter == 'P') {
        const svCommon& info = m_project.info;
        if (m_id == info.StartPageID)
            addResult(formatMessage(loadText(WhereUsedText::StartPage), {m_name}));
        if (m_id == info.ErrorPageID && m_project.errorPageShown)
            addResult(formatMessage(loadText(WhereUsedText::ErrorPage), {m_name}));
        return;
    }
    if (!isVariable() && !isListObject())
        return;
    // The print records are split by the lowest bit of State: phase 11 lists page numbers for bit
    // 0, phase 12 for bit 1. Phase 12 has no field search because SearchPrintRecordFields skips
    // records with the bit set.
    if (isVariable() && phase == 11) {
        SearchPrintRecordPageNumbers(0);
        SearchPrintRecordFields();
    } else if (isVariable() && phase == 12) {
        SearchPrintRecordPageNumbers(1);
    }
    if (isVariable())
        SearchFieldsOnPages(state);
    else
        SearchSymbolListFields(state);
}

void WhereUsedSearch::SearchFieldsOnPages(quint8 state)
{
    // Collected on the first call and reused for later states, since the map is built without
    // regard to the page's state.
    if (!m_fieldUses)
        collectFieldUses();
    if (m_fieldUses->isEmpty())
        return;
    const std::vector<svFTAST> pages = m_sets->rows<svFTAST>(
        VFTAST_Def, Filter::where(u"[CommonID]", Compare::Greater, 0) && Filter::equals(u"[State]", state));
    for (const svFTAST& page : pages) {
        const auto uses = m_fieldUses->constFind(page.CommonID);
        if (uses == m_fieldUses->constEnd())
            continue;
        // The field and the page name are copies because DescribeFieldPosition gets pointers to
        // them; the entry in m_fieldUses stays as read.
        for (svFIELD field : *uses) {
            QString type;
            GetFieldTypeName(&type, fieldKindCode(field));
            QString pageName = page.Name;
            QString label;
            const QString position = DescribeFieldPosition(state, &label, &pageName, &field, page);
            const QString where =
                formatMessage(QStringLiteral("%s (x = %d-%d, y = %d-%d / %s)"),
                              {type, int(field.Left), int(field.Right), int(field.Top), int(field.Bottom), position});
            addResult(formatMessage(loadText(WhereUsedText::FieldOnPage), {label, pageName, where}));
        }
    }
}

// An element shows the variable when the first field row of its key names it. Reading the
// field of every element on every page costs a keyed read per element; instead the
// elements whose key has any field row naming the variable are found in one statement,
// and only their fields are read.
void WhereUsedSearch::collectFieldUses()
{
    // Set before anything is looked up, so that a variable without uses leaves an empty map and
    // the next call does not collect again.
    m_fieldUses.emplace();
    std::vector<svDDIB> elements;
    if (!candidateElements(&elements)) {
        // Tables the statement cannot read (one missing, an older column set): every element.
        elements = m_sets->rows<svDDIB>(VDDIB_Def, Filter::where(u"[ParentID]", Compare::Greater, 0));
    }
    QHash<qint32, std::optional<svFIELD>> fields;
    for (const svDDIB& element : elements) {
        // The same key rule as the CASE in candidateElements; the two must change together. An
        // element with ID 40 and FieldID 12 has key 12, with FieldID 0 it has key 40.
        const qint32 key = element.FieldID != 0 ? element.FieldID : element.ID;
        auto field = fields.find(key);
        if (field == fields.end()) {
            svFIELD row;
            // Checked again because the statement accepts a key when any of its field rows names
            // the variable, while readField yields one row. A miss is stored as nullopt, so
            // elements sharing the key do not read it again.
            const bool shows = readField(element, &row) && row.MibID == m_id;
            field = fields.insert(key, shows ? std::optional<svFIELD>(row) : std::nullopt);
        }
        // Added per element, not per key: two elements sharing a field give two uses, even on one
        // page.
        if (*field)
            (*m_fieldUses)[element.ParentID].push_back(**field);
    }
}

// False sends collectFieldUses to the full read; true with no elements means there are no
// candidates. Of each element, ParentID, FieldID and ID are filled in and nothing else.
bool WhereUsedSearch::candidateElements(std::vector<svDDIB>* elements)
{
    if (!m_project.db)
        return false;
    dao::Error error;
    dao::Statement* st = m_project.db->statement(
        "SELECT [ParentID], [FieldID], [ID] FROM [VDDIB] WHERE [ParentID] > 0 AND "
        "(CASE WHEN [FieldID] <> 0 THEN [FieldID] ELSE [ID] END) IN "
        "(SELECT [ParentID] FROM [VFIELD] WHERE [MibID] = ?) ORDER BY rowid",
        &error);
    if (!st)
        return false;
    dao::StatementScope scope(st);
    st->bindInt(1, m_id);
    int rc;
    while ((rc = st->step()) == SQLITE_ROW) {
        svDDIB element;
        element.ParentID = qint32(st->columnInt(0));
        element.FieldID = qint32(st->columnInt(1));
        element.ID = qint32(st->columnInt(2));
        elements->push_back(element);
    }
    // A list cut short by an error would hide uses, so the rows read so far are dropped.
    if (rc != SQLITE_DONE) {
        elements->clear();
        return false;
    }
    return true;
}

// Works from the list towards the pages: from the fields that name it in SymLstID to the elements
// whose FieldID is that field's ParentID, then to the page of each element.
void WhereUsedSearch::SearchSymbolListFields(quint8 state)
{
    const std::vector<svFIELD> fields = m_sets->rows<svFIELD>(
        VFIELD_Def, Filter::where(u"[ParentID]", Compare::Greater, 0) && Filter::equals(u"[SymLstID]", m_id));
    for (const svFIELD& listField : fields) {
        const std::vector<svDDIB> elements = m_sets->rows<svDDIB>(
            VDDIB_Def,
            Filter::where(u"[ParentID]", Compare::Greater, 0) && Filter::equals(u"[FieldID]", listField.ParentID));
        for (const svDDIB& element : elements) {
            svFTAST page;
            // The state belongs to the page, so it can be tested only after the page is read; an
            // unreadable page gives no result.
            if (!readPage(element.ParentID, &page) || page.State != state)
                continue;
            svFIELD field = listField;
            QString pageName = page.Name;
            QString label;
            const QString position = DescribeFieldPosition(state, &label, &pageName, &field, page);
            addResult(formatMessage(loadText(WhereUsedText::ListFieldOnPage),
                                    {label, pageName, int(field.Left), int(field.Right), int(field.Top),
                                     int(field.Bottom), position}));
        }
    }
}

void WhereUsedSearch::SearchPrintRecordPageNumbers(int bit)
{
    m_sets->query<svPRINTRECORD>(VPRINTRECORD_Def,
                                 Filter::where(u"[CommonID]", Compare::Greater, 0) &&
                                     Filter::equals(u"[PagenumMibID]", m_id),
                                 [&](const svPRINTRECORD& record) {
                                     if ((record.State & 1) == bit)
                                         addResult(formatMessage(loadText(WhereUsedText::PrintPageNumber),
                                                                 {record.Name}));
                                 });
}

void WhereUsedSearch::SearchPrintRecordFields()
{
    const QString label = loadText(WhereUsedText::KindPrintRecord);
    m_sets->query<svPRINTRECORD>(
        VPRINTRECORD_Def, Filter::where(u"[CommonID]", Compare::Greater, 0), [&](const svPRINTRECORD& record) {
            if (record.State & 1)
                return;
            const struct {
                qint32 id;
                unsigned text;
                bool compared;
            } fields[] = {
                {record.ProtoOnID, WhereUsedText::PrintOn, true},
                // The cycle time names a variable only in the cyclic mode.
                {record.CycleTime, WhereUsedText::PrintCycle, (record.State & 0x10) != 0},
                {record.ProtoTrgID, WhereUsedText::PrintTrigger, true},
                {record.ProtoDatID, WhereUsedText::PrintDate, true},
                {record.ProtoPrID, WhereUsedText::PrintReady, true},
                {record.ProtoDruckID, WhereUsedText::PrintRunning, true},
                {record.ProtoDiskID, WhereUsedText::PrintDisk, true},
                {record.FileNameID, WhereUsedText::PrintFileName, true},
            };
            // Each match gives its own result, so one record can appear several times. With State
            // 0 a CycleTime of 500 is not compared, so the variable with id 500 is not reported
            // for it.
            for (const auto& f : fields)
                if (f.compared && f.id == m_id)
                    addResult(formatMessage(loadText(f.text), {label, record.Name}));
        });
}
