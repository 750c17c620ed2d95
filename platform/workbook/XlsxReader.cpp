// .xlsx (SpreadsheetML in a zip) read with QXmlStreamReader. Elements are matched by
// their local names, so transitional and strict namespaces read alike.
#include "CellText.h"
#include "WorkbookFormats.h"
#include "WorkbookLimits.h"
#include "XlsxPackage.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>

#include <cctype>
#include <vector>

namespace {

// Characters XML cannot carry are written as "_xHHHH_"; "_x005F_" stands for "_".
QString decodeEscapes(const QString& text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = true;
            for (qsizetype k = i + 2; k < i + 6; ++k)
                ok = ok && text[k].unicode() < 128 && std::isxdigit(text[k].unicode());
            const ushort code = ok ? text.mid(i + 2, 4).toUShort(&ok, 16) : 0;
            if (ok) {
                out.append(QChar(code));
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

// The text of a shared or inline string: plain <t>, or the <t> of every rich run;
// phonetic hints are not part of the text.
QString readRichText(QXmlStreamReader& xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t") {
            text += xml.readElementText();
        } else if (xml.name() == u"r") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t")
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return decodeEscapes(text);
}

// "B12" -> row 11, column 1; false when it is no cell reference inside the sheet limits.
bool parseCellReference(QStringView ref, int* row, int* column)
{
    qsizetype i = 0;
    int col = 0;
    while (i < ref.size() && i < 3 && ref[i].toUpper() >= u'A' && ref[i].toUpper() <= u'Z')
        col = col * 26 + (ref[i++].toUpper().unicode() - u'A' + 1);
    if (i == 0 || i == ref.size() || col > WorkbookLimits::MaxColumns)
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > WorkbookLimits::MaxRows || !ref[i].isDigit())
        return false;
    *row = r - 1;
    *column = col - 1;
    return true;
}

struct XlsxContext {
    QString path;
    QStringList sharedStrings;
    std::vector<NumberFormatKind> cellFormats; // per cellXfs index
    bool date1904 = false;

    WorkbookError corrupt(const QString& part, const QString& what) const
    {
        return WorkbookError::make(WorkbookErrorKind::Corrupt, path, QStringLiteral("%1: %2").arg(part, what));
    }
    WorkbookError xmlError(const QString& part, const QXmlStreamReader& xml) const
    {
        return corrupt(part, QStringLiteral("%1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber()));
    }
};

WorkbookError readSharedStrings(const XlsxContext& ctx, const QString& part, const QByteArray& bytes,
                                QStringList* strings)
{
    QXmlStreamReader xml(bytes);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == u"si")
                strings->append(readRichText(xml));
            else
                xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return ctx.xmlError(part, xml);
    return {};
}

WorkbookError readStyles(const XlsxContext& ctx, const QString& part, const QByteArray& bytes,
                         std::vector<NumberFormatKind>* formats)
{
    QHash<int, NumberFormatKind> customFormats;
    std::vector<int> xfFormatIds;
    QXmlStreamReader xml(bytes);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == u"numFmts") {
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"numFmt")
                        customFormats.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                                             numberFormatCodeKind(xml.attributes().value(QLatin1String("formatCode")).toString()));
                    xml.skipCurrentElement();
                }
            } else if (xml.name() == u"cellXfs") {
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"xf")
                        xfFormatIds.push_back(xml.attributes().value(QLatin1String("numFmtId")).toInt());
                    xml.skipCurrentElement();
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError())
        return ctx.xmlError(part, xml);
    formats->clear();
    for (int id : xfFormatIds)
        formats->push_back(customFormats.contains(id) ? customFormats.value(id) : builtinNumberFormatKind(id));
    return {};
}

// The text of one cell from its type attribute, style and value.
WorkbookError cellText(const XlsxContext& ctx, const QString& part, QStringView type, int style,
                       const QString& value, const QString& inlineText, QString* text)
{
    if (type == u"s") {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= ctx.sharedStrings.size())
            return ctx.corrupt(part, QStringLiteral("shared string index %1 out of range").arg(value));
        *text = ctx.sharedStrings[index];
    } else if (type == u"inlineStr") {
        *text = inlineText.isEmpty() ? decodeEscapes(value) : inlineText;
    } else if (type == u"str") {
        *text = decodeEscapes(value);
    } else if (type == u"b") {
        *text = value.trimmed().isEmpty() ? QString() : booleanCellText(value.trimmed() != u"0");
    } else if (type == u"e") {
        text->clear(); // an error value carries no data, as in the .xls path
    } else if (type == u"d") {
        const QDateTime stamp = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        if (!stamp.isValid())
            *text = value.trimmed();
        else if (stamp.time() == QTime(0, 0))
            *text = stamp.date().toString(QStringLiteral("yyyy-MM-dd"));
        else
            *text = stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    } else {
        const QString number = value.trimmed();
        if (number.isEmpty()) {
            text->clear();
            return {};
        }
        bool ok = false;
        const double v = number.toDouble(&ok);
        if (!ok) {
            *text = number; // not ours to judge; hand it on as it stands
            return {};
        }
        const NumberFormatKind kind =
            style >= 0 && size_t(style) < ctx.cellFormats.size() ? ctx.cellFormats[size_t(style)] : NumberFormatKind::Number;
        *text = kind == NumberFormatKind::Number ? numberCellText(v) : serialDateCellText(v, kind, ctx.date1904);
    }
    return {};
}

WorkbookError readWorksheet(const XlsxContext& ctx, const QString& part, const QByteArray& bytes,
                            WorkbookSheet* sheet)
{
    QXmlStreamReader xml(bytes);
    auto readRows = [&]() -> WorkbookError {
        int rowIndex = -1;
        while (xml.readNextStartElement()) {
            if (xml.name() != u"row") {
                xml.skipCurrentElement();
                continue;
            }
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            if (r.isEmpty()) {
                ++rowIndex;
            } else {
                bool ok = false;
                rowIndex = r.toInt(&ok) - 1;
                if (!ok || rowIndex < 0)
                    return ctx.corrupt(part, QStringLiteral("bad row number %1").arg(r));
            }
            if (rowIndex >= WorkbookLimits::MaxRows)
                return ctx.corrupt(part, QStringLiteral("more than %1 rows").arg(WorkbookLimits::MaxRows));
            int column = -1;
            while (xml.readNextStartElement()) {
                if (xml.name() != u"c") {
                    xml.skipCurrentElement();
                    continue;
                }
                const auto attrs = xml.attributes();
                const QStringView ref = attrs.value(QLatin1String("r"));
                int row = rowIndex;
                if (ref.isEmpty()) {
                    ++column;
                } else if (!parseCellReference(ref, &row, &column)) {
                    return ctx.corrupt(part, QStringLiteral("bad cell reference %1").arg(ref));
                }
                if (column >= WorkbookLimits::MaxColumns)
                    return ctx.corrupt(part, QStringLiteral("more than %1 columns").arg(WorkbookLimits::MaxColumns));
                const QString type = attrs.value(QLatin1String("t")).toString();
                const QStringView styleAttr = attrs.value(QLatin1String("s"));
                const int style = styleAttr.isEmpty() ? 0 : styleAttr.toInt();
                QString value, inlineText;
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"v")
                        value = xml.readElementText();
                    else if (xml.name() == u"is")
                        inlineText = readRichText(xml);
                    else
                        xml.skipCurrentElement();
                }
                if (xml.hasError())
                    return ctx.xmlError(part, xml);
                QString text;
                if (WorkbookError error = cellText(ctx, part, type, style, value, inlineText, &text))
                    return error;
                sheet->setCell(row, column, text);
            }
        }
        return {};
    };
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == u"sheetData") {
                if (WorkbookError error = readRows())
                    return error;
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError())
        return ctx.xmlError(part, xml);
    return {};
}

}  // namespace

WorkbookError readXlsxWorkbook(const QString& path, Workbook* book)
{
    XlsxPackage package;
    if (WorkbookError error = package.open(path))
        return error;
    XlsxContext ctx;
    ctx.path = path;

    QList<XlsxPackage::Relationship> rels;
    if (WorkbookError error = package.relationships(QString(), &rels))
        return error;
    QString workbookPart;
    for (const auto& rel : rels)
        if (isRelationshipType(rel.type, u"officeDocument") && !rel.target.isEmpty())
            workbookPart = rel.target;
    if (workbookPart.isEmpty() || !package.contains(workbookPart))
        workbookPart = QStringLiteral("xl/workbook.xml");
    if (!package.contains(workbookPart))
        return ctx.corrupt(workbookPart, QStringLiteral("missing"));

    QByteArray bytes;
    if (WorkbookError error = package.read(workbookPart, &bytes))
        return error;
    struct SheetEntry {
        QString name, relId;
    };
    QList<SheetEntry> entries;
    {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const auto attrs = xml.attributes();
            if (xml.name() == u"workbookPr") {
                const QStringView v = attrs.value(QLatin1String("date1904"));
                ctx.date1904 = v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
            } else if (xml.name() == u"sheet") {
                SheetEntry entry{attrs.value(QLatin1String("name")).toString(), {}};
                for (const auto& attr : attrs)
                    if (attr.name() == u"id" && !attr.namespaceUri().isEmpty())
                        entry.relId = attr.value().toString();
                entries.append(entry);
            }
        }
        if (xml.hasError())
            return ctx.xmlError(workbookPart, xml);
    }

    if (WorkbookError error = package.relationships(workbookPart, &rels))
        return error;
    for (const auto& rel : rels) {
        if (rel.target.isEmpty() || !package.contains(rel.target))
            continue;
        if (isRelationshipType(rel.type, u"sharedStrings")) {
            if (WorkbookError error = package.read(rel.target, &bytes))
                return error;
            if (WorkbookError error = readSharedStrings(ctx, rel.target, bytes, &ctx.sharedStrings))
                return error;
        } else if (isRelationshipType(rel.type, u"styles")) {
            if (WorkbookError error = package.read(rel.target, &bytes))
                return error;
            if (WorkbookError error = readStyles(ctx, rel.target, bytes, &ctx.cellFormats))
                return error;
        }
    }

    book->setFormat(WorkbookFormat::Xlsx);
    for (const SheetEntry& entry : entries) {
        const XlsxPackage::Relationship* rel = nullptr;
        for (const auto& r : rels)
            if (r.id == entry.relId)
                rel = &r;
        // Chart and dialog sheets hold no table.
        if (!rel || !isRelationshipType(rel->type, u"worksheet"))
            continue;
        if (rel->target.isEmpty())
            return ctx.corrupt(workbookPart, QStringLiteral("sheet %1 points outside the package").arg(entry.name));
        if (WorkbookError error = package.read(rel->target, &bytes))
            return error;
        WorkbookSheet& sheet = book->addSheet(entry.name);
        if (WorkbookError error = readWorksheet(ctx, rel->target, bytes, &sheet))
            return error;
    }
    return {};
}
