#pragma once
// The paste memory of a project: which object of this project an earlier paste made from
// which object of which source project, in Project.ini ("Clipboard_<table>", "ID_<id>",
// "<new id>|<source>"). Read once, changed in memory and written once by commit().
//
// A paste asks about every id it maps: each section is read once into a table by id, and
// the values the paste writes stay in that table until commit() writes them, each key in
// the order of its first write, as writing them one by one would leave the file.
#include "PrivateProfile.h"

#include <QHash>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

class PasteMemory {
public:
    // The Project.ini of the project folder (found case-blind, made when missing).
    explicit PasteMemory(const QString& projectFolder);
    ~PasteMemory();
    PasteMemory(const PasteMemory&) = delete;
    PasteMemory& operator=(const PasteMemory&) = delete;

    // The value of the key "ID_<id>" in the section as the paste reads it: at most 253
    // characters.
    QString value(const QString& section, qint32 id);
    void setValue(const QString& section, qint32 id, const QString& value);
    std::size_t mark() const { return m_journal.size(); }
    // Takes back every value set after the mark.
    void rollback(std::size_t mark);
    // False when the file cannot be written; the paste then behaves as without memory.
    bool commit();
    const QString& path() const { return m_path; }

private:
    struct Section {
        QString name;
        bool read = false;
        // The file's values by id, as a read gives them.
        QHash<qint32, QString> stored;
        // The values this paste set, as given.
        QHash<qint32, QString> set;
    };
    struct Step {
        Section* section = nullptr;
        qint32 id = 0;
        bool first = true;  // the key's first value of this paste
        QString before;
    };
    Section& section(const QString& name);

    QString m_path;
    std::unique_ptr<PrivateProfile::Batch> m_batch;
    std::deque<Section> m_sections;
    QHash<QString, Section*> m_byName;
    // The section asked for last: every id of a paste asks twice in a row for one section.
    Section* m_last = nullptr;
    std::vector<Step> m_journal;
    // Keys in the order of their first value.
    std::vector<std::pair<Section*, qint32>> m_order;
};
