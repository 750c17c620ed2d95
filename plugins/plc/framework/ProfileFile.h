#pragma once
// Read access to a profile file (protocol list, protocol profiles, DriverInfo.cfg) with the
// reading rules of the private-profile layer: case-blind sections and keys, a text value cut
// to the reader's buffer, integers from the leading decimal digits.
//
// Rules read many keys per address, so reads go to an index of the parsed file. The index is
// cached by path, modification time and size; one ProfileFile sees the file as it was at its
// first read, so a reader made per run (or per query) sees every edit of the file.
#include <QString>
#include <QStringList>

#include <memory>

class ProfileFile {
public:
    // The buffer the profile readers use: at most 254 characters of a value count.
    static constexpr int TextBuffer = 255;

    explicit ProfileFile(QString path);

    const QString& path() const { return m_path; }
    bool exists() const;

    // The value cut to bufferSize - 1 characters; defaultValue when the key is missing.
    QString getString(const QString& section, const QString& key, const QString& defaultValue = QString(),
                      int bufferSize = TextBuffer) const;
    // The leading decimal number of the value (sign allowed); the default when the key is
    // missing or its value starts with no number.
    int getInt(const QString& section, const QString& key, int defaultValue) const;
    bool hasKey(const QString& section, const QString& key) const;
    // Key names in file order; empty for a missing section.
    QStringList sectionKeys(const QString& section) const;

    // Forgets every cached index (tests that rewrite a file within one clock tick).
    static void clearCache();

    struct Index;

private:
    const Index& index() const;

    QString m_path;
    mutable std::shared_ptr<const Index> m_index;
};
