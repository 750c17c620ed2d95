#pragma once
// Font files added to the font table of this run, where the program's and a project's
// fonts are made available as Windows did with its font resources. Additions are counted
// per file: the file stays available until it was removed as often as it was added.
// Whatever is added is found by g_IsFontRegistered (FontRegistry.h). Windows bitmap fonts
// (".fnt", and the fonts packed into a ".fon") become panel bitmap faces under their face
// names (BitmapFaces.h); other font files go to fontconfig and Qt. ".fot" is not read.
// The first addition and the last removal of a file emit FontRegistry::fontsChanged.
#include <QString>
#include <QStringList>

// 1 when the file holds a font that could be added (also when it was added before),
// 0 when it holds none that can be read.
int g_AddFontResource(const QString& path);
// 1 when one addition of the file was taken back, 0 when it was not added.
int g_RemoveFontResource(const QString& path);
// The files added at the moment, in the order they were first added.
QStringList g_FontResources();
