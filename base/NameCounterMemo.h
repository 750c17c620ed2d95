#pragma once
// Runs of counter values known to be taken, per stem (the text before the number and the
// width it is written with), so that counting a name past them takes one step. Valid only
// while the names it was learned from stay unchanged.
#include <QHash>
#include <QString>

#include <map>

struct NameCounterMemo {
    // The first value from value on that is not known to be taken.
    qint64 skip(const QString& stem, int width, qint64 value) const;
    void noteTaken(const QString& stem, int width, qint64 value);
    void clear() { runs.clear(); }

    // Stem key -> runs as start -> end (exclusive), adjacent runs merged.
    QHash<QString, std::map<qint64, qint64>> runs;

private:
    static QString key(const QString& stem, int width, qint64 value);
};
