// The phases of the where-used search that look at pages and print records: dynamic
// fields showing a variable or a list object, the start and error page, the fields and
// page numbers of print records.
#include "WhereUsedSearch.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "WhereUsedSets.h"
#include "WhereUsedTexts.h"

using dao::Compare;
using dao::Filter;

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
    const std::vector<svFTAST> pages = m_sets->rows<svFTAST>(
        VFTAST_Def, Filter::where(u"[CommonID]", Compare::Greater, 0) && Filter::equals(u"[State]", state));
    for (const svFTAST& page : pages) {
        const std::vector<svDDIB> elements =
            m_sets->rows<svDDIB>(VDDIB_Def, Filter::equals(u"[ParentID]", page.CommonID));
        for (const svDDIB& element : elements) {
            svFIELD field;
            if (!readField(element, &field) || field.MibID != m_id)
                continue;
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
            for (const auto& f : fields)
                if (f.compared && f.id == m_id)
                    addResult(formatMessage(loadText(f.text), {label, record.Name}));
        });
}
