#include "ProgramLook.h"

#include "Company.h"

#include <QApplication>

QIcon ProductIcon()
{
    QIcon icon;
    for (int id : {128, 129})
        icon.addFile(g_BrandingResource(QStringLiteral("icon"), id));
    return icon;
}

void InstallProgramLook()
{
    const QString fallback = QString::fromLatin1(FallbackIconTheme);
    // Without a desktop Qt only knows "hicolor", which holds no command pictures.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(fallback);
    QIcon::setFallbackThemeName(fallback);
    QApplication::setWindowIcon(ProductIcon());
}
