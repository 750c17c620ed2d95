/*
 * Reads keyword-table text one entry per call of next. The first character after blanks decides
 * the path: a bracket leads to readHeader, a key character to readKey, which goes on to readValue
 * and, for a quote, to readQuoted. m_pos moves forward through the text, and m_section carries the
 * last good header to the keys after it. Malformed input ends in errorLine, which consumes the
 * rest of the line so that reading resumes on the next one.
 */
#include "KeywordTokenizer.h"

#include <algorithm>

namespace {

// Section names and keys together must fit the lookup buffer of the file format.
constexpr int MaxSectionAndKey = 79;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isKeyChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Changes ASCII letters alone, so the result does not depend on the locale.
char toUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

int digitValue(char c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    // Digits outside the base give -1: '9' is refused in base 8. Callers stop reading on a
    // negative result.
    return v < base ? v : -1;
}

}  // namespace

QByteArray normalizeLineEnds(QByteArrayView bytes)
{
    QByteArray out(bytes.toByteArray());
    // Only the pair is replaced; a carriage return standing alone stays in the text.
    out.replace("\r\n", "\n");
    return out;
}

// The text is held as a view, so the caller must keep the bytes alive as long as the tokenizer is
// used.
KeywordTokenizer::KeywordTokenizer(QByteArrayView text, int maxLength)
    : m_text(text), m_maxLength(maxLength)
{
}

// The position should be the start of a line, since m_lineStart is set to it. Line number and
// section are taken on trust because the text before is not scanned again. A key still pending
// after a header is forgotten.
void KeywordTokenizer::seek(qsizetype position, int line, const QByteArray& section)
{
    m_pos = std::clamp<qsizetype>(position, 0, m_text.size());
    m_lineStart = m_pos;
    m_line = line;
    m_section = section;
    m_midLine = false;
}

// Must be called with m_pos on a line feed; code that has already read past it steps back first.
void KeywordTokenizer::newLine()
{
    ++m_pos;  // the line feed
    ++m_line;
    m_lineStart = m_pos;
}

void KeywordTokenizer::skipBlanks()
{
    while (!atEnd() && isBlank(peek()))
        ++m_pos;
}

// Stops before the line feed, which is skipped but not part of the text. On a last line without
// one the line number stays as it is.
void KeywordTokenizer::takeRestOfLine(QByteArray* text)
{
    const qsizetype eol = m_text.indexOf('\n', m_pos);
    const qsizetype end = eol < 0 ? m_text.size() : eol;
    if (text)
        *text = m_text.sliced(m_pos, end - m_pos).toByteArray();
    m_pos = end;
    if (eol >= 0)
        newLine();
}

KeywordLine KeywordTokenizer::errorLine(KeywordLine line, qsizetype rawStart)
{
    // The raw text runs from where the faulty token began to the end of the current line.
    const qsizetype lineOfRaw = m_text.lastIndexOf('\n', rawStart - 1) + 1;
    // The line number, start and section set by the caller survive; a key or value read so far is
    // discarded.
    line.kind = KeywordLine::Error;
    line.key.clear();
    line.value.clear();
    line.valueColumn = 0;
    line.commentColumn = int(rawStart - lineOfRaw) + 1;
    // Searches from m_pos, not rawStart: a quoted value may have run on to a later line, and the
    // raw text then spans several.
    const qsizetype eol = m_text.indexOf('\n', m_pos);
    const qsizetype end = eol < 0 ? m_text.size() : eol;
    line.comment = m_text.sliced(rawStart, end - rawStart).toByteArray();
    m_pos = end;
    if (eol >= 0)
        newLine();
    m_midLine = false;
    return line;
}

KeywordLine KeywordTokenizer::next()
{
    KeywordLine line;
    // A key may follow a header on one line: "[A] KEY=1" gives the section first and the key on
    // the next call, both with the same line number and start.
    if (m_midLine) {
        m_midLine = false;
        skipBlanks();
        line.line = m_line;
        line.start = m_lineStart;
        line.section = m_section;
        return readKey(line);
    }
    skipBlanks();
    line.line = m_line;
    line.start = m_lineStart;
    line.section = m_section;
    // At the end of the text the entry goes back with its kind as constructed.
    if (atEnd())
        return line;
    const char c = peek();
    if (c == '\n') {
        newLine();
        line.kind = KeywordLine::Empty;
        return line;
    }
    if (c == ';' || c == '*') {
        line.kind = KeywordLine::Comment;
        line.commentColumn = column();
        takeRestOfLine(&line.comment);
        return line;
    }
    if (c == '[')
        return readHeader(line);
    if (isKeyChar(c))
        return readKey(line);
    return errorLine(line, m_pos);
}

KeywordLine KeywordTokenizer::readHeader(KeywordLine line)
{
    const qsizetype rawStart = m_pos;
    ++m_pos;
    skipBlanks();
    QByteArray name;
    while (!atEnd() && isKeyChar(peek())) {
        name += toUpper(peek());
        ++m_pos;
    }
    skipBlanks();
    // Blanks just inside the brackets are accepted, so "[ abc ]" names ABC, but "[]" and "[A B]"
    // are errors.
    if (atEnd() || peek() != ']' || name.isEmpty())
        return errorLine(line, rawStart);
    ++m_pos;
    if (name.size() > MaxSectionAndKey) {
        line.kind = KeywordLine::TooLong;
        return line;
    }
    // Set only once the header has passed its checks; after a faulty one, keys still count to the
    // section before.
    m_section = name;
    line.kind = KeywordLine::Section;
    line.section = name;
    skipBlanks();
    if (atEnd())
        return line;
    if (peek() == '\n') {
        newLine();
    } else if (isKeyChar(peek())) {
        m_midLine = true;
    } else {
        // Whatever else follows the bracket is taken as the comment, even without a comment mark.
        line.commentColumn = column();
        takeRestOfLine(&line.comment);
    }
    return line;
}

KeywordLine KeywordTokenizer::readKey(KeywordLine line)
{
    const qsizetype rawStart = m_pos;
    // Kept for readQuoted, which may meet an error several lines further on and must report from
    // the key.
    m_keyStart = rawStart;
    QByteArray key;
    while (!atEnd() && isKeyChar(peek())) {
        key += toUpper(peek());
        ++m_pos;
        // Reaching the limit is already too long: with a limit of 80, a key of 79 characters is
        // the longest accepted.
        if (key.size() >= m_maxLength) {
            line.kind = KeywordLine::TooLong;
            return line;
        }
    }
    // A section of 10 characters leaves room for a key of 69.
    if (m_section.size() + key.size() > MaxSectionAndKey) {
        line.kind = KeywordLine::TooLong;
        return line;
    }
    line.key = key;
    line.kind = KeywordLine::Key;
    skipBlanks();
    // A key needs something after it: "KEY" as the very last text is an error, while "KEY" and a
    // line feed is a key without a value. "KEY=" at the end fails in the same way below.
    if (atEnd())
        return errorLine(line, rawStart);
    const char c = peek();
    if (c == '=') {
        ++m_pos;
        skipBlanks();
        if (atEnd())
            return errorLine(line, rawStart);
        return readValue(line);
    }
    // Something else than "=": the line counts as the key without a value of its own.
    if (c == '\n') {
        newLine();
    } else {
        line.commentColumn = column();
        takeRestOfLine(&line.comment);
    }
    return line;
}

// Expects m_pos on a character, which readKey has checked. A line feed or ";" right after the
// equals sign leaves the value empty and the entry still a key.
KeywordLine KeywordTokenizer::readValue(KeywordLine line)
{
    const char c = peek();
    if (c == '\n') {
        newLine();
        return line;
    }
    if (c == ';') {
        readLineComment(&line);
        return line;
    }
    if (c == '"')
        return readQuoted(line);
    // The first character always belongs to the value, so a bare value may start with "*".
    line.valueColumn = column();
    line.value += c;
    ++m_pos;
    while (!atEnd()) {
        const char v = peek();
        // Blanks and comment marks end a bare value: "a*b" gives the value "a" and the comment
        // "*b".
        if (isBlank(v) || v == ';' || v == '*' || v == '\n')
            break;
        line.value += v;
        ++m_pos;
        if (line.value.size() >= m_maxLength) {
            line.kind = KeywordLine::TooLong;
            return line;
        }
    }
    readLineComment(&line);
    return line;
}

void KeywordTokenizer::readLineComment(KeywordLine* line)
{
    // Text between the value and the comment mark is skipped and lands in neither: in "10 20 ;x"
    // the 20 is lost.
    while (!atEnd() && peek() != '\n' && peek() != ';' && peek() != '*')
        ++m_pos;
    if (atEnd())
        return;
    if (peek() == '\n') {
        newLine();
        return;
    }
    line->commentColumn = column();
    takeRestOfLine(&line->comment);
}

// Joins quoted pieces from consecutive lines into one value. The outer loop runs once per piece
// and starts with m_pos on its opening quote.
KeywordLine KeywordTokenizer::readQuoted(KeywordLine line)
{
    const qsizetype rawStart = m_keyStart;
    for (;;) {
        ++m_pos;  // the opening quote
        bool lineEnded = false;
        while (!lineEnded) {
            // A text that ends inside the quotes returns what was read so far as a key, but one
            // that ends right after a backslash is an error.
            if (atEnd())
                return line;
            const char c = m_text[m_pos++];
            // A line feed ends the piece just as a closing quote does and is not added to the
            // value. The step back is needed because newLine moves past it itself.
            if (c == '\n') {
                --m_pos;
                newLine();
                lineEnded = true;
            } else if (c == '"') {
                if (!atEnd() && peek() != '\n') {
                    // The rest of the line becomes the comment, marked or not. With several
                    // pieces, a later comment replaces an earlier one.
                    line.commentColumn = column();
                    takeRestOfLine(&line.comment);
                } else if (!atEnd()) {
                    newLine();
                }
                lineEnded = true;
            } else if (c == '\\') {
                if (atEnd())
                    return errorLine(line, rawStart);
                const char e = m_text[m_pos++];
                switch (e) {
                // A backslash at the end of a line closes the piece and adds nothing.
                case '\n':
                    --m_pos;
                    newLine();
                    lineEnded = true;
                    break;
                case '0': line.value += '\0'; break;
                case 'a': line.value += '\a'; break;
                case 'b': line.value += '\b'; break;
                case 'f': line.value += '\f'; break;
                case 'n': line.value += '\n'; break;
                case 'r': line.value += '\r'; break;
                case 't': line.value += '\t'; break;
                case 'v': line.value += '\v'; break;
                case 'd':
                case 'o':
                case 'x': {
                    // The same character can be written three ways: \d065, \o101 and \x41 each add
                    // code 65.
                    const int base = e == 'd' ? 10 : e == 'o' ? 8 : 16;
                    const int maxDigits = e == 'x' ? 2 : 3;
                    int code = 0;
                    int digits = 0;
                    while (digits < maxDigits && !atEnd() && digitValue(peek(), base) >= 0) {
                        code = code * base + digitValue(peek(), base);
                        ++m_pos;
                        ++digits;
                    }
                    // A code above 255, such as \d300, is dropped, although its digits have been
                    // consumed.
                    if (digits > 0 && code <= 255)
                        line.value += char(code);
                    break;
                }
                // Repeats the character after the count: \w12- adds twelve dashes. Without digits
                // the count is 0, so the character is read but not added.
                case 'w': {
                    int count = 0;
                    int digits = 0;
                    while (digits < 2 && !atEnd() && digitValue(peek(), 10) >= 0) {
                        count = count * 10 + digitValue(peek(), 10);
                        ++m_pos;
                        ++digits;
                    }
                    if (atEnd())
                        return errorLine(line, rawStart);
                    const char repeated = peek();
                    // A quote or line feed is not repeated but left in place, so the loop ends the
                    // piece there.
                    if (repeated != '"' && repeated != '\n') {
                        ++m_pos;
                        line.value.append(count, repeated);
                    }
                    break;
                }
                default:  // '"', '?', '\\' and every other character stand for themselves
                    line.value += e;
                    break;
                }
            } else {
                line.value += c;
            }
            // Checked after an escape is complete, so a repeat of up to 99 characters can carry
            // the value past the limit before it is reported.
            if (line.value.size() >= m_maxLength) {
                line.kind = KeywordLine::TooLong;
                return line;
            }
        }
        // A following line that starts with a double quote continues the value.
        qsizetype p = m_pos;
        // Looks ahead without moving m_pos, so a line that does not continue the value is left
        // whole for the next call. An empty line in between also ends the value.
        while (p < m_text.size() && isBlank(m_text[p]))
            ++p;
        if (p >= m_text.size() || m_text[p] != '"')
            return line;
        m_pos = p;
    }
}
