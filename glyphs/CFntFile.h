#pragma once
// One Windows bitmap font file (".fnt", version 2.0 or 3.0) on disk: added to the font
// table to show a panel font, or converted into a new panel font file.
#include <QByteArray>
#include <QPointer>
#include <QString>

class PanelFontPainter;
class QObject;

// The panel cell of a glyph width: the smallest width not below it that is a multiple of
// 6, 7 or 8, cut into HORBYTES bytes of HORPIXEL pixels (6 tried first, then 7, then 8).
struct PanelCell {
    int horPixel = 6;
    int horBytes = 1;
    int width() const { return horPixel * horBytes; }
};
PanelCell PanelCellOf(int width);

class CFntFile {
public:
    static constexpr int CellMax = 40;

    // owner: passed on to the panel font a conversion creates; not owned, may be null.
    CFntFile(QObject* owner, const QString& path);
    ~CFntFile();
    CFntFile(const CFntFile&) = delete;
    CFntFile& operator=(const CFntFile&) = delete;

    // The first 117 bytes: 1, or 0 after a message.
    int ReadHeader(QByteArray* header);
    // The version word, or -1 after a message.
    int ReadVersion();
    // The face name stored in the file; the file title when it cannot be read.
    QString GetFaceName();
    // Adds the file to the font table and makes the painters of its face at scale 1 and 2.
    int CreateDisplayFonts(PanelFontPainter* normal, PanelFontPainter* doubled);
    // Converts the file into a panel font written to target (replacing it); 1 or 0.
    int ConvertToPanelFont(const QString& target);

    static int DeleteFileIfExists(const QString& path);
    // Adds a font file to the font table (which tells the windows); true on success.
    static bool InstallFontFile(const QString& path);

    const QString& path() const { return m_path; }
    bool isInstalled() const { return m_installed; }

private:
    bool readFile(QByteArray* bytes);
    bool removeInstalled();

    QString m_path;
    QByteArray m_header;
    bool m_installed = false;
    QPointer<QObject> m_owner;
};
