#pragma once
// Every row of every table of a project database, in storage order, one line each
// ("TABLE:cell|cell|…"): a whole project compared before and after a command.
#include "Database.h"
#include "Statement.h"

#include <QString>
#include <QStringList>

inline QStringList DatabaseRowLines(dao::Database& db)
{
    QStringList tables;
    dao::Error error;
    {
        auto st = db.privateStatement("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", &error);
        while (st && st->step() == SQLITE_ROW)
            tables << st->columnText(0);
    }
    QStringList lines;
    for (const QString& table : tables) {
        int columns = 0;
        {
            auto info = db.privateStatement("PRAGMA table_info(\"" + table.toUtf8() + "\")", &error);
            while (info && info->step() == SQLITE_ROW)
                ++columns;
        }
        auto st = db.privateStatement("SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid", &error);
        while (st && st->step() == SQLITE_ROW) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << st->columnText(c);
            lines << table + u':' + cells.join(u'|');
        }
    }
    return lines;
}
