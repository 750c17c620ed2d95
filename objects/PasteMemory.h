#pragma once
// The paste memory of a project: which object of this project an earlier paste made from
// which object of which source project, in Project.ini ("Clipboard_<table>", "ID_<id>",
// "<new id>|<source>"). Read once, changed in memory and written once by commit().
#include "PrivateProfile.h"

#include <QString>

#include <memory>

class PasteMemory {
public:
    // The Project.ini of the project folder (found case-blind, made when missing).
    explicit PasteMemory(const QString& projectFolder);

    // As the paste reads a value: at most 253 characters.
    QString value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    std::size_t mark() const { return m_batch->mark(); }
    void rollback(std::size_t mark) { m_batch->rollback(mark); }
    // False when the file cannot be written; the paste then behaves as without memory.
    bool commit();
    const QString& path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<PrivateProfile::Batch> m_batch;
};
