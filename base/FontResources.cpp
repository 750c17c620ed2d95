/*
 * Keeps a list of the font files added during the run and makes their fonts known to the right
 * consumer. The suffix decides the path: "fnt" and "fon" files are read whole and turned into
 * bitmap faces, while other files are handed to fontconfig and, in a GUI program, to Qt as well.
 * Adding and removing both look a file up by its absolute path and move its count. Only a count
 * that starts or reaches zero touches the font tables and sends the change signal.
 */
#include "FontResources.h"

#include "BitmapFaces.h"
#include "FonScan.h"
#include "FontRegistry.h"
#include "WinFntFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <vector>

namespace {

// Bitmap font files are read whole; no genuine one comes near this.
constexpr qint64 BitmapFontFileMax = 64 * 1024 * 1024;

// One entry per file, with what is needed to undo its addition.
struct Added {
    QString path;  // absolute
    int count = 0;
    // Bitmap fonts (".fnt", ".fon") become panel bitmap faces; the others go to fontconfig
    // and, with a GUI running, to Qt's font database.
    std::vector<std::shared_ptr<const BitmapFace>> faces;
    bool fontconfig = false;
    // Qt's id of the font; -1 means that Qt holds nothing to remove, which is also what
    // addApplicationFont returns on failure.
    int qtFont = -1;
};

std::vector<Added>& added()
{
    static std::vector<Added> list;
    return list;
}

// The pointer leads into the vector, so it is good only until an entry is added or erased.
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

// Bytes that do not parse, or give no face, are passed over, so one unreadable font in a "fon"
// file does not cost the others.
void addFace(Added& a, const QByteArray& bytes)
{
    if (const auto font = winfnt::FntFont::parse(bytes))
        if (auto face = winfnt::makeBitmapFace(*font))
            a.faces.push_back(std::move(face));
}

bool readBitmapFonts(Added& a, const QString& suffix)
{
    QFile file(a.path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > BitmapFontFileMax)
        return false;
    const QByteArray bytes = file.readAll();
    if (suffix == QLatin1String("fnt")) {
        addFace(a, bytes);
    } else {
        std::vector<FonEntry> entries;
        ScanFonBytes(bytes, 2, &entries);
        ScanFonBytes(bytes, 3, &entries);
        for (const FonEntry& e : entries)
            addFace(a, bytes.mid(e.offset, e.size));
    }
    // Registration waits until the whole file was read; a file without a usable face registers
    // nothing and counts as not added.
    for (const auto& face : a.faces)
        g_RegisterBitmapFace(face);
    return !a.faces.empty();
}

bool add(Added& a)
{
    const QString suffix = QFileInfo(a.path).suffix().toLower();
    if (suffix == QLatin1String("fnt") || suffix == QLatin1String("fon"))
        return readBitmapFonts(a, suffix);
    // Font resource stubs name a font elsewhere: nothing here reads them.
    if (suffix == QLatin1String("fot"))
        return false;
    a.fontconfig = addToConfig(a.path);
    // Qt's font database needs a QGuiApplication, so a console program stops at fontconfig. The
    // result depends on fontconfig alone, even if Qt refuses the file.
    if (a.fontconfig && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        a.qtFont = QFontDatabase::addApplicationFont(a.path);
    return a.fontconfig;
}

}  // namespace

int g_AddFontResource(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (Added* a = find(absolute)) {
        ++a->count;
        return 1;
    }
    Added a;
    a.path = absolute;
    a.count = 1;
    if (!QFileInfo(absolute).isFile() || !add(a))
        return 0;
    // The entry joins the list only after add succeeded, so a failed file leaves no count behind
    // and can be tried again.
    added().push_back(std::move(a));
    FontRegistry::instance().notifyFontsChanged();
    return 1;
}

int g_RemoveFontResource(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    Added* a = find(absolute);
    if (!a)
        return 0;
    // A file added twice goes from 2 to 1 here and stays available; the second removal reaches 0
    // and goes on to take the fonts out.
    if (--a->count > 0)
        return 1;
    // The copy is needed because the erase below destroys the entry that a points to, while its
    // faces and ids are still used afterwards.
    const Added gone = *a;
    std::erase_if(added(), [&](const Added& x) { return x.path == absolute; });
    for (const auto& face : gone.faces) {
        g_UnregisterBitmapFace(face->name);
        // Another file may carry a face of the same name: it is seen again.
        for (const Added& rest : added())
            for (const auto& other : rest.faces)
                if (other->name == face->name)
                    g_RegisterBitmapFace(other);
    }
    if (gone.qtFont >= 0)
        QFontDatabase::removeApplicationFont(gone.qtFont);
    if (gone.fontconfig) {
        // fontconfig forgets application fonts only all at once: the others come back.
        FcConfigAppFontClear(nullptr);
        for (const Added& rest : added())
            if (rest.fontconfig)
                addToConfig(rest.path);
    }
    FontRegistry::instance().notifyFontsChanged();
    return 1;
}

QStringList g_FontResources()
{
    QStringList list;
    for (const Added& a : added())
        list.append(a.path);
    return list;
}
