// The text-list list's extra column on a text panel shows the number the list's sheet
// stored, read from the rows as the sheet writes them.
#include "CDeviceDll.h"
#include "DocumentFixture.h"
#include "ExtraColumn.h"
#include "FieldListRows.h"
#include "ReferenceTexts.h"
#include "SheetProtocol.h"
#include "TmibSheetModel.h"

namespace {

class TextListNumberColumn : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
        doc->deviceList().BindAll();
        CDeviceDll* textPanel = doc->deviceList().FindDevice(QStringLiteral("dev___text.so"), QStringLiteral("QP-21"));
        ASSERT_NE(textPanel, nullptr);
        doc->setCurrentDevice(textPanel);
    }
    // A new list with its entries and number, stored through the sheet.
    qint32 storeList(const QStringList& entries, int numberField)
    {
        doc->setCurrentCommand(SheetCommand::New);
        doc->setCurrentObjectId(0);
        FieldListRows rows;
        TmibSheetModel list(rows, TmibSheetModel::Kind::TextList);
        EXPECT_EQ(list.Init(doc.get(), nullptr), 0);
        EXPECT_EQ(list.Read(0), 0);
        EXPECT_TRUE(list.numberFieldShown());
        for (int i = 0; i < entries.size(); ++i)
            EXPECT_EQ(list.SaveRow(-1, entries[i], i, i), 0);
        list.numberField = numberField;
        EXPECT_EQ(list.StoreAll(), 0);
        doc->setCurrentCommand(0);
        return list.resultId();
    }
    std::unique_ptr<CVisuDoc> doc;
};

TEST_F(TextListNumberColumn, ShowsTheNumberTheSheetStoredAfterTheEntries)
{
    const qint32 withEntries = storeList({QStringLiteral("Off"), QStringLiteral("On")}, 250);
    const qint32 withoutEntries = storeList({}, 17);
    ASSERT_GT(withEntries, 0);
    ASSERT_GT(withoutEntries, 0);
    ReferenceTexts lookups(doc->GetDatabase());
    ExtraColumnContext context;
    context.nodeType = 13;
    context.projectFolder = doc->GetProjectFolder();
    EXPECT_EQ(ExtraColumnText(context, lookups, withEntries), QStringLiteral("250"));
    EXPECT_EQ(ExtraColumnText(context, lookups, withoutEntries), QStringLiteral("17"));
}

}  // namespace
