/*
 * Opens an .xlsx as a zip archive and hands out its parts unpacked, with a size limit on each.
 * open() comes first, since the other methods work on the archive handle it stores.
 * relationships() builds on contains() and read(): it finds the relationship part that belongs to
 * a given part, parses it and turns the targets into part names through resolvePartName(). Those
 * names can go straight back into read(), which is how a caller walks from one part to the next.
 */
#include "XlsxPackage.h"

#include "WorkbookLimits.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

QString zipErrorText(int code)
{
    // The error object owns the message, so the text is copied into a QString before the object is
    // released.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

}  // namespace

XlsxPackage::~XlsxPackage()
{
    // Null when open() failed or was not called. Discarding closes the archive without writing
    // anything.
    if (m_zip)
        zip_discard(m_zip);
}

WorkbookError XlsxPackage::open(const QString& path)
{
    m_path = path;
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        // Failing to open or read the file is told apart from content that is no usable zip, which
        // counts as corrupt.
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
            return WorkbookError::make(WorkbookErrorKind::ReadFailed, path, zipErrorText(code));
        return WorkbookError::make(WorkbookErrorKind::Corrupt, path, zipErrorText(code));
    }
    return {};
}

bool XlsxPackage::contains(const QString& part) const
{
    // Letter case is ignored, as in read(), so both find the same entry. Before a successful
    // open() the answer is false.
    return m_zip && zip_name_locate(m_zip, part.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

WorkbookError XlsxPackage::read(const QString& part, QByteArray* bytes) const
{
    bytes->clear();
    auto corrupt = [&](const QString& what) {
        return WorkbookError::make(WorkbookErrorKind::Corrupt, m_path, QStringLiteral("%1: %2").arg(part, what));
    };
    const zip_int64_t index = zip_name_locate(m_zip, part.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return corrupt(QStringLiteral("missing"));
    zip_stat_t stat;
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0)
        return corrupt(QString::fromLocal8Bit(zip_strerror(m_zip)));
    // The shift turns bytes into MB: 256 * 1048576 would show as 256.
    const auto tooLarge = QStringLiteral("larger than %1 MB unpacked").arg(WorkbookLimits::MaxPartBytes >> 20);
    // Refuses on the stated size alone, before any memory is reserved. When no size is stated, the
    // loop at the end enforces the limit.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(WorkbookLimits::MaxPartBytes))
        return corrupt(tooLarge);

    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        return corrupt(QString::fromLocal8Bit(zip_strerror(m_zip)));
    WorkbookError error;
    // Unpacked straight into the room the directory states, without a copy through a
    // chunk; the stated size may lie, so whatever follows it is read on below.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > 0) {
        bytes->resize(qsizetype(stat.size));
        qsizetype filled = 0;
        while (filled < bytes->size()) {
            const zip_int64_t n = zip_fread(file, bytes->data() + filled, zip_uint64_t(bytes->size() - filled));
            if (n < 0) {
                error = corrupt(QString::fromLocal8Bit(zip_file_strerror(file)));
                break;
            }
            // The data ended before the stated size. With 80 of 100 bytes filled, the resize below
            // drops the 20 that were not written.
            if (n == 0)
                break;
            filled += qsizetype(n);
        }
        bytes->resize(filled);
    }
    // The stated size may lie: stop at the limit whatever the directory says.
    char chunk[65536];
    while (!error) {
        const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
        if (n < 0) {
            error = corrupt(QString::fromLocal8Bit(zip_file_strerror(file)));
            break;
        }
        if (n == 0)
            break;
        if (bytes->size() + n > WorkbookLimits::MaxPartBytes) {
            error = corrupt(tooLarge);
            break;
        }
        bytes->append(chunk, qsizetype(n));
    }
    zip_fclose(file);
    // A failed read hands out no partial content.
    if (error)
        bytes->clear();
    return error;
}

WorkbookError XlsxPackage::relationships(const QString& part, QList<Relationship>* result) const
{
    result->clear();
    const qsizetype slash = part.lastIndexOf(u'/');
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". Without a slash lastIndexOf() is -1,
    // so the folder is empty and the whole name follows "_rels/". An empty part stands for the
    // package itself.
    const QString relsPart = part.isEmpty() ? QStringLiteral("_rels/.rels")
                                            : part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1)
                                                  + QStringLiteral(".rels");
    // A part need not have relationships: a missing file gives an empty list and no error.
    if (!contains(relsPart))
        return {};
    QByteArray bytes;
    if (WorkbookError error = read(relsPart, &bytes))
        return error;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"Relationship")
            continue;
        const auto attrs = xml.attributes();
        Relationship rel;
        rel.id = attrs.value(QLatin1String("Id")).toString();
        rel.type = attrs.value(QLatin1String("Type")).toString();
        // External targets lie outside the package and name no part, so the target stays empty,
        // but the entry is still listed with its id and type. A missing TargetMode counts as
        // internal.
        if (attrs.value(QLatin1String("TargetMode")).compare(u"External", Qt::CaseInsensitive) != 0)
            rel.target = resolvePartName(part, attrs.value(QLatin1String("Target")).toString());
        result->append(rel);
    }
    if (xml.hasError())
        return WorkbookError::make(WorkbookErrorKind::Corrupt, m_path,
                                   QStringLiteral("%1: %2").arg(relsPart, xml.errorString()));
    return {};
}

QString resolvePartName(const QString& sourcePart, const QString& target)
{
    if (target.isEmpty())
        return {};
    QString joined;
    if (target.startsWith(u'/'))
        joined = target.mid(1);
    else
        joined = sourcePart.left(sourcePart.lastIndexOf(u'/') + 1) + target;
    QStringList parts;
    for (const QString& segment : joined.split(u'/')) {
        if (segment.isEmpty() || segment == u".")
            continue;
        if (segment == u"..") {
            // A path climbing above the package root names no part, so the result is empty.
            if (parts.isEmpty())
                return {};
            parts.removeLast();
        } else {
            parts.append(segment);
        }
    }
    return parts.join(u'/');
}

bool isRelationshipType(const QString& typeUri, QStringView name)
{
    // Only the last segment is compared, so differing namespace prefixes are accepted. The slash
    // keeps "sheet" from matching a type that ends in "worksheet".
    return typeUri.endsWith(u'/' + name.toString());
}
