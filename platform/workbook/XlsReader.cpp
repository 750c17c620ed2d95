// .xls (BIFF in an OLE compound file) through libfreexl.
#include "CellText.h"
#include "WorkbookFormats.h"
#include "WorkbookLimits.h"

#include <QFile>

#include <freexl.h>

namespace {

QString freexlMessage(int code)
{
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("out of memory");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE: return QStringLiteral("broken compound file header");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR: return QStringLiteral("file ends early or cannot be read");
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY: return QStringLiteral("broken sector table");
    case FREEXL_BIFF_INVALID_BOF: return QStringLiteral("broken workbook stream");
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX: return QStringLiteral("broken shared string table");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("no workbook stream in the file");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET: return QStringLiteral("text in an unknown code page");
    case FREEXL_CRAFTED_FILE: return QStringLiteral("inconsistent records");
    default: return QStringLiteral("BIFF error %1").arg(code);
    }
}

// Closes the handle on every way out.
struct XlsHandle {
    const void* handle = nullptr;
    ~XlsHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

}  // namespace

WorkbookError readXlsWorkbook(const QString& path, Workbook* book)
{
    auto corrupt = [&](const QString& detail) { return WorkbookError::make(WorkbookErrorKind::Corrupt, path, detail); };

    XlsHandle xls;
    int rc = freexl_open(QFile::encodeName(path).constData(), &xls.handle);
    if (rc != FREEXL_OK) {
        if (rc == FREEXL_FILE_NOT_FOUND)
            return WorkbookError::make(WorkbookErrorKind::ReadFailed, path);
        return corrupt(freexlMessage(rc));
    }
    unsigned int info = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return WorkbookError::make(WorkbookErrorKind::Protected, path);
    unsigned int sheetCount = 0;
    if ((rc = freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount)) != FREEXL_OK)
        return corrupt(freexlMessage(rc));

    book->setFormat(WorkbookFormat::Xls);
    for (unsigned int s = 0; s < sheetCount && s <= 0xFFFF; ++s) {
        const char* name = nullptr;
        if ((rc = freexl_get_worksheet_name(xls.handle, s, &name)) != FREEXL_OK)
            return corrupt(freexlMessage(rc));
        WorkbookSheet& sheet = book->addSheet(QString::fromUtf8(name ? name : ""));
        if ((rc = freexl_select_active_worksheet(xls.handle, s)) != FREEXL_OK)
            return corrupt(freexlMessage(rc));
        unsigned int rows = 0;
        unsigned short columns = 0;
        if ((rc = freexl_worksheet_dimensions(xls.handle, &rows, &columns)) != FREEXL_OK)
            return corrupt(freexlMessage(rc));
        if (rows > unsigned(WorkbookLimits::MaxRows) || columns > WorkbookLimits::MaxColumns)
            return corrupt(QStringLiteral("sheet %1 exceeds the sheet size").arg(sheet.name()));
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if ((rc = freexl_get_cell_value(xls.handle, r, c, &value)) != FREEXL_OK)
                    return corrupt(freexlMessage(rc));
                QString text;
                switch (value.type) {
                case FREEXL_CELL_INT: text = QString::number(value.value.int_value); break;
                case FREEXL_CELL_DOUBLE: text = numberCellText(value.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: text = QString::fromUtf8(value.value.text_value); break;
                default: break;
                }
                if (!text.isEmpty())
                    sheet.setCell(int(r), c, text);
            }
        }
    }
    return {};
}
