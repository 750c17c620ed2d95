#pragma once
// The clipboard and drag-and-drop formats of projects. "Visu" carries the objects copied
// in an object list or the project tree (their copy, paste and drag and drop), "MFC Draw
// Sample" the draw objects copied in a page editor; both hold the object clipboard payload
// (objects/ClipboardPayload.h). "VISU Export" is the transfer list of the export command
// and the group paste, "VISU Clipboard" the element-list drop target. "CElementListArray" carries
// rows dragged between the element lists of property pages (the same layout). On Windows Qt
// registers them under these names, elsewhere the MIME names stand for them.
#include <QString>

inline constexpr const char* VisuMimeType = "application/x-qt-windows-mime;value=\"Visu\"";
inline constexpr const char* DrawSampleMimeType = "application/x-qt-windows-mime;value=\"MFC Draw Sample\"";

inline const QString g_cfVisu = QString::fromLatin1(VisuMimeType);
inline const QString g_cfDrawSample = QString::fromLatin1(DrawSampleMimeType);
inline const QString g_cfVisuExport = QStringLiteral("application/x-qt-windows-mime;value=\"VISU Export\"");
inline const QString g_cfVisuClipboard = QStringLiteral("application/x-qt-windows-mime;value=\"VISU Clipboard\"");
inline const QString g_cfElementListArray = QStringLiteral("application/x-qt-windows-mime;value=\"CElementListArray\"");
