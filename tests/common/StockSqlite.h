#pragma once
// What the stock sqlite3 program makes of a project file. A project stays a database any
// SQLite tool can check and edit: nothing stored in it names a collation of ours.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace stock_sqlite {

// The tool's output (and its errors) for the SQL on the file; empty program: not installed.
inline QString run(const QString& database, const QString& sql)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty())
        return QStringLiteral("sqlite3 is not installed (scripts/deps installs it)");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, {QStringLiteral("-batch"), QStringLiteral("-bail"), database, sql});
    if (!process.waitForFinished(60000))
        return QStringLiteral("sqlite3 did not finish");
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The collations the schema's SQL names beside SQLite's own.
inline QStringList foreignCollations(const QString& database)
{
    QStringList names;
    const QString schema = run(database, QStringLiteral("SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL;"));
    static const QRegularExpression collate(QStringLiteral("COLLATE\\s+\"?([A-Za-z_0-9]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (auto it = collate.globalMatch(schema); it.hasNext();) {
        const QString name = it.next().captured(1).toUpper();
        if (name != u"BINARY" && name != u"NOCASE" && name != u"RTRIM" && !names.contains(name))
            names << name;
    }
    return names;
}

// The stock tool finds the file whole and changes a name of the table in it; run on a
// copy, so the project (and whoever holds it) is left as it is.
inline void expectEveryToolOpens(const QString& database, const QString& table)
{
    SCOPED_TRACE(database.toStdString());
    QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("copy.mdb"));
    ASSERT_TRUE(QFile::copy(database, copy));
    EXPECT_EQ(foreignCollations(copy), QStringList());
    EXPECT_EQ(run(copy, QStringLiteral("PRAGMA integrity_check;")).toStdString(), "ok");
    const QString update = QStringLiteral("UPDATE \"%1\" SET \"Name\" = \"Name\" || 'X' WHERE rowid = "
                                          "(SELECT max(rowid) FROM \"%1\"); SELECT changes();")
                               .arg(table);
    EXPECT_EQ(run(copy, update).toStdString(), "1");
}

}  // namespace stock_sqlite
