#pragma once
// One character set of a project language: the font the page editor draws panel texts
// with. The document keeps four for its current language and a default one. The page
// editor gives the real one (font and width table) through editorServices().makeCharSet;
// without it the set only remembers what it was asked for.
#include <QString>

class CCharSet {
public:
    virtual ~CCharSet() = default;
    // Creates the character-set font; 0 done.
    virtual int CreateCharSetFont(const QString& fontName, qint16 cellWidth, qint16 cellHeight)
    {
        m_fontName = fontName;
        m_cellWidth = cellWidth;
        m_cellHeight = cellHeight;
        return 0;
    }
    const QString& fontName() const { return m_fontName; }
    qint16 cellWidth() const { return m_cellWidth; }
    qint16 cellHeight() const { return m_cellHeight; }

private:
    QString m_fontName;
    qint16 m_cellWidth = 0;
    qint16 m_cellHeight = 0;
};
