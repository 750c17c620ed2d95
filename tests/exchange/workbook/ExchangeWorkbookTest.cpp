/*
 * Runs exchange workbooks through real files in a temporary folder: creating one from the embedded
 * template, appending rows and reading the result back. An append opens the workbook, adds rows
 * one at a time and closes it, and a failed write is reported at the close. Messages to the user
 * are caught by ScriptedPrompts, so the tests can check their number and wording as well as the
 * file contents. The cases also cover read-only files, sheets with other column orders, the old
 * .xls format and files that are no workbooks.
 */
#include "ExchangeRows.h"
#include "ExchangeSheets.h"
#include "LanguagePack.h"
#include "ScriptedPrompts.h"
#include "WorkbookMessages.h"
#include "WriteEmbeddedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString c_Data = QStringLiteral(VISTREL_TEST_DATA "/workbook/");

// Every case reads the English texts, whatever an earlier case of the binary left.
class ExchangeWorkbook : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto pack = std::make_shared<LanguagePack>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no case runs without
        // its texts.
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
    }
    void TearDown() override { setCurrentLanguagePack(nullptr); }
};

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A read error marks the test as failed with its description but does not end it; the caller then
// gets the book as the reader left it.
Workbook read(const QString& path)
{
    Workbook book;
    const WorkbookError error = readWorkbook(path, &book);
    EXPECT_FALSE(error) << workbookErrorDescription(error).toStdString();
    return book;
}

// A row without address or state texts, so those cells are empty and must also come back empty
// from the file.
QStringList digitalRow(const QString& name, const QString& comment = {})
{
    DmibExchangeValues v;
    v.name = name;
    v.mode = 4;
    v.comment = comment;
    return exchangeRowDMIB(v);
}

}  // namespace

TEST_F(ExchangeWorkbook, NewWorkbookHasTheFiveSheetsAndTheirHeadersOnly)
{
    QTemporaryDir dir;
    QString path = dir.filePath("Export_0.xlsx");
    ScriptedPrompts prompts;
    // The path is passed by reference and reports the result: unchanged on success, emptied on
    // failure. That is why it is not const here.
    WriteEmbeddedFile(path);
    EXPECT_EQ(path, dir.filePath("Export_0.xlsx"));
    EXPECT_TRUE(prompts.prompts().isEmpty());

    const Workbook book = read(path);
    // A table name is the sheet name with "$" appended; the order is that of the sheets in the
    // workbook.
    EXPECT_EQ(book.tableNames(), (QStringList{"SMIB$", "AMIB$", "DMIB$", "STATUSMSG$", "ERRORMSG$"}));
    const QStringList address{"Adr_Base", "Adr_Offs", "Adr_Bit", "Adr_Type", "Adr_Frmt"};
    const QList<QPair<QString, QStringList>> headers{
        {"SMIB$", QStringList{"Name", "Group1", "Mode", "DefStr", "Length"} + address + QStringList{"Comment"}},
        {"AMIB$", QStringList{"Name", "Group1", "Mode", "Type", "Oplaus", "Uplaus", "DecimalSet"} + address
                      + QStringList{"Comment"}},
        {"DMIB$", QStringList{"Name", "Group1", "Mode", "Text_0", "Text_1"} + address + QStringList{"Comment"}},
        {"STATUSMSG$", {"Name", "Group1", "Text", "BitOffset", "ErrorNumber", "Prio", "Printer", "Window", "MsgCome",
                        "MsgGoes", "Comment"}},
        {"ERRORMSG$", {"Name", "Group1", "Text", "BitOffset", "ErrorNumber", "Prio", "Hupe", "Lampe", "Quit",
                       "Printer", "Relais", "Disk", "Window", "MsgCome", "MsgGoes", "MsgQuit", "Comment"}},
    };
    for (const auto& [table, columns] : headers) {
        const WorkbookSheet* sheet = book.sheetOfTable(table);
        ASSERT_TRUE(sheet) << table.toStdString();
        EXPECT_EQ(sheet->columnNames(), columns) << table.toStdString();
        // Row 0 holds the headers, so one row means no records.
        EXPECT_EQ(sheet->rows().size(), 1u) << "nothing but the header row";
    }
}

TEST_F(ExchangeWorkbook, TemplateOverAReadOnlyFileAndItsFailure)
{
    QTemporaryDir dir;
    QString path = dir.filePath("locked.xlsx");
    {
        // The inner block closes the file before its permissions are changed and it is
        // overwritten.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old content");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    ScriptedPrompts prompts;
    WriteEmbeddedFile(path);
    ASSERT_FALSE(path.isEmpty());
    // Five sheets show that the template really replaced the old text, although the file was
    // read-only.
    EXPECT_EQ(read(path).tableNames().size(), 5);

    // Missing folders are not created, so the write fails and empties the path.
    QString bad = dir.filePath("no/such/folder/x.xlsx");
    WriteEmbeddedFile(bad);
    EXPECT_TRUE(bad.isEmpty());
    // One prompt in total, so overwriting the read-only file above raised none.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].caption, "Error 5690");
    EXPECT_EQ(prompts.prompts()[0].text, "The Excel workbook cannot be written.");
}

TEST_F(ExchangeWorkbook, RowsWrittenReadBackAndAppendKeepsEarlierRows)
{
    QTemporaryDir dir;
    QString path = dir.filePath("export.xlsx");
    ScriptedPrompts prompts;
    WriteEmbeddedFile(path);

    MessageExchangeValues message;
    message.name = QString::fromUtf8("Störung");
    message.text = QString::fromUtf8("Überdruck ÄÖÜ");
    message.errorGroup = 0x1001;
    const QList<QStringList> first{digitalRow("Motor", QString(300, u'c')), digitalRow("Pump")};

    ExcelDatabase db;
    ASSERT_TRUE(OpenWorkbookForAppend(db, path));
    // addRow returns an error value that is false when all went well, hence ASSERT_FALSE, whereas
    // opening and closing return true for success.
    for (const QStringList& row : first)
        ASSERT_FALSE(db.addRow(exchangeSheetDef(ExchangeSheet::DMIB), row));
    ASSERT_FALSE(db.addRow(exchangeSheetDef(ExchangeSheet::ERRORMSG), exchangeRowERRORMSG(message)));
    ASSERT_TRUE(CloseWorkbookAfterAppend(db));

    Workbook book = read(path);
    QList<QStringList> dmib = book.sheetOfTable("DMIB$")->records();
    ASSERT_EQ(dmib.size(), 2);
    EXPECT_EQ(dmib[0].last(), QString(254, u'c')); // comment of 300 characters stored as 254
    // The whole row must match, including its empty cells.
    EXPECT_EQ(dmib[1], first[1]);
    EXPECT_EQ(book.sheetOfTable("ERRORMSG$")->records(), QList<QStringList>{exchangeRowERRORMSG(message)});

    // The same objects again: added after the rows already there.
    ASSERT_TRUE(OpenWorkbookForAppend(db, path));
    for (const QStringList& row : first)
        ASSERT_FALSE(db.addRow(exchangeSheetDef(ExchangeSheet::DMIB), row));
    ASSERT_TRUE(CloseWorkbookAfterAppend(db));
    // The file now holds both rounds: the first two records from before, the new ones at index 2
    // and 3. Equal names are not merged.
    dmib = read(path).sheetOfTable("DMIB$")->records();
    ASSERT_EQ(dmib.size(), 4);
    EXPECT_EQ(dmib[2][0], "Motor");
    EXPECT_EQ(dmib[3][0], "Pump");
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(ExchangeWorkbook, AppendPlacesValuesByHeaderAndAddsWhatIsMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("foreign.xlsx");
    // Made elsewhere: DMIB with its columns shuffled and without Comment, no AMIB sheet.
    Workbook foreign;
    // The sheet is added by its plain name and later found as the table "DMIB$".
    WorkbookSheet& sheet = foreign.addSheet("DMIB");
    const QStringList shuffled{"Mode", "Name", "Adr_Frmt", "Adr_Type", "Adr_Bit", "Adr_Offs", "Adr_Base",
                               "Text_1", "Text_0", "Group1"};
    for (int c = 0; c < shuffled.size(); ++c)
        sheet.setCell(0, c, shuffled[c]);
    // Two cells of the earlier row are filled; the others must read back as empty texts.
    sheet.setCell(1, 0, "4");
    sheet.setCell(1, 1, "Earlier");
    ASSERT_FALSE(writeWorkbook(path, foreign));

    DmibExchangeValues v;
    v.name = "Valve";
    v.group1 = "G";
    v.mode = 1;
    v.text0 = "closed";
    v.text1 = "open";
    // Five different numbers, so that two swapped address columns would be noticed.
    v.address = ExchangeAddress{1, 2, 3, 4, 5};
    v.comment = "note";
    AmibExchangeValues a;
    a.name = "Level";
    a.type = 11;

    ScriptedPrompts prompts;
    ExcelDatabase db;
    ASSERT_TRUE(OpenWorkbookForAppend(db, path));
    ASSERT_FALSE(db.addRow(exchangeSheetDef(ExchangeSheet::DMIB), exchangeRowDMIB(v)));
    ASSERT_FALSE(db.addRow(exchangeSheetDef(ExchangeSheet::AMIB), exchangeRowAMIB(a)));
    ASSERT_TRUE(CloseWorkbookAfterAppend(db));

    const Workbook book = read(path);
    // The missing AMIB sheet is added behind the existing one.
    EXPECT_EQ(book.tableNames(), (QStringList{"DMIB$", "AMIB$"}));
    const WorkbookSheet* dmib = book.sheetOfTable("DMIB$");
    // The foreign column order is kept, and the missing Comment column is added at the end.
    EXPECT_EQ(dmib->columnNames(), shuffled + QStringList{"Comment"});
    // The earlier row gets an empty cell under the new Comment column. In the Valve row the
    // address 1 to 5 appears as 5 to 1, because this header lists Adr_Frmt first and Adr_Base
    // last.
    EXPECT_EQ(dmib->records(),
              (QList<QStringList>{{"4", "Earlier", "", "", "", "", "", "", "", "", ""},
                                  {"1", "Valve", "5", "4", "3", "2", "1", "open", "closed", "G", "note"}}));
    const WorkbookSheet* amib = book.sheetOfTable("AMIB$");
    EXPECT_EQ(amib->columnNames(), exchangeColumnNames(ExchangeSheet::AMIB));
    EXPECT_EQ(amib->records(), QList<QStringList>{exchangeRowAMIB(a)});
}

TEST_F(ExchangeWorkbook, AppendingToAnXlsTellsTheUserAndWritesTheXlsxBeside)
{
    QTemporaryDir dir;
    const QString xls = dir.filePath("Export_0.xls");
    // Works on a copy, so the shared test data stays as it is.
    ASSERT_TRUE(QFile::copy(c_Data + "mixed.xls", xls));
    const QByteArray before = readAll(xls);

    ScriptedPrompts prompts;
    ExcelDatabase db;
    // Opening succeeds although an .xls cannot be extended; the user is told at this point, before
    // a row is added.
    ASSERT_TRUE(OpenWorkbookForAppend(db, xls));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].text,
              QStringLiteral("The workbook %1 is in the Excel 97 format (.xls), which cannot be extended. "
                             "The rows are written to %2 instead.")
                  .arg(xls, dir.filePath("Export_0.xlsx")));
    ASSERT_FALSE(db.addRow(exchangeSheetDef(ExchangeSheet::DMIB), digitalRow("Motor")));
    ASSERT_TRUE(CloseWorkbookAfterAppend(db));
    // The rows went to the .xlsx, so the .xls must still be the same byte for byte.
    EXPECT_EQ(readAll(xls), before);

    const Workbook book = read(dir.filePath("Export_0.xlsx"));
    // The sheets of the .xls are carried over, and the new DMIB sheet follows them.
    EXPECT_EQ(book.tableNames(), (QStringList{"Vars$", "'My Sheet'$", "DMIB$"}));
    EXPECT_EQ(book.sheetOfTable("DMIB$")->records(), QList<QStringList>{digitalRow("Motor")});
}

TEST_F(ExchangeWorkbook, BadWorkbooksAreShownAndLeftAsTheyWere)
{
    QTemporaryDir dir;
    const QString noise = dir.filePath("noise.xls");
    {
        QFile f(noise);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no workbook at all");
    }
    ScriptedPrompts prompts;
    ExcelDatabase db;
    // The .xls extension is not enough: the content is checked on opening, and the failure is
    // shown to the user right away.
    EXPECT_FALSE(OpenWorkbookForAppend(db, noise));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].caption, "Error 55102");
    EXPECT_EQ(prompts.prompts()[0].text,
              QStringLiteral("The file %1 is not an Excel workbook (.xls or .xlsx).").arg(noise));
    EXPECT_EQ(readAll(noise), "this is no workbook at all");

    // The write fails (a folder holds the name of the new .xlsx): message, .xls untouched.
    const QString xls = dir.filePath("old.xls");
    ASSERT_TRUE(QFile::copy(c_Data + "mixed.xls", xls));
    // A folder of that name stands where the .xlsx has to go, so the write must fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir("old.xlsx"));
    const QByteArray before = readAll(xls);
    // Forgets the message about the noise file, so that the count below starts at zero.
    prompts.clear();
    ASSERT_TRUE(OpenWorkbookForAppend(db, xls));
    // Adding the row still succeeds; the blocked target shows up at the close.
    ASSERT_FALSE(db.addRow(exchangeSheetDef(ExchangeSheet::DMIB), digitalRow("Motor")));
    EXPECT_FALSE(CloseWorkbookAfterAppend(db));
    // The first prompt is the notice about the .xls format from opening, the second the failed
    // write.
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts()[1].caption, "Error 55104");
    // Compares the text up to the line break; the detail behind it is left open.
    EXPECT_TRUE(prompts.prompts()[1].text.startsWith(
        QStringLiteral("The workbook %1 cannot be written. The file stays as it was.\n").arg(dir.filePath("old.xlsx"))));
    EXPECT_EQ(readAll(xls), before);

    // The error is built by hand, so no damaged file is needed to check the wording. The detail
    // goes on a second line.
    const WorkbookError corrupt = WorkbookError::make(WorkbookErrorKind::Corrupt, "/x/book.xlsx", "xl/workbook.xml: missing");
    EXPECT_EQ(workbookErrorMessage(corrupt),
              "The workbook /x/book.xlsx is damaged and cannot be read.\nxl/workbook.xml: missing");
}
