/*
 * Builds the pack files that the language tests read: header lines first, then one line per text
 * with number, tab and text. The second function fills in a fixed set of texts on top of the
 * first.
 */
#pragma once
// Writes small language packs into a test folder.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

inline bool writePack(const QDir& dir, const QString& name, const QString& version, const QString& comments,
                      const QMap<unsigned, QString>& texts = {}, const QByteArray& extra = {})
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray data;
    // A null string leaves the header line out, while an empty one writes it without a value.
    if (!version.isNull())
        data += "FileVersion=" + version.toUtf8() + "\r\n";
    if (!comments.isNull())
        data += "Comments=" + comments.toUtf8() + "\r\n";
    for (auto it = texts.begin(); it != texts.end(); ++it)
        data += QByteArray::number(it.key()) + '\t' + it.value().toUtf8() + "\r\n";
    // Goes in unchanged after the texts, so a test can add a line that breaks the format.
    data += extra;
    // A short or failed write gives false.
    return file.write(data) == data.size();
}

// A usable pack whose texts name it, so a test sees which pack is in use.
inline bool writeNamedPack(const QDir& dir, const QString& name, const QString& comments,
                           const QString& version = QStringLiteral("2.0.0"))
{
    return writePack(dir, name, version, comments, {{28, comments + QStringLiteral(" caption")},
                                                   {738, comments + QStringLiteral(" OK")},
                                                   {739, comments + QStringLiteral(" Cancel")},
                                                   {57345, comments + QStringLiteral(" ready")}});
}
