#include "ProgramLook.h"

#include "Company.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QIcon ProductIcon()
{
    QIcon icon;
    for (int id : {128, 129})
        icon.addFile(g_BrandingResource(QStringLiteral("icon"), id));
    return icon;
}

void InstallProgramLook()
{
    // Without a desktop's platform theme Qt searches only its resources for themes.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = QDir(data).filePath(QStringLiteral("icons"));
        if (!paths.contains(icons) && QFileInfo(icons).isDir())
            paths.append(icons);
    }
    QIcon::setThemeSearchPaths(paths);
    const QString fallback = QString::fromLatin1(FallbackIconTheme);
    // Without a desktop Qt only knows "hicolor", which holds no command pictures.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(fallback);
    QIcon::setFallbackThemeName(fallback);
    QApplication::setWindowIcon(ProductIcon());
}
