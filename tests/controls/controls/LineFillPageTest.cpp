// The line and fill page on its own and as the draw objects' properties dialog.
#include "CDrawRect.h"
#include "CPageLineFill.h"
#include "ControlsFixture.h"
#include "ScriptedPrompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A view that opens the program's line and fill page.
class LineFillView final : public DrawObjectView {
public:
    QSize pageSize() const override { return {320, 240}; }
    QSize graphicStep() const override { return {8, 8}; }
    bool snapToGrid() const override { return false; }
    int dragMode() const override { return 0; }
    int dragHandle() const override { return 0; }
    void invalidateArea(const QRect&) override {}
    void setModified() override { modified = true; }
    void showStatus(const QString&) override {}
    bool editLineFill(int shape, int* fill, int* style, int* width) override
    {
        // Hands the draw object's values to the page by pointer, so accepted changes travel back
        // through the same pointers.
        return CPageLineFill::Run(shape, fill, style, width);
    }
    // Set when the object reports a change, so a test can tell whether an edit reached the view.
    bool modified = false;
};

using LineFillPageTest = ControlsFixture;

TEST_F(LineFillPageTest, CrossHatchShowsChoiceThreeAndComesBackUnchanged)
{
    LineFillView view;
    CDrawRect rect(QRect(10, 10, 40, 30));
    rect.setView(&view);
    rect.m_FillBrush.style = BrushHatched;
    // The hatch number is not the position in the box: hatch 4 shows as choice 3 and has to be
    // turned back into 4 on OK.
    rect.m_FillBrush.hatch = 4;
    rect.m_LinePen.style = 2;
    rect.m_LinePen.width = QPoint(3, 3);
    // Runs in place of a user once the dialog opens, so it must be set before EditProperties.
    onDialog = [](QDialog& sheet) {
        auto* page = sheet.findChild<CPageLineFill*>();
        EXPECT_EQ(page->fillCombo()->currentIndex(), 3);
        EXPECT_EQ(page->styleCombo()->currentIndex(), 2);
        EXPECT_EQ(page->widthEdit()->text(), QStringLiteral("3"));
        EXPECT_TRUE(page->fillCombo()->isEnabled());
        // The click is handled before the call returns, so the result read next is already that of
        // OK.
        sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return sheet.result();
    };
    EXPECT_EQ(rect.EditProperties(), 0);
    EXPECT_EQ(dialogsRun, 1);
    EXPECT_TRUE(rect.m_bFill);
    EXPECT_EQ(rect.m_FillBrush.style, BrushHatched);
    EXPECT_EQ(rect.m_FillBrush.hatch, 4);
    EXPECT_EQ(rect.m_LinePen.style, 2);
    EXPECT_EQ(rect.m_LinePen.width, QPoint(3, 3));
    // OK marks the view as modified even though each value came back the same.
    EXPECT_TRUE(view.modified);
}

TEST_F(LineFillPageTest, WidthOutsideOneToTenKeepsThePageOpen)
{
    ScriptedPrompts prompts;
    CPageLineFill page(ShapeRectangle);
    page.m_nWidth = 4;
    page.m_nFillChoice = 0;
    page.m_nLineStyle = 0;
    page.OnInitDialog();
    // 0 and 11 lie just outside the allowed range 1 to 10. Each refusal prompts once and leaves
    // the member at 4; only the accepted 10 is stored.
    for (const char* typed : {"0", "11"}) {
        page.widthEdit()->setText(QString::fromLatin1(typed));
        EXPECT_FALSE(page.OnOK()) << typed;
    }
    EXPECT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(page.m_nWidth, 4);
    page.widthEdit()->setText(QStringLiteral("10"));
    EXPECT_TRUE(page.OnOK());
    EXPECT_EQ(page.m_nWidth, 10);

    CPageLineFill line(ShapeLine);
    line.OnInitDialog();
    // A line has no area to fill, so its choice is disabled, while the rectangle above has it
    // enabled.
    EXPECT_FALSE(line.fillCombo()->isEnabled());
}

}  // namespace
