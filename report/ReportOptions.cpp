/*
 * Turns the report options into a byte image and back. The image is six records without gaps:
 * general, pages, messages, variables, print records and picture objects, made of little-endian
 * 32-bit numbers and fixed-size texts. Nothing in it names a field, so encode and decode must list
 * the same fields in the same order, and a change to one needs the same change in the other.
 */
#include "ReportOptions.h"

#include "CodePage.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr int kCodePage = 1252;

// Appends to a byte array it does not own, which must outlive it.
class Writer {
public:
    explicit Writer(QByteArray& out) : m_out(out) {}
    void number(int32_t value)
    {
        char bytes[4];
        // The byte order is fixed here, so the image is the same on every machine.
        qToLittleEndian<int32_t>(value, bytes);
        m_out.append(bytes, 4);
    }
    // At most 255 bytes of text, zero-filled behind it: the last byte is always zero.
    void text(const QString& value)
    {
        QByteArray bytes = codepage::encode(value, kCodePage);
        // The text ends at its first zero byte, as the reader would end it there anyway. Cutting
        // comes before filling: a 3-byte header gets 253 zeros, a 300-byte one keeps 255 bytes and
        // gets one.
        const int zero = int(bytes.indexOf('\0'));
        if (zero >= 0)
            bytes.truncate(zero);
        bytes.truncate(report_sht::kTextSize - 1);
        bytes.append(QByteArray(report_sht::kTextSize - bytes.size(), '\0'));
        m_out.append(bytes);
    }

private:
    QByteArray& m_out;
};

// Walks through one record by position and does no range checks. It relies on decode having made
// sure that the whole record is present, so the fields read must not add up to more than its entry
// in kRecordSizes.
class Reader {
public:
    Reader(const char* data) : m_data(data) {}
    int32_t number()
    {
        const int32_t value = qFromLittleEndian<int32_t>(m_data + m_pos);
        m_pos += 4;
        return value;
    }
    // Up to the zero, but never past the field's 255th byte: a field without a zero
    // cannot run into the next one.
    QString text()
    {
        const char* field = m_data + m_pos;
        // The position moves on by the full field size whatever the text's length, which keeps the
        // following fields aligned.
        m_pos += report_sht::kTextSize;
        const void* zero = std::memchr(field, 0, report_sht::kTextSize - 1);
        const qsizetype length = zero ? static_cast<const char*>(zero) - field : report_sht::kTextSize - 1;
        return codepage::decode(QByteArrayView(field, length), kCodePage);
    }

private:
    const char* m_data;
    int m_pos = 0;
};

// Fifteen numbers and no texts, 60 bytes in all. The list order is the layout and has to match
// decodeGeneral.
void encodeGeneral(Writer& w, const ReportOptionsGeneral& r)
{
    for (int32_t v : {r.projectInfo, r.messages, r.pages, r.printRecords, r.pictureObjects, r.variables, r.pcTable,
                      r.drivers, r.recipes, r.stations, r.keys, r.languages, r.outputTarget, r.paper, r.orientation})
        w.number(v);
}

void decodeGeneral(Reader& in, ReportOptionsGeneral& r)
{
    for (int32_t* v : {&r.projectInfo, &r.messages, &r.pages, &r.printRecords, &r.pictureObjects, &r.variables,
                       &r.pcTable, &r.drivers, &r.recipes, &r.stations, &r.keys, &r.languages, &r.outputTarget,
                       &r.paper, &r.orientation})
        *v = in.number();
}

}  // namespace

namespace report_sht {

QByteArray encode(const ReportOptions& o)
{
    QByteArray out;
    out.reserve(kFileSize);
    Writer w(out);
    encodeGeneral(w, o.general);

    // The place of orientation and paper differs between records: here orientation stands before
    // the two texts and paper behind them, as in the print records, while the other records with
    // texts have both behind. The record takes 7 numbers, 2 texts and 1 number: 28 + 512 + 4 = 544
    // bytes.
    const ReportOptionsPages& p = o.pages;
    for (int32_t v : {p.tables, p.picture, p.keys, p.functions, p.callers, p.fields, p.orientation})
        w.number(v);
    w.text(p.header);
    w.text(p.footer);
    w.number(p.paper);

    const ReportOptionsMessages& m = o.messages;
    for (int32_t v : {m.error, m.status, m.system, m.variables, m.functions, m.tables})
        w.number(v);
    w.text(m.header);
    w.text(m.footer);
    w.number(m.orientation);
    w.number(m.paper);

    const ReportOptionsVariables& v = o.variables;
    for (int32_t n : {v.digital, v.analog, v.string, v.curves, v.tables, v.functions, v.whereUsed})
        w.number(n);
    w.text(v.header);
    w.text(v.footer);
    w.number(v.orientation);
    w.number(v.paper);

    const ReportOptionsPrintRecords& r = o.printRecords;
    for (int32_t n : {r.tables, r.picture, r.fields, r.orientation})
        w.number(n);
    w.text(r.header);
    w.text(r.footer);
    w.number(r.paper);

    const ReportOptionsPictureObjects& b = o.pictureObjects;
    for (int32_t n : {b.textLists, b.graphicLists, b.graphicLists2, b.barGraphs, b.pointers, b.pageButtons, b.trends,
                      b.tables, b.whereUsed, b.entryPictures})
        w.number(n);
    w.text(b.header);
    w.text(b.footer);
    w.number(b.orientation);
    w.number(b.paper);
    return out;
}

// Returns how many complete records were read, 0 to 6. A short image is no failure: reading stops
// at the first incomplete record, and the options from there on keep the values the caller had in
// them. Bytes behind the sixth record are ignored.
int decode(const QByteArray& image, ReportOptions* o)
{
    int offset = 0;
    int read = 0;
    // Hands out the next record, or null when the image ends before it does. The offset adds up
    // from call to call, so the indexes must be asked for in order from 0. With 60 and 544 bytes
    // for the first two records, an image of 700 bytes yields both, and the third does not fit.
    auto next = [&](int index) -> const char* {
        const int size = kRecordSizes[std::size_t(index)];
        if (offset + size > image.size())
            return nullptr;
        const char* data = image.constData() + offset;
        offset += size;
        ++read;
        return data;
    };

    const char* data = next(0);
    if (!data)
        return read;
    Reader g(data);
    decodeGeneral(g, o->general);

    // Each record gets a Reader of its own that starts at position 0, so a miscount in one record
    // cannot shift the next.
    if (!(data = next(1)))
        return read;
    Reader p(data);
    ReportOptionsPages& pages = o->pages;
    for (int32_t* n : {&pages.tables, &pages.picture, &pages.keys, &pages.functions, &pages.callers, &pages.fields,
                       &pages.orientation})
        *n = p.number();
    pages.header = p.text();
    pages.footer = p.text();
    pages.paper = p.number();

    if (!(data = next(2)))
        return read;
    Reader m(data);
    ReportOptionsMessages& msg = o->messages;
    for (int32_t* n : {&msg.error, &msg.status, &msg.system, &msg.variables, &msg.functions, &msg.tables})
        *n = m.number();
    msg.header = m.text();
    msg.footer = m.text();
    msg.orientation = m.number();
    msg.paper = m.number();

    // This record has 7 numbers before the texts and 2 behind, 548 bytes, one number more than the
    // messages.
    if (!(data = next(3)))
        return read;
    Reader v(data);
    ReportOptionsVariables& var = o->variables;
    for (int32_t* n : {&var.digital, &var.analog, &var.string, &var.curves, &var.tables, &var.functions,
                       &var.whereUsed})
        *n = v.number();
    var.header = v.text();
    var.footer = v.text();
    var.orientation = v.number();
    var.paper = v.number();

    if (!(data = next(4)))
        return read;
    Reader r(data);
    ReportOptionsPrintRecords& prt = o->printRecords;
    for (int32_t* n : {&prt.tables, &prt.picture, &prt.fields, &prt.orientation})
        *n = r.number();
    prt.header = r.text();
    prt.footer = r.text();
    prt.paper = r.number();

    // The last record is the longest, with 10 numbers, 2 texts and 2 numbers: 40 + 512 + 8 = 560
    // bytes. An image that ends before it returns 5 and leaves the picture object options alone.
    if (!(data = next(5)))
        return read;
    Reader b(data);
    ReportOptionsPictureObjects& pic = o->pictureObjects;
    for (int32_t* n : {&pic.textLists, &pic.graphicLists, &pic.graphicLists2, &pic.barGraphs, &pic.pointers,
                       &pic.pageButtons, &pic.trends, &pic.tables, &pic.whereUsed, &pic.entryPictures})
        *n = b.number();
    pic.header = b.text();
    pic.footer = b.text();
    pic.orientation = b.number();
    pic.paper = b.number();
    return read;
}

}  // namespace report_sht
