#pragma once
#include "FontFileFaceName.h"
// Builds a Windows bitmap font file (".fnt", format version 3.0) from a panel font, so that
// the workstation shows the font as the panel does. Windows codes are mapped to panel
// characters through table B and the font's ".A2A" overrides; codes without a usable
// character get the outline of the default character.
#include <QByteArray>
#include <QPointer>
#include <QString>

#include <array>

class CPanelFont;
class QObject;

class CFntWriter {
public:
    static constexpr int HeaderSize = 148;     // bytes written
    static constexpr int HeaderBuffer = 149;
    static constexpr int FaceNameMax = fonts::FontFileFaceNameMax;

    // Results of BuildFntHeader.
    static constexpr int NoGlyph = -1;
    static constexpr int LineDistanceTooLarge = -2;
    static constexpr int HeightsDiffer = -4;
    static constexpr int TooHigh = -5;
    static constexpr int TooWide = -6;

    // statusWindow: the object whose "windowTitle" shows progress; not owned, may be null.
    CFntWriter(QObject* statusWindow, CPanelFont* font, int italic, int underline, int strikeOut);

    // Writes folder + face name + suffix (folder ends with "/"); 1, or 0 after a message
    // and with no file left behind. The face name inside the file is cut to 13 characters.
    int WriteWindowsFnt(const QString& folder, const QString& faceName,
                        const QString& suffix = QStringLiteral(".FNT"));
    // Fills the header (resized to 149 zero bytes first); 0 or one of the negative results.
    int BuildFntHeader(QByteArray* header);

    const QString& outputPath() const { return m_outputPath; }
    // The face name as written: at most 13 bytes of code page 1252.
    const QByteArray& faceName() const { return m_faceName; }

private:
    // The panel code used for a Windows code, -1 for the default character's outline.
    void mapCodes();
    int widthOfPanel(int code) const;
    int widthOf(int windowsCode) const;
    QByteArray glyphOf(int windowsCode) const;

    QByteArray m_faceName;
    QString m_outputPath;
    CPanelFont* m_font;
    int m_italic;
    int m_underline;
    int m_strikeOut;
    QPointer<QObject> m_statusWindow;
    QByteArray m_makerText;

    int m_first = 0;
    int m_pixelHeight = 0;
    std::array<int, 256> m_used{};
};
