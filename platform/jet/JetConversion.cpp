/*
 * Converts a database read through a JetSource into a new SQLite file, and checks such a file
 * afterwards. convertJet lists the objects, picks the tables, derives a code page per language
 * from the fonts, and lets one Copier create and fill the tables inside a single transaction. Its
 * failures end in fail, which deletes the target, so the database has to be closed before that
 * call. The row counts in a successful report are what validateConversion later compares with the
 * finished file, which it opens read-only.
 */
#include "JetConversion.h"

#include "CodePage.h"
#include "Database.h"
#include "DaoTypes.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace jet {

namespace {

// A table of this name, in any letter case, is what requireProject looks for.
const QString ProjectInfoTable = QStringLiteral("VCOMMON");
const QString LanguageTable = QStringLiteral("VLNGUDEFTAB");

struct Script {
    const char* name;
    int codePage;
};
// The scripts a font's display name adds, with the Windows page of each.
constexpr Script kScripts[] = {
    {"Western", 1252},  {"Central European", 1250}, {"Cyrillic", 1251}, {"Greek", 1253},   {"Turkish", 1254},
    {"Hebrew", 1255},   {"Arabic", 1256},           {"Baltic", 1257},   {"Vietnamese", 1258}, {"Thai", 874},
    {"Japanese", 932},  {"Simplified Chinese", 936}, {"Korean", 949},   {"Traditional Chinese", 950},
};

// SQLite stops reading SQL text at a NUL, so a name holding one could cut a statement short.
bool hasNul(const QString& name) { return name.contains(QChar(0)); }

// Language slot of a column named Text_00 .. Text_31; -1 otherwise.
int languageSlot(const QString& column)
{
    // Exactly two digits are needed: Text_07 gives slot 7, Text_7 gives -1. Text_32 matches the
    // pattern but fails the range check below, so it gives -1 too.
    static const QRegularExpression pattern(QStringLiteral("^Text_(\\d\\d)$"), QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(column);
    if (!match.hasMatch())
        return -1;
    const int slot = match.captured(1).toInt();
    return slot < 32 ? slot : -1;
}

// Language number (1..32) -> code page, from the fonts of the language definitions.
QHash<int, int> languagePages(JetSource& source, const std::vector<Object>& objects)
{
    // Stays empty when the table is absent, its columns cannot be read or it has no CommonID. That
    // is no error: the Copier then uses windowsCodePage for the language columns as well.
    QHash<int, int> pages;
    bool present = false;
    for (const Object& o : objects)
        present = present || (o.kind == ObjectKind::Table && o.name.compare(LanguageTable, Qt::CaseInsensitive) == 0);
    std::vector<Column> columns;
    if (!present || !source.columns(LanguageTable, &columns))
        return pages;
    int idColumn = -1;
    std::vector<int> fontColumns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(QLatin1String("CommonID"), Qt::CaseInsensitive) == 0)
            idColumn = int(i);
        else if (columns[i].name.startsWith(QLatin1String("Font"), Qt::CaseInsensitive))
            fontColumns.push_back(int(i));
    }
    if (idColumn < 0)
        return pages;
    source.readRows(LanguageTable, [&](const std::vector<Value>& row) {
        const int language = int(row[std::size_t(idColumn)].integer);
        for (int c : fontColumns) {
            const Value& v = row[std::size_t(c)];
            // Latin-1 is enough for 8-bit names, because the script names compared against are
            // plain ASCII.
            const QString font = v.kind == Value::Kind::Text16 ? v.text : QString::fromLatin1(v.bytes);
            // The first font column that names a known script decides for the row; 0 means try the
            // next one. A later row with the same language number replaces the earlier page.
            if (const int page = scriptCodePage(font)) {
                pages.insert(language, page);
                break;
            }
        }
        return true;
    });
    return pages;
}

// Copies one table per call inside a transaction that the caller opens and ends. It holds
// references to the source, the database and the options, so these must outlive its copying.
class Copier {
public:
    Copier(JetSource& source, dao::Database& db, const ConversionOptions& options, QHash<int, int> languages)
        : m_source(source), m_db(db), m_options(options), m_languages(std::move(languages))
    {
    }

    // On false, error is set, copied is untouched and the table may be partly filled, so the
    // caller must roll back.
    bool copyTable(const QString& table, qint64* copied, QString* error)
    {
        std::vector<Column> columns;
        if (!m_source.columns(table, &columns)) {
            *error = m_source.error();
            return false;
        }
        std::vector<dao::ColumnDef> defs;
        std::vector<int> pages;
        for (const Column& c : columns) {
            if (hasNul(c.name)) {
                *error = QStringLiteral("A column name of table %1 holds a NUL character.").arg(table);
                // Lets convertJet report BadName for this failure instead of Unreadable.
                m_badName = true;
                return false;
            }
            dao::ColumnDef def;
            def.name = c.name;
            def.type = c.type;
            def.size = c.size;
            def.attributes = c.attributes;
            defs.push_back(def);
            const int slot = languageSlot(c.name);
            // Slots count from 0 and languages from 1, so Text_07 takes the page of language 8.
            // pages runs parallel to defs, one entry per column.
            pages.push_back(slot >= 0 ? m_languages.value(slot + 1, m_options.windowsCodePage) : m_options.windowsCodePage);
        }
        dao::Error dbError;
        if (!m_db.createTable(table, defs, &dbError)) {
            *error = dbError.message;
            return false;
        }
        QByteArray sql = "INSERT INTO " + dao::quoteIdentifier(table) + " (";
        QByteArray marks;
        for (std::size_t i = 0; i < defs.size(); ++i) {
            sql += (i ? ", " : "") + dao::quoteIdentifier(defs[i].name);
            marks += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + marks + ')';
        // Prepared after createTable, since SQLite resolves table and column names when it
        // prepares a statement. The one statement then serves all rows.
        dao::Statement* insert = m_db.statement(sql, &dbError);
        if (!insert) {
            *error = dbError.message;
            return false;
        }
        // Tells a failed insert from a failed read. It is tested before the result of readRows,
        // because the callback itself stopped the reading in that case.
        bool writeFailed = false;
        QString text;
        const qint64 read = m_source.readRows(table, [&](const std::vector<Value>& row) {
            dao::StatementScope scope(insert);
            for (std::size_t i = 0; i < defs.size(); ++i) {
                // SQLite numbers its parameters from 1, the vectors from 0.
                const int index = int(i) + 1;
                const Value& v = i < row.size() ? row[i] : Value();
                switch (v.kind) {
                case Value::Kind::Null: insert->bindNull(index); break;
                case Value::Kind::Integer: insert->bindInt(index, v.integer); break;
                case Value::Kind::Double: insert->bindDouble(index, v.real); break;
                case Value::Kind::Date: insert->bindText(index, dateText(v.real)); break;
                case Value::Kind::Bytes: insert->bindBlobNoCopy(index, v.bytes); break;
                case Value::Kind::Text8: insert->bindText(index, codepage::decode(v.bytes, pages[i])); break;
                // With Windows page 1252 and a column of page 1251, U+00C0 goes back to byte C0
                // and is then read as the Cyrillic U+0410.
                case Value::Kind::Text16:
                    // Back to the bytes the Windows page gave them, then read as the panel reads them.
                    insert->bindText(index, codepage::decode(codepage::encode(v.text, m_options.windowsCodePage), pages[i]));
                    break;
                }
            }
            const int rc = insert->step();
            if (rc != SQLITE_DONE) {
                writeFailed = true;
                // Fetched at once, as later calls on the same connection can replace the engine's
                // message.
                text = m_db.engineError(rc).message;
                return false;
            }
            return true;
        });
        if (writeFailed) {
            *error = text;
            return false;
        }
        if (read < 0) {
            *error = m_source.error();
            return false;
        }
        // A negative count means there is no claim to compare. Otherwise the two must agree: 120
        // claimed and 118 read fails the table, although the reading itself reported no error.
        const qint64 claimed = m_source.storedRowCount(table);
        if (claimed >= 0 && claimed != read) {
            *error = QStringLiteral("Table %1 claims %2 rows, %3 could be read.").arg(table).arg(claimed).arg(read);
            return false;
        }
        *copied = read;
        return true;
    }

    bool badName() const { return m_badName; }

private:
    JetSource& m_source;
    dao::Database& m_db;
    const ConversionOptions& m_options;
    QHash<int, int> m_languages;
    bool m_badName = false;
};

// Clears the table counts, since none of those tables survive, but keeps notConverted. The target
// is deleted even when the failure came before its creation, so convertJet must be given a path
// not yet in use. SQLite's rollback journal lies beside the database under the "-journal" suffix
// and goes too.
ConversionReport fail(ConversionReport report, ConversionResult result, const QString& error, const QString& target)
{
    report.result = result;
    report.error = error;
    report.tables.clear();
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
    return report;
}

}  // namespace

int scriptCodePage(const QString& fontName)
{
    // The last parenthesis counts, so "Name (Bold) (Greek)" gives 1253.
    const qsizetype open = fontName.lastIndexOf(u'(');
    if (open < 0 || !fontName.trimmed().endsWith(u')'))
        return 0;
    // The inner trim puts the closing parenthesis last, so that chopped removes it and not a
    // blank: "Greek) " becomes "Greek)", then "Greek".
    const QString script = fontName.mid(open + 1).trimmed().chopped(1).trimmed();
    for (const Script& s : kScripts)
        if (script.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return s.codePage;
    return 0;
}

QString dateText(double dayNumber)
{
    if (!std::isfinite(dayNumber))
        return QString();
    // Truncation goes toward zero, which keeps the fraction apart from the sign: -1.25 is day -1
    // plus 0.25, giving 1899-12-29 06:00:00.
    const double whole = std::trunc(dayNumber);
    const double fraction = std::fabs(dayNumber - whole);
    qint64 seconds = qint64(std::llround(fraction * 86400.0));
    qint64 day = qint64(whole);
    // Rounding can reach a full day: 1.999999 gives 86400 seconds, which becomes day 2 at 00:00:00
    // instead of an hour of 24.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    const QDate date = QDate(1899, 12, 30).addDays(day);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(), date.day(), int(seconds / 3600),
                             int(seconds / 60 % 60), int(seconds % 60));
}

ConversionReport convertJet(JetSource& source, const QString& target, const ConversionOptions& options)
{
    ConversionReport report;
    std::vector<Object> objects;
    if (!source.objects(&objects))
        return fail(report, ConversionResult::Unreadable, source.error(), target);
    std::vector<QString> tables;
    bool project = false;
    for (const Object& o : objects) {
        // Checked for all objects, including those that are not copied.
        if (hasNul(o.name))
            return fail(report, ConversionResult::BadName, QStringLiteral("An object name holds a NUL character."), target);
        if (o.kind == ObjectKind::Query || o.kind == ObjectKind::LinkedTable)
            report.notConverted.push_back(o);
        // Jet's own system tables start with MSys and are skipped without an entry in the report.
        if (o.kind != ObjectKind::Table || o.name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
            continue;
        tables.push_back(o.name);
        project = project || o.name.compare(ProjectInfoTable, Qt::CaseInsensitive) == 0;
    }
    // Decided before the target is created, so a refused file costs no copying.
    if (options.requireProject && !project)
        return fail(report, ConversionResult::NoProject, QStringLiteral("The file holds no project."), target);

    dao::Error dbError;
    auto db = dao::Database::create(target, &dbError);
    if (!db)
        return fail(report, ConversionResult::WriteFailed, dbError.message, target);
    Copier copier(source, *db, options, languagePages(source, objects));
    // One transaction spans all tables, which also spares SQLite a commit for each inserted row.
    if (!db->begin(&dbError)) {
        db.reset();
        return fail(report, ConversionResult::WriteFailed, dbError.message, target);
    }
    for (const QString& table : tables) {
        qint64 rows = 0;
        QString error;
        if (!copier.copyTable(table, &rows, &error)) {
            db->rollback();
            // Closes the file first, because Windows does not delete an open one. The copier's
            // database reference is dead from here on; badName reads just a flag.
            db.reset();
            return fail(report, copier.badName() ? ConversionResult::BadName : ConversionResult::Unreadable,
                        table + QStringLiteral(": ") + error, target);
        }
        report.tables.push_back({table, rows});
    }
    if (!db->commit(&dbError)) {
        db->rollback();
        db.reset();
        return fail(report, ConversionResult::WriteFailed, dbError.message, target);
    }
    // Closed before returning, so the caller can open or move the finished file.
    db.reset();
    report.result = ConversionResult::Converted;
    return report;
}

bool validateConversion(const QString& target, const std::vector<TableCount>& tables, QString* errorOut)
{
    QString local;
    // The caller may pass null; messages then go to the local string.
    QString* error = errorOut ? errorOut : &local;
    dao::Error dbError;
    auto db = dao::Database::open(target, &dbError, dao::Database::Access::ReadOnly);
    if (!db) {
        *error = dbError.message;
        return false;
    }
    dao::Statement* check = db->statement("PRAGMA integrity_check", &dbError);
    if (!check) {
        *error = dbError.message;
        return false;
    }
    {
        dao::StatementScope scope(check);
        if (check->step() != SQLITE_ROW || check->columnText(0) != QLatin1String("ok")) {
            *error = QStringLiteral("The converted file fails the integrity check.");
            return false;
        }
    }
    for (const TableCount& t : tables) {
        dao::Statement* count = db->statement("SELECT count(*) FROM " + dao::quoteIdentifier(t.name), &dbError);
        if (!count) {
            *error = dbError.message;
            return false;
        }
        dao::StatementScope scope(count);
        // The count must match exactly, so surplus rows fail as well. A missing table already
        // fails when the statement is prepared.
        if (count->step() != SQLITE_ROW || count->columnInt(0) != t.rows) {
            *error = QStringLiteral("Table %1 lost rows in the conversion.").arg(t.name);
            return false;
        }
    }
    return true;
}

}  // namespace jet
