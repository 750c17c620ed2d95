#include "FontResources.h"

#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>

#include <vector>

namespace {

struct Added {
    QString path;  // absolute
    int count = 0;
};

std::vector<Added>& added()
{
    static std::vector<Added> list;
    return list;
}

Added* find(const QString& path)
{
    for (Added& a : added())
        if (a.path == path)
            return &a;
    return nullptr;
}

bool addToConfig(const QString& path)
{
    FcInit();
    const QByteArray file = QFile::encodeName(path);
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.constData())) == FcTrue;
}

}  // namespace

int g_AddFontResource(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (Added* a = find(absolute)) {
        ++a->count;
        return 1;
    }
    if (!QFileInfo(absolute).isFile() || !addToConfig(absolute))
        return 0;
    added().push_back({absolute, 1});
    return 1;
}

int g_RemoveFontResource(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    Added* a = find(absolute);
    if (!a)
        return 0;
    if (--a->count > 0)
        return 1;
    std::erase_if(added(), [&](const Added& x) { return x.path == absolute; });
    // fontconfig forgets application fonts only all at once: the others come back.
    FcConfigAppFontClear(nullptr);
    for (const Added& rest : added())
        addToConfig(rest.path);
    return 1;
}

QStringList g_FontResources()
{
    QStringList list;
    for (const Added& a : added())
        list.append(a.path);
    return list;
}
