/*
 * Writes a list of named byte arrays as a zip file, and builds such a list for a small .xlsx
 * package from sheet rows given as XML. A test passes the result of the builder to the writer, or
 * makes up its own list to get a damaged package. Nothing checks or escapes the XML on the way, so
 * names and bodies must already be in the form the test wants to see read.
 */
#pragma once
// Builds zip files entry by entry for the reader tests: hand-made .xlsx packages and
// broken ones.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <zip.h>

#include <cstdlib>
#include <cstring>

using ZipEntries = QList<QPair<QString, QByteArray>>;

inline bool writeZip(const QString& path, const ZipEntries& entries)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    for (const auto& [name, data] : entries) {
        // libzip reads the buffer at zip_close; hand it a copy it frees itself.
        void* copy = std::malloc(size_t(data.size()) + 1);
        // The allocation is one byte larger than the data, so an empty entry does not ask malloc
        // for zero bytes, which may give null.
        std::memcpy(copy, data.constData(), size_t(data.size()));
        // The last argument 1 hands the copy to libzip, which frees it together with the source.
        zip_source_t* src = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
        // With the overwrite flag a repeated name replaces the earlier entry instead of failing.
        if (!src || zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE) < 0) {
            zip_discard(z);
            return false;
        }
    }
    // The file is written here and not in the loop, so errors such as a missing folder can show up
    // as late as this.
    return zip_close(z) == 0;
}

inline QByteArray xmlPart(const QByteArray& body)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + body;
}

// The parts of a minimal .xlsx around the given sheets (name, sheet XML body inside
// <sheetData>), with optional shared strings and styles.
inline ZipEntries xlsxEntries(const QList<QPair<QString, QByteArray>>& sheets, const QByteArray& sharedStrings = {},
                              const QByteArray& styles = {}, const QByteArray& workbookPr = {})
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray relNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    ZipEntries entries;
    entries.append({"[Content_Types].xml",
                    xmlPart("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>")});
    entries.append({"_rels/.rels",
                    xmlPart("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" Type=\"" + relNs + "officeDocument\" Target=\"xl/workbook.xml\"/>"
                            "</Relationships>")});
    QByteArray workbook = "<workbook " + ns + ">" + workbookPr + "<sheets>";
    QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // The number n ties the pieces together. The second sheet has i = 1 and n = 2: sheetId 2,
    // relationship rId2, target "/xl/worksheets/sheet2.xml" with the leading slash, and the part
    // stored under the same path without it.
    for (int i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        workbook += "<sheet name=\"" + sheets[i].first.toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        // Absolute and relative targets both occur in the wild.
        const QByteArray target = i % 2 ? "/xl/worksheets/sheet" + n + ".xml" : "worksheets/sheet" + n + ".xml";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + relNs + "worksheet\" Target=\"" + target + "\"/>";
        entries.append({"xl/worksheets/sheet" + n + ".xml",
                        xmlPart("<worksheet " + ns + "><sheetData>" + sheets[i].second + "</sheetData></worksheet>")});
    }
    workbook += "</sheets></workbook>";
    // The test is for null, not for empty: the default argument leaves out both part and
    // relationship, while an empty array that is not null still gives a part without items.
    if (!sharedStrings.isNull()) {
        rels += "<Relationship Id=\"rIdS\" Type=\"" + relNs + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
        entries.append({"xl/sharedStrings.xml", xmlPart("<sst " + ns + ">" + sharedStrings + "</sst>")});
    }
    if (!styles.isNull()) {
        rels += "<Relationship Id=\"rIdT\" Type=\"" + relNs + "styles\" Target=\"styles.xml\"/>";
        entries.append({"xl/styles.xml", xmlPart("<styleSheet " + ns + ">" + styles + "</styleSheet>")});
    }
    rels += "</Relationships>";
    // These two come last because the steps above are still adding sheets and relationships to
    // them.
    entries.append({"xl/workbook.xml", xmlPart(workbook)});
    entries.append({"xl/_rels/workbook.xml.rels", xmlPart(rels)});
    return entries;
}
