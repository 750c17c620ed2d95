#pragma once
// The DeltaV files the tag-list plug-in reads, and the workbook rows it makes of them.
// Both files are UTF-16 little-endian text; only the first two lines of the tag file
// count: the tag names, then one path entry per name.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace tagrow {

inline constexpr int TypeCount = 17;
// Names and texts the exchange workbook takes (a 255-character field less one).
inline constexpr int MaxText = 254;
using TypeTable = std::array<QString, TypeCount>;

// UTF-16LE bytes as text; a byte-order mark stays at the front.
QString decodeUtf16Le(const QByteArray& bytes);
// Every entry "INT", then set from the type list.
TypeTable defaultTypes();
void scanTypeList(const QString& text, TypeTable& types);

struct Tag {
    QString name;
    QString typeText;
    QString path;
};
struct TagFile {
    QList<Tag> tags;
    // Names line 2 has no entry for.
    QStringList missing;
};
TagFile readTagFile(const QString& text);

// Rows in the column order of their exchange sheets.
struct TagRows {
    QList<QStringList> dmib;
    QList<QStringList> smib;
    QList<QStringList> amib;
};
TagRows tagRows(const TypeTable& types, const TagFile& file);

}  // namespace tagrow
