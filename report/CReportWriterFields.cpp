// The dynamic fields of a page or of the three pages of a print record, with their
// base's fields in the same block.
#include "CReportWriter.h"

#include "CDaoUserRecordset.h"
#include "LanguagePack.h"
#include "ProjectSchema.h"
#include "PumpPendingMessages.h"
#include "ReportPageTexts.h"
#include "ReportTexts.h"

namespace {

// Column widths in thousandths of the text width, ended by -1. The rows sum to 1000, and the 130
// of kFirstRow is split into 40 and 90 in the other two, so the third column starts at 340 in all
// three rows.
const int kFirstRow[] = {130, 210, 60, 140, 190, 270, -1};
const int kObjectRow[] = {40, 90, 210, 60, 140, 190, 270, -1};
const int kVariableRow[] = {40, 90, 210, 100, 560, -1};

// Folds the recordset's result code into a bool: 0 is success, and a missing row and a read error
// look alike to the caller.
template <class Row>
bool readRow(CDaoUserRecordset& set, qint32 key, Row* row)
{
    return report_db::readKey(set, key, row) == 0;
}

// Maps the type letter stored with the field to a text; a letter not listed gives the "none" text,
// so the column does not stay blank.
QString fieldTypeText(quint8 type)
{
    switch (type) {
    case 'I': return loadText(ReportPageText::ActualValue);
    case 'S': return loadText(ReportPageText::SetValue);
    case 'W': return loadText(ReportPageText::SetActualValue);
    default: return loadText(ReportText::None);
    }
}

// The object [SymLstID] names by the field kind, as the generator and the counts read it.
const TableDefinition* displayObjectTable(int kind)
{
    // Kinds without a table return null, and writeFieldBlock then leaves out the display object
    // row.
    switch (kind) {
    case 7:
    case 14:
    case 15: return &VTMIB_Def;
    case 8:
    case 11:
    case 16: return &VGMIB_Def;
    case 9: return &VBMIB_Def;
    case 10: return &VHMIB_Def;
    default: return nullptr;
    }
}

// The language number counts from 1 but the texts count from 0: language 1 reads text(0), language
// 32 reads text(31). A number outside 1 to 32 gives an empty text.
QString languageText(const svHEADLINE_TEXT& row, int language)
{
    return language >= 1 && language <= 32 ? row.text(language - 1) : QString();
}

}  // namespace

QString CReportWriter::GetFieldKindText(int kind)
{
    // Kinds 8 and 16 show a graphic list, 15 a text list like 7.
    static const unsigned texts[] = {51533, 51413, 51414, 51415, 51533, 51533, 51836, 51841, 51840,
                                     51838, 51839, 26,    51894, 8782,  0,     51841, 51840};
    // The range test comes before the table access, so a negative kind or one from 17 up gives an
    // empty text. Kind 14 is in range but its entry is 0, which also gives an empty text.
    return kind >= 0 && kind < int(std::size(texts)) && texts[kind] ? loadText(texts[kind]) : QString();
}

// Writes one field: position and kind, comment, display object, variable, address and, where they
// apply, the list or variable texts. Returns 0, -1 when a row or the language it needs is not
// available, or the non-zero result of WritePanelText. The caller owns *started and must end the
// block once it is true.
int CReportWriter::writeFieldBlock(const svFIELD& field, const svDDIB& item, const QString& heading, bool* started)
{
    // The first field opens the block and writes the heading; later fields find *started set and
    // continue in the same block. This lets several lists share one heading, and a run without
    // fields writes none.
    if (!*started) {
        BeginBlock(1);
        WriteHeading(12, true, false, heading);
        SkipLines(2);
        *started = true;
    }
    const QString kindText = GetFieldKindText(field.Display);
    WritePairsRow(0, 3, kFirstRow,
                  {loadText(ReportPageText::Position), loadText(ReportPageText::FieldType),
                   loadText(ReportPageText::Display) + u':'},
                  {QStringLiteral("%1, %2").arg(field.Left).arg(field.Top), fieldTypeText(field.Type), kindText});
    WriteLabelValue(40, 11, loadText(ReportPageText::Comment), NoneIfEmpty(item.Comment));
    if (m_bToFile)
        WriteTabStops(kObjectRow);
    EnsureLineRoom();
    // The name comes from the table that fits the kind, looked up by SymLstID; the same id would
    // mean a different object in another table.
    if (const TableDefinition* table = displayObjectTable(field.Display)) {
        const QString name = report_db::valueById(m_db, *table, QStringLiteral("[Name]"), field.SymLstID).toString();
        SelectReportFont(11, true, false);
        WritePairsRow(1, 2, kObjectRow, {loadText(ReportPageText::DisplayObject), loadText(ReportPageText::FieldType)},
                      {name, kindText});
    }

    // A MibType of 0 becomes an empty string, which is why the next use tests isEmpty() before
    // taking the first letter.
    const QString letter = field.MibType ? QString(QChar(field.MibType)) : QString();
    QString label = loadText(ReportPageText::Variable);
    QString variableKind = GetVariableKindText(letter.isEmpty() ? QChar() : letter.at(0));
    bool pageButton = false;
    // Declared outside the branch because the text section at the end of the method needs its
    // Text_0ID and Text_1ID again.
    svDMIB digital;
    if (letter == u'D') {
        if (!readRow(openSet(VDMIB_Def), field.MibID, &digital))
            return -1;
        // A digital variable with a function id must have at least one function in the index,
        // otherwise the field fails. The first function alone decides whether the field counts as
        // a page button, which changes the label, the kind text and the later heading.
        if (digital.FktID > 0) {
            const ReportProjectIndex* index = ProjectIndex();
            const QList<const svFUNCT*> functions = index ? index->functionsOf(digital.FktID) : QList<const svFUNCT*>();
            if (functions.isEmpty())
                return -1;
            if (functions.first()->FktID == 8449) {
                pageButton = true;
                label = loadText(ReportPageText::DisplayObject);
                variableKind = loadText(ReportPageText::PageButtonKind);
            }
        }
    }
    WritePairsRow(1, 2, kVariableRow, {label, loadText(ReportPageText::FieldType)},
                  {GetReferenceName(letter, false, field.MibID), variableKind});
    // Same reference as in the row above; the second argument is what switches the call from the
    // variable's name to its address.
    WriteLabelValue(40, 11, loadText(ReportPageText::Address) + u':', GetReferenceName(letter, true, field.MibID));

    // Kind 14 uses the same table as 7 and 15 for its name, but its texts are not listed here.
    if (field.Display == 7 || field.Display == 15) {
        SkipLines(1);
        WriteHeading(11, true, false, loadText(ReportPageText::ListTexts));
        SkipLines(1);
        const int language = GetCurrentLanguage();
        if (language < 0)
            return -1;
        svTMIB list;
        if (!readRow(openSet(VTMIB_Def), field.SymLstID, &list))
            return -1;
        // The text ids are collected first, so the walk over the ranges has ended before the texts
        // are opened and written.
        std::vector<qint32> textIds;
        {
            CDaoUserRecordset& ranges = openSet(VTMIBTAB_Def);
            svTMIBTAB range;
            // The first Read takes the list's IndexID, each later one passes -1 to move on, and a
            // non-zero result ends the loop. Without an IndexID rc starts at 1, so the loop is
            // skipped and the list stays empty.
            for (int rc = list.IndexID > 0 ? ranges.Read(list.IndexID, &range) : 1; rc == 0;
                 rc = ranges.Read(-1, &range))
                if (range.IndexID > 0)
                    textIds.push_back(range.IndexID);
        }
        for (qint32 textId : textIds) {
            svTMIB_TEXT text;
            if (!readRow(openSet(VTMIB_TEXT_Def), textId, &text))
                return -1;
            if (const int r = WritePanelText(field.ChrSet, languageText(text, language), 12, false))
                return r;
        }
        SkipLines(1);
    }
    if (letter == u'D') {
        const int language = GetCurrentLanguage();
        if (language < 0)
            return -1;
        SkipLines(1);
        WriteHeading(11, true, false,
                     loadText(pageButton ? ReportPageText::PageButtonTexts : ReportPageText::VariableTexts));
        SkipLines(1);
        svDMIB_TEXT off;
        svDMIB_TEXT on;
        // Both texts must be readable before either is written, so a missing second row does not
        // leave the first one standing alone.
        if (!readRow(openSet(VDMIB_TEXT_Def), digital.Text_0ID, &off) ||
            !readRow(openSet(VDMIB_TEXT_Def), digital.Text_1ID, &on))
            return -1;
        for (const svDMIB_TEXT* text : {&off, &on})
            if (const int r = WritePanelText(field.ChrSet, languageText(*text, language), 12, false))
                return r;
        SkipLines(1);
    }
    SkipLines(1);
    return 0;
}

// Writes the fields of one display list. An id below 1, or one without entries in the index,
// writes nothing and returns 0, so callers can pass the 0 that stands for "no list".
int CReportWriter::writeListBlock(qint32 listId, const QString& heading, bool* started)
{
    const ReportProjectIndex* index = ProjectIndex();
    if (listId < 1 || !index)
        return 0;
    for (int i : index->displayItemsByParent.value(listId)) {
        PumpPendingMessages();
        if (m_nError)
            return m_nError;
        const svDDIB& item = index->displayItems[std::size_t(i)];
        // A display item whose field is not in the index ends the whole section with -1.
        const auto field = index->fieldsById.constFind(item.FieldID);
        if (field == index->fieldsById.constEnd())
            return -1;
        if (const int r = writeFieldBlock(*field, item, heading, started))
            return r;
    }
    return 0;
}

// With isPage set, id is a page; otherwise it is a print record, whose head, table and foot pages
// are written in turn. Own fields come before those of the base, and the base is followed one
// level, not further.
int CReportWriter::WritePageFields(qint32 id, bool isPage)
{
    const ReportProjectIndex* index = ProjectIndex();
    if (!index)
        return -1;
    // The list of a page id: 0 (the default row) has none; a page that is missing fails.
    auto listOf = [&](qint32 pageId, qint32* list) {
        *list = 0;
        if (pageId <= 0)
            return true;
        const svFTAST* page = index->page(pageId);
        if (!page)
            return false;
        *list = page->DDIBID;
        return true;
    };
    const QString fields = loadText(ReportPageText::Fields);
    if (isPage) {
        const svFTAST* page = index->page(id);
        if (!page)
            return -1;
        // The base list is resolved before any output, so a missing base page fails while nothing
        // has been written for this page.
        qint32 base = 0;
        if (page->BPageID > 0 && !listOf(page->BPageID, &base))
            return -1;
        bool started = false;
        const QString heading = fields + u':';
        if (const int r = writeListBlock(page->DDIBID, heading, &started))
            return r;
        if (page->BPageID > 0)
            if (const int r = writeListBlock(base, heading, &started))
                return r;
        // The block was opened by the first field written, if there was one; a page without fields
        // needs no EndBlock.
        if (started)
            EndBlock(1);
        return 0;
    }

    svPRINTRECORD record;
    if (!readRow(openSet(VPRINTRECORD_Def), id, &record))
        return -1;
    svPRINTRECORD baseRecord;
    if (record.BPageID > 0 && !readRow(openSet(VPRINTRECORD_Def), record.BPageID, &baseRecord))
        return -1;
    // A pointer to member lets one loop read the same part from the record and from its base
    // record.
    struct Part {
        qint32 svPRINTRECORD::*page;
        unsigned text;
    };
    const Part parts[] = {{&svPRINTRECORD::HeadPageID, ReportPageText::HeadPart},
                          {&svPRINTRECORD::TabPageID, ReportPageText::TablePart},
                          {&svPRINTRECORD::FeetPageID, ReportPageText::FootPart}};
    for (const Part& part : parts) {
        qint32 own = 0;
        qint32 base = 0;
        if (!listOf(record.*part.page, &own))
            return -1;
        if (record.BPageID > 0 && !listOf(baseRecord.*part.page, &base))
            return -1;
        // The flag starts afresh for each part, so head, table and foot get their own heading and
        // block, while own and base fields of one part share them.
        const QString heading = loadText(part.text) + u' ' + fields + u':';
        bool started = false;
        if (const int r = writeListBlock(own, heading, &started))
            return r;
        if (record.BPageID > 0)
            if (const int r = writeListBlock(base, heading, &started))
                return r;
        if (started)
            EndBlock(1);
    }
    return 0;
}
