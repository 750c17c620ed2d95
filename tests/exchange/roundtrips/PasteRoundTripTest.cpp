// Every object of a whole project copied and pasted into an empty one arrives as it was,
// ids and names renamed on a clash aside.
#include "RoundTripFixture.h"

#include "CClipboardData.h"
#include "CUpdateDatabase.h"
#include "ClipArchive.h"
#include "ClipCollectSupport.h"
#include "ClipboardPayload.h"
#include "DaoTypes.h"
#include "Database.h"
#include "DeleteOrphanedRows.h"
#include "DocumentClipboard.h"
#include "DocumentMaintenance.h"
#include "RecountUses.h"

#include <functional>
#include <map>

#include <QRegularExpression>

namespace {

// The clipboard kind a list copies an object of that record-set code as; 0 for the
// kinds a list does not copy: print records and recipes (the list refuses them with a
// message, and a copy collects nothing for them).
int clipKind(int code)
{
    switch (code) {
    case 'E': return 2;
    case 'F': return 3;
    case 'I': return 4;
    case 'P': return 5;
    case 'T': return 13;
    case 'G': return 15;
    case 'B': return 17;
    case 'p': return 18;
    case 'H': return 19;
    case 'D': return 22;
    case 'A': return 23;
    case 'C': return 24;
    case 'S': return 25;
    case 'N': return 26;
    default: return 0;
    }
}

class PasteRoundTrip : public RoundTripFixture {
protected:
    // Every object a list copies, copied from the source and pasted into the target one by
    // one, each followed by the paste's own recount and then by afterEach.
    void pasteEveryObject(DocumentClipboard& from, DocumentClipboard& into,
                          const std::function<void(const EveryVariantObject&)>& afterEach)
    {
        for (const EveryVariantObject& object : project.objects) {
            const int kind = clipKind(object.code);
            if (kind == 0)
                continue;
            CClipboardData data(object.id, qint16(kind), &from, 'L', 0);
            ASSERT_TRUE(data.success()) << str(object.name);
            ASSERT_EQ(data.PasteIntoList(&into), 0) << str(object.name) << str(output.lines.join(u'\n'));
            ASSERT_EQ(RecountPasted(target.get(), data.pastedRows()), 0);
            afterEach(object);
        }
    }
};

// The list's copy of all objects of a kind (rows read ahead and kept, the payload written
// as it collects) puts on the clipboard the very bytes, and writes the very lines, that
// the same objects copied one by one with every row read afresh give.
TEST_F(PasteRoundTrip, ListCopyWritesTheBytesAndLinesOfFreshCopies)
{
    std::map<int, std::vector<qint32>> byKind;
    for (const EveryVariantObject& object : project.objects)
        if (const int kind = clipKind(object.code))
            byKind[kind].push_back(object.id);
    for (const auto& [kind, ids] : byKind) {
        const ClipCopySettings settings = CClipboardData::ReadCopySettings();
        output.lines.clear();
        DocumentClipboard fresh(*source);
        ClipboardObjects objects;
        for (const qint32 id : ids)
            objects.push_back(std::make_unique<CClipboardData>(id, qint16(kind), &fresh, 'L', 0, settings));
        const QByteArray expected = WriteClipboardObjects(objects);
        const QStringList expectedLines = output.lines;

        output.lines.clear();
        DocumentClipboard listed(*source);
        listed.keepRowsRead();
        clipcollect::keepObjectRows(listed, kind, QSet<qint32>(ids.begin(), ids.end()));
        ClipCopySettings payload = settings;
        payload.payload = std::make_shared<ClipArchiveWriter>();
        payload.framed = true;
        WriteClipboardObjectCount(*payload.payload, quint32(ids.size()));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            WriteClipboardClassReference(*payload.payload, i == 0);
            EXPECT_TRUE(CClipboardData(ids[i], qint16(kind), &listed, 'L', 0, payload).success()) << kind;
        }
        EXPECT_EQ(payload.payload->bytes().toHex(), expected.toHex()) << kind;
        EXPECT_EQ(output.lines, expectedLines) << kind;
    }
}

TEST_F(PasteRoundTrip, EveryObjectArrivesAsItWasStored)
{
    target = emptyProject(QStringLiteral("Target.mdb"), true);
    DocumentClipboard from(*source), into(*target);
    QStringList pastedObjects;
    pasteEveryObject(from, into, [&](const EveryVariantObject& object) { pastedObjects.append(object.name); });
    if (HasFatalFailure())
        return;

    // What a copy does not carry, as it should not (docs/stored-links.md, "Exchange round
    // trips over the every-variant project"): a pasted page's menu key (0, its place in the
    // target's menu is given there) and the static texts of languages but the current one.
    // [FktID] of a function row and [ScalID] of a scale row are a function number and an
    // axis, no links.
    const int slot = source->currentLanguage() - 1;
    QSet<QString> skipped{QStringLiteral("VCOMMON"), QStringLiteral("VDRIVER"), QStringLiteral("VSTATION"),
                          QStringLiteral("VPORT"), QStringLiteral("*.Group1"), QStringLiteral("*.UseCount"),
                          QStringLiteral("VFTAST.MenuKey"), QStringLiteral("VFUNCT.FktID"),
                          QStringLiteral("VSCAL.ScalID")};
    for (int i = 0; i < 32; ++i)
        if (i != slot)
            skipped.insert(QStringLiteral("VIDTAB.ID_%1").arg(i, 2, 10, QLatin1Char('0')));
    // A name the target held already came with a number.
    QSet<QString> names;
    projectrows::Options sourceOptions;
    sourceOptions.skip = skipped;
    sourceOptions.name = [&](const QString& table, const QString& name) {
        names.insert(table + u':' + name);
        return name;
    };
    projectrows::Snapshot before = projectrows::read(*source->GetDatabase(), sourceOptions);
    // A text key without texts in the current language is a page without texts: the copy
    // leaves it out.
    const QString noTexts = QStringLiteral("VIDTAB|ID_%1=0").arg(slot, 2, 10, QLatin1Char('0'));
    for (QStringList& lines : before) {
        if (lines.removeAll(noTexts) > 0)
            lines.replaceInStrings(QStringLiteral("|StapagID=~|"), QStringLiteral("|StapagID=0|"));
    }
    projectrows::Options targetOptions = sourceOptions;
    static const QRegularExpression numbered(QStringLiteral("^(.*)_\\d+$"));
    targetOptions.name = [&](const QString& table, const QString& name) {
        const auto m = numbered.match(name);
        if (names.contains(table + u':' + name) || !m.hasMatch())
            return name;
        return m.captured(1);
    };
    const projectrows::Snapshot after = projectrows::read(*target->GetDatabase(), targetOptions);
    // Every object pasted arrived...
    for (const QString& name : std::as_const(pastedObjects)) {
        bool found = false;
        for (const QString& key : after.keys())
            found = found || key.section(u':', 1) == name;
        EXPECT_TRUE(found) << str(name);
    }
    // ...and every object of the source in the target is as it was (the target's own
    // new-project objects aside). Rows no object reaches are no part of a copy: an object
    // pasted again leaves the rows it replaced soft-deleted, and shared groups no longer
    // named, in the target.
    projectrows::Snapshot expected, arrived;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.key().contains(u':') && after.contains(it.key())) {
            expected.insert(it.key(), it.value());
            arrived.insert(it.key(), after[it.key()]);
        }
    EXPECT_GT(expected.size(), 30);
    EXPECT_EQ(projectrows::differences(expected, arrived), "");
}

// A bar graph no page shows, pasted by itself, brings the variable its scale's maximum is
// read from; the scale uses it once whether the bar is shown or not, as the sheet counted it
// in the source, and the paste's own recount counts it so.
TEST_F(PasteRoundTrip, AnUnshownBarGraphPastedAloneCountsItsLimitVariable)
{
    target = emptyProject(QStringLiteral("Target.mdb"), true);
    ASSERT_EQ(RecountUses(target.get()), 0);
    DocumentClipboard from(*source), into(*target);
    const EveryVariantObject* bar = project.find(QStringLiteral("unused variable scale limit"));
    ASSERT_TRUE(bar);
    CClipboardData data(bar->id, qint16(clipKind('B')), &from, 'L', 0);
    ASSERT_TRUE(data.success());
    ASSERT_EQ(data.PasteIntoList(&into), 0) << str(output.lines.join(u'\n'));
    ASSERT_EQ(RecountPasted(target.get(), data.pastedRows()), 0);
    dao::Error error;
    auto limit = target->GetDatabase()->privateStatement("SELECT UseCount FROM VAMIB WHERE Name = ?", &error);
    ASSERT_TRUE(limit);
    limit->bindText(1, QStringLiteral("TankMax"));
    ASSERT_EQ(limit->step(), SQLITE_ROW);
    EXPECT_EQ(limit->columnInt(0), 1);
    // The target's copied driver names the source's time-out variable: no correction else.
    output.lines.clear();
    CUpdateDatabase update;
    update.SetReportSwitch(1);
    EXPECT_GE(update.Run(target.get()), 0);
    EXPECT_EQ(output.lines.filter(QStringLiteral("corrected")).join(u'\n'), QString());
}

// Every object pasted a second time over the copy of the first replaces it: no table holds
// a row more than after the first paste, no row is left that only Tidy up would find, and
// after each object's paste, the first or again, the recount finds every count as the
// paste's own recount left it.
TEST_F(PasteRoundTrip, EveryObjectPastedAgainLeavesNoRowBehind)
{
    target = emptyProject(QStringLiteral("Target.mdb"), true);
    // The stations' arrays came with the source's counts.
    ASSERT_EQ(RecountUses(target.get()), 0);
    DocumentClipboard from(*source), into(*target);
    // The counts the consistency update corrects, one line each.
    const auto corrections = [&] {
        output.lines.clear();
        CUpdateDatabase update;
        update.SetReportSwitch(1);
        EXPECT_GE(update.Run(target.get()), 0);
        return output.lines.filter(QStringLiteral("corrected"));
    };
    const auto pasteAll = [&] {
        pasteEveryObject(from, into, [&](const EveryVariantObject& object) {
            EXPECT_EQ(corrections().join(u'\n'), QString()) << str(object.name);
        });
    };
    // The rows of each table that are an object or hang under one (first column above 0),
    // but for the tables whose rows an object pasted again still leaves behind on purpose:
    // colour and condition groups, which objects may share by content and which Tidy up
    // takes once nothing names them (as after a delete), and a digital variable's state
    // texts, which variables share.
    const QSet<QString> open{QStringLiteral("VCOLOR"), QStringLiteral("VCONDITION"), QStringLiteral("VDMIB_TEXT")};
    dao::Database& db = *target->GetDatabase();
    const auto rowCounts = [&] {
        QStringList counts;
        dao::Error error;
        for (const QString& table : db.tableNames(&error)) {
            auto columns = db.privateStatement("SELECT name FROM pragma_table_info(?)", &error);
            if (open.contains(table.toUpper()) || !columns)
                continue;
            columns->bindText(1, table);
            if (columns->step() != SQLITE_ROW)
                continue;
            const QByteArray where = " WHERE " + dao::quoteIdentifier(columns->columnText(0)) + " > 0";
            auto count = db.privateStatement("SELECT COUNT(*) FROM " + dao::quoteIdentifier(table) + where, &error);
            if (count && count->step() == SQLITE_ROW)
                counts << QStringLiteral("%1 %2").arg(table).arg(count->columnInt(0));
        }
        return counts;
    };
    pasteAll();
    const QStringList once = rowCounts();
    pasteAll();
    EXPECT_EQ(rowCounts(), once);
    DocumentMaintenance maintenance(target.get());
    ASSERT_EQ(DeleteOrphanedRows(maintenance), 0);
    EXPECT_EQ(rowCounts(), once);
}

}  // namespace
