#pragma once
// Where the archive cores report: progress in percent with the file in work, and lines
// for tab 2 of the output window. Left empty, progress is dropped and lines go to tab 2.
#include <QString>

#include <functional>

struct ArchiveSinks {
    std::function<void(int percent, const QString& name)> progress;
    std::function<void(const QString& line, int kind)> output;
    std::function<void()> clearOutput;

    void report(const QString& line, int kind) const;
    void clear() const;
    void step(int percent, const QString& name) const
    {
        if (progress)
            progress(percent, name);
    }
};

// How the dialogs show an entry's stored name: the archive keeps "\" as its format needs,
// the engineer reads paths the Linux way.
inline QString shownEntryName(QString stored) { return stored.replace(u'\\', u'/'); }
