#include "XlsxExpatReader.h"

#include <QVarLengthArray>

#include <expat.h>

#include <cstring>
#include <string>

namespace {

// Elements arrive as "namespace|local"; like the general reader, only the local name counts.
constexpr char c_NamespaceSeparator = '|';

const char* localName(const char* name)
{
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
        for (int i = 0; attributes[i]; i += 2) {
            if (std::strcmp(attributes[i], name) != 0)
                continue;
            const char* value = attributes[i + 1];
            const std::size_t n = std::strlen(value);
            bool ascii = true;
            for (std::size_t k = 0; k < n && ascii; ++k)
                ascii = static_cast<unsigned char>(value[k]) < 0x80;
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

// What both readers share: the parser, the depth, elements whose content is not read,
// the text of a text-only element, and the hand-over to the general reader.
class Reader {
public:
    virtual ~Reader() = default;

    // True when the whole part was read; false when it is the general reader's.
    bool run(const QByteArray& bytes)
    {
        m_parser = XML_ParserCreateNS(nullptr, c_NamespaceSeparator);
        if (!m_parser)
            return false;
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, onStart, onEnd);
        XML_SetCharacterDataHandler(m_parser, onText);
        XML_SetStartDoctypeDeclHandler(m_parser, onDoctype);
        const XML_Status status = XML_Parse(m_parser, bytes.constData(), int(bytes.size()), XML_TRUE);
        XML_ParserFree(m_parser);
        m_parser = nullptr;
        return !m_stopped && status == XML_STATUS_OK;
    }

protected:
    // An element that is neither skipped nor inside a text-only one, at this depth.
    virtual void open(int depth, const char* local, const char** attributes) = 0;
    // Its end; text: the content when it was read as text-only.
    virtual void close(int depth, const QString* text) = 0;

    // The content of the element just opened is not read.
    void skip(int depth) { m_skipFrom = depth; }
    // The element just opened holds text only (the general reader refuses anything else).
    void readText(int depth)
    {
        m_textDepth = depth;
        m_text.clear();
    }
    // Ends the reading: with an error of ours, or to leave the part to the general reader.
    void stop()
    {
        m_stopped = true;
        XML_StopParser(m_parser, XML_FALSE);
    }

private:
    void start(const char* name, const char** attributes)
    {
        ++m_depth;
        if (m_skipFrom)
            return;
        if (m_textDepth)
            return stop();
        open(m_depth, localName(name), attributes);
    }
    void end()
    {
        const int closing = m_depth--;
        if (m_skipFrom) {
            if (closing == m_skipFrom)
                m_skipFrom = 0;
            return;
        }
        if (m_textDepth) {
            m_textDepth = 0;
            const QString text = QString::fromUtf8(m_text.data(), qsizetype(m_text.size()));
            close(closing, &text);
            return;
        }
        close(closing, nullptr);
    }

    static void XMLCALL onStart(void* data, const char* name, const char** attributes)
    {
        static_cast<Reader*>(data)->start(name, attributes);
    }
    static void XMLCALL onEnd(void* data, const char*) { static_cast<Reader*>(data)->end(); }
    static void XMLCALL onText(void* data, const char* s, int length)
    {
        Reader* reader = static_cast<Reader*>(data);
        if (reader->m_textDepth && !reader->m_skipFrom)
            reader->m_text.append(s, std::size_t(length));
    }
    // Entities a document type declares are the general reader's to judge.
    static void XMLCALL onDoctype(void* data, const char*, const char*, const char*, int)
    {
        static_cast<Reader*>(data)->stop();
    }

    XML_Parser m_parser = nullptr;
    bool m_stopped = false;
    int m_depth = 0;
    int m_skipFrom = 0;
    int m_textDepth = 0;
    std::string m_text;
};

// The text of <si> or <is>: its <t>, and the <t> of its <r> runs; phonetic hints and
// the rest are no part of it. Fed the elements below the string, by their level (1 its
// children).
class RichText {
public:
    void begin()
    {
        m_text.clear();
        m_inRun = false;
    }
    // False when the element's content is not read.
    bool open(int level, const char* local)
    {
        if (level == 1 && is(local, "r")) {
            m_inRun = true;
            return true;
        }
        return (level == 1 || (level == 2 && m_inRun)) && is(local, "t");
    }
    // True for a <t> (read as text).
    static bool isText(int level, const char* local) { return (level == 1 || level == 2) && is(local, "t"); }
    void close(int level, const QString* text)
    {
        if (text)
            m_text += *text;
        else if (level == 1)
            m_inRun = false;
    }
    QString result() const { return decodeEscapes(m_text); }

private:
    QString m_text;
    bool m_inRun = false;
};

class SheetReader final : public Reader {
public:
    SheetReader(const XlsxContext& ctx, const QString& part, WorkbookSheet* sheet) : m_rows(ctx, part, sheet) {}
    WorkbookError error;

private:
    void open(int depth, const char* local, const char** attributes) override
    {
        if (depth == 1)
            return;
        if (!m_sheetData) {
            if (depth == 2 && is(local, "sheetData")) {
                m_sheetData = depth;
                m_rows.startSheetData();
            } else {
                skip(depth);
            }
            return;
        }
        const int level = depth - m_sheetData;
        if (level == 1) {
            if (!is(local, "row"))
                skip(depth);
            else
                fail(m_rows.startRow(Attribute(attributes, "r").view()));
        } else if (level == 2) {
            if (!is(local, "c")) {
                skip(depth);
                return;
            }
            m_value.clear();
            m_inlineText.clear();
            fail(m_rows.startCell(Attribute(attributes, "r").view(), Attribute(attributes, "t").view(),
                                  Attribute(attributes, "s").view()));
        } else if (level == 3) {
            m_inInline = is(local, "is");
            if (is(local, "v"))
                readText(depth);
            else if (m_inInline)
                m_rich.begin();
            else
                skip(depth);
        } else if (m_inInline && m_rich.open(level - 3, local)) {
            if (RichText::isText(level - 3, local))
                readText(depth);
        } else {
            skip(depth);
        }
    }
    void close(int depth, const QString* text) override
    {
        if (!m_sheetData || depth < m_sheetData)
            return;
        const int level = depth - m_sheetData;
        if (level == 0) {
            m_sheetData = 0;
        } else if (level == 2) {
            fail(m_rows.endCell(m_value, m_inlineText));
        } else if (level == 3) {
            if (text) {
                m_value = *text;
            } else if (m_inInline) {
                m_inInline = false;
                m_inlineText = m_rich.result();
            }
        } else if (level > 3) {
            m_rich.close(level - 3, text);
        }
    }
    void fail(WorkbookError e)
    {
        if (!e)
            return;
        error = std::move(e);
        stop();
    }

    XlsxSheetRows m_rows;
    int m_sheetData = 0;  // depth of the open <sheetData>, 0 outside
    bool m_inInline = false;
    RichText m_rich;
    QString m_value;
    QString m_inlineText;
};

class StringsReader final : public Reader {
public:
    explicit StringsReader(QStringList* strings) : m_strings(strings) {}

private:
    void open(int depth, const char* local, const char**) override
    {
        if (depth == 1)
            return;
        if (depth == 2) {
            if (is(local, "si"))
                m_rich.begin();
            else
                skip(depth);
        } else if (m_rich.open(depth - 2, local)) {
            if (RichText::isText(depth - 2, local))
                readText(depth);
        } else {
            skip(depth);
        }
    }
    void close(int depth, const QString* text) override
    {
        if (depth == 2)
            m_strings->append(m_rich.result());
        else if (depth > 2)
            m_rich.close(depth - 2, text);
    }

    QStringList* m_strings;
    RichText m_rich;
};

}  // namespace

std::optional<WorkbookError> readWorksheetFast(const XlsxContext& ctx, const QString& part, const QByteArray& bytes,
                                               WorkbookSheet* sheet)
{
    SheetReader reader(ctx, part, sheet);
    const bool read = reader.run(bytes);
    if (reader.error)
        return reader.error;
    if (!read)
        return std::nullopt;
    return WorkbookError();
}

bool readSharedStringsFast(const QByteArray& bytes, QStringList* strings)
{
    const qsizetype before = strings->size();
    StringsReader reader(strings);
    if (reader.run(bytes))
        return true;
    strings->resize(before);
    return false;
}
