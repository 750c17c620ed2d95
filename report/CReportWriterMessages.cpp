// The messages section: per error, status or system message its heading, text as the panel
// shows it, attributes, functions and the variables embedded in its text.
#include "CReportWriter.h"

#include "CDaoUserRecordset.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ProjectSchema.h"
#include "PumpPendingMessages.h"
#include "ReportObjectTexts.h"
#include "ReportPageTexts.h"
#include "ReportTexts.h"
#include "ReportRecords.h"

#include <algorithm>

namespace {

// Copies the shared fields into the error message type, so the loop in WriteMessagesSection can
// serve system messages too. PVID and BitOffset are not filled here; WriteMessageAttributes
// returns for kind 4 before it would read them.
svERRORMSG asMessage(const svSYSTEMMSG& s)
{
    svERRORMSG m;
    m.CommonID = s.CommonID;
    m.Name = s.Name;
    m.Comment = s.Comment;
    m.Group1 = s.Group1;
    m.FktID = s.FktID;
    m.TextID = s.TextID;
    m.DDIBID = s.DDIBID;
    m.ErrorNumber = s.ErrorNumber;
    m.ErrorGroup = s.ErrorGroup;
    return m;
}

}  // namespace

// Kind 2 selects error messages, kind 4 system messages, and other values the status messages.
// Returns 0 when done, -1 when the language, database or a table read fails, or the nonzero code
// of a failing helper.
int CReportWriter::WriteMessagesSection(int kind)
{
    namespace T = ReportObjectText;
    m_bNewPagePending = 1;
    m_nContentsKind = kind;
    m_bContentsPending = 1;
    const ReportOptionsMessages& options = m_options->messages;
    if (options.tables)
        if (const int r = WriteObjectTable(kind))
            return r;
    // Requested again so that it holds for the first message whether or not the object table was
    // written in between.
    m_bNewPagePending = 1;
    const int language = GetCurrentLanguage();
    if (language < 0 || !m_db)
        return -1;
    std::vector<svERRORMSG> messages;
    const TableDefinition* texts = nullptr;
    unsigned heading = 0;
    if (kind == 4) {
        std::vector<svSYSTEMMSG> system;
        if (!report_db::readByName(m_db, VSYSTEMMSG_Def, &system))
            return -1;
        for (const svSYSTEMMSG& s : system)
            messages.push_back(asMessage(s));
        texts = &VSYSTEMMSG_TEXT_Def;
        heading = T::SystemHeading;
    } else {
        if (!report_db::readByName(m_db, kind == 2 ? VERRORMSG_Def : VSTATUSMSG_Def, &messages))
            return -1;
        texts = kind == 2 ? &VERRORMSG_TEXT_Def : &VSTATUSMSG_TEXT_Def;
        heading = kind == 2 ? T::ErrorHeading : T::StatusHeading;
    }
    // One recordset serves the whole loop; each message fetches its text by TextID from the table
    // chosen above for its kind.
    CDaoUserRecordset textSet(*texts, m_db);
    textSet.SetDisplayMode(0);
    for (const svERRORMSG& message : messages) {
        PumpPendingMessages();
        // Pumped messages can run other code, so the error state is looked at before a new block
        // is opened.
        if (m_nError)
            return m_nError;
        BeginBlock(1);
        WriteHeading(12, true, true, formatMessage(loadText(heading), {message.Name, int(message.ErrorNumber)}));
        SkipLines(2);
        WriteLabelValue(0, 11, loadText(T::MessageText), QString());
        svHEADLINE_TEXT text;
        // A text row that cannot be read ends the whole section, not just this message.
        if (textSet.Read(message.TextID, &text) != 0)
            return -1;
        // Languages count from 1 but texts from 0: language 1 takes text(0) and language 32 takes
        // text(31). Language 0 or a value above 32 passes the earlier check and prints an empty
        // text.
        const QString shown = language >= 1 && language <= 32 ? text.text(language - 1) : QString();
        if (const int r = WritePanelText(0, shown, 11, true))
            return r;
        EndBlock(2);
        WriteMessageAttributes(message, kind);
        if (kind != 4) {
            if (options.functions)
                WriteFunctionList(message.FktID);
            if (options.variables)
                WriteMessageVariables(message);
        }
    }
    m_bContentsPending = 0;
    return 0;
}

int CReportWriter::WriteMessageAttributes(const svERRORMSG& message, int kind)
{
    namespace T = ReportObjectText;
    if (kind != 2 && kind != 3)
        return 0;
    const unsigned mask = kind == 2 ? m_device.errorAttributes : m_device.statusAttributes;
    // The cast keeps the flags to the low 16 bits, so a negative stored value cannot set higher
    // ones.
    const unsigned bits = quint16(message.ErrorGroup);
    // An attribute is listed if its bit is set in the message and no restriction rules it out:
    // masked needs the same bit in the device mask, errorOnly needs kind 2, needs88 needs a
    // nonzero messageAttribute88.
    struct Attribute {
        unsigned bit;
        unsigned text;
        bool masked;
        bool errorOnly;
        bool needs88;
    };
    // Rows stand in print order, not bit order. With bits 0x0102 and a mask of 0, history (0x0100)
    // is listed because it is not masked, while acknowledge (0x0002) is dropped.
    static const Attribute attributes[] = {
        {0x0002, T::AttrAcknowledge, true, false, false}, {0x0004, T::AttrAcknowledgePlc, true, false, false},
        {0x0020, T::AttrHorn, true, false, true},          {0x1000, T::AttrRelay, true, true, false},
        {0x0001, T::AttrPrint, true, false, false},        {0x0010, T::AttrLamp, true, false, false},
        {0x0100, T::AttrHistory, false, false, false},     {0x0008, T::AttrDisplay, true, false, false},
        {0x0040, T::AttrGone, true, false, false},         {0x0080, T::AttrFlash, true, true, false},
    };
    BeginBlock(1);
    WriteHeading(12, true, false, loadText(ReportPageText::Properties) + u':');
    SkipLines(1);
    QString list;
    for (const Attribute& a : attributes) {
        if (!(bits & a.bit) || (a.masked && !(mask & a.bit)) || (a.errorOnly && kind != 2) ||
            (a.needs88 && m_device.messageAttribute88 == 0))
            continue;
        AppendSeparator(list, 1);
        list += loadText(a.text);
    }
    WriteLabelValue(0, 11, loadText(T::Attributes) + u':', NoneIfEmpty(list));
    SkipLines(1);
    WriteLabelValue(0, 11, loadText(ReportPageText::Group), NoneIfEmpty(message.Group1));
    WriteLabelValue(0, 11, loadText(ReportPageText::Address) + u':', FormatBitAddress(message.PVID, message.BitOffset));
    WriteLabelValue(0, 11, loadText(ReportPageText::Comment), NoneIfEmpty(message.Comment));
    EndBlock(2);
    return 0;
}

int CReportWriter::WriteMessageVariables(const svERRORMSG& message)
{
    namespace T = ReportObjectText;
    // An id below 1 means there is no variable list, so not even the heading is written.
    if (message.DDIBID < 1)
        return 0;
    static const int widths[] = {350, 120, 530, -1};
    BeginBlock(1);
    WriteHeading(12, true, false, loadText(T::MessageVariables));
    SkipLines(2);
    WriteTableRow(true, 3, widths,
                  {loadText(T::NameColumn), loadText(T::KindColumn), loadText(ReportPageText::Address)});
    SkipLines(1);
    // Without a usage index the table keeps just its header row, and the block is still closed
    // below.
    if (const ReportUsageIndex* usage = UsageIndex()) {
        for (const ReportListEntry& e : usage->listOf(message.DDIBID, false)) {
            PumpPendingMessages();
            // Type letter and number form one reference key, so A and 12 give A12. It is looked up
            // twice, with false for the name column and true for the address column.
            const QString ref = QString(QChar(e.mibType)) + QString::number(e.mibId);
            WriteTableRow(false, 3, widths,
                          {GetReferenceName(ref, false, 0), GetVariableKindText(QChar(e.mibType)),
                           NoneIfEmpty(GetReferenceName(ref, true, 0))});
        }
    }
    EndBlock(2);
    return 0;
}
