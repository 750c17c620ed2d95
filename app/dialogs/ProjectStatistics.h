#pragma once
// The estimate of the panel memory a project's objects take on the model "RV-3": one row
// per kind with its count and bytes, and the total against the 61000 bytes the panel has.
#include <QString>
#include <QVector>

namespace dao {
class Database;
}

struct StatisticsRow {
    unsigned kind = 0;  // the kind's number, which is also the number of its name text
    unsigned nameText = 0;
    quint32 bytesPerObject = 0;
    quint32 count = 0;
    quint32 bytes() const { return count * bytesPerObject; }
};

struct ProjectStatistics {
    static constexpr quint32 PanelMemory = 61000;

    QVector<StatisticsRow> rows;
    quint64 total = 0;
    // Empty, or the database's message when a count failed (that count is 0).
    QString error;

    const StatisticsRow* row(unsigned kind) const;
    bool exceeds() const { return total > PanelMemory; }
};

// Counts on the project database; a table the project lacks counts 0.
ProjectStatistics CountProjectStatistics(dao::Database* db);
