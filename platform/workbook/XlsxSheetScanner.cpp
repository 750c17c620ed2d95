#include "XlsxSheetScanner.h"

#include <QVarLengthArray>

#include <array>
#include <cstring>
#include <vector>

namespace {

struct Bytes {
    const char* data = nullptr;
    int size = 0;
    bool operator==(const char* text) const
    {
        return int(std::strlen(text)) == size && std::memcmp(data, text, std::size_t(size)) == 0;
    }
    bool operator==(const Bytes& other) const
    {
        return size == other.size && std::memcmp(data, other.data, std::size_t(size)) == 0;
    }
};

// What each byte may be, looked up once per byte on the hot paths.
enum : unsigned char { Space = 1, NameStart = 2, NameChar = 4, PlainText = 8, PlainValue = 16 };

constexpr std::array<unsigned char, 256> c_classes = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        unsigned char k = 0;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            k |= Space;
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (letter)
            k |= NameStart | NameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            k |= NameChar;
        // Text taken as it stands: printable ASCII but for the reference and ']]>' marks.
        if (c >= 0x20 && c < 0x80 && c != '&' && c != '>' && c != '<')
            k |= PlainText;
        // An attribute value taken as it stands: no markup, reference or normalised blank.
        if (c >= 0x20 && c < 0x80 && c != '&' && c != '<')
            k |= PlainValue;
        t[std::size_t(c)] = k;
    }
    return t;
}();

bool is(char c, unsigned char kind) { return c_classes[static_cast<unsigned char>(c)] & kind; }
bool isSpace(char c) { return is(c, Space); }
bool isNameStart(char c) { return is(c, NameStart); }
bool isNameChar(char c) { return is(c, NameChar); }

// A code point XML lets a character reference name.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

struct Attribute {
    Bytes name;
    Bytes value;
};

// The length of the UTF-8 sequence of a character XML allows at p; 0 when it is none.
int utf8Length(const unsigned char* p, const unsigned char* end)
{
    const auto tail = [&](int n, unsigned char low, unsigned char high) {
        if (end - p < n + 1 || p[1] < low || p[1] > high)
            return 0;
        for (int k = 2; k <= n; ++k)
            if (p[k] < 0x80 || p[k] > 0xBF)
                return 0;
        return n + 1;
    };
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return tail(1, 0x80, 0xBF);
    if (c == 0xE0)
        return tail(2, 0xA0, 0xBF);
    if (c == 0xED)
        return tail(2, 0x80, 0x9F);  // no surrogates
    if (c == 0xEF) {
        // U+FFFE and U+FFFF are no characters
        const int n = tail(2, 0x80, 0xBF);
        return n && p[1] == 0xBF && p[2] >= 0xBE ? 0 : n;
    }
    if (c >= 0xE1 && c <= 0xEE)
        return tail(2, 0x80, 0xBF);
    if (c == 0xF0)
        return tail(3, 0x90, 0xBF);
    if (c >= 0xF1 && c <= 0xF3)
        return tail(3, 0x80, 0xBF);
    if (c == 0xF4)
        return tail(3, 0x80, 0x8F);
    return 0;
}

// Plain XML read from its bytes: the tokens and their well-formedness here, what the
// elements mean in the part's reader. Every step answers false when the bytes are not
// the plain XML it takes.
class PlainXml {
public:
    explicit PlainXml(const QByteArray& bytes) : m_p(bytes.constData()), m_end(bytes.constData() + bytes.size()) {}
    virtual ~PlainXml() = default;

    // False when the part is the expat reader's.
    bool run()
    {
        if (!prolog())
            return false;
        bool rootSeen = false;
        while (m_p < m_end) {
            if (*m_p != '<') {
                const char* start = m_p;
                m_p = static_cast<const char*>(std::memchr(m_p, '<', std::size_t(m_end - m_p)));
                if (!m_p)
                    m_p = m_end;
                if (!text(start, m_p))
                    return false;
                continue;
            }
            if (m_p + 1 >= m_end)
                return false;
            if (m_p[1] == '/') {
                if (!endTag())
                    return false;
            } else if (m_p[1] == '!' || m_p[1] == '?') {
                return false;
            } else {
                if (rootSeen && m_stack.empty())
                    return false;  // a second root
                rootSeen = true;
                if (!startTag())
                    return false;
            }
            if (error)
                return true;
        }
        return rootSeen && m_stack.empty();
    }

    WorkbookError error;

protected:
    // An element opened at this depth (the root 1); false when the part is not ours.
    virtual bool open(int depth, const Bytes& local) = 0;
    // Its end; text: the content of an element read as text.
    virtual void close(int depth, const QString* text) = 0;

    // The content of the element just opened is not read.
    void skip(int depth) { m_skipFrom = depth; }
    // The element just opened holds text only.
    void readText(int depth)
    {
        m_textDepth = depth;
        m_value.resize(0);  // keeps its buffer for the next text
    }
    void fail(WorkbookError e)
    {
        if (e)
            error = std::move(e);
    }
    // The text last read, until the next element read as text.
    const QString& lastText() const { return m_value; }
    void forgetText() { m_value.resize(0); }

private:
    // An optional byte order mark and declaration: version 1.0, UTF-8, standalone or not.
    bool prolog()
    {
        if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
            m_p += 3;
        if (m_end - m_p < 6 || std::memcmp(m_p, "<?xml", 5) != 0 || !isSpace(m_p[5]))
            return true;
        m_p += 5;
        // 1 read, 0 missing, -1 malformed.
        const auto pseudo = [this](const char* name, Bytes* value) {
            const char* at = m_p;
            const std::size_t n = std::strlen(name);
            if (!skipSpace() || std::size_t(m_end - m_p) < n || std::memcmp(m_p, name, n) != 0) {
                m_p = at;
                return 0;
            }
            m_p += n;
            skipSpace();
            if (m_p >= m_end || *m_p != '=')
                return -1;
            ++m_p;
            skipSpace();
            return quoted(value) ? 1 : -1;
        };
        Bytes version, encoding, standalone;
        if (pseudo("version", &version) != 1 || !(version == "1.0"))
            return false;
        const int hasEncoding = pseudo("encoding", &encoding);
        if (hasEncoding < 0 || (hasEncoding && !(encoding.size == 5 && qstrnicmp(encoding.data, "utf-8", 5) == 0)))
            return false;
        const int hasStandalone = pseudo("standalone", &standalone);
        if (hasStandalone < 0 || (hasStandalone && !(standalone == "yes") && !(standalone == "no")))
            return false;
        skipSpace();
        if (m_end - m_p < 2 || m_p[0] != '?' || m_p[1] != '>')
            return false;
        m_p += 2;
        return true;
    }

    // True when at least one blank was skipped.
    bool skipSpace()
    {
        const char* start = m_p;
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
        return m_p != start;
    }

    // A quoted value without markup, references, bytes beyond ASCII or blanks that XML
    // would normalise.
    bool quoted(Bytes* value)
    {
        if (m_p >= m_end || (*m_p != '"' && *m_p != '\''))
            return false;
        const char quote = *m_p++;
        const char* start = m_p;
        for (; m_p < m_end && *m_p != quote; ++m_p)
            if (!is(*m_p, PlainValue))
                return false;
        if (m_p >= m_end)
            return false;
        *value = Bytes{start, int(m_p - start)};
        ++m_p;
        return true;
    }

    // A name of plain letters, with at most one colon between two parts.
    bool name(Bytes* out, bool* prefixed)
    {
        const char* start = m_p;
        if (m_p >= m_end || !isNameStart(*m_p))
            return false;
        *prefixed = false;
        while (++m_p < m_end && (isNameChar(*m_p) || *m_p == ':')) {
            if (*m_p != ':')
                continue;
            if (*prefixed || m_p + 1 >= m_end || !isNameStart(m_p[1]))
                return false;
            *prefixed = true;
        }
        *out = Bytes{start, int(m_p - start)};
        return true;
    }

    bool startTag()
    {
        ++m_p;
        Bytes element;
        bool prefixed = false;
        if (!name(&element, &prefixed) || prefixed)
            return false;
        m_attributes.clear();
        int prefixedAttributes = 0;
        bool empty = false;
        for (;;) {
            const bool spaced = skipSpace();
            if (m_p >= m_end)
                return false;
            if (*m_p == '>') {
                ++m_p;
                break;
            }
            if (*m_p == '/') {
                if (m_p + 1 >= m_end || m_p[1] != '>')
                    return false;
                m_p += 2;
                empty = true;
                break;
            }
            Attribute a;
            if (!spaced || !name(&a.name, &prefixed))
                return false;
            skipSpace();
            if (m_p >= m_end || *m_p != '=')
                return false;
            ++m_p;
            skipSpace();
            if (!quoted(&a.value))
                return false;
            for (const Attribute& other : m_attributes)
                if (other.name == a.name)
                    return false;
            if (prefixed) {
                const char* colon = static_cast<const char*>(std::memchr(a.name.data, ':', std::size_t(a.name.size)));
                const Bytes prefix{a.name.data, int(colon - a.name.data)};
                if (prefix == "xmlns") {
                    // Namespaces come from the root only; the reserved ones are not ours to judge.
                    const Bytes declared{a.name.data + 6, a.name.size - 6};
                    if (!m_stack.empty() || a.value.size == 0 || declared == "xml" || declared == "xmlns")
                        return false;
                    m_prefixes.push_back(declared);
                } else {
                    // Two prefixed names may stand for one: the expat reader tells.
                    if (++prefixedAttributes > 1)
                        return false;
                    m_usedPrefixes.push_back(prefix);
                }
            }
            m_attributes.push_back(a);
        }
        for (const Bytes& used : m_usedPrefixes) {
            bool bound = used == "xml";
            for (const Bytes& declared : m_prefixes)
                bound = bound || declared == used;
            if (!bound)
                return false;
        }
        m_usedPrefixes.clear();
        m_stack.push_back(element);
        if (!enter(int(m_stack.size()), element))
            return false;
        if (empty && !error) {
            m_stack.pop_back();
            leave(int(m_stack.size()) + 1);
        }
        return true;
    }

    bool endTag()
    {
        m_p += 2;
        Bytes element;
        bool prefixed = false;
        if (!name(&element, &prefixed) || m_stack.empty() || !(element == m_stack.back()))
            return false;
        skipSpace();
        if (m_p >= m_end || *m_p != '>')
            return false;
        ++m_p;
        m_stack.pop_back();
        leave(int(m_stack.size()) + 1);
        return true;
    }

    // Character data: blanks outside the root, anything plain inside it; the text of a
    // value is kept.
    bool text(const char* start, const char* stop)
    {
        if (m_stack.empty()) {
            for (const char* c = start; c < stop; ++c)
                if (!isSpace(*c))
                    return false;
            return true;
        }
        const bool keep = m_textDepth && !m_skipFrom;
        bool plain = true;
        bool ascii = true;
        for (const char* c = start; c < stop; ++c) {
            if (is(*c, PlainText))
                continue;
            const unsigned char b = static_cast<unsigned char>(*c);
            if (b == '\n' || b == '\t' || (b == '\r' && !keep))
                continue;
            if (b == '>') {
                if (c - start >= 2 && c[-1] == ']' && c[-2] == ']')
                    return false;
                continue;
            }
            if (b >= 0x80) {
                const int n = utf8Length(reinterpret_cast<const unsigned char*>(c),
                                         reinterpret_cast<const unsigned char*>(stop));
                if (n == 0)
                    return false;
                ascii = false;
                c += n - 1;
                continue;
            }
            if (b != '&')
                return false;
            plain = false;
            const char* semi = static_cast<const char*>(std::memchr(c, ';', std::size_t(stop - c)));
            if (!semi || reference(c + 1, semi) == 0)
                return false;
            c = semi;
        }
        if (!keep)
            return true;
        const auto append = [this, ascii](const char* from, const char* to) {
            if (!ascii) {
                m_value.append(QString::fromUtf8(from, to - from));
                return;
            }
            // Widened in place: the buffer stays from text to text.
            const qsizetype at = m_value.size();
            m_value.resize(at + (to - from));
            QChar* out = m_value.data() + at;
            for (const char* c = from; c < to; ++c)
                *out++ = QLatin1Char(*c);
        };
        if (plain) {
            append(start, stop);
            return true;
        }
        const char* from = start;
        for (const char* c = start; c < stop; ++c) {
            if (*c != '&')
                continue;
            append(from, c);
            const char* semi = static_cast<const char*>(std::memchr(c, ';', std::size_t(stop - c)));
            const char32_t code[] = {reference(c + 1, semi)};
            m_value.append(QString::fromUcs4(code, 1));
            c = semi;
            from = semi + 1;
        }
        append(from, stop);
        return true;
    }

    // The character an entity or character reference between & and ; stands for; 0 when
    // it is none this scanner knows.
    static char32_t reference(const char* start, const char* stop)
    {
        const Bytes r{start, int(stop - start)};
        if (r == "amp")
            return '&';
        if (r == "lt")
            return '<';
        if (r == "gt")
            return '>';
        if (r == "quot")
            return '"';
        if (r == "apos")
            return '\'';
        if (r.size < 2 || r.size > 9 || r.data[0] != '#')
            return 0;
        const bool hex = r.data[1] == 'x';
        const char* c = r.data + (hex ? 2 : 1);
        if (c == stop)
            return 0;
        char32_t code = 0;
        for (; c < stop; ++c) {
            int digit;
            if (*c >= '0' && *c <= '9')
                digit = *c - '0';
            else if (hex && *c >= 'a' && *c <= 'f')
                digit = *c - 'a' + 10;
            else if (hex && *c >= 'A' && *c <= 'F')
                digit = *c - 'A' + 10;
            else
                return 0;
            code = code * (hex ? 16 : 10) + char32_t(digit);
            if (code > 0x10FFFF)
                return 0;
        }
        return isXmlChar(code) ? code : 0;
    }

protected:
    // The unprefixed attribute's value as text; empty when missing.
    QStringView attribute(const char* wanted, QVarLengthArray<char16_t, 24>& buffer) const
    {
        for (const Attribute& a : m_attributes) {
            if (!(a.name == wanted))
                continue;
            buffer.resize(a.value.size);
            for (int k = 0; k < a.value.size; ++k)
                buffer[k] = char16_t(a.value.data[k]);
            return QStringView(buffer.constData(), buffer.size());
        }
        return {};
    }

private:

    // The element is handed on unless skipped; a child of a text-only element is not ours.
    bool enter(int depth, const Bytes& local)
    {
        if (m_skipFrom)
            return true;
        if (m_textDepth)
            return false;
        return open(depth, local);
    }
    void leave(int depth)
    {
        if (m_skipFrom) {
            if (depth == m_skipFrom)
                m_skipFrom = 0;
            return;
        }
        if (m_textDepth) {
            m_textDepth = 0;
            close(depth, &m_value);
            return;
        }
        close(depth, nullptr);
    }

    const char* m_p;
    const char* m_end;
    std::vector<Bytes> m_stack;
    std::vector<Bytes> m_prefixes;  // declared on the root
    std::vector<Bytes> m_usedPrefixes;
    std::vector<Attribute> m_attributes;
    int m_skipFrom = 0;
    int m_textDepth = 0;
    QString m_value;
};

// A worksheet, element by element as the expat reader takes it.
class SheetScanner final : public PlainXml {
public:
    SheetScanner(const XlsxContext& ctx, const QString& part, const QByteArray& bytes, WorkbookSheet* sheet)
        : PlainXml(bytes), m_rows(ctx, part, sheet)
    {
    }

private:
    bool open(int depth, const Bytes& local) override
    {
        if (depth == 1)
            return true;
        if (!m_sheetData) {
            if (depth == 2 && local == "sheetData") {
                m_sheetData = depth;
                m_rows.startSheetData();
            } else {
                skip(depth);
            }
            return true;
        }
        const int level = depth - m_sheetData;
        if (level == 1) {
            if (local == "row")
                fail(m_rows.startRow(attribute("r", m_r)));
            else
                skip(depth);
        } else if (level == 2) {
            if (!(local == "c")) {
                skip(depth);
                return true;
            }
            forgetText();
            fail(m_rows.startCell(attribute("r", m_r), attribute("t", m_t), attribute("s", m_s)));
        } else if (level == 3) {
            if (local == "is")
                return false;  // rich inline text is the expat reader's
            if (local == "v")
                readText(depth);
            else
                skip(depth);
        } else {
            skip(depth);
        }
        return true;
    }

    void close(int depth, const QString*) override
    {
        if (!m_sheetData || depth < m_sheetData)
            return;
        const int level = depth - m_sheetData;
        if (level == 0)
            m_sheetData = 0;
        else if (level == 2)
            // Nothing else is read as text inside a cell: its last <v> is the last text.
            fail(m_rows.endCell(lastText(), m_noInline));
    }

    XlsxSheetRows m_rows;
    QVarLengthArray<char16_t, 24> m_r, m_t, m_s;
    int m_sheetData = 0;  // depth of the open <sheetData>, 0 outside
    const QString m_noInline;
};

// Shared strings: the text of each <si>, from its <t> and the <t> of its <r> runs.
class StringsScanner final : public PlainXml {
public:
    StringsScanner(const QByteArray& bytes, QStringList* strings) : PlainXml(bytes), m_strings(strings) {}

private:
    bool open(int depth, const Bytes& local) override
    {
        if (depth == 1)
            return true;
        if (depth == 2) {
            if (local == "si") {
                m_text.clear();
                m_inRun = false;
            } else {
                skip(depth);
            }
            return true;
        }
        const int level = depth - 2;
        if (level == 1 && local == "r")
            m_inRun = true;
        else if ((level == 1 || (level == 2 && m_inRun)) && local == "t")
            readText(depth);
        else
            skip(depth);
        return true;
    }

    void close(int depth, const QString* text) override
    {
        if (depth == 2)
            m_strings->append(decodeEscapes(m_text));
        else if (text)
            m_text += *text;
        else if (depth == 3)
            m_inRun = false;
    }

    QStringList* m_strings;
    QString m_text;
    bool m_inRun = false;
};

}  // namespace

std::optional<WorkbookError> scanWorksheet(const XlsxContext& ctx, const QString& part, const QByteArray& bytes,
                                           WorkbookSheet* sheet)
{
    SheetScanner scanner(ctx, part, bytes, sheet);
    const bool read = scanner.run();
    if (scanner.error)
        return scanner.error;
    if (!read)
        return std::nullopt;
    return WorkbookError();
}

bool scanSharedStrings(const QByteArray& bytes, QStringList* strings)
{
    const qsizetype before = strings->size();
    StringsScanner scanner(bytes, strings);
    if (scanner.run())
        return true;
    strings->resize(before);
    return false;
}
