#pragma once
// The 16-colour line and fill dialog: a left click on a cell makes it the line colour,
// a right click the fill colour, and each sends the matching colour command.
#include <QDialog>

#include <array>
#include <functional>

class CStaticColor;
class QLabel;

class CDlgColor16 : public QDialog {
    Q_OBJECT
public:
    explicit CDlgColor16(QWidget* parent = nullptr);

    int lineIndex() const { return m_nLineIndex; }
    int fillIndex() const { return m_nFillIndex; }
    CStaticColor* cell(int n) const { return n >= 0 && n < 16 ? m_cells[std::size_t(n)] : nullptr; }
    // Where the colour commands go (the window that receives them); unset: nowhere.
    void setCommandSink(std::function<void(int)> sink) { m_sink = std::move(sink); }
    // Commands 32839..32854 set the line index, 32855..32870 the fill index.
    void OnColorCommand(int id);
    // A button press at pos (dialog coordinates): the cell under it, or the last one hit.
    void pressAt(QPoint pos, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<CStaticColor*, 16> m_cells{};
    QWidget* m_lineIndicator = nullptr;  // control 208
    QWidget* m_fillIndicator = nullptr;  // control 209
    int m_nFillIndex = 15;
    int m_nLineIndex = 0;
    int m_nLastHit = -1;
    std::function<void(int)> m_sink;
};
