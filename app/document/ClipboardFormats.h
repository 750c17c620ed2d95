#pragma once
// The clipboard and drag-and-drop formats of projects: "VISU Export" for the object list's
// copy, paste and drag and drop, "VISU Clipboard" for the element-list drop target. On
// Windows Qt registers them under these names, elsewhere the MIME names stand for them.
#include <QString>

inline const QString g_cfVisuExport = QStringLiteral("application/x-qt-windows-mime;value=\"VISU Export\"");
inline const QString g_cfVisuClipboard = QStringLiteral("application/x-qt-windows-mime;value=\"VISU Clipboard\"");
