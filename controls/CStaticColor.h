#pragma once
// The colour cell of the property pages: shows a colour index and tells its page about
// clicks. A single click is confirmed 100 ms after the button went down, so that a double
// click can take its place: kind 11 then opens the 16-colour dialog, kind 12 opens the
// palette on a double click.
#include <QPointer>
#include <QTimer>
#include <QWidget>

class CStaticColor : public QWidget {
    Q_OBJECT
public:
    enum Kind { Plain = 10, Click16 = 11, DoubleClickPalette = 12 };
    static constexpr int ClickDelayMs = 100;

    explicit CStaticColor(QWidget* parent = nullptr, int index = 0, int kind = Plain, int value = -1);
    ~CStaticColor() override;

    void SetColorIndex(int index);
    int GetColorIndex() const { return m_nColorIndex; }
    void SetKind(int kind) { m_nKind = kind; }
    int kind() const { return m_nKind; }
    void SetValue(int value) { m_nValue = value; }
    int value() const { return m_nValue; }
    void SetVisible(bool visible);
    bool isShown() const { return m_bVisible; }
    // Redrawn after this cell paints.
    void SetLinked(CStaticColor* cell) { m_linked = cell; }
    void Redraw() { update(); }

    // The palette dialog on this cell's index, then colorChanged in any case.
    void ChoosePaletteColor();
    // The 16-colour dialog; on OK its line index, then colorChanged in any case.
    void Choose16Color();

    // The click confirmation (timer 4113) firing.
    void OnTimer();
    bool timerRunning() const { return m_timer.isActive(); }
    // 1 left, 0 right.
    int lastButton() const { return m_nLastButton; }

signals:
    void leftClicked(int index, int value);   // a single left click was confirmed
    void rightClicked(int index, int value);  // a single right click was confirmed
    void clicked(int index, int value);       // after either of them
    void colorChanged(int index, int value);  // after a colour dialog of the cell ran

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_nColorIndex = 0;
    int m_nValue = -1;
    int m_nKind = Plain;
    int m_nLastButton = 1;
    bool m_bVisible = true;
    QPointer<CStaticColor> m_linked;
    QTimer m_timer;
};
