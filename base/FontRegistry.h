#pragma once
// Whether a font family is installed on this system, and the news that the fonts changed.
#include <QObject>
#include <QString>

// True when a family with exactly this face name is installed, or a bitmap face of that
// name was added for the run (FontResources.h, BitmapFaces.h); the comparison is
// case-sensitive ("arial" does not find "Arial"). Every family name a font carries counts.
bool g_IsFontRegistered(const QString& faceName);

// Tells the program's windows that fonts were added to or removed from the font table.
class FontRegistry : public QObject {
    Q_OBJECT
public:
    static FontRegistry& instance();
    void notifyFontsChanged() { emit fontsChanged(); }

signals:
    void fontsChanged();

private:
    FontRegistry() = default;
};
