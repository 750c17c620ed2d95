// .xlsx (SpreadsheetML in a zip) read with QXmlStreamReader. Elements are matched by
// their local names, so transitional and strict namespaces read alike.
#include "CellText.h"
#include "WorkbookFormats.h"
#include "XlsxPackage.h"
#include "XlsxSheetRows.h"
#include "XlsxExpatReader.h"
#include "XlsxSheetScanner.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

namespace {

// The text of a shared or inline string: plain <t>, or the <t> of every rich run;
// phonetic hints are not part of the text.
QString readRichText(QXmlStreamReader& xml)
{
    // Expects the reader on the start tag of the string element and leaves it on the matching end
    // tag, so a caller can go straight on to the next sibling.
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
    // Decoded only once the runs are joined, so an escape split between two runs still counts:
    // "_x00" followed by "0A_" becomes a line feed.
    return decodeEscapes(text);
}

WorkbookError xmlError(const XlsxContext& ctx, const QString& part, const QXmlStreamReader& xml)
{
    return ctx.corrupt(part, QStringLiteral("%1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber()));
}

WorkbookError readSharedStrings(const XlsxContext& ctx, const QString& part, const QByteArray& bytes,
                                QStringList* strings)
{
    // Both quick readers are tried first; the stream reader below judges what neither takes. Cells
    // name their strings by position, so it appends one entry for each <si>, even an empty one, or
    // later indexes would shift.
    if (scanSharedStrings(bytes, strings) || readSharedStringsFast(bytes, strings))
        return {};
    QXmlStreamReader xml(bytes);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == u"si")
                strings->append(readRichText(xml));
            else
                xml.skipCurrentElement();
        }
    }
    // readNextStartElement also answers false on malformed XML, so the loops above end as if the
    // part were complete; only this check tells the two apart.
    if (xml.hasError())
        return xmlError(ctx, part, xml);
    return {};
}

WorkbookError readStyles(const XlsxContext& ctx, const QString& part, const QByteArray& bytes,
                         std::vector<NumberFormatKind>* formats)
{
    // The format ids of cellXfs are collected first and resolved after the whole part is read, so
    // the result does not depend on numFmts coming before cellXfs.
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
                    // Moves on to the end tag of the element just looked at. Without it the next
                    // readNextStartElement would meet that end tag, answer false and drop the
                    // remaining formats.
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
        return xmlError(ctx, part, xml);
    // The position in formats is what a cell's s attribute refers to. With xf ids 0, 14 and 164
    // and a numFmt for 164, s="2" gets the kind of that custom code, while 0 and 14 go to the
    // built-in table. A custom code declared under a built-in id wins over the table.
    formats->clear();
    for (int id : xfFormatIds)
        formats->push_back(customFormats.contains(id) ? customFormats.value(id) : builtinNumberFormatKind(id));
    return {};
}

// The general reader of a worksheet part, for what the fast one leaves to it.
WorkbookError readWorksheetGeneral(const XlsxContext& ctx, const QString& part, const QByteArray& bytes,
                                   WorkbookSheet* sheet)
{
    QXmlStreamReader xml(bytes);
    XlsxSheetRows rows(ctx, part, sheet);
    // Reads the children of the open <sheetData> up to its end tag. Broken XML makes every loop
    // here stop quietly, and the check at the end of the function reports it; an error of the rows
    // returns at once.
    auto readRows = [&]() -> WorkbookError {
        while (xml.readNextStartElement()) {
            if (xml.name() != u"row") {
                xml.skipCurrentElement();
                continue;
            }
            if (WorkbookError error = rows.startRow(xml.attributes().value(QLatin1String("r"))))
                return error;
            while (xml.readNextStartElement()) {
                if (xml.name() != u"c") {
                    xml.skipCurrentElement();
                    continue;
                }
                const auto attrs = xml.attributes();
                if (WorkbookError error = rows.startCell(attrs.value(QLatin1String("r")),
                                                         attrs.value(QLatin1String("t")),
                                                         attrs.value(QLatin1String("s"))))
                    return error;
                // Fresh for each cell, so one without <v> or <is> ends with empty texts. If <v> is
                // repeated, the last one counts.
                QString value, inlineText;
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"v")
                        value = xml.readElementText();
                    else if (xml.name() == u"is")
                        inlineText = readRichText(xml);
                    else
                        xml.skipCurrentElement();
                }
                // Checked before endCell: a value cut off by broken XML must neither be stored nor
                // be reported as a bad cell, such as an index out of range, in place of the XML
                // error.
                if (xml.hasError())
                    return xmlError(ctx, part, xml);
                if (WorkbookError error = rows.endCell(value, inlineText))
                    return error;
            }
        }
        return {};
    };
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == u"sheetData") {
                rows.startSheetData();
                if (WorkbookError error = readRows())
                    return error;
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError())
        return xmlError(ctx, part, xml);
    return {};
}

WorkbookError readWorksheet(const XlsxContext& ctx, const QString& part, const QByteArray& bytes,
                            WorkbookSheet* sheet)
{
    // A result from a faster reader is final, even when it is an error; only nullopt passes the
    // part on. The sheet is then replaced by an empty one of the same name, because the attempt
    // may already have stored cells that the next reader would not overwrite.
    if (std::optional<WorkbookError> result = scanWorksheet(ctx, part, bytes, sheet))
        return *result;
    // Whatever a faster reader stopped at is judged by the next, from the start.
    *sheet = WorkbookSheet(sheet->name());
    if (std::optional<WorkbookError> result = readWorksheetFast(ctx, part, bytes, sheet))
        return *result;
    *sheet = WorkbookSheet(sheet->name());
    return readWorksheetGeneral(ctx, part, bytes, sheet);
}

}  // namespace

// Finds the workbook part, lists its sheets, loads the shared strings and styles, then reads the
// worksheets in parallel. An error up to the styles leaves the book untouched; an error of a
// worksheet comes back after all the sheets were added, some of them perhaps partly filled.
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
    // There is no break, so the last usable officeDocument relationship counts.
    for (const auto& rel : rels)
        if (isRelationshipType(rel.type, u"officeDocument") && !rel.target.isEmpty())
            workbookPart = rel.target;
    // A relationship that is missing or names an absent part is no error yet: the usual part name
    // gets a try first.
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
        // Read as a flat run of tokens rather than by nesting, since <workbookPr> and <sheet> lie
        // at different depths and nothing else here matters.
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const auto attrs = xml.attributes();
            if (xml.name() == u"workbookPr") {
                const QStringView v = attrs.value(QLatin1String("date1904"));
                // Must be known before any worksheet is read, as serial dates are turned into text
                // with it. A missing attribute gives an empty view and so false.
                ctx.date1904 = v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
            } else if (xml.name() == u"sheet") {
                SheetEntry entry{attrs.value(QLatin1String("name")).toString(), {}};
                // The relationship id is the id attribute that carries a namespace. Neither its
                // prefix nor the exact namespace is checked, so both flavours of the format match.
                for (const auto& attr : attrs)
                    if (attr.name() == u"id" && !attr.namespaceUri().isEmpty())
                        entry.relId = attr.value().toString();
                entries.append(entry);
            }
        }
        if (xml.hasError())
            return xmlError(ctx, workbookPart, xml);
    }

    if (WorkbookError error = package.relationships(workbookPart, &rels))
        return error;

    // Each worksheet is unpacked and parsed on a thread of its own, into the sheet added
    // for it in tab order; the first sheet in that order that fails gives the error, and
    // the shared strings and styles fail before any sheet.
    struct Unpacked {
        WorkbookError error;
        QByteArray bytes;
    };
    // One worksheet to read. An error set while the list is built keeps the job from running, and
    // sheet points into the book, which owns it.
    struct SheetJob {
        QString name;
        QString part;
        WorkbookSheet* sheet = nullptr;
        WorkbookError error;
        QFuture<Unpacked> unpacked;  // begun while the shared strings are read
    };
    std::vector<SheetJob> jobs;
    for (const SheetEntry& entry : entries) {
        const XlsxPackage::Relationship* rel = nullptr;
        for (const auto& r : rels)
            if (r.id == entry.relId)
                rel = &r;
        // Chart and dialog sheets hold no table.
        if (!rel || !isRelationshipType(rel->type, u"worksheet"))
            continue;
        SheetJob job{entry.name, rel->target, nullptr, {}, {}};
        if (rel->target.isEmpty())
            job.error = ctx.corrupt(workbookPart, QStringLiteral("sheet %1 points outside the package").arg(entry.name));
        jobs.push_back(std::move(job));
        if (jobs.back().error)
            break;  // nothing after it counts
    }
    // A zip handle is not to be shared between threads: each unpacking opens its own.
    const auto unpack = [path](const QString& part) {
        // Runs on pool threads and may still be running when an early return below leaves this
        // function, so it holds its own copy of the path and touches no other local of the
        // function.
        Unpacked result;
        XlsxPackage own;
        if (!(result.error = own.open(path)))
            result.error = own.read(part, &result.bytes);
        return result;
    };
    // No more sheets unpacked ahead than threads to parse them.
    const int ahead = jobs.size() > 1 ? QThreadPool::globalInstance()->maxThreadCount() : 0;
    // With 8 threads and 20 sheets the first 8 start unpacking here and the other 12 are unpacked
    // by their own jobs. A single sheet gets no head start and is handled on the calling thread.
    for (int i = 0; i < ahead && size_t(i) < jobs.size(); ++i)
        if (!jobs[size_t(i)].error)
            jobs[size_t(i)].unpacked = QtConcurrent::run(unpack, jobs[size_t(i)].part);

    // Has to finish before the first worksheet is parsed: the jobs read these tables from several
    // threads without a lock. A workbook without these parts goes on with empty tables; its number
    // cells then count as plain numbers, and any shared string index is out of range.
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
    // Every sheet is added before any job runs, so that the list no longer moves under them.
    const qsizetype first = book->sheets().size();
    for (const SheetJob& job : jobs)
        book->addSheet(job.name);
    // Counted from the sheets the book already held: with two there before, job 0 gets sheet 2.
    for (size_t i = 0; i < jobs.size(); ++i)
        jobs[i].sheet = &book->sheets()[first + qsizetype(i)];
    // Called from several threads at once. Each call writes only to its own job and that job's
    // sheet, and the context is only read.
    const auto run = [&](SheetJob& job) {
        if (job.error)
            return;
        // Waits for an unpacking begun earlier and moves its bytes out, which can be done only
        // once per future. A job without a future unpacks here. The bytes are released when the
        // job ends.
        Unpacked part = job.unpacked.isValid() ? job.unpacked.takeResult() : unpack(job.part);
        if ((job.error = part.error))
            return;
        job.error = readWorksheet(ctx, job.part, part.bytes, job.sheet);
    };
    if (jobs.size() == 1)
        run(jobs.front());
    else
        QtConcurrent::blockingMap(jobs, run);
    // Looked through in tab order after all jobs are done, so the error reported does not depend
    // on timing: if the third sheet fails before the second does, the second one's error is still
    // returned.
    for (const SheetJob& job : jobs)
        if (job.error)
            return job.error;
    return {};
}
