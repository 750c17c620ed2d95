/*
 * Keeps the registered bitmap faces in one list for the whole process, guarded by a mutex, and
 * tells which pixels of a glyph are ink. Lookups return a shared pointer, so a face in use
 * survives being replaced or unregistered.
 */
#include "BitmapFaces.h"

#include <QColor>
#include <QMutex>

#include <vector>

namespace {

struct Registry {
    QMutex lock;
    std::vector<std::shared_ptr<const BitmapFace>> faces;
};

Registry& registry()
{
    // Created on first use, which C++ makes thread-safe.
    static Registry r;
    return r;
}

}  // namespace

bool BitmapFace::isInk(int code, int x, int y) const
{
    if (code < 0 || code > 255)
        return false;
    const QImage& image = glyphs[std::size_t(code)];
    if (image.isNull() || !image.valid(x, y))
        return false;
    // Monochrome images go by the bit value, whatever colours their table holds.
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB)
        return image.pixelIndex(x, y) == 1;
    const QColor c = image.pixelColor(x, y);
    // An opaque grey of 127 is ink, 128 is not.
    return c.alpha() >= 128 && c.lightness() < 128;
}

void g_RegisterBitmapFace(std::shared_ptr<const BitmapFace> face)
{
    if (!face || face->name.isEmpty())
        return;
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    // Removing the old face first keeps names unique; the new one is moved only after its name has
    // been compared.
    std::erase_if(r.faces, [&](const auto& f) { return f->name == face->name; });
    r.faces.push_back(std::move(face));
}

bool g_UnregisterBitmapFace(const QString& name)
{
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    return std::erase_if(r.faces, [&](const auto& f) { return f->name == name; }) > 0;
}

std::shared_ptr<const BitmapFace> g_FindBitmapFace(const QString& name)
{
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    for (const auto& f : r.faces)
        if (f->name == name)
            return f;
    return nullptr;
}

QStringList g_BitmapFaceNames()
{
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    QStringList names;
    for (const auto& f : r.faces)
        names.append(f->name);
    return names;
}
