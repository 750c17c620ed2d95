#pragma once
// The 256-colour palette: the 6 x 6 x 6 colour cube and the 16 standard colours. A
// click on a cell picks its colour index and ends the dialog.
#include <QDialog>

#include <array>

class CStaticColor;

class CDlgColorPalette : public QDialog {
    Q_OBJECT
public:
    static constexpr int CubeCells = 216;
    static constexpr int StandardFirst = 256;  // cells 256..271: the colours 0..15
    static constexpr int CellCount = 272;

    explicit CDlgColorPalette(QWidget* parent = nullptr);

    // Runs the dialog (through the modal runner) with the initial index; its result.
    int RunModal(int initialIndex);
    int GetChosenIndex() const { return m_nChosenIndex; }
    int initialIndex() const { return m_nInitialIndex; }
    // Null for the cells 216..255, which have no control.
    CStaticColor* cell(int n) const { return n >= 0 && n < CellCount ? m_cells[std::size_t(n)] : nullptr; }
    // The hidden special cells (indices 9, 10, 12, 8 and 254).
    CStaticColor* specialCell(int n) const { return n >= 0 && n < 5 ? m_special[std::size_t(n)] : nullptr; }

    // A click on a cell: values 0..255 pick and end the dialog, others are ignored.
    void OnCellClicked(int index, int value);

private:
    std::array<CStaticColor*, CellCount> m_cells{};
    std::array<CStaticColor*, 5> m_special{};
    int m_bEndOnPick = 0;
    int m_nInitialIndex = 0;
    int m_nChosenIndex = 0;
};
