#pragma once
// The choice of one of the 16 project colours: a click on a cell ends the dialog with
// that cell's palette entry, a double click redefines the cell from the palette.
#include <QDialog>
#include <QPoint>
#include <QTimer>

#include <array>

class CColorButton;
class CStaticColor;

class CDlgColor16Modal : public QDialog {
    Q_OBJECT
public:
    explicit CDlgColor16Modal(QWidget* parent = nullptr);

    int chosenIndex() const { return m_nChosenIndex; }
    CStaticColor* cell(int n) const { return n >= 0 && n < 16 ? m_cells[std::size_t(n)] : nullptr; }
    CColorButton* paletteButton() const { return m_paletteButton; }

    // A left press at pos (dialog coordinates) starts the click confirmation.
    void pressAt(QPoint pos);
    // A double click at pos: the cell under it opens the palette.
    void doubleClickAt(QPoint pos);
    // The click confirmation (timer 4113) firing.
    void OnTimer();
    bool timerRunning() const { return m_timer.isActive(); }
    // A cell's colour dialog ran: values 192..207 redefine that palette entry.
    void OnCellColorChanged(int index, int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int cellAt(QPoint pos) const;

    CColorButton* m_paletteButton = nullptr;
    std::array<CStaticColor*, 16> m_cells{};
    QTimer m_timer;
    QPoint m_clickPoint;
    int m_nChosenIndex = 0;
};
