/*
 * Exercises a dialog that offers, for each listed variable, the lengths its fields already have
 * and writes the chosen one back into those fields. A test places field records and lists the
 * variables first, then calls Init and OnInitDialog, because the dialog computes its choices from
 * the stored fields. Clicks are replaced by direct handler calls, and accept() does the writing.
 * The last test is separate and checks that a small info window leaves the keyboard focus with the
 * editor.
 */
#include "CDlgFieldLength.h"
#include "CDlgInfo.h"
#include "Database.h"
#include "ElementListFixture.h"
#include "SchemaPages.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

class FieldLengthDialog : public ElementListFixture {
protected:
    void SetUp() override
    {
        // The base has to run first because it opens the document that the delete works on.
        ElementListFixture::SetUp();
        // Only the fields a test places count: the demo start page's fields go.
        dao::Error error;
        ASSERT_TRUE(doc->GetDatabase()->execute("DELETE FROM \"VFIELD\"", &error));
    }
    // A placed field of the variable (parent > 0), or a detached one.
    qint32 addField(qint32 variable, int length, int left, bool placed = true)
    {
        // A detached field is one whose ParentID is negative. The right edge assumes 8 pixels per
        // character: length 5 at left 10 gives 50. The returned id keeps its sign, so callers can
        // find either kind.
        svFIELD field;
        const qint32 parent = doc->GetNewMasterID();
        field.ParentID = placed ? parent : -parent;
        field.MibID = variable;
        field.MibType = 'A';
        field.Length = qint16(length);
        field.Left = qint16(left);
        field.Right = qint16(left + length * 8);
        EXPECT_EQ(doc->recordset(TabField)->Add(&field), 0);
        return field.ParentID;
    }
    svFIELD field(qint32 parent)
    {
        svFIELD f;
        EXPECT_EQ(doc->recordset(TabField)->Read(parent, &f), 0);
        return f;
    }
    static QStringList items(const QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out.append(combo->itemText(i));
        return out;
    }
    // Rows are numbered from 0 in the order given, and the tests use these numbers as the dialog's
    // row numbers.
    void listVariables(std::initializer_list<std::pair<int, qint32>> entries)
    {
        qint16 index = 0;
        for (auto [type, id] : entries) {
            svMibList row;
            row.Index = index++;
            row.MibType = quint8(type);
            row.MibID = id;
            row.State = 1;
            variables.Store(&row);
        }
    }
    CMibListArray variables;
};

TEST_F(FieldLengthDialog, OffersEachLengthOnceAndStartsAtTheLargest)
{
    addField(ids.temperature, 5, 10);
    addField(ids.temperature, 10, 100);
    addField(ids.temperature, 5, 200);
    addField(ids.pressure, 1, 0);
    addField(ids.pressure, 10, 0);
    listVariables({{'A', ids.temperature}, {'A', ids.pressure}, {'D', ids.mixerOn}});  // the mixer has no field
    CDlgFieldLength dlg;
    dlg.Init(doc.get(), &variables);
    dlg.OnInitDialog();
    // Temperature has lengths 5, 10 and 5, so 5 appears once. The order is numeric; sorted as
    // text, 10 would come first.
    EXPECT_EQ(items(dlg.lengthCombo()), (QStringList{"5", "10"}));
    EXPECT_EQ(dlg.lengthCombo()->currentText(), QStringLiteral("10"));
    QString analog;
    doc->GetTypeName(analog, 'A');
    EXPECT_EQ(dlg.kindEdit()->text(), analog);

    dlg.list()->SelectItem(1);
    // Selecting a row in code is not a click, so the handler is called by hand.
    dlg.OnRowClicked(1);
    EXPECT_EQ(items(dlg.lengthCombo()), (QStringList{"1", "10"}));
    EXPECT_EQ(dlg.lengthCombo()->currentText(), QStringLiteral("10"));

    dlg.list()->SelectItem(2);
    dlg.OnRowClicked(2);
    EXPECT_TRUE(items(dlg.lengthCombo()).isEmpty());
    // A variable without fields has nothing to offer, and its computed length falls back to 1.
    EXPECT_EQ(dlg.lengths().Computed(2), 1);

    dlg.list()->SelectItem(0);
    dlg.OnRowClicked(0);
    dlg.OnLengthChosen(0);
    EXPECT_EQ(dlg.lengths().Chosen(0), 5);
    // Reset drops the choice of 5 and returns to the computed largest length, 10.
    dlg.OnReset();
    EXPECT_EQ(dlg.lengths().Chosen(0), 10);
    EXPECT_EQ(dlg.lengthCombo()->currentText(), QStringLiteral("10"));
}

// Four fields separate the cases: a is placed and differs, b already has the length, one is
// detached, and one belongs to a variable that is not listed. Only a may change.
TEST_F(FieldLengthDialog, OkWritesTheChosenLengthIntoPlacedFieldsThatDiffer)
{
    const qint32 a = addField(ids.temperature, 5, 10);
    const qint32 b = addField(ids.temperature, 8, 40);
    const qint32 detached = addField(ids.temperature, 5, 70, false);
    const qint32 other = addField(ids.pressure, 5, 0);
    const svFIELD untouched = field(b);
    listVariables({{'A', ids.temperature}});
    CDlgFieldLength dlg;
    dlg.Init(doc.get(), &variables);
    dlg.OnInitDialog();
    const int index = dlg.lengthCombo()->findText(QStringLiteral("8"));
    ASSERT_GE(index, 0);
    dlg.lengthCombo()->setCurrentIndex(index);
    dlg.OnLengthChosen(index);
    // The new right edge follows the current font's cell width, not the 8 pixels addField assumed;
    // without a character set a cell counts as 1.
    const int width = doc->charSet(doc->currentFont()) ? doc->charSet(doc->currentFont())->cellWidth() : 1;
    dlg.show();
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(field(a).Length, 8);
    EXPECT_EQ(field(a).Right, 10 + 8 * width);
    // Had b been rewritten, its edge would follow the font width; it must still be the 40 + 64 =
    // 104 it was placed with.
    EXPECT_EQ(field(b).Right, untouched.Right);
    dao::Error error;
    // Reads the column directly by the negative parent id that marks the detached field.
    auto st = doc->GetDatabase()->privateStatement("SELECT \"Length\" FROM \"VFIELD\" WHERE \"ParentID\" = ?", &error);
    ASSERT_TRUE(st);
    st->bindInt(1, detached);
    ASSERT_EQ(st->step(), SQLITE_ROW);
    EXPECT_EQ(st->columnInt(0), 5);
    EXPECT_EQ(field(other).Length, 5);
}

// Coordinates are 16-bit. The preselected 200 would put the right edge at 32000 + 200 times the
// cell width, which passes 32767 from a width of 4 on. The dialog must then stay open, write
// nothing and name both numbers in one message.
TEST_F(FieldLengthDialog, ALengthPastTheCoordinateRangeIsRefusedWithAMessage)
{
    const qint32 a = addField(ids.temperature, 5, 32000);
    addField(ids.temperature, 200, 10);
    listVariables({{'A', ids.temperature}});
    CDlgFieldLength dlg;
    dlg.Init(doc.get(), &variables);
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.lengthCombo()->currentText(), QStringLiteral("200"));
    dlg.show();
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(field(a).Length, 5);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts().last().text.contains(QStringLiteral("200")));
    EXPECT_TRUE(prompts.prompts().last().text.contains(QStringLiteral("32767")));
}

TEST_F(FieldLengthDialog, TheInfoWindowTakesNoFocus)
{
    QWidget editor;
    auto* edit = new QLineEdit(&editor);
    CDlgInfo info(&editor);
    info.SetText(QStringLiteral("Generating ..."));
    EXPECT_EQ(info.text(), QStringLiteral("Generating ..."));
    EXPECT_TRUE(info.windowFlags() & Qt::Tool);
    EXPECT_TRUE(info.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(info.testAttribute(Qt::WA_ShowWithoutActivating));
    for (QWidget* child : info.findChildren<QWidget*>())
        EXPECT_EQ(child->focusPolicy(), Qt::NoFocus);

    // Focus that reaches the window anyhow goes back where it came from.
    editor.show();
    info.show();
    QWidget* text = info.findChild<QWidget*>(QStringLiteral("InfoText"));
    ASSERT_NE(text, nullptr);
    edit->setFocus();
    // The signal is emitted by hand to imitate focus landing on the text, which no real input
    // causes here.
    emit qApp->focusChanged(edit, text);
    // A platform without an active window reports no focus widget at all, so that is accepted too.
    EXPECT_TRUE(edit->hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_NE(QApplication::focusWidget(), text);
}

}  // namespace
