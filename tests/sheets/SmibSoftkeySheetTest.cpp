// The string variable sheet's length rules and the softkey sheet on the demo project.
#include "SheetFixture.h"

#include "CBitmapStatic.h"
#include "CDeviceDll.h"
#include "CPageSoftkey.h"
#include "CSheetSMIB.h"
#include "CSheetSoftkey.h"
#include "CVisuDoc.h"
#include "ModalDialogs.h"
#include "QStringPrint.h"
#include "ViewFixture.h"
#include "ObjectServices.h"
#include "SmibSheetModel.h"

#include <QDialog>
#include <QDir>
#include <QImage>

namespace {

// On class 1, K30 gives 30 and NO gives 20, while an empty text, X and A1234 fall back to 40.
// Class 2 differs in its fallback of 80. For classes 3 and 4 the answer is 255 even with NO or
// K30, so the parameter has no say there.
TEST(StringMaxLength, ByClassAndParameter)
{
    struct Case {
        int deviceClass;
        const char* parameter;
        int expected;
    };
    const Case cases[] = {
        {1, "K30", 30}, {1, "NO", 20}, {1, "", 40},  {1, "X", 40},  {1, "A1234", 40},
        {2, "", 80},    {2, "NO", 20}, {2, "K64", 64}, {3, "NO", 255}, {4, "K30", 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringMaxLength(c.deviceClass, QString::fromLatin1(c.parameter)), c.expected)
            << c.deviceClass << " " << c.parameter;
}

// A function page that records what the sheets ask of it.
struct FunctionCalls {
    int stores = 0, deletes = 0;
    QList<QString> order;
};

// Keeps its counts in an object of the fixture, because the sheet owns the page and the counts are
// read after the sheet has gone.
class RecordingFunctions final : public FunctionPage {
public:
    explicit RecordingFunctions(FunctionCalls& calls) : m_calls(calls) {}
    void SetDocument(CVisuDoc*) override {}
    void SetEventMask(quint32, quint32) override {}
    // The comma keeps the key and answers 0 for success; the kept key is what GetFirstFunctionId
    // hands back.
    int LoadObject(qint32 key) override { return m_first = key, 0; }
    int Reload(qint32 key) override { return LoadObject(key); }
    int StoreFunctions(qint32) override { return ++m_calls.stores, 0; }
    qint32 GetFirstFunctionId() const override { return m_first; }
    int DeleteFunctions(qint32) override
    {
        ++m_calls.deletes;
        m_calls.order << QStringLiteral("functions");
        // Unlike loading and storing, which answer 0, a delete answers 1 for success; with it the
        // softkey delete goes on to the record.
        return 1;
    }

private:
    FunctionCalls& m_calls;
    qint32 m_first = 0;
};

class SmibSoftkeyTest : public SheetFixture {
protected:
    void SetUp() override
    {
        // The sheets are widgets, so the application has to exist before the first one is built.
        viewTestApp();
        SheetFixture::SetUp();
        doc->setCurrentLanguage(1);
        // Captures the fixture itself; the base's TearDown puts the default factories back before
        // the fixture is destroyed.
        sheetPageFactories().makeFunctionPage = [this] { return std::make_unique<RecordingFunctions>(calls); };
    }
    void TearDown() override
    {
        SetModalRunner({});
        objectServices() = ObjectServices();
        if (doc)
            doc->setCurrentDevice(nullptr);
        // Comes last because it destroys the document, from which the current device has just been
        // taken.
        SheetFixture::TearDown();
    }
    void useDevice(const char* library, const char* model)
    {
        // The device list is bound before the search, so that the device can be found by library
        // and model.
        doc->deviceList().BindAll();
        CDeviceDll* device = doc->deviceList().FindDevice(QString::fromLatin1(library), QString::fromLatin1(model));
        ASSERT_NE(device, nullptr);
        doc->setCurrentDevice(device);
    }
    // The command and the id go into the document before the model is built, as its constructor is
    // given only the document, the name and the preset.
    std::unique_ptr<SmibSheetModel> openString(int command, qint32 id, int preset = -1)
    {
        doc->setCurrentCommand(command);
        doc->setCurrentObjectId(id);
        return std::make_unique<SmibSheetModel>(doc.get(), nullptr, preset);
    }
    // The batch name gets function 8448 with the parameter.
    void giveLengthFunction(const QString& parameter)
    {
        svSMIB row;
        ASSERT_EQ(doc->recordset(TabSmib)->Read(ids.batchName, &row), 0);
        // The string's FktID and the function row's ParentID are the same new id; this shared id
        // is the link by which the string's function is found.
        row.FktID = doc->GetNewMasterID();
        ASSERT_EQ(doc->recordset(TabSmib)->Write(ids.batchName, &row), 0);
        svFUNCT call;
        call.ParentID = row.FktID;
        call.Index = 1;
        call.FktID = 8448;
        call.FktParameter = parameter;
        ASSERT_EQ(doc->recordset(TabFunct)->Write(0, &call), 0);
    }
    // Starts from the record that a read with id 0 fills in, then sets its own fields. Write puts
    // the new row's ID into the record, so the returned copy can be compared with what the entry
    // function answers.
    svSOFTKEY addSoftkey(qint32 fktId)
    {
        svSOFTKEY key;
        doc->recordset(TabSoftkey)->Read(0, &key);
        key.ParentID = ids.startPage;
        key.Index = 2;
        key.FktID = fktId;
        key.Comment = QStringLiteral("F2");
        EXPECT_EQ(doc->recordset(TabSoftkey)->Write(0, &key), 0);
        return key;
    }

    FunctionCalls calls;
};

// On the text panel the existing string takes 30 from its K30 function, and a new string without
// one gets 20. The second panel allows 255 whatever the function says.
TEST_F(SmibSoftkeyTest, MaximumLengthFollowsTheLengthFunction)
{
    giveLengthFunction(QStringLiteral("K30"));
    useDevice("dev___text.so", "QP-21");
    EXPECT_EQ(openString(SheetCommand::Properties, ids.batchName)->basic().MaxLength(), 30);
    // Without the function the parameter reads "NO".
    EXPECT_EQ(openString(SheetCommand::New, 0)->basic().MaxLength(), 20);
    useDevice("dev___visu.so", "QP-60");
    auto sheet = openString(SheetCommand::Properties, ids.batchName);
    int asked = 0;
    // Counts how often the parameter is asked for; the count must stay 0, so the lookup is skipped
    // where it cannot change the answer.
    sheet->basic().functionParameter = [&](int) { return ++asked, QStringLiteral("K30"); };
    EXPECT_EQ(sheet->basic().MaxLength(), 255);
    EXPECT_EQ(asked, 0);
}

// The default text has 12 characters, so a length of 10 fails at the length field and the
// message's third insert names the 12 that are needed. A length of exactly 12 passes, so the limit
// is inclusive.
TEST_F(SmibSoftkeyTest, LengthBelowTheDefaultTextFailsAtTheLength)
{
    auto sheet = openString(SheetCommand::Properties, ids.batchName);
    SmibFailure failure;
    EXPECT_FALSE(sheet->basic().ExchangeValues(QStringLiteral("Twelve chars"), QStringLiteral("10"), &failure));
    EXPECT_EQ(failure.message, 1212u);
    EXPECT_EQ(failure.control, SmibBasisModel::IdLength);
    EXPECT_EQ(failure.inserts[2], QStringLiteral("12"));
    EXPECT_TRUE(sheet->basic().ExchangeValues(QStringLiteral("Twelve chars"), QStringLiteral("12"), &failure));
}

TEST_F(SmibSoftkeyTest, PresetLengthAndWhereUsed)
{
    // The preset of 16 must reach the stored row without being entered anywhere on the page.
    auto sheet = openString(SheetCommand::New, 0, 16);
    sheet->basic().typedName = QStringLiteral("Operator");
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    svSMIB row;
    ASSERT_EQ(doc->recordset(TabSmib)->Read(sheet->ResultId(), &row), 0);
    EXPECT_EQ(row.Length, 16);
    EXPECT_EQ(row.Name, QStringLiteral("Operator"));

    int code = 0;
    objectServices().ShowCrossReference = [&](CVisuDoc*, int c) { code = c; };
    doc->setCurrentObjectId(ids.batchName);
    doc->setCurrentCommand(SheetCommand::WhereUsed);
    // Where-used answers 0 because no object was edited; its effect is the code passed to the
    // hook.
    EXPECT_EQ(OnPropertySMIB(doc.get(), nullptr, -1), 0);
    EXPECT_EQ(code, 25);
}

TEST_F(SmibSoftkeyTest, SoftkeyServesOnlyItsCommands)
{
    svSOFTKEY key = addSoftkey(0);
    int shown = 0;
    // Counts each dialog that reaches the runner, so a sheet opened and cancelled at once would
    // still be noticed.
    SetModalRunner([&](QDialog&) { return ++shown, int(QDialog::Rejected); });
    for (const int command : {SheetCommand::New, SheetCommand::CopyAs, SheetCommand::WhereUsed}) {
        doc->setCurrentCommand(command);
        EXPECT_EQ(OnPropertySoftkey(doc.get(), &key), 0);
    }
    EXPECT_EQ(shown, 0);
}

// The dialog ends as cancelled both times and the apply flag makes the difference: without Apply
// the answer is 0, after Apply it is the softkey's ID.
TEST_F(SmibSoftkeyTest, SoftkeyCancelAndApply)
{
    useDevice("dev___text.so", "QP-21");
    // The page count below rests on this panel lacking the feature, so that is checked first.
    ASSERT_FALSE(doc->currentDevice()->HasFeature(SoftkeySheetModel::FeatureSoftkeyFunctions));
    svSOFTKEY key = addSoftkey(0);
    bool apply = false;
    int pages = 0;
    bool functionPage = false;
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetSoftkey&>(dialog);
        pages = sheet.GetPageCount();
        functionPage = sheet.model().HasFunctionPage();
        if (apply)
            sheet.ApplyNow();
        return int(QDialog::Rejected);
    });
    doc->setCurrentCommand(SheetCommand::Edit);
    EXPECT_EQ(OnPropertySoftkey(doc.get(), &key), 0);
    // The runner returns without showing or closing the sheet, and the depth must be balanced even
    // so.
    EXPECT_EQ(doc->sheetDepth(), 0);
    apply = true;
    EXPECT_EQ(OnPropertySoftkey(doc.get(), &key), key.ID);
    // A panel without softkey functions: the softkey page alone, and the
    // (unchanged) function list is written all the same.
    EXPECT_FALSE(functionPage);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(calls.stores, 1);
}

// Key.png is 24 by 16 and is shown at its own size. Wide.png, 640 by 120, is divided by 4 to 160
// by 30, keeping its proportions. For the missing file the bitmap is empty, yet the label still
// gives the name in the record's spelling, not the file's.
TEST_F(SmibSoftkeyTest, TheSoftkeyPageShowsThePictureItNames)
{
    const QString folder = QDir(doc->GetProjectFolder()).filePath(QStringLiteral("Grafic"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage key(24, 16, QImage::Format_RGB32);
    key.fill(Qt::red);
    ASSERT_TRUE(key.save(folder + QStringLiteral("/Key.png")));
    QImage wide(640, 120, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(folder + QStringLiteral("/Wide.png")));

    struct Case {
        const char* name;
        QSize shown;
    };
    // Found case-blind in the picture folder; a large one scaled to fit; a missing one named only.
    for (const Case& c : {Case{"key.PNG", {24, 16}}, Case{"Wide.png", {160, 30}}, Case{"Gone.png", {0, 0}}}) {
        svSOFTKEY record = addSoftkey(0);
        record.Grafic = QString::fromLatin1(c.name);
        // A default QSize is -1 by -1, which no case expects, so a dialog without the softkey page
        // fails even for the missing picture.
        QSize shown;
        QString named;
        SetModalRunner([&](QDialog& dialog) {
            auto* page = dialog.findChild<CPageSoftkey*>();
            if (page) {
                // Read inside the runner, while the page and its widgets exist.
                shown = page->picture()->bitmap().size();
                named = page->pictureName()->text();
            }
            return int(QDialog::Rejected);
        });
        doc->setCurrentCommand(SheetCommand::Edit);
        OnPropertySoftkey(doc.get(), &record);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(str(named), c.name);
    }
}

// The key gets a fresh function id, so there is a list to delete along with the record. The
// function page must be asked once, and the entry answers the softkey's ID, not the 1 that
// clearing a variable gives.
TEST_F(SmibSoftkeyTest, SoftkeyDeleteRemovesFunctionsThenRecord)
{
    svSOFTKEY key = addSoftkey(doc->GetNewMasterID());
    doc->setCurrentCommand(SheetCommand::Clear);
    EXPECT_EQ(OnPropertySoftkey(doc.get(), &key), key.ID);
    EXPECT_EQ(calls.deletes, 1);
    // The row is looked up by its own ID, since its owner key has changed and would no longer lead
    // to it.
    svSOFTKEY row;
    // Withdrawn: the owner is negated.
    ASSERT_EQ(doc->recordset(TabSoftkey)->Read_ID(key.ID, &row), 0);
    EXPECT_LT(row.ParentID, 0);
}

}  // namespace
