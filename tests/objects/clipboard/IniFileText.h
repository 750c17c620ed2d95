// A project's ini file written and read as plain text beside the profile reader.
#pragma once

#include "PrivateProfile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// Writes the file and drops what the profile reader kept of it.
inline void writeIniText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    PrivateProfile::clearCache();
}

inline QByteArray readIniText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
