/*
 * Parses a worksheet with expat's callbacks and feeds the cells it meets to XlsxSheetRows. The
 * callbacks pass each start tag, end tag and piece of text to one Reader, which tells from the
 * element depth whether it is in a row, a cell, a value or an inline string. A cell is announced
 * at its start tag, its text is gathered, and both are turned into a stored cell at its end tag. A
 * bad cell or content meant for the general reader stops the parser early, and readWorksheetFast
 * sorts these outcomes into an error or nullopt.
 */
#include "XlsxSheetReader.h"

#include <QVarLengthArray>

#include <expat.h>

#include <cstring>
#include <string>

namespace {

// Elements arrive as "namespace|local"; like the general reader, only the local name counts.
constexpr char c_NamespaceSeparator = '|';

const char* localName(const char* name)
{
    // The last bar is the separator, since a local name cannot contain one while a namespace
    // might: "a|b|row" gives "row".
    const char* bar = std::strrchr(name, c_NamespaceSeparator);
    return bar ? bar + 1 : name;
}

bool is(const char* local, const char* name) { return std::strcmp(local, name) == 0; }

// An attribute's value as text; empty when missing. Unprefixed attributes carry no
// namespace, so "r" is the plain attribute r only.
class Attribute {
public:
    Attribute(const char** attributes, const char* name)
    {
        // expat passes names and values in turn, ended by a null pointer. The view points into
        // this object's own buffers, so it may be used only while the Attribute lives; the
        // temporaries below last until the call they are passed to returns.
        for (int i = 0; attributes[i]; i += 2) {
            if (std::strcmp(attributes[i], name) != 0)
                continue;
            const char* value = attributes[i + 1];
            const std::size_t n = std::strlen(value);
            bool ascii = true;
            for (std::size_t k = 0; k < n && ascii; ++k)
                ascii = static_cast<unsigned char>(value[k]) < 0x80;
            // Plain ASCII is widened by hand into the inline buffer, which spares short values
            // such as "B12" a heap allocation.
            if (ascii) {
                m_ascii.resize(qsizetype(n));
                for (std::size_t k = 0; k < n; ++k)
                    m_ascii[qsizetype(k)] = char16_t(value[k]);
                m_view = QStringView(m_ascii.constData(), m_ascii.size());
            } else {
                m_text = QString::fromUtf8(value, qsizetype(n));
                m_view = m_text;
            }
            return;
        }
    }
    QStringView view() const { return m_view; }

private:
    QVarLengthArray<char16_t, 24> m_ascii;
    QString m_text;
    QStringView m_view;
};

// The state between callbacks. At most one of error and handOver is meant to explain a stop: error
// is a verdict on the workbook, handOver leaves the verdict to the general reader.
struct Reader {
    XML_Parser parser = nullptr;
    XlsxSheetRows rows;
    WorkbookError error;
    bool handOver = false;

    int depth = 0;
    int skipFrom = 0;  // inside an element whose content is not read, from this depth
    int sheetData = 0;  // depth of the open <sheetData>, 0 outside
    // The open <row>, <c> and <is>, and the <r> run inside <is>.
    bool inRow = false;
    bool inCell = false;
    bool inInline = false;
    bool inRun = false;
    // Text-only elements: <v> of a cell, <t> of an inline string or of its run.
    enum class Capture { None, Value, InlineText } capture = Capture::None;
    std::string text;
    QString value;
    QString richText;
    QString inlineText;

    Reader(const XlsxContext& ctx, const QString& part, WorkbookSheet* sheet) : rows(ctx, part, sheet) {}

    void stop(WorkbookError e)
    {
        // Stopping makes XML_Parse report failure, so the reason has to be kept here for
        // readWorksheetFast to tell it from malformed XML.
        error = std::move(e);
        XML_StopParser(parser, XML_FALSE);
    }
    void leave()
    {
        handOver = true;
        XML_StopParser(parser, XML_FALSE);
    }

    void start(const char* name, const char** attributes)
    {
        // Counted before any return, as end() counts down for every element, skipped ones
        // included.
        ++depth;
        if (skipFrom)
            return;
        // Text elements hold text only; the general reader refuses anything else there.
        if (capture != Capture::None)
            return leave();
        const char* local = localName(name);
        if (depth == 1)
            return;
        if (!sheetData) {
            if (depth == 2 && is(local, "sheetData")) {
                sheetData = depth;
                rows.startSheetData();
            } else {
                skipFrom = depth;
            }
            return;
        }
        // With <sheetData> at depth 2, a row is level 1, its cells level 2, <v> and <is> level 3,
        // an inline <t> or <r> level 4, and the <t> of a run level 5.
        const int level = depth - sheetData;
        if (level == 1) {
            if (!is(local, "row"))
                skipFrom = depth;
            else if (WorkbookError e = rows.startRow(Attribute(attributes, "r").view()))
                stop(std::move(e));
            else
                inRow = true;
        } else if (level == 2) {
            if (!is(local, "c")) {
                skipFrom = depth;
            } else if (WorkbookError e = rows.startCell(Attribute(attributes, "r").view(),
                                                        Attribute(attributes, "t").view(),
                                                        Attribute(attributes, "s").view())) {
                stop(std::move(e));
            } else {
                inCell = true;
                // Without this a cell that has no <v> or <is> would take over the text of the cell
                // before it.
                value.clear();
                inlineText.clear();
            }
        } else if (level == 3) {
            if (is(local, "v")) {
                beginText(Capture::Value);
            } else if (is(local, "is")) {
                inInline = true;
                richText.clear();
            } else {
                skipFrom = depth;
            }
        } else if (level == 4 && inInline) {
            if (is(local, "t"))
                beginText(Capture::InlineText);
            else if (is(local, "r"))
                inRun = true;
            else
                skipFrom = depth;
        } else if (level == 5 && inRun && is(local, "t")) {
            beginText(Capture::InlineText);
        } else {
            skipFrom = depth;
        }
    }

    void end()
    {
        const int closing = depth--;
        if (skipFrom) {
            // Only the end of the element that began the skipping ends it; the ends of elements
            // inside it lie deeper.
            if (closing == skipFrom)
                skipFrom = 0;
            return;
        }
        if (!sheetData || closing < sheetData)
            return;
        // A text element has no children here, so this end tag is its own. A repeated <v> replaces
        // the value, while the <t> of each run adds to the rich text.
        if (capture != Capture::None) {
            const QString t = QString::fromUtf8(text.data(), qsizetype(text.size()));
            if (capture == Capture::Value)
                value = t;
            else
                richText += t;
            capture = Capture::None;
            return;
        }
        const int level = closing - sheetData;
        if (level == 0) {
            sheetData = 0;
        } else if (level == 1) {
            inRow = false;
        } else if (level == 2) {
            inCell = false;
            if (WorkbookError e = rows.endCell(value, inlineText))
                stop(std::move(e));
        } else if (level == 3) {
            // The end of a <v> has already returned above, so this is the end of <is>. Escapes are
            // decoded over the joined runs, as in the general reader.
            if (inInline) {
                inInline = false;
                inlineText = decodeEscapes(richText);
            }
        } else if (level == 4) {
            inRun = false;
        }
    }

    void beginText(Capture kind)
    {
        capture = kind;
        text.clear();
    }
};

void XMLCALL onStart(void* data, const char* name, const char** attributes)
{
    static_cast<Reader*>(data)->start(name, attributes);
}

void XMLCALL onEnd(void* data, const char*)
{
    static_cast<Reader*>(data)->end();
}

void XMLCALL onText(void* data, const char* s, int length)
{
    Reader* reader = static_cast<Reader*>(data);
    // expat may deliver one text in several pieces, none of them null-terminated, hence the append
    // with a length.
    if (reader->capture != Reader::Capture::None && !reader->skipFrom)
        reader->text.append(s, std::size_t(length));
}

// Entities a document type declares are the general reader's to judge.
void XMLCALL onDoctype(void* data, const char*, const char*, const char*, int)
{
    static_cast<Reader*>(data)->leave();
}

}  // namespace

std::optional<WorkbookError> readWorksheetFast(const XlsxContext& ctx, const QString& part, const QByteArray& bytes,
                                               WorkbookSheet* sheet)
{
    Reader reader(ctx, part, sheet);
    reader.parser = XML_ParserCreateNS(nullptr, c_NamespaceSeparator);
    if (!reader.parser)
        return std::nullopt;
    XML_SetUserData(reader.parser, &reader);
    XML_SetElementHandler(reader.parser, onStart, onEnd);
    XML_SetCharacterDataHandler(reader.parser, onText);
    XML_SetStartDoctypeDeclHandler(reader.parser, onDoctype);
    const XML_Status status = XML_Parse(reader.parser, bytes.constData(), int(bytes.size()), XML_TRUE);
    XML_ParserFree(reader.parser);
    // Comes before the status check: a stop for a bad cell also fails XML_Parse, and testing the
    // status first would turn that error into a handover.
    if (reader.error)
        return reader.error;
    if (reader.handOver || status != XML_STATUS_OK)
        return std::nullopt;
    return WorkbookError();
}
