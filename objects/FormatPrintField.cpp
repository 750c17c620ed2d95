/*
 * Finds a free name for a print record by testing candidates against two sets of case-folded
 * names. ReadPrintNames fills the sets from the database once; FormatPrintField then works in
 * memory alone, so a name it has just given out is not in the sets when the next one is asked for.
 */
#include "FormatPrintField.h"

#include "CDaoUserRecordset.h"
#include "ClipboardDocument.h"
#include "SchemaMessages.h"
#include "SchemaPages.h"

namespace {

// Each suffix has five characters, so a record name of 26 gives page names of 31.
const char* const Suffixes[] = {"_Head", "__Tab", "_Feet"};

// The number part: the digits at the end, from the third character on, at most nine.
struct NumberPart {
    int start = -1;  // -1: none
    int width = 0;
    qint64 value = 0;
};

// "AB12" gives start 2 and value 12; "Job1234567890" leaves "Job1" in front and takes 234567890.
NumberPart numberPart(const QString& name)
{
    NumberPart part;
    int start = int(name.size());
    while (start > 2 && name.size() - start < 9 && name[start - 1].isDigit())
        --start;
    if (start < name.size()) {
        part.start = start;
        part.width = int(name.size()) - start;
        part.value = name.mid(start).toLongLong();
    }
    return part;
}

}  // namespace

QString PrintPageName(const QString& name, int part)
{
    return name + QLatin1String(Suffixes[part]);
}

bool FormatPrintField(const PrintNames& names, QString& name, QString* head, QString* tab, QString* feet)
{
    QString* outputs[] = {head, tab, feet};
    QString found[3];
    // Leaves the candidate's page names in found, which take hands out: call take only straight
    // after an accepted that returned true.
    const auto accepted = [&](const QString& candidate) {
        if (names.recordTaken(candidate))
            return false;
        for (int i = 0; i < 3; ++i) {
            found[i] = PrintPageName(candidate, i);
            if (names.pageTaken(found[i]))
                return false;
        }
        return true;
    };
    const auto take = [&](const QString& candidate) {
        name = candidate;
        for (int i = 0; i < 3; ++i) {
            if (outputs[i])
                *outputs[i] = found[i];
        }
        return true;
    };

    const QString base = name.left(PrintNameLength);
    if (accepted(base))
        return take(base);

    const NumberPart number = numberPart(base);
    QString prefix;
    qint64 value = 0;
    int width = 1;
    if (number.start < 0) {
        // 24 characters, the underscore and one digit make exactly 26.
        prefix = base.left(24) + u'_';
    } else {
        prefix = base.left(number.start);
        value = number.value + 1;
        // Padding to the old width keeps leading zeros: 007 becomes 008, 099 becomes 100.
        width = number.width;
    }
    // Nine digits are the most a number part holds; beyond them no name is left.
    for (; value <= 999999999; ++value) {
        const QString digits = QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
        QString candidate = prefix + digits;
        if (candidate.size() > PrintNameLength) {
            const int numberStart = int(prefix.size()) - int(candidate.size() - PrintNameLength);
            if (numberStart < 0)
                return false;
            const QString plain = QString::number(value);
            const int start = PrintNameLength - int(plain.size());
            if (start < 0)
                return false;
            QString head = prefix.left(start);
            // Keeps the underscore before the number. With a prefix of 24 characters and "_", the
            // value 10 needs 27; start is then 24, where the underscore stands, so one more
            // character goes: 23, "_" and "10" make 26.
            if (start > 1 && start < prefix.size() && prefix[start] == u'_')
                head = prefix.left(start - 1) + u'_';
            candidate = head + plain;
        }
        if (accepted(candidate))
            return take(candidate);
    }
    return false;
}

PrintNames ReadPrintNames(ClipboardDocument& doc, int kind, std::initializer_list<qint32> ownIds)
{
    PrintNames names;
    QSet<qint32> ownPages;
    QSet<qint32> own;
    for (qint32 id : ownIds)
        if (id > 0)
            own.insert(id);
    // Records are read before pages because the second pass needs the page ids of the own records.
    if (CDaoUserRecordset* records = doc.tableSet(VPRINTRECORD_Def)) {
        svPRINTRECORD row;
        for (int rc = records->Read(-2, &row); rc == 0; rc = records->Read(-3, &row)) {
            if (row.CommonID <= 0)
                continue;
            if (own.contains(row.CommonID)) {
                ownPages << row.HeadPageID << row.TabPageID << row.FeetPageID;
                continue;
            }
            // Only this test looks at the kind. Pages of both kinds are collected below, so a name
            // free among its own records can still fail on a page of the other kind.
            if ((row.State & 1) == (kind & 1))
                names.records.insert(PrintNames::fold(row.Name));
        }
    }
    if (CDaoUserRecordset* pages = doc.tableSet(VFTAST_Def)) {
        svFTAST row;
        for (int rc = pages->Read(-2, &row); rc == 0; rc = pages->Read(-3, &row)) {
            if (row.CommonID <= 0 || (row.State != 16 && row.State != 80))
                continue;
            if (!own.contains(row.CommonID) && !ownPages.contains(row.CommonID))
                names.pages.insert(PrintNames::fold(row.Name));
        }
    }
    return names;
}
