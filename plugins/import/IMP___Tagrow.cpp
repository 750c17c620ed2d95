// The tag-list import plug-in: the program lists it by its description and, when the
// user picks it, has it write the exchange workbook from a DeltaV tag file.
#include "TagList.h"

#include "ExcelDatabase.h"
#include "ExchangeSheets.h"
#include "LanguagePack.h"
#include "ProgramGlobals.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "WorkbookMessages.h"
#include "WriteEmbeddedFile.h"

#include <QFile>

#include <cstring>

namespace {

const char* const Description = "DeltaV";
const QString MessagePrefix = QStringLiteral("DeltaV ");

// The file the user picks, read whole; empty when cancelled or unreadable.
QString readChosenFile(unsigned filterId, unsigned titleId)
{
    const QString path = userPrompts().openFileName(loadText(titleId), g_sSaveOpenDir, loadText(filterId));
    if (path.isEmpty())
        return {};
    // Called before the file is opened, so it takes effect even when the read then fails.
    g_SetSaveOpenDir(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return tagrow::decodeUtf16Le(file.readAll());
}

}  // namespace

// Returns the full length of the description whatever was copied, so a call with a null buffer or
// a size of 0 just asks for it. With size 4 the buffer gets "Del" and a zero, and the result is
// still 6.
extern "C" __attribute__((visibility("default"))) int GetDescription(char* buf, int size)
{
    const int length = int(std::strlen(Description));
    if (buf && size > 0) {
        std::strncpy(buf, Description, size_t(size));
        buf[size - 1] = 0;
    }
    return length;
}

extern "C" __attribute__((visibility("default"))) void CreateEcxelSheet(const char* utf8Path)
{
    QString path = QString::fromUtf8(utf8Path ? utf8Path : "");
    if (path.isEmpty())
        return;
    WriteEmbeddedFile(path);  // over a read-only file too; empties path on failure
    if (path.isEmpty())
        return;
    ExcelDatabase book;
    if (WorkbookError error = book.open(path)) {
        ShowWorkbookError(error);
        return;
    }
    // Any other number of tables ends the import without a message, before the user is asked for
    // files.
    if (book.tableNames().size() != 5) {
        book.discard();
        return;
    }
    tagrow::TypeTable types = tagrow::defaultTypes();
    // Cancelling this choice keeps "INT" for every type index; the tag file is still asked for.
    const QString typeList = readChosenFile(5686, 5687);
    if (!typeList.isEmpty())
        tagrow::scanTypeList(typeList, types);
    // An empty text gives no tags here, so no rows are added and the workbook is closed as usual.
    const tagrow::TagFile tags = tagrow::readTagFile(readChosenFile(5688, 5689));
    const tagrow::TagRows rows = tagrow::tagRows(types, tags);
    // Stops at the first row that fails and hands its error back; a default WorkbookError means
    // success.
    const auto add = [&](ExchangeSheet sheet, const QList<QStringList>& list) {
        for (const QStringList& row : list)
            if (WorkbookError error = book.addRow(exchangeSheetDef(sheet), row))
                return error;
        return WorkbookError();
    };
    WorkbookError error = add(ExchangeSheet::DMIB, rows.dmib);
    if (!error)
        error = add(ExchangeSheet::SMIB, rows.smib);
    if (!error)
        error = add(ExchangeSheet::AMIB, rows.amib);
    if (error) {
        book.discard();
        DisplayUserMessage(5690, CaptionError, MessageBox::IconWarning, MessagePrefix, QString());
        return;
    }
    if (WorkbookError closing = book.close()) {
        DisplayUserMessage(5690, CaptionError, MessageBox::IconWarning, MessagePrefix, QString());
        return;
    }
    // Comes after the close: these names got no row, but the rows of the other tags stay in the
    // workbook.
    if (!tags.missing.isEmpty())
        DisplayUserMessage(62964, CaptionWarning, MessageBox::IconWarning, MessagePrefix, tags.missing.join(u", "));
}
