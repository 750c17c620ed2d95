#pragma once
// Splits the bytes of a keyword-table text file into lines: section headers, key lines,
// comments and empty lines. Works on raw bytes so that panel code pages pass unchanged.
// The text must already have single line feeds as line ends (normalizeLineEnds).
#include <QByteArray>
#include <QByteArrayView>

struct KeywordLine {
    enum Kind {
        End,      // no more lines
        Empty,    // blank line
        Comment,  // comment only
        Section,  // section header (a key may follow on the same line)
        Key,      // key line, also a key followed by something other than "="
        Error,    // syntax error: the raw text is kept in comment
        TooLong,  // a key or value reached the maximum length; reading stops
    };
    Kind kind = End;
    int line = 0;           // line number (from 1) where the line starts
    qsizetype start = 0;    // offset of the start of that line
    QByteArray section;     // the section the line belongs to (the header's name for Section)
    QByteArray key;         // in capitals
    QByteArray value;
    int valueColumn = 0;    // column of an unquoted value, 0 when quoted or empty
    QByteArray comment;     // comment text as it stood, or the raw text of an Error line
    int commentColumn = 0;
};

class KeywordTokenizer {
public:
    // maxLength: a key or value of this many characters stops the read.
    KeywordTokenizer(QByteArrayView text, int maxLength);

    // Continues at an offset that starts a line (keep-open reading).
    void seek(qsizetype position, int line, const QByteArray& section);

    KeywordLine next();

    qsizetype position() const { return m_pos; }
    int line() const { return m_line; }
    const QByteArray& section() const { return m_section; }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return m_text[m_pos]; }
    int column() const { return int(m_pos - m_lineStart) + 1; }
    void newLine();
    void skipBlanks();
    void takeRestOfLine(QByteArray* text);
    KeywordLine errorLine(KeywordLine line, qsizetype rawStart);
    KeywordLine readHeader(KeywordLine line);
    KeywordLine readKey(KeywordLine line);
    KeywordLine readValue(KeywordLine line);
    KeywordLine readQuoted(KeywordLine line);
    void readLineComment(KeywordLine* line);

    QByteArrayView m_text;
    int m_maxLength;
    qsizetype m_pos = 0;
    qsizetype m_lineStart = 0;
    int m_line = 1;
    qsizetype m_keyStart = 0;
    bool m_midLine = false;  // a key follows a header on the same line
    QByteArray m_section;
};

// Drops the carriage return of every CR LF pair.
QByteArray normalizeLineEnds(QByteArrayView bytes);
