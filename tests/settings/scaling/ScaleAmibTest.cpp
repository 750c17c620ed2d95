// The scaling of analog variables on the demo project (a graphic panel) with the program's
// scaling definition files: layouts, reading, checking and storing with use counts.
#include "CCBObjektNameEdit.h"
#include "CPageAMIB_Basis.h"
#include "CPageFunction.h"
#include "FunctionPageModel.h"
#include "CPageScaleAmib.h"
#include "CSheetAMIB.h"
#include "ControlIds.h"
#include "LanguagePackList.h"
#include "ScaleAmibModel.h"
#include "SheetFixture.h"
#include "TestApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

// Exercises the scaling model on three levels: its layout functions without a document, the model
// against the demo project, and the scaling page inside the variable's sheet. A test reads a
// variable's scaling, sets variant and fields, runs Check and then StoreScaling, and compares the
// result with the VFUNCT rows and the use counts of the referenced variables. Fields and rows are
// turned into short strings so that one comparison covers a whole layout. The model works on the
// fixture's document, so that must exist before the model is initialised.
QString fieldsText(const ScalingFields& f)
{
    QStringList parts;
    for (const auto& field : f)
        parts << (field.variable ? QStringLiteral("A%1").arg(field.id) : field.number);
    return parts.join(u' ');
}

class ScaleAmibTest : public SheetFixture {
protected:
    // The application object comes first, then the base fixture; Init needs the document, so it
    // has to stay last.
    void SetUp() override
    {
        testApplication();
        SheetFixture::SetUp();
        model.Init(doc.get());
    }
    // VFUNCT rows of a variable: "Index:FktID:parameters".
    QStringList rowsOf(qint32 parent)
    {
        // The rows are read by SQL past the model, so a test sees what is really in the database.
        // FktID is printed in hexadecimal: a row at index 2 reads "2:2111:" followed by its
        // parameters.
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement(
            "SELECT [Index], FktID, FktParameter FROM VFUNCT WHERE ParentID = ? ORDER BY [Index]", &error);
        st->bindInt(1, parent);
        QStringList rows;
        while (st->step() == SQLITE_ROW)
            rows << QStringLiteral("%1:%2:%3").arg(st->columnInt(0)).arg(st->columnInt(1), 0, 16).arg(st->columnText(2));
        return rows;
    }
    // Compares the text up to the first percent sign, since what follows it in the template is
    // replaced when the message is shown.
    bool prompted(unsigned id) const
    {
        const QString text = loadText(id).section(u'%', 0, 0);
        for (const auto& p : prompts.prompts())
            if (p.text.startsWith(text))
                return true;
        return false;
    }
    ScaleAmibModel model;
};

}  // namespace

TEST(ScalingLayoutTest, ParseAndBuildRoundTripPerFamilyAndVariant)
{
    // The field order differs from the token order. With family 2, variant 1, "K1;K2;K3;K4;" gives
    // "3 1 4 2": field 0 is the third token, field 1 the first, field 2 the fourth and field 3 the
    // second. Family 3 writes groups of three, a flag, a constant and a variable: "K1;K0;A5;" is
    // variable 5, "K0;K3;A9;" is the constant 3. Its last token is the separate value that lands
    // in "last".
    const struct {
        int family, variant;
        const char* text;
        const char* fields;
        int last;
    } cases[] = {
        {2, 1, "K1;K2;K3;K4;", "3 1 4 2", 0},
        {2, 2, "A5;A6;K0;K7;A9;", "A5 A6 7 0", 0},
        {2, 2, "A5;A6;K1;K0;A8;", "A5 A6 A8 0", 0},
        {3, 1, "K0;K1;A9;K1;K0;A5;K0;K3;A9;K0;K4;A9;K1;", "3 1 4 A5", 1},
        {3, 2, "K1;K0;A5;K0;K2;A9;K0;", "A5 2 0 0", 0},
    };
    // Rebuilding passes 9 as the variable's own id. It fills the variable places that are not in
    // use, which is why "A9" appears in the texts but not in the parsed fields.
    for (const auto& c : cases) {
        ScalingFields fields;
        int last = 0;
        ScaleAmibModel::ParseString(c.family, c.variant, QString::fromLatin1(c.text), fields, &last);
        EXPECT_EQ(fieldsText(fields), QString::fromLatin1(c.fields)) << c.text;
        EXPECT_EQ(last, c.last) << c.text;
        EXPECT_EQ(ScaleAmibModel::BuildString(c.family, c.variant, fields, last, 9), QString::fromLatin1(c.text));
    }
    // A missing token reads as the constant 0.
    ScalingFields fields;
    ScaleAmibModel::ParseString(2, 1, QStringLiteral("K1;"), fields, nullptr);
    EXPECT_EQ(ScaleAmibModel::BuildString(2, 1, fields, 0, 9), QStringLiteral("K1;K0;K0;K0;"));
    ScaleAmibModel::ParseString(3, 2, QString(), fields, nullptr);
    EXPECT_EQ(ScaleAmibModel::BuildString(3, 2, fields, 0, 9), QStringLiteral("K0;K0;A9;K0;K0;A9;K0;"));
    // The values agree with two bits per field, field 0 in the top pair: 01 for a number, 10 for a
    // variable, 11 for both. 0xAC is 10 10 11 00, so fields 0 and 1 take variables, field 2 takes
    // either and field 3 neither, as the checks further down confirm.
    EXPECT_EQ(ScaleAmibModel::AllowedKinds(2, 1), 0x55u);
    EXPECT_EQ(ScaleAmibModel::AllowedKinds(2, 2), 0xACu);
    EXPECT_EQ(ScaleAmibModel::AllowedKinds(3, 1), 0xFFu);
    EXPECT_EQ(ScaleAmibModel::AllowedKinds(3, 2), 0xF0u);
    EXPECT_EQ(ScaleAmibModel::AllowedKinds(4, 1), 0u);
}

TEST_F(ScaleAmibTest, NewRowsStartFromTheDefaultsOfTheFamily)
{
    const qint32 id = addAnalog(QStringLiteral("Level"));
    // The new variable has no scaling row, so ReadScaling fills the model with defaults and
    // ScalingPresent stays false.
    model.ReadScaling(id);
    EXPECT_FALSE(model.ScalingPresent());
    EXPECT_EQ(model.row().FktParameter, QStringLiteral("K100;K100;K0;K0;"));
    EXPECT_EQ(model.row().State, 0);
    EXPECT_EQ(model.row().State1, 32);
    EXPECT_EQ(model.variant(), 1);

    // The scaling is read again after the change of family, because the default row is compared as
    // ReadScaling leaves it. Both default texts stand for the same fields, 0 100 0 100; in family
    // 3 the own id fills the variable place of each group.
    model.setFamily(3);
    model.ReadScaling(id);
    EXPECT_EQ(model.row().FktParameter,
              QStringLiteral("K0;K100;A%1;K0;K100;A%1;K0;K0;A%1;K0;K0;A%1;K0;").arg(id));
    EXPECT_EQ(model.row().State, 15);
    EXPECT_EQ(model.row().State1, 0);
}

TEST_F(ScaleAmibTest, ARowOfTheOtherFamilyIsShownAsThisPanelsFunction)
{
    const qint32 id = addAnalog(QStringLiteral("Level"));
    // The row is written with the number and layout of family 3, while the model still has the
    // family it started with, 2. Reading must keep the variant and swap the function number for
    // that of family 2.
    svFUNCT row;
    row.ParentID = id;
    row.Index = 1;
    row.FktFile = QStringLiteral("Lin_var.fct");
    row.FktID = qint16(model.number(3, 2));
    row.FktParameter = QStringLiteral("K1;K0;A%1;K0;K2;A%2;K0;").arg(ids.pressure).arg(id);
    ASSERT_EQ(doc->recordset(TabFunct)->Write(0, &row), 0);
    model.ReadScaling(id);
    EXPECT_TRUE(model.ScalingPresent());
    EXPECT_EQ(model.variant(), 2);
    EXPECT_EQ(model.row().FktID, qint16(model.number(2, 2)));
    EXPECT_EQ(model.LoadedRowId(), row.ID);
    EXPECT_EQ(model.events(), 0);
}

TEST_F(ScaleAmibTest, ChecksKindRangeAndDivisor)
{
    const qint32 id = addAnalog(QStringLiteral("Level"));
    // Marks the page as opened. Without it Check passes at once, as the storing test shows, and no
    // case below would be examined.
    model.setWindow(true);
    struct Case {
        int family, variant, dataType;
        QList<QPair<int, QString>> fields;  // a text starting with "A" is a variable id
        int failedField;
        unsigned message;
        const char* text;
    };
    const QString pressure = QStringLiteral("A%1").arg(ids.pressure);
    // After reading, the fields hold 0 100 0 100, so each case changes just what it needs. Fields
    // 0 and 1 form a pair that must differ: "1.5" counts as 1 and equals the 1 in field 1, hence
    // the failure there. In variant 2 the constant in field 2 must not be 0. Data type 1 is held
    // to the signed 16-bit range, type 2 to the unsigned one.
    const Case cases[] = {
        {2, 1, 1, {{0, pressure}}, 0, ScaleAmibModel::TextVariableNotAllowed, nullptr},
        {2, 2, 1, {{0, QStringLiteral("5")}}, 0, ScaleAmibModel::TextNumberNotAllowed, nullptr},
        // Fields are checked 3, 2, 1, 0: the last failing one is reported.
        {2, 1, 1, {{2, QStringLiteral("40000")}, {0, QStringLiteral("-40000")}}, 0, ScaleAmibModel::TextOutOfRange,
         "Please enter a value between -32768 and 32767."},
        {2, 1, 2, {{3, QStringLiteral("-1")}}, 3, ScaleAmibModel::TextOutOfRange,
         "Please enter a value between 0 and 65535."},
        {3, 1, 1, {{1, QStringLiteral("32768")}}, 1, ScaleAmibModel::TextOutOfRange, nullptr},
        {2, 2, 1, {{0, pressure}, {1, pressure}, {2, QStringLiteral("0")}}, 2, ScaleAmibModel::TextZeroOrEqual,
         nullptr},
        // "1.5" is checked as 1.
        {2, 1, 1, {{0, QStringLiteral("1.5")}, {1, QStringLiteral("1")}}, 1, ScaleAmibModel::TextZeroOrEqual, nullptr},
        {2, 1, 3, {}, -1, 0, nullptr},  // a graphic panel scales 16-bit types only, silently
        {3, 2, 1, {{0, pressure}, {1, QStringLiteral("7")}}, -1, 0, nullptr},
    };
    for (const Case& c : cases) {
        // The variable has no stored row, so reading it again brings back the defaults and nothing
        // typed in an earlier case carries over.
        model.setFamily(c.family);
        model.ReadScaling(id);
        model.SetVariant(c.variant);
        model.SetDataType(c.dataType);
        for (const auto& [field, text] : c.fields) {
            if (text.startsWith(u'A'))
                model.SetFieldVariable(field, text.mid(1).toInt(), QString());
            else
                model.SetFieldNumber(field, text);
        }
        prompts.clear();
        // Data type 3 has neither message nor failed field, yet Check returns 0, so it needs its
        // own term here.
        const int expected = c.message || c.failedField >= 0 || c.dataType == 3 ? 0 : 1;
        EXPECT_EQ(model.Check(), expected) << c.family << c.variant << c.failedField;
        EXPECT_EQ(model.failedField(), c.failedField) << c.family << c.variant;
        EXPECT_EQ(model.failedMessage(), c.message) << c.family << c.variant;
        // One prompt per refused case, even where two fields are out of range.
        EXPECT_EQ(prompts.prompts().size(), c.message ? 1 : 0);
        if (c.text && !prompts.prompts().isEmpty()) {
            EXPECT_EQ(prompts.prompts().last().text, QString::fromLatin1(c.text));
        }
    }
    // Stored as typed; the name in the application's language code.
    const QString savedCode = theLanguageDllList().Current().codeLetters;
    theLanguageDllList().Current().codeLetters = QStringLiteral("GB");
    model.setFamily(2);
    model.ReadScaling(id);
    model.SetFieldNumber(2, QStringLiteral("1.5"));
    ASSERT_EQ(model.Check(), 1);
    EXPECT_EQ(model.row().FktParameter, QStringLiteral("K100;K100;K0;K1.5;"));
    EXPECT_EQ(model.row().FktFile, QStringLiteral("Fix_scal.fct"));
    EXPECT_EQ(model.row().Description, QStringLiteral("Scaling by constants"));
    theLanguageDllList().Current().codeLetters = savedCode;
}

TEST_F(ScaleAmibTest, StoringCountsOtherVariablesOnlyAndDeletingReleasesThem)
{
    const qint32 self = ids.temperature;  // owns the demo's Copy value function at [Index] 1
    const qint32 other = addAnalog(QStringLiteral("Other"));
    // The existing function rows are the yardstick: a scaling may add its own row behind them but
    // must not touch them.
    const QStringList before = rowsOf(self);
    // A page never opened stores nothing and passes.
    model.ReadScaling(self);
    EXPECT_EQ(model.Check(), 1);
    EXPECT_EQ(model.StoreScaling(self), 0);
    EXPECT_EQ(rowsOf(self), before);

    model.setWindow(true);
    model.SetVariant(2);
    model.SetFieldVariable(0, ids.pressure, QStringLiteral("Pressure"));
    model.SetFieldVariable(1, self, QStringLiteral("Temperature"));
    model.SetFieldNumber(2, QStringLiteral("10"));
    // The counts are taken after the fields are set, so a difference afterwards comes from Check
    // and StoreScaling.
    const int pressureUses = useCount(ids.pressure), selfUses = useCount(self);
    ASSERT_EQ(model.Check(), 1);
    ASSERT_EQ(model.StoreScaling(self), 0);
    // The third token K0 says that the constant K10 applies, so the fifth is filled with the
    // variable's own id. A variable's references to itself are not counted: its count stays, while
    // the pressure gains one.
    const QString stored = QStringLiteral("A%1;A%2;K0;K10;A%2;").arg(ids.pressure).arg(self);
    EXPECT_EQ(rowsOf(self), before + QStringList{QStringLiteral("2:2111:%1").arg(stored)});
    EXPECT_EQ(useCount(ids.pressure), pressureUses + 1);
    EXPECT_EQ(useCount(self), selfUses);

    // Another field moves one use.
    ScaleAmibModel reread;
    // A second model starts from the database and so proves that the stored text reads back into
    // the same fields.
    reread.Init(doc.get());
    reread.ReadScaling(self);
    EXPECT_TRUE(reread.ScalingPresent());
    EXPECT_EQ(fieldsText(reread.fields()), QStringLiteral("A%1 A%2 10 0").arg(ids.pressure).arg(self));
    reread.setWindow(true);
    reread.SetFieldVariable(0, other, QStringLiteral("Other"));
    ASSERT_EQ(reread.Check(), 1);
    // A row is already loaded, so the store replaces it even with -1 as the id: the variable still
    // has two rows afterwards. The old reference is released and the new one counted in the same
    // step.
    ASSERT_EQ(reread.StoreScaling(-1), 0);
    EXPECT_EQ(useCount(ids.pressure), pressureUses);
    EXPECT_EQ(useCount(other), 1);
    EXPECT_EQ(rowsOf(self).size(), 2);

    // Off: the row goes and the references are released.
    EXPECT_EQ(reread.DeleteScaling(reread.LoadedRowId() + 1), -1);
    EXPECT_EQ(reread.DeleteScaling(reread.LoadedRowId()), 0);
    EXPECT_EQ(rowsOf(self), before);
    EXPECT_EQ(useCount(other), 0);
    EXPECT_EQ(reread.DeleteScaling(0), 0);
}

TEST_F(ScaleAmibTest, DemoUserScalesAVariableInItsSheet)
{
    installScalingPage();
    installFunctionPage();
    // Command and object id are set before the sheet is built, because its constructor gets no
    // more than the document.
    const auto openSheet = [&] {
        doc->setCurrentCommand(SheetCommand::Edit);
        doc->setCurrentObjectId(ids.pressure);
        return std::make_unique<CSheetAMIB>(doc.get(), nullptr);
    };
    auto sheet = openSheet();
    sheet->show();
    auto* scaling = qobject_cast<QCheckBox*>(GetDlgItem(sheet->basicPage(), AmibBasisModel::IdScaling));
    ASSERT_TRUE(scaling);
    // Clicking the box adds the scaling and brings its page to the front, so the active page can
    // be taken as the scaling page.
    scaling->click();
    auto* page = qobject_cast<CPageScaleAmib*>(sheet->GetActivePage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->picker(0)->currentText(), QStringLiteral("0"));
    EXPECT_FALSE(page->eventBox(0)->isEnabled());
    page->picker(0)->setEditText(QStringLiteral("10"));
    page->picker(1)->setEditText(QStringLiteral("10"));
    // Equal PLC limits: refused, the sheet stays on the scaling page.
    EXPECT_FALSE(sheet->ApplyNow());
    EXPECT_TRUE(prompted(ScaleAmibModel::TextZeroOrEqual));
    EXPECT_EQ(sheet->GetActivePage(), page);
    EXPECT_TRUE(rowsOf(ids.pressure).isEmpty());
    prompts.clear();
    // Field 1 becomes the first token and field 0 the third: 200 and 10, with the defaults 100 and
    // 0 in between and behind, give "K200;K100;K10;K0;".
    page->picker(1)->setEditText(QStringLiteral("200"));
    EXPECT_TRUE(sheet->ApplyNow());
    for (const auto& p : prompts.prompts())
        ADD_FAILURE() << str(p.text);
    EXPECT_EQ(rowsOf(ids.pressure), QStringList{QStringLiteral("1:2110:K200;K100;K10;K0;")});
    // With a scaling stored, the variable's record carries its own id in FktID; after the scaling
    // is deleted it is 0 again.
    EXPECT_EQ(readAnalog(ids.pressure).FktID, ids.pressure);
    sheet.reset();

    sheet = openSheet();
    sheet->show();
    ASSERT_TRUE(sheet->model().ScalingPresent());
    // Looked up among the children this time, as no click has brought the page to the front.
    page = sheet->findChild<CPageScaleAmib*>();
    ASSERT_TRUE(page);
    sheet->SetActivePage(page);
    EXPECT_EQ(page->picker(1)->currentText(), QStringLiteral("200"));
    // The scaling row is the scaling page's: the function page neither lists nor writes it.
    for (CPageFunction* functions : sheet->findChildren<CPageFunction*>())
        EXPECT_EQ(functions->model().count(), 0);
    // Scaling off deletes the row, and a second Apply does not bring it back.
    sheet->SetActivePage(0);
    scaling = qobject_cast<QCheckBox*>(GetDlgItem(sheet->basicPage(), AmibBasisModel::IdScaling));
    scaling->click();
    EXPECT_FALSE(sheet->model().ScalingPresent());
    EXPECT_TRUE(sheet->ApplyNow());
    EXPECT_TRUE(rowsOf(ids.pressure).isEmpty());
    EXPECT_TRUE(sheet->ApplyNow());
    EXPECT_TRUE(rowsOf(ids.pressure).isEmpty());
    EXPECT_EQ(readAnalog(ids.pressure).FktID, 0);
    sheet.reset();
}
