#pragma once
// The colour bar of the page editors (inside the main window's "Colors" dock): the line
// and fill indicators, the 16 project colour cells and the palette button. A single
// click on a cell sets the line colour (left) or fill colour (right) and sends the
// matching command; a double click redefines the cell from the palette when the panel
// has more than 16 colours.
#include <QAbstractButton>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class CColor16Bar;
class CColorButton;

class CColorCell : public QAbstractButton {
    Q_OBJECT
public:
    CColorCell(CColor16Bar* bar, int cellNumber);
    ~CColorCell() override;

    int cellNumber() const { return m_nCell; }
    // The palette entry the cell shows: the active document's, 8 without one.
    int shownIndex() const;
    // Writes the document's palette entry of this cell and redraws.
    void SetColorIndex(int index);
    // The palette dialog on the cell's entry, only for panels of more than 16 colours.
    void ChoosePaletteColor();

    // The click confirmation (timer 4113) firing.
    void OnTimer();
    bool timerRunning() const { return m_timer.isActive(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CColor16Bar* m_bar;
    int m_nCell;
    int m_nLastButton = 1;  // 1 left, 0 right
    QTimer m_timer;
};

class CColor16Bar : public QWidget {
    Q_OBJECT
public:
    static constexpr int LineCommand = 32839;  // + cell: line colour from cell n
    static constexpr int FillCommand = 32855;  // + cell: fill colour from cell n
    static constexpr int CloseCommand = 32827;

    explicit CColor16Bar(QWidget* parent = nullptr);
    ~CColor16Bar() override;
    // The bar of the main window; null without one.
    static CColor16Bar* instance();

    void SetLineIndex(int index);
    void SetFillIndex(int index);
    int lineIndex() const { return m_nLineIndex; }
    int fillIndex() const { return m_nFillIndex; }
    // The page editor shows its selection's colours: 32839 + index and 32855 + index.
    void OnColorCommand2(int id) { SetLineIndex((id - LineCommand) % 256); }
    void OnColorCommand(int id) { SetFillIndex((id - FillCommand) % 256); }

    // Set by the page editor according to its selection.
    void setPaletteAllowed(bool allowed);
    bool paletteAllowed() const { return m_bPaletteAllowed; }
    // Enabled with the palette allowed on a panel of more than 16 colours; shown only
    // then unless "TranparentBMP" keeps it visible (1000 and above); its pictures follow
    // the same setting.
    void updatePaletteButton();

    CColorCell* cell(int n) const { return n >= 0 && n < 16 ? m_cells[std::size_t(n)] : nullptr; }
    CColorButton* paletteButton() const { return m_paletteButton; }
    void RedrawCell(int n);
    void RedrawCells();

    // Commands go to the main window's command route unless a test takes them.
    void setCommandSink(std::function<void(int)> sink) { m_sink = std::move(sink); }
    void sendCommand(int id);

    // "BarColor"/"visible" of the program settings (default 1).
    void LoadState();
    void SaveState(bool visible);
    int visibleSetting() const { return m_nVisible; }

    // The cells' places for a client width: rows within min(width, 180), rows whose
    // top is below 70 start at x 36. The palette button's place follows.
    static std::array<QRect, 16> cellRects(int clientWidth, QRect* paletteButton);

signals:
    // The palette button's right release: the fill becomes transparent (254) in the bar,
    // and the active page editor applies it to its selection.
    void transparentFillChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layoutCells();
    void onPaletteRightRelease();

    int m_nVisible = 0;
    std::array<CColorCell*, 16> m_cells{};
    CColorButton* m_paletteButton = nullptr;
    bool m_bPaletteAllowed = false;
    int m_nFillIndex = 15;
    int m_nLineIndex = 0;
    std::function<void(int)> m_sink;
};
