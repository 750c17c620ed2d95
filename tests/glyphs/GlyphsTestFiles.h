#pragma once
// File helpers shared by the font editor tests.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString testData(const QString& name)
{
    return QStringLiteral(VISTREL_TEST_DATA "/glyphs/") + name;
}

// Files in a folder, sorted, for "nothing else was left behind" checks.
inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// LF line ends to the CR LF of files written on the panel tools' home platform.
inline QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}
