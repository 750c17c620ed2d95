#pragma once
// Which b-tree, overflow chain or freelist every page of a database file belongs to: the
// part of the engine's whole-file check that a check of single tables leaves out. With it,
// the tables can be checked one by one on several connections at once and the file still
// counts as checked whole.
#include <QString>

#include <utility>
#include <vector>

namespace dao {

class Database;

struct PageUse {
    enum class Result {
        Whole,    // every page belongs to exactly one tree, chain or the freelist
        Damaged,  // why tells the first page that does not
        Unknown,  // a file this walk does not read (write-ahead log, auto-vacuum): check it whole
    };
    Result result = Result::Unknown;
    QString why;
    // Pages of each table with its indexes, by the table's name as the schema has it; the
    // schema's own table is "sqlite_schema".
    std::vector<std::pair<QString, qint64>> tablePages;
};

// Walks the file of db (a connection that nothing writes meanwhile) through the engine's own
// handle. Reads only the trees' structure; the cells' contents are the table checks' to judge.
PageUse WalkPageUse(Database& db);

}  // namespace dao
