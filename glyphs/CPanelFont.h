#pragma once
// One panel bitmap font in memory: a line height for the whole font and, for each
// character code 32..255, a small bitmap with its own size and a comment. Read from and
// written to panel font files (".ZZZ" keyword-table files). Comments and bitmaps are kept
// as the panel's bytes; text for the user is made from them through the CP1252 table.
#include "CKeywordFile.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class CFntFile;
class PanelFontPainter;

struct sPanelFontChar {
    QByteArray comment;          // COMMENT, at most 30 panel code bytes
    std::int32_t horPixel = 0;   // HORPIXEL, pixels used in each byte of a row
    std::int32_t horBytes = 0;   // HORBYTES, bytes per row
    std::int32_t verPixel = 0;   // VERPIXEL, rows
    QByteArray bitmap;           // BITMAP: rows top to bottom, bytes as "%02X" joined by ","

    QString commentText() const;
};

class CPanelFont {
public:
    static constexpr int FirstCode = 32;
    static constexpr int LastCode = 255;
    static constexpr int CommentMax = 30;
    static constexpr int BitmapMax = 1023;

    // owner: the object whose "windowTitle" shows the progress of reading and writing
    // (the font editor sheet); not owned, may be null.
    explicit CPanelFont(QObject* owner = nullptr, const QString& path = QString());
    virtual ~CPanelFont();
    CPanelFont(const CPanelFont&) = delete;
    CPanelFont& operator=(const CPanelFont&) = delete;

    // 1 when read, 0 when not (missing file or a missing or faulty header section);
    // ReadErrorText() then says why. Faulty character sections never fail the read.
    int ReadPanelFont(const QString& path);
    // 1 when written, 0 when the file could not be written (it is then left as it was).
    int WritePanelFont(const QString& path);

    // A copy of the entry of a code 32..255; an empty entry for any other code.
    sPanelFontChar GetPanelFontChar(int code) const;
    void SetPanelFontComment(int code, const QString& text);
    void SetPanelFontCommentBytes(int code, const QByteArray& bytes);
    void SetPanelFontBitmap(int code, const QByteArray& bitmap);
    // Stores the three numbers and raises the widest character; comment and bitmap are
    // stored by the two setters above.
    void SetPanelFontMetrics(int code, const QString& comment, int horPixel, int horBytes, int verPixel,
                             const QByteArray& bitmap);
    // Raises the widest character and LINEDISTANCE to the largest values of the characters.
    void RecalcPanelFontMetrics();

    // Builds the font into the temporary Windows font "$$001" and makes the two painters
    // that show it (scale 1 and 2); nonzero on success. Only a font that was read.
    int InstallTempFont(PanelFontPainter* normal, PanelFontPainter* doubled);
    // Builds the project font beside the panel font file, as its title + ".fnt" and as the
    // partner "i_" + title + ".fnt" that a project's font catalogue lists it by (face names
    // as the file titles), and adds both to the font table; 1 built, 0 not.
    int InstallProjectFont();
    // The project font's two files for the panel font file at path, in that order.
    static QStringList ProjectFontPaths(const QString& path);

    // The folder for temporary font files of this process, ending in "/".
    static QString GetTempFontFolder();
    // 1 when the temporary font file is absent or was deleted, 0 when deleting failed.
    static int RemoveTempFontFile();
    static QString TempFontFileName() { return QStringLiteral("$$001.FNT"); }

    // The header.
    const QByteArray& headerComment() const { return m_headerComment; }
    QString headerCommentText() const;
    void setHeaderComment(const QString& text);
    void setHeaderCommentBytes(const QByteArray& bytes) { m_headerComment = bytes; }
    std::int32_t lineDistance() const { return m_lineDistance; }
    void setLineDistance(std::int32_t rows) { m_lineDistance = rows; }
    std::int32_t subLength() const { return m_subLength; }
    void setSubLength(std::int32_t rows) { m_subLength = rows; }

    const QString& path() const { return m_path; }
    const QString& tempFaceName() const { return m_tempFaceName; }
    std::int32_t widestChar() const { return m_widestChar; }
    bool isLoaded() const { return m_loaded != 0; }

    bool italic() const { return m_italic; }
    bool underline() const { return m_underline; }
    bool strikeOut() const { return m_strikeOut; }
    void setStyle(bool italic, bool underline, bool strikeOut);

    // Why the last ReadPanelFont returned 0: the keyword-file result and its line.
    int lastReadResult() const { return m_lastReadResult; }
    int lastReadLine() const { return m_lastReadLine; }
    QString ReadErrorText() const;

private:
    static bool validCode(int code) { return code >= FirstCode && code <= LastCode; }
    void raiseWidest(const sPanelFontChar& entry);
    QString ownerText() const;
    void setOwnerText(const QString& text);

    QByteArray m_headerComment;
    std::int32_t m_subLength = 0;
    std::int32_t m_lineDistance = 0;
    QString m_path;
    QString m_tempFaceName;
    std::int32_t m_widestChar = 0;
    CKeywordFile m_keywordFile;
    // Entry i - 32 belongs to code i; the last is never used.
    std::array<sPanelFontChar, 225> m_chars;

    // Every character section is read into and written from these.
    QByteArray m_transferBitmap;
    QByteArray m_transferComment;
    std::int32_t m_transferHorPixel = 0;
    std::int32_t m_transferHorBytes = 0;
    std::int32_t m_transferVerPixel = 0;

    QPointer<QObject> m_owner;
    // Has the temporary Windows font in the font table while it lives.
    std::unique_ptr<CFntFile> m_tempFont;
    std::int32_t m_italic = 0;
    std::int32_t m_underline = 0;
    std::int32_t m_strikeOut = 0;
    std::int32_t m_loaded = 0;

    int m_lastReadResult = 0;
    int m_lastReadLine = 0;
};
