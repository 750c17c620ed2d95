// .xlsx written with libxlsxwriter, into a file beside the target that replaces the
// target only once it is complete.
#include "Workbook.h"
#include "WorkbookLimits.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <xlsxwriter.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Creates an empty file with a fresh name in the target's folder (umask applies).
bool createSiblingFile(const QString& target, QString* name, int* errorCode)
{
    const QFileInfo info(target);
    // Another name is tried only after a collision; 100 collisions in a row end as EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The target's own folder keeps the later rename within one file system. "book.xlsx" may
        // give ".book.xlsx.0a1b2c3d.tmp".
        const QString candidate = info.absolutePath() + QStringLiteral("/.%1.%2.tmp")
                                                            .arg(info.fileName())
                                                            .arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                 QLatin1Char('0'));
        // O_EXCL makes the call fail on an existing name instead of opening a file that belongs to
        // someone else.
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            *name = candidate;
            return true;
        }
        // Other errors, such as a missing folder or no permission, would meet the next name as
        // well.
        if (errno != EEXIST) {
            *errorCode = errno;
            return false;
        }
    }
    *errorCode = EEXIST;
    return false;
}

// Readers take "_xHHHH_" for the character HHHH; a text that holds such a sequence
// itself gets its "_" written as "_x005F_" so that it reads back as it was.
QString escapeLiteralEscapes(const QString& text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The sequence is seven characters long, so its closing "_" sits at i + 6 and must still
        // lie inside the text.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool hex = true;
            for (qsizetype k = i + 2; k < i + 6; ++k)
                hex = hex && isxdigit(text[k].unicode()) && text[k].unicode() < 128;
            if (hex) {
                // Only the opening "_" is replaced; the rest is copied by the following passes, so
                // "_x0041_" becomes "_x005F_x0041_". The closing "_" is examined again, as it may
                // open the next sequence in "_x0041_x0042_".
                out += QStringLiteral("_x005F_");
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Returns an empty text on success, otherwise the reason for stopping at the first problem. The
// workbook stays open either way; closing it is the caller's part.
QString writeSheets(lxw_workbook* wb, const Workbook& book)
{
    lxw_format* header = workbook_add_format(wb);
    format_set_bold(header);
    format_set_font_name(header, "Arial");
    format_set_font_size(header, 10);
    for (const WorkbookSheet& sheet : book.sheets()) {
        if (!isValidSheetName(sheet.name()))
            return QStringLiteral("sheet name \"%1\" is not allowed").arg(sheet.name());
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name().toUtf8().constData());
        if (!ws)
            return QStringLiteral("sheet \"%1\" cannot be added (name used twice?)").arg(sheet.name());
        for (const WorkbookSheet::Row& row : sheet.rows()) {
            for (const WorkbookSheet::Cell& cell : row.cells) {
                // The length is taken before escaping, which adds characters that a reader removes
                // again.
                if (cell.text.size() > WorkbookLimits::MaxCellChars)
                    return QStringLiteral("cell %1 of sheet \"%2\" holds more than %3 characters")
                        .arg(row.index + 1)
                        .arg(sheet.name())
                        .arg(WorkbookLimits::MaxCellChars);
                // Writing a string whatever the text looks like keeps "007" from turning into the
                // number 7. Row 0 gets the header format, the others the default one.
                const lxw_error rc = worksheet_write_string(ws, lxw_row_t(row.index), lxw_col_t(cell.column),
                                                            escapeLiteralEscapes(cell.text).toUtf8().constData(),
                                                            row.index == 0 ? header : nullptr);
                if (rc != LXW_NO_ERROR)
                    return QStringLiteral("sheet \"%1\": %2").arg(sheet.name(), QString::fromUtf8(lxw_strerror(rc)));
            }
        }
    }
    return {};
}

}  // namespace

// Builds the book in a sibling file and touches the target only after both the sheets and the
// closing have succeeded. Each failure after the sibling file was made also removes it.
WorkbookError writeWorkbook(const QString& path, const Workbook& book)
{
    auto failed = [&](const QString& detail) {
        return WorkbookError::make(WorkbookErrorKind::WriteFailed, path, detail);
    };
    QString temp;
    int code = 0;
    if (!createSiblingFile(path, &temp, &code))
        return failed(systemText(code));
    const QByteArray tempName = QFile::encodeName(temp);

    lxw_workbook* wb = workbook_new(tempName.constData());
    if (!wb) {
        ::unlink(tempName.constData());
        return failed(QStringLiteral("cannot start the workbook"));
    }
    const QString sheetError = writeSheets(wb, book);
    // Closing is also what writes the file, so its result counts as much as that of the sheets.
    const lxw_error rc = workbook_close(wb); // always, it frees the workbook
    // A sheet problem comes first and names the sheet; the library's closing error is used only
    // without one.
    QString detail = sheetError;
    if (detail.isEmpty() && rc != LXW_NO_ERROR)
        detail = QString::fromUtf8(lxw_strerror(rc));
    if (detail.isEmpty()) {
        // Keep the old file's permissions, writable for its owner.
        struct stat old;
        const QByteArray target = QFile::encodeName(path);
        // Without an old file the mode from creation stays. An old mode of 0444 becomes 0644.
        if (::stat(target.constData(), &old) == 0)
            ::chmod(tempName.constData(), (old.st_mode & 07777) | S_IWUSR);
        // The rename swaps the files in one step, so a reader of the path finds either the old
        // book or the complete new one.
        if (::rename(tempName.constData(), target.constData()) != 0)
            detail = systemText(errno);
    }
    if (!detail.isEmpty()) {
        ::unlink(tempName.constData());
        return failed(detail);
    }
    return {};
}
