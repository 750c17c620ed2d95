// What the sheets and the option pages store reaches the panel: the demo project changed
// through a page's model, then generated.
#include "GeneratingFixture.h"

#include "AmibSheetModel.h"
#include "GenerateCommand.h"
#include "MessageDisplayOptions.h"
#include "RunHeader.h"
#include "SheetProtocol.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <set>

namespace {

class PageStoresGenerate : public GeneratingFixture {
protected:
    static QByteArray runHeader(const CVisuDoc& doc)
    {
        QFile file(QDir(doc.GetProjectFolder()).filePath(QStringLiteral("APPL.IMG")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().mid(32, RunHeader::Size) : QByteArray();
    }
};

// The temperature index-addressed on its sheet: the panel gets its multiplex entry, whose
// operand list the run finds.
TEST_F(PageStoresGenerate, AnIndexAddressedVariableGeneratesWithoutErrors)
{
    auto doc = openDemo();
    doc->setCurrentCommand(SheetCommand::Properties);
    doc->setCurrentObjectId(ids.temperature);
    {
        AmibSheetModel sheet(doc.get(), nullptr);
        IndexPageModel& index = sheet.index();
        index.enabled = true;
        index.TakeIndexVariable(QStringLiteral("Pressure"), ids.pressure);
        ASSERT_TRUE(index.TakeOffset(QStringLiteral("3"), 0));
        index.MarkChanged();
        ASSERT_EQ(sheet.OnSheetApply(1), 1);
    }
    ASSERT_EQ(OnGenerateCode(*doc), 0);
    EXPECT_EQ(linesWith(QStringLiteral("Errors:")), 0) << str(output.lines.join(u'\n'));
    EXPECT_EQ(linesWith(QStringLiteral("does not exist")), 0);
    // The reading over the collection and the temperature.
    EXPECT_EQ(word(runHeader(*doc), 382), 2);  // multiplex
}

// The error messages' special objects, stored on the options page, are the six words the
// panel reads in the run header.
TEST_F(PageStoresGenerate, MessageDisplayOptionsReachTheRunHeader)
{
    auto doc = openDemo();
    {
        MessageDisplayOptions options;
        ASSERT_EQ(options.Init(doc.get(), 1), 0);
        ASSERT_EQ(options.Read(), 0);
        options.marks[0] = QStringLiteral(">>");
        options.ReplaceUse('Z', options.printRecord, ids.protocol);
        options.printRecord = ids.protocol;
        options.ReplaceUse('D', options.digitals[0], ids.pumpOn);
        options.ReplaceUse('D', options.digitals[1], ids.pumpOn);
        options.digitals = {ids.pumpOn, ids.pumpOn};
        options.changed = true;
        ASSERT_EQ(options.Store(), 0);
    }
    ASSERT_EQ(OnGenerateCode(*doc), 0);
    const QByteArray header = runHeader(*doc);
    ASSERT_EQ(header.size(), RunHeader::Size);
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(word(header, RunHeader::ErrorMessageSpecials + 2 * i), 0xFFFF) << "special " << i + 1;
    EXPECT_EQ(word(header, RunHeader::ErrorMessageSpecials + 8), word(header, RunHeader::ErrorMessageSpecials + 10));
}

// The demo's recipe, stored through the recipe sheet, gives each of its four pages the
// page type 3 to 6: a call of the page-type function whose parameter block is the type as
// a 32-bit float.
TEST_F(PageStoresGenerate, RecipePagesReachThePanelWithTheirPageType)
{
    auto doc = openDemo();
    ASSERT_GT(ids.recipe, 0);
    ASSERT_EQ(OnGenerateCode(*doc), 0);
    EXPECT_EQ(linesWith(QStringLiteral("Errors:")), 0) << str(output.lines.join(u'\n'));
    const TableReader t = tables(*doc);
    const QByteArray calls = t.slot("funct", 12);
    const QByteArray parameters = t.slot("functpara", 1);
    ASSERT_FALSE(calls.isEmpty());
    std::multiset<float> types;
    for (int at = 0; at + 12 <= calls.size(); at += 12) {
        if (word(calls, at) != 0x2104)
            continue;
        const int offset = word(calls, at + 2);
        ASSERT_LE(offset + 4, parameters.size()) << "call " << at / 12;
        float type = 0;
        const uint32_t bits = dword(parameters, offset);
        std::memcpy(&type, &bits, 4);
        types.insert(type);
    }
    for (const float type : {3.0f, 4.0f, 5.0f, 6.0f})
        EXPECT_EQ(types.count(type), 1u) << type;
}

}  // namespace
