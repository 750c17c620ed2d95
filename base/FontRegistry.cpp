/*
 * Decides whether a family name is known by asking the bitmap faces first and fontconfig second,
 * and holds the one registry object whose signal reports font changes.
 */
#include "FontRegistry.h"

#include "BitmapFaces.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <memory>

bool g_IsFontRegistered(const QString& faceName)
{
    if (faceName.isEmpty())
        return false;
    if (g_FindBitmapFace(faceName))
        return true;
    const QByteArray wanted = faceName.toUtf8();
    // An empty pattern matches every font, and the object set limits what comes back to the family
    // names.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                        FcObjectSetDestroy);
    if (!pattern || !objects)
        return false;
    // The current configuration also holds fonts the program added while running.
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(nullptr, pattern.get(), objects.get()),
                                                                  FcFontSetDestroy);
    if (!fonts)
        return false;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // A font may list several family names, so n counts up until fontconfig has no more. The
        // returned pointer belongs to the font set and must not be freed here.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
            if (std::strcmp(reinterpret_cast<const char*>(family), wanted.constData()) == 0)
                return true;
    }
    return false;
}

FontRegistry& FontRegistry::instance()
{
    static FontRegistry registry;
    return registry;
}
