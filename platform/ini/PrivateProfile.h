#pragma once
// Windows private-profile semantics over one ini-style file: case-blind sections and
// keys, file order kept, CRLF line ends, values cut as Windows cuts them.
// Parsed files are cached by path and modification time, so repeated reads cost one parse.
#include <QString>
#include <QtGlobal>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>

#include "CodePage.h"

class PrivateProfile {
public:
    // A larger file is read as empty and never written: no profile of ours comes near it,
    // and its parse would take seconds and hundreds of megabytes.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
    static bool isTooLarge(const QString& path);
    // Told once for each state of a file (path, time, size) read as empty for its size; the
    // layer above puts it where the user sees it. Called on the reading thread.
    using TooLargeReporter = std::function<void(const QString& path, qint64 size)>;
    static void setTooLargeReporter(TooLargeReporter reporter);

    // codePage: codepage::Utf8 for the program's own files (a file that is not valid
    // UTF-8 is read in code page 1252, as written by hand on Windows), a panel code page for
    // files that travel to the panel.
    explicit PrivateProfile(QString path, int codePage = codepage::Utf8);

    const QString& path() const { return m_path; }
    int codePage() const { return m_codePage; }

    // size > 0 cuts the result to size - 1 characters, as the Windows buffer would.
    QString getString(const QString& section, const QString& key,
                      const QString& defaultValue = QString(), int size = 0) const;
    // The leading decimal number of the value (sign allowed); the default when the
    // key is missing or the value starts with no number.
    int getInt(const QString& section, const QString& key, int defaultValue) const;
    bool hasKey(const QString& section, const QString& key) const;
    bool hasSection(const QString& section) const;
    QStringList sectionKeys(const QString& section) const;
    QStringList sectionNames() const;
    // "key=value" lines of a section, in file order.
    QStringList sectionLines(const QString& section) const;
    // Every line of a section as the whole-section read gives it: lines without "=" too,
    // trimmed; blank and comment lines left out.
    QStringList sectionText(const QString& section) const;

    // Writes return false when the file cannot be written; nothing else changes then.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInt(const QString& section, const QString& key, int value);
    bool deleteKey(const QString& section, const QString& key);
    bool deleteSection(const QString& section);

    // Drops every cached parse (tests that rewrite files within one clock tick).
    static void clearCache();
    // How many times the file was read from disk and parsed since the program started.
    static quint64 fileReads(const QString& path);

    // Many reads and writes on one parsed copy of the file, stored once by commit(). A
    // mark taken before a group of writes lets the group be taken back.
    //
    //     PrivateProfile::Batch batch(profile);
    //     const auto mark = batch.mark();
    //     batch.writeString(section, key, value);
    //     if (failed) batch.rollback(mark);
    //     batch.commit();
    class Batch {
    public:
        explicit Batch(const PrivateProfile& profile);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        QString getString(const QString& section, const QString& key, const QString& defaultValue = QString(),
                          int size = 0) const;
        void writeString(const QString& section, const QString& key, const QString& value);
        // The section's entries as the reads see them (the first line of each key, the keys
        // this batch added behind the section's own), values cleaned as a read cleans them.
        // wanted is asked first for every line, so a scan for a few values folds no key of
        // the others; visit gets the lines wanted and returns false to stop. visit may write.
        void scanSection(const QString& section, const std::function<bool(QStringView value)>& wanted,
                         const std::function<bool(const QString& key, const QString& value)>& visit) const;
        bool changed() const;
        std::size_t mark() const;
        // Takes back every write made after the mark.
        void rollback(std::size_t mark);
        // Stores the file when anything changed; false when it cannot be written.
        bool commit();

    private:
        struct Impl;
        std::unique_ptr<Impl> m;
    };

private:
    QString m_path;
    int m_codePage;
};
