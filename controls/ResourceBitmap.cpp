/*
 * Asks the branding lookup for the picture's path and loads the pixmap from there.
 */
#include "ResourceBitmap.h"

#include "Company.h"

QPixmap LoadResourceBitmap(int bitmapId)
{
    const QString path = g_BrandingResource(QStringLiteral("bitmap"), bitmapId);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}
