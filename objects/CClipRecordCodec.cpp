#include "CClipRecordCodec.h"

#include "CaseBlindLookup.h"
#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "CDaoUserRecordset.h"
#include "ClipRecordTables.h"
#include "ClipboardDocument.h"
#include "ClipboardTexts.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "PrivateProfile.h"
#include "ProjectSchema.h"

#include <QSet>

namespace {

unsigned kindTextId(int kind)
{
    switch (kind) {
    case 2: return 51872;
    case 3: return 51873;
    case 4: return 51874;
    case 5: return 51842;
    case 6: return 577;
    case 8: return 578;
    case 9: return 579;
    case 10: case 11: return 51843;
    case 13: case 126: return 51841;
    case 14: case 15: return 51840;
    case 16: return 26;
    case 17: return 51838;
    case 18: return 51894;
    case 19: return 51839;
    case 20: return 51659;
    case 22: return 51835;
    case 23: return 51834;
    case 24: return 51837;
    case 25: return 51836;
    case 26: return 51897;
    case 27: return 51846;
    case 28: return 51844;
    case 55: case 77: return 51879;
    case 56: return 51859;
    case 57: return 51833;
    case 122: return 51869;
    case 133: return 51867;
    case 134: return 51866;
    case 145: return 51877;
    default: return 51804;
    }
}

// What a reference-error code names: a text id, or (negative) the kind whose name it is.
int referenceDescription(int errorCode)
{
    switch (errorCode) {
    case -2: return 51864;
    case -3: return 51631;
    case -4: return -27;
    case -5: return 8778;
    case -6: return 51862;
    case -7: return 51634;
    case -8: return -8;
    case -9: return -9;
    case -10: return -6;
    case -11: return -133;
    case -12: return -134;
    case -13: return 51848;
    case -14: return 51870;
    case -15: return -122;
    case -16: return -13;
    case -17: return -17;
    case -18: return -18;
    case -19: return -23;
    case -20: return -22;
    case -21: return -25;
    case -22: return -24;
    case -23: return -15;
    case -24: return -16;
    case -25: return 51865;
    case -26: return 51863;
    case -27: return 51897;
    case -28: return 51833;
    case -29: return 51860;
    default: return 0;
    }
}

// The page state each page kind must carry.
int pageStateOfKind(int code)
{
    switch (code) {
    case 5: return 0;
    case 6: return 0x40;
    case 8: return 0x20;
    case 9: return 0x60;
    default: return -1;
    }
}

}  // namespace

void CClipRecordCodec::GetKindName(int kind, QString& name) const { name = loadText(kindTextId(kind)); }

void CClipRecordCodec::GetSectionTableName(int kind, QString& name) const
{
    const char* table = "empty";
    switch (kind) {
    case 2: table = "VERRORMSG"; break;
    case 3: table = "VSTATUSMSG"; break;
    case 4: table = "VSYSTEMMSG"; break;
    case 5: case 6: case 7: case 8: case 9: table = "VFTAST"; break;
    case 10: case 11: table = "VPRINTRECORD"; break;
    case 13: case 126: table = "VTMIB"; break;
    case 15: case 16: case 124: table = "VGMIB"; break;
    case 17: table = "VBMIB"; break;
    case 18: table = "VPMIB"; break;
    case 19: table = "VHMIB"; break;
    case 20: table = "VDYNMENU"; break;
    case 22: table = "VDMIB"; break;
    case 23: table = "VAMIB"; break;
    case 24: table = "VCURVE"; break;
    case 25: table = "VSMIB"; break;
    case 26: table = "VCOLLECTION"; break;
    case 27: table = "VPC"; break;
    case 56: table = "VLNGUDEFTAB"; break;
    case 57: table = "VGROUP"; break;
    case 121: table = "VCOLOR"; break;
    case 134: table = "VSOFTKEY"; break;
    default: break;
    }
    name = QString::fromLatin1(table);
}

qint32 CClipRecordCodec::RecordExists(int code, qint32 id, ClipboardDocument& document) const
{
    // 14 names a table in the payload but is no kind whose rows are looked up.
    const TableDefinition* def = code == 14 ? nullptr : ClipTableDefinition(code);
    if (!def)
        return -1;
    // Negative keys are walking commands of the record set, not ids.
    if (id <= 0)
        return 0;
    CDaoUserRecordset* set = document.tableSet(*def);
    if (!set)
        return 0;
    const int state = pageStateOfKind(code);
    if (state < 0) {
        // Only whether a row is there: its key column alone, not the row. A copy asks this
        // for every reference of every object. Sets that read rows their own way are asked
        // for the row.
        const int common = def->indexOf(u"CommonID");
        const int key = common >= 0 ? common : def->indexOf(u"ParentID");
        const bool ownReads = dynamic_cast<CDAOConditionSet*>(set) || dynamic_cast<CDAOColorSet*>(set);
        qint32 found = 0;
        const int peeked = key >= 0 && !ownReads ? set->PeekNumber(id, key, &found) : -4;
        if (peeked == 0 || peeked == 1)
            return peeked == 0 ? id : 0;
        return set->Read(id) == 0 ? id : 0;
    }
    svFTAST page;
    if (set->Read(id, &page) != 0)
        return 0;
    return page.State == state ? id : 0;
}

void CClipRecordCodec::FormatReferenceError(QString& line, const QString& objectLabel, int errorCode) const
{
    line.clear();
    const int what = referenceDescription(errorCode);
    if (what == 0)
        return;
    QString description;
    if (what < 0)
        GetKindName(-what, description);
    else
        description = loadText(unsigned(what));
    if (description.isEmpty())
        return;
    line = formatMessage(loadText(TextBrokenReference), {objectLabel, description});
}

int CClipRecordCodec::InvalidatePasteMapping(int kind, qint32 id, ClipboardDocument& document) const
{
    return InvalidatePasteMappings(kind, {id}, document);
}

int CClipRecordCodec::InvalidatePasteMappings(int kind, const std::vector<qint32>& ids,
                                              ClipboardDocument& document) const
{
    if (ids.empty())
        return 0;
    const QString ini = findCaseBlind(document.projectFolder(), QStringLiteral("Project.ini"));
    if (ini.isEmpty())
        return 0;
    QString table;
    GetSectionTableName(kind, table);
    const QString section = QStringLiteral("Clipboard_") + table;
    QSet<qint32> open(ids.begin(), ids.end());
    // One read and one write of the file, however many objects went: the batch's copy is
    // the only parse.
    PrivateProfile profile(ini);
    PrivateProfile::Batch batch(profile);
    // The id a value maps to, read in place: most lines of the section map to none of them.
    const auto mapped = [](QStringView value, bool* ok) {
        const qsizetype bar = value.indexOf(u'|');
        return (bar < 0 ? value : value.left(bar)).toInt(ok);
    };
    // Only the first key that maps to an id changes.
    batch.scanSection(
        section,
        [&](QStringView value) {
            bool ok = false;
            const qint32 id = mapped(value, &ok);
            return ok && open.contains(id);
        },
        [&](const QString& key, const QString& value) {
            bool ok = false;
            open.remove(mapped(value, &ok));
            // "-1|<second>|<rest>", the parts read in place.
            const QStringView text(value);
            const qsizetype bar = text.indexOf(u'|');
            QStringView second;
            QStringView rest;
            if (bar >= 0) {
                const qsizetype next = text.indexOf(u'|', bar + 1);
                if (next >= 0) {
                    second = text.mid(bar + 1, next - bar - 1);
                    rest = text.mid(next + 1);
                } else {
                    rest = text.mid(bar + 1);
                }
            }
            QString forgotten;
            forgotten.reserve(4 + second.size() + rest.size());
            forgotten.append(u"-1|").append(second).append(u'|').append(rest);
            batch.writeString(section, key, forgotten);
            return !open.isEmpty();
        });
    batch.commit();
    return 0;
}
