#pragma once
// Two projects compared object by object, ids aside. Each named object (a row with [Name])
// is read as its own row plus every unnamed row it reaches through its ids (functions,
// lists, texts, multiplex rows, ...), each row written as a line whose ids are replaced:
// an id of a named object by the object's table and name, any other id by "~". A copy of
// the object in another project, with other ids, reads the same lines; a broken link or a
// lost row shows as a line that differs. Names may be mapped back (a clash rename) before
// they are compared.
//
//     projectrows::Options options;
//     const auto before = projectrows::read(*source.GetDatabase(), options);
//     const auto after = projectrows::read(*target.GetDatabase(), options);
//     EXPECT_EQ(projectrows::differences(before, after), "");
#include "Database.h"
#include "Statement.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <string>

namespace projectrows {

struct Options {
    // The name an object of table carries in the other project (a clash rename undone).
    std::function<QString(const QString& table, const QString& name)> name;
    // Tables, or "TABLE.Column", left out; "*.Column" leaves the column out everywhere.
    QSet<QString> skip;
    // When set, only the columns it accepts are compared (the object's name is always).
    std::function<bool(const QString& table, const QString& column)> column;
    // When set, only the objects it accepts ("TABLE:name") are compared.
    std::function<bool(const QString& object)> object;
    // Named tables whose rows are read as a part of the object naming them, not by name
    // (a variable's PLC connection, when the other project names it otherwise).
    QSet<QString> follow;
    // Colour groups are shared by content, so a copy may name one group where the source
    // had two equal ones, or a larger group that starts with the same colour. When set, a
    // [ColorID] reads as the colours its readers take from the group (a display item's
    // first colour of each state 0-2, any other owner's first colour), not as rows.
    bool coloursAsRead = false;
};

// "TABLE:name" -> the object's lines; rows no object reaches are under "TABLE" alone.
using Snapshot = QMap<QString, QStringList>;

namespace detail {

struct Table {
    QString name;
    QStringList columns;
    QList<QStringList> rows;
    int column(const QString& c) const { return columns.indexOf(c); }
};

inline bool isIdColumn(const QString& column)
{
    static const QRegularExpression idTable(QStringLiteral("^ID_\\d+$"));
    if (column == u"CommonID" || column == u"ID" || column == u"ParentID")
        return false;
    // Counters and numbers that are no links.
    static const QSet<QString> notLinks{QStringLiteral("MasterID"), QStringLiteral("PromID"),
                                        QStringLiteral("LanguageID"), QStringLiteral("RefLanguageID"),
                                        QStringLiteral("FontID")};
    if (notLinks.contains(column))
        return false;
    static const QRegularExpression numbered(QStringLiteral("ID\\d$"));
    // A recipe's four pages.
    static const QRegularExpression page(QStringLiteral("^Page_\\d$"));
    return column.endsWith(QStringLiteral("ID")) || idTable.match(column).hasMatch() ||
           numbered.match(column).hasMatch() || page.match(column).hasMatch();
}

// Numbers in a column named like a link: a function's number, a scale row's axis.
inline bool isNumberNamedLikeALink(const QString& table, const QString& column)
{
    return (table == u"VFUNCT" && column == u"FktID") || (table == u"VSCAL" && column == u"ScalID");
}

// Ids in a column named otherwise: the first display item showing a recipe variable.
inline bool isLinkNamedOtherwise(const QString& table, const QString& column)
{
    return table == u"VRMIBLIST" && column == u"State";
}

// Colour and condition groups take numbers of their own: an id in such a column reaches
// only rows of that table, and their rows are reached only through it.
inline QString idSpace(const QString& column)
{
    if (column == u"ColorID")
        return QStringLiteral("VCOLOR");
    if (column == u"DarkID" || column == u"ConditionID")
        return QStringLiteral("VCONDITION");
    return QString();
}
inline QString tableSpace(const QString& table)
{
    return table == u"VCOLOR" || table == u"VCONDITION" ? table : QString();
}

// A text whose items may name objects: "A12;K2.5;" or, beside a kind column, "A12".
inline bool isParameterText(const Table& t, const QString& column)
{
    return column == u"FktParameter" || column == u"Mib1" || column == u"Mib2" ||
           t.column(column + QStringLiteral("Type")) >= 0;
}

class Reader {
public:
    Reader(dao::Database& db, const Options& options) : m_options(options)
    {
        dao::Error error;
        QStringList names;
        {
            auto st = db.privateStatement("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", &error);
            while (st && st->step() == SQLITE_ROW)
                names << st->columnText(0);
        }
        for (const QString& name : names) {
            if (name.startsWith(QStringLiteral("sqlite_")) || options.skip.contains(name))
                continue;
            Table t;
            t.name = name;
            {
                auto info = db.privateStatement("PRAGMA table_info(\"" + name.toUtf8() + "\")", &error);
                while (info && info->step() == SQLITE_ROW)
                    t.columns << info->columnText(1);
            }
            auto st = db.privateStatement("SELECT * FROM \"" + name.toUtf8() + "\" ORDER BY rowid", &error);
            while (st && st->step() == SQLITE_ROW) {
                QStringList cells;
                for (int c = 0; c < t.columns.size(); ++c)
                    cells << st->columnText(c);
                t.rows << cells;
            }
            if (name == u"VCOLOR")
                for (const QStringList& row : std::as_const(t.rows))
                    m_colours[row[t.column(QStringLiteral("ParentID"))].toLongLong()] << colour(t, row);
            m_tables << t;
        }
        // Named objects, by the key other rows name them with; a station by its own [ID].
        for (const Table& t : std::as_const(m_tables)) {
            const int name = t.column(QStringLiteral("Name"));
            const int key = objectKey(t);
            if (name < 0 || key < 0)
                continue;
            for (const QStringList& row : t.rows) {
                const qint64 id = row[key].toLongLong();
                // A negative key marks a row deleted (soft delete), kept until Tidy up.
                if (id <= 0 || m_options.follow.contains(t.name))
                    continue;
                QString shown = row[name];
                if (m_options.name)
                    shown = m_options.name(t.name, shown);
                // Windows and languages keep numbers of their own that no id column names.
                if (t.name == u"VWINDOW" || t.name == u"VLNGUDEFTAB")
                    continue;
                (t.name == u"VSTATION" ? m_stations : m_named).insert(id, t.name + u':' + shown);
            }
        }
    }

    Snapshot snapshot()
    {
        // Ids some unnamed row hangs under: a link to none of them reaches nothing and
        // reads as no link, as the readers take it.
        for (const Table& t : std::as_const(m_tables)) {
            const bool named = t.column(QStringLiteral("Name")) >= 0 && objectKey(t) >= 0;
            const bool followed = m_options.follow.contains(t.name);
            const int owner = followed ? objectKey(t) : childKey(t);
            if ((named && !followed) || owner < 0)
                continue;
            for (const QStringList& r : t.rows)
                m_owners.insert(tableSpace(t.name) + u':' + r[owner]);
        }
        Snapshot out;
        QSet<const QStringList*> reached;
        for (const Table& t : std::as_const(m_tables)) {
            const int name = t.column(QStringLiteral("Name"));
            const int key = objectKey(t);
            if (name < 0 || key < 0)
                continue;
            if (m_options.follow.contains(t.name))
                continue;
            for (const QStringList& row : t.rows) {
                const qint64 id = row[key].toLongLong();
                // A negative key marks a row deleted (soft delete), kept until Tidy up.
                if (id <= 0)
                    continue;
                QString object = row[name];
                if (m_options.name)
                    object = m_options.name(t.name, object);
                object = t.name + u':' + object;
                if (m_options.object && !m_options.object(object))
                    continue;
                QSet<QString> ids;
                if (t.name != u"VSTATION")
                    ids.insert(QStringLiteral(":%1").arg(id));
                QStringList lines{line(t, row, &ids)};
                // Unnamed rows under any id the object reaches, until no new id turns up.
                QSet<const QStringList*> taken;
                for (bool grew = true; grew;) {
                    grew = false;
                    for (const Table& child : std::as_const(m_tables)) {
                        const bool followed = m_options.follow.contains(child.name);
                        if (child.column(QStringLiteral("Name")) >= 0 && objectKey(child) >= 0 && !followed)
                            continue;
                        const int owner = followed ? objectKey(child) : childKey(child);
                        if (owner < 0)
                            continue;
                        for (const QStringList& r : child.rows) {
                            if (taken.contains(&r) ||
                                !ids.contains(tableSpace(child.name) + u':' + r[owner]))
                                continue;
                            taken.insert(&r);
                            reached.insert(&r);
                            const int before = ids.size();
                            const QString l = line(child, r, &ids);
                            if (!l.isEmpty())
                                lines << l;
                            grew = grew || ids.size() != before;
                        }
                    }
                }
                lines.sort();
                out.insert(object, lines);
            }
        }
        // Rows no object reaches (the tables' default rows, project settings).
        for (const Table& t : std::as_const(m_tables)) {
            if (t.column(QStringLiteral("Name")) >= 0 && objectKey(t) >= 0 && !m_options.follow.contains(t.name))
                continue;
            QStringList lines;
            const int owner = childKey(t);
            for (const QStringList& row : t.rows)
                if (!reached.contains(&row) && (owner < 0 || row[owner].toLongLong() >= 0)) {
                    QSet<QString> ignored;
                    const QString l = line(t, row, &ignored);
                    if (!l.isEmpty())
                        lines << l;
                }
            if (!lines.isEmpty() && !m_options.object) {
                lines.sort();
                out.insert(t.name, lines);
            }
        }
        return out;
    }

private:
    static int objectKey(const Table& t)
    {
        const int common = t.column(QStringLiteral("CommonID"));
        if (common >= 0)
            return common;
        // A station is one row among its driver's ([ParentID]); its [ID] names it.
        return t.name == u"VSTATION" ? t.column(QStringLiteral("ID")) : -1;
    }
    static int childKey(const Table& t)
    {
        const int parent = t.column(QStringLiteral("ParentID"));
        return parent >= 0 ? parent : t.column(QStringLiteral("CommonID"));
    }
    bool compared(const QString& table, const QString& column) const
    {
        if (m_options.skip.contains(table + u'.' + column) || m_options.skip.contains(QStringLiteral("*.") + column))
            return false;
        return !m_options.column || column == u"Name" || m_options.column(table, column);
    }
    // An id as the other project can recognise it; an unnamed one is followed.
    QString idText(qint64 id, QSet<QString>* ids, const QString& space = QString()) const
    {
        if (id == 0)
            return QStringLiteral("0");
        const QString key = space + QStringLiteral(":%1").arg(id);
        const auto named = m_named.constFind(id);
        if (space.isEmpty() && named != m_named.cend() && !ids->contains(key))
            return *named;
        if (named == m_named.cend() && !m_owners.contains(key))
            return QStringLiteral("0");
        ids->insert(key);
        return QStringLiteral("~");
    }
    QString parameterText(const QString& text, QSet<QString>* ids) const
    {
        static const QRegularExpression item(QStringLiteral("^([A-JL-PR-Za-z])(\\d+)$"));
        QStringList items = text.split(u';');
        for (QString& i : items) {
            const auto m = item.match(i);
            if (m.hasMatch())
                i = m.captured(1) + idText(m.captured(2).toLongLong(), ids);
        }
        return items.join(u';');
    }
    QString line(const Table& t, const QStringList& row, QSet<QString>* ids) const
    {
        QStringList cells{t.name};
        const int key = objectKey(t);
        const int owner = childKey(t);
        for (int c = 0; c < t.columns.size(); ++c) {
            const QString& column = t.columns[c];
            if (c == key || c == owner || column == u"ID" || !compared(t.name, column))
                continue;
            QString value = row[c];
            if (column == u"Name" && m_options.name)
                value = m_options.name(t.name, value);
            else if (column == u"StationID")
                value = value.toLongLong() == 0 ? QStringLiteral("0")
                                                : m_stations.value(value.toLongLong(), QStringLiteral("~"));
            else if (column == u"ColorID" && m_options.coloursAsRead)
                value = coloursRead(t.name, value.toLongLong());
            else if ((isIdColumn(column) && !isNumberNamedLikeALink(t.name, column)) ||
                     isLinkNamedOtherwise(t.name, column))
                value = idText(value.toLongLong(), ids, idSpace(column));
            else if (isParameterText(t, column))
                value = parameterText(value, ids);
            cells << column + u'=' + value;
        }
        // A row none of whose columns is compared says nothing.
        if (m_options.column && cells.size() == 1)
            return QString();
        return cells.join(u'|');
    }

    // "fg/bg/attrib/state" of a VCOLOR row, and its state.
    static std::pair<QString, int> colour(const Table& t, const QStringList& row)
    {
        QStringList parts;
        for (const char* c : {"FgColor", "BgColor", "Attrib", "State"})
            parts << row[t.column(QString::fromLatin1(c))];
        return {parts.join(u'/'), parts.last().toInt()};
    }
    QString coloursRead(const QString& table, qint64 group) const
    {
        const QList<std::pair<QString, int>> rows = m_colours.value(group);
        if (rows.isEmpty())
            return QStringLiteral("0");
        if (table != u"VDDIB")
            return rows.first().first;
        QStringList states;
        for (int state = 0; state < 3; ++state) {
            const auto found = std::find_if(rows.cbegin(), rows.cend(), [&](const auto& r) { return r.second == state; });
            states << (found == rows.cend() ? QStringLiteral("-") : found->first);
        }
        return states.join(u',');
    }

    const Options& m_options;
    QHash<qint64, QList<std::pair<QString, int>>> m_colours;
    QList<Table> m_tables;
    QHash<qint64, QString> m_named;
    QHash<qint64, QString> m_stations;
    QSet<QString> m_owners;
};

}  // namespace detail

inline Snapshot read(dao::Database& db, const Options& options = {})
{
    return detail::Reader(db, options).snapshot();
}

// The objects and lines one snapshot has and the other lacks; empty when they agree.
inline std::string differences(const Snapshot& expected, const Snapshot& actual)
{
    QStringList out;
    QStringList keys = expected.keys() + actual.keys();
    keys.removeDuplicates();
    keys.sort();
    for (const QString& key : keys) {
        if (!actual.contains(key)) {
            out << QStringLiteral("missing %1").arg(key);
            continue;
        }
        if (!expected.contains(key)) {
            out << QStringLiteral("extra %1").arg(key);
            continue;
        }
        QStringList a = expected[key], b = actual[key];
        if (a == b)
            continue;
        out << key + u':';
        for (const QString& l : std::as_const(a))
            if (!b.removeOne(l))
                out << QStringLiteral("  - ") + l;
        for (const QString& l : std::as_const(b))
            out << QStringLiteral("  + ") + l;
    }
    return out.join(u'\n').toStdString();
}

}  // namespace projectrows
