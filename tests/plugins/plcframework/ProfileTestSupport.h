#pragma once
// Profiles written for one test: each write gets a file of its own, so no cached parse of an
// earlier one can answer.
#include <QFile>
#include <QTemporaryDir>
#include <QString>

#include "ProfileFile.h"

inline QString fixtureFolder()
{
    return QStringLiteral(VISTREL_TEST_DATA "/profile/folder");
}

inline QString fixtureProfile()
{
    return fixtureFolder() + QStringLiteral("/ALPHA.Prf");
}

class TempProfiles {
public:
    // text uses "\n"; the file gets CRLF as a hand-written profile would.
    QString write(const QString& text, const QString& name = QString())
    {
        const QString path = m_dir.filePath(name.isEmpty() ? QStringLiteral("p%1.Prf").arg(++m_count) : name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QString crlf = text;
            crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            file.write(crlf.toUtf8());
        }
        ProfileFile::clearCache();
        return path;
    }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

#include "QStringPrint.h"
