#pragma once
// Runs of counter values known to be taken, per stem (the text before the number, as its
// case key) and the width the number is written with, so that counting a name past them
// takes one step. Valid only while the names it was learned from stay unchanged.
#include <QString>

#include <map>

struct NameCounterMemo {
    // Start -> end (exclusive); adjacent runs are merged.
    using Runs = std::map<qint64, qint64>;

    // The runs of a stem and width; stays valid until clear().
    Runs& runs(const QString& stemKey, int width) { return m_runs[{stemKey, width}]; }
    // The first value from value on that the runs do not cover.
    static qint64 skip(const Runs& runs, qint64 value);
    static void noteTaken(Runs& runs, qint64 value);
    void clear() { m_runs.clear(); }

private:
    std::map<std::pair<QString, int>, Runs> m_runs;
};
