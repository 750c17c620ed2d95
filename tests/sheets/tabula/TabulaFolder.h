#pragma once
// A program folder of a test's own holding PLC___Tabula, the shipped protocol profiles and a
// protocol list the test writes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <tuple>

#include "ProfileFile.h"

namespace {

class TabulaFolder {
public:
    // list: the text of Profile.Prf ("\n" lines).
    explicit TabulaFolder(const QString& list)
    {
        QFile::copy(QStringLiteral(TABULA_PLUGIN), path(QStringLiteral("PLC___Tabula.so")));
        for (const char* profile : {"TABSER.Prf", "TABNET.Prf"})
            QFile::copy(QStringLiteral(TABULA_PROFILES "/") + QLatin1StringView(profile),
                        path(QLatin1StringView(profile)));
        QFile file(path(QStringLiteral("Profile.Prf")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QString(list).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8());
        ProfileFile::clearCache();
    }
    void addForeign(const char* fileName)
    {
        QFile::copy(QStringLiteral(FOREIGN_PLUGINS "/") + QLatin1StringView(fileName), path(QLatin1StringView(fileName)));
    }
    // Another profile beside the shipped ones: TABSER's text with edit applied.
    void addProfile(const QString& name, const std::function<QString(QString)>& edit)
    {
        QFile source(QStringLiteral(TABULA_PROFILES "/TABSER.Prf"));
        QFile target(path(name));
        if (source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly))
            target.write(edit(QString::fromUtf8(source.readAll())).toUtf8());
        ProfileFile::clearCache();
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path() + u'/'; }

private:
    QTemporaryDir m_dir;
};

// "[n]" sections of a protocol list.
inline QString protocolList(std::initializer_list<std::tuple<const char*, int, const char*>> entries)
{
    QString text;
    int n = 0;
    for (const auto& [name, type, tag] : entries)
        text += QStringLiteral("[%1]\nName=%2\nProtocolType=%3\nDriverTag=%4\n").arg(n++).arg(QLatin1StringView(name)).arg(type).arg(QLatin1StringView(tag));
    return text;
}

}  // namespace
