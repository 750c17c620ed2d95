/*
 * Offers the colour cube and the standard colours as clickable cells and keeps the colour index of
 * the one clicked. The clicks arrive at OnCellClicked, which checks the cell's value and then
 * stores its index. RunModal sets the flag that lets a pick end the dialog; without it a pick is
 * stored and the dialog stays open. RunModal also presets the result, so after a cancel
 * GetChosenIndex returns the initial index.
 */
#include "CDlgColorPalette.h"

#include "CStaticColor.h"
#include "ColorTable.h"
#include "LanguagePack.h"
#include "ModalRunner.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextPaletteCaption = 65202;
constexpr unsigned TextCancel = 739;

// The first index below 224 holding the colour; -1 when the table lacks it.
int findCubeIndex(int r, int g, int b)
{
    // Steps 0 to 5 become 0 to 255 through the factor 51, with red in the lowest byte. For r 1, g
    // 2, b 5 the bytes are 51, 102 and 255, which makes 0xFF6633.
    const std::uint32_t wanted = std::uint32_t(r * 51) | (std::uint32_t(g * 51) << 8) | (std::uint32_t(b * 51) << 16);
    for (int k = 0; k < 224; ++k)
        if (c_color256[k] == wanted)
            return k;
    return -1;
}

}  // namespace

CDlgColorPalette::CDlgColorPalette(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgColorPalette"));
    setWindowTitle(loadText(TextPaletteCaption));
    auto* layout = new QVBoxLayout(this);
    auto* cube = new QGridLayout;
    cube->setSpacing(1);
    // Three blue steps side by side, the other three below them: red across, green down.
    for (int b = 0; b < 6; ++b) {
        for (int g = 0; g < 6; ++g) {
            for (int r = 0; r < 6; ++r) {
                // Red runs fastest, then green, then blue: r 2, g 3, b 4 is cell 2 + 18 + 144 =
                // 164.
                const int n = r + 6 * g + 36 * b;
                const int k = findCubeIndex(r, g, b);
                // A colour that the table lacks is drawn with index 0 but keeps the value -1,
                // which OnCellClicked ignores, so it cannot be picked by mistake.
                auto* c = new CStaticColor(this, k < 0 ? 0 : k, CStaticColor::Plain, k);
                c->setObjectName(QStringLiteral("cell%1").arg(n));
                c->setFixedSize(14, 14);
                connect(c, &CStaticColor::clicked, this, &CDlgColorPalette::OnCellClicked);
                // The column step of 7 leaves an empty column between blocks six cells wide. Cell
                // 164 from above, with b 4, goes to row 3 + 6 = 9 and column 2 + 7 = 9.
                cube->addWidget(c, g + 6 * (b / 3), r + 7 * (b % 3));
                m_cells[std::size_t(n)] = c;
            }
        }
    }
    layout->addLayout(cube);
    auto* standard = new QGridLayout;
    standard->setSpacing(1);
    for (int i = 0; i < 16; ++i) {
        auto* c = new CStaticColor(this, i, CStaticColor::Plain, i);
        c->setObjectName(QStringLiteral("cell%1").arg(StandardFirst + i));
        c->setFixedSize(14, 14);
        connect(c, &CStaticColor::clicked, this, &CDlgColorPalette::OnCellClicked);
        standard->addWidget(c, 0, i);
        // Stored from 256 on, clear of the cube's 0 to 215; the places between stay null.
        m_cells[std::size_t(StandardFirst + i)] = c;
    }
    layout->addLayout(standard);
    const struct {
        int index;
        int value;
    } specials[] = {{9, -12}, {10, -11}, {12, -10}, {8, -13}, {254, 254}};
    for (int i = 0; i < 5; ++i) {
        auto* c = new CStaticColor(this, specials[i].index, CStaticColor::Plain, specials[i].value);
        // These cells are hidden, belong to no layout and have no click connection, so they are
        // reachable only through specialCell().
        c->SetVisible(false);
        m_special[std::size_t(i)] = c;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(loadText(TextCancel));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The cells are found by their places, also before the dialog is shown.
    adjustSize();
    layout->activate();
}

int CDlgColorPalette::RunModal(int initialIndex)
{
    m_bEndOnPick = 1;
    m_nInitialIndex = initialIndex;
    m_nChosenIndex = initialIndex;
    return runModal(*this);
}

void CDlgColorPalette::OnCellClicked(int index, int value)
{
    // The value decides whether a cell may be picked, while the index is what gets stored.
    if (value < 0 || value > 255)
        return;
    m_nChosenIndex = index;
    if (m_bEndOnPick)
        done(QDialog::Accepted);
}
