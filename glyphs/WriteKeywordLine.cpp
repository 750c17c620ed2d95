/*
 * Appends one keyword line to a byte buffer as text. WriteKeywordLine chooses the layout by kind
 * and pads values and comments to columns counted from the start of the current output line. A
 * value that cannot stand bare goes through writeQuoted, which escapes it and may split it into
 * several quoted pieces; it then moves the line start, so that later columns are counted on the
 * new line.
 */
#include "WriteKeywordLine.h"

#include <QList>

namespace {

constexpr char LineEnd[] = "\r\n";

void padTo(QByteArray* out, qsizetype lineStart, int column)
{
    // Columns count from 1: with 4 bytes on the line the next one is column 5, and padding to 25
    // adds 20 blanks. A column already passed adds nothing.
    const qsizetype current = out->size() - lineStart + 1;
    if (current < column)
        out->append(column - current, ' ');
}

void appendComment(QByteArray* out, QByteArrayView comment)
{
    // Text that brings its own marker or a leading blank goes out as it stood. Empty text counts
    // as blank, so it gets no semicolon.
    const char first = comment.isEmpty() ? ' ' : comment.front();
    if (first != ' ' && first != '\t' && first != ';' && first != '*')
        out->append(';');
    out->append(comment);
}

// Comment lines, and the raw text of faulty lines, which may span several lines.
void writeCommentLines(QByteArray* out, QByteArrayView text, int column)
{
    bool first = true;
    for (QByteArrayView piece : QByteArray(text.toByteArray()).split('\n')) {
        const qsizetype lineStart = out->size();
        // Only the first piece is moved to the stored column; the others start at column 1 with
        // whatever blanks they hold.
        padTo(out, lineStart, first ? column : 1);
        appendComment(out, piece);
        out->append(LineEnd);
        first = false;
    }
}

void appendEscaped(QByteArray* out, char c)
{
    switch (c) {
    case '\a': out->append("\\a"); break;
    case '\b': out->append("\\b"); break;
    case '\t': out->append("\\t"); break;
    case '\n': out->append("\\n"); break;
    case '\v': out->append("\\v"); break;
    case '\f': out->append("\\f"); break;
    case '\r': out->append("\\r"); break;
    case '"': out->append("\\\""); break;
    case '?': out->append("\\?"); break;
    case '\\': out->append("\\\\"); break;
    default: out->append(c); break;
    }
}

// Returns true when the value was wrapped onto further lines.
bool writeQuoted(QByteArray* out, qsizetype* lineStart, QByteArrayView value, int valueColumn)
{
    bool wrapped = false;
    out->append('"');
    for (qsizetype i = 0; i < value.size(); ++i) {
        appendEscaped(out, value[i]);
        const qsizetype nextColumn = out->size() - *lineStart + 1;
        // Tested after a whole character is appended, so an escape sequence is never cut in two.
        // With the opening quote in column 25, 51 plain characters fill columns 26 to 76;
        // nextColumn is then 77 and the piece is closed. The last character starts no new piece,
        // which would be empty.
        if (i + 1 < value.size() && (nextColumn >= KeywordWrapColumn || value[i] == '\n')) {
            out->append('"');
            out->append(LineEnd);
            *lineStart = out->size();
            padTo(out, *lineStart, valueColumn);
            out->append('"');
            wrapped = true;
        }
    }
    out->append('"');
    return wrapped;
}

}  // namespace

bool KeywordValueNeedsQuotes(QByteArrayView value)
{
    // 50 bytes may still stand bare, 51 are quoted. An empty value is written as a pair of quotes.
    if (value.isEmpty() || value.size() > KeywordBareValueMax)
        return true;
    // A tab or a leading double quote would not read back as the same bare value.
    if (value.front() == '"')
        return true;
    for (char c : value)
        if (c == ' ' || c == ';' || c == '*' || c == '\n' || c == '\t')
            return true;
    return false;
}

void WriteKeywordLine(QByteArray* out, const KeywordLine& line, int valueColumn)
{
    qsizetype lineStart = out->size();
    switch (line.kind) {
    case KeywordLine::Empty:
        out->append(LineEnd);
        return;
    case KeywordLine::Comment:
    case KeywordLine::Error:
        writeCommentLines(out, line.comment, line.commentColumn);
        return;
    case KeywordLine::Section:
        out->append('[');
        out->append(line.section);
        out->append(']');
        break;
    case KeywordLine::Key:
        out->append(line.key);
        out->append('=');
        padTo(out, lineStart, valueColumn);
        if (KeywordValueNeedsQuotes(line.value)) {
            // After a wrapped value the comment follows the closing quote directly, without
            // padding to its column.
            if (writeQuoted(out, &lineStart, line.value, valueColumn) && !line.comment.isEmpty()) {
                appendComment(out, line.comment);
                out->append(LineEnd);
                return;
            }
        } else {
            out->append(line.value);
        }
        break;
    // End and TooLong append nothing, not even a line end.
    default:
        return;
    }
    if (!line.comment.isEmpty()) {
        padTo(out, lineStart, line.commentColumn);
        appendComment(out, line.comment);
    }
    out->append(LineEnd);
}
