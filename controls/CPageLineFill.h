#pragma once
// The line and fill page of the draw objects' properties: fill choice (0 solid, 1 none,
// 2-7 hatches), line style 0-4 and line width 1-10. A line has no fill to choose.
#include <QWidget>

class QComboBox;
class QSpinBox;
class QLineEdit;

class CPageLineFill : public QWidget {
    Q_OBJECT
public:
    explicit CPageLineFill(int shape, QWidget* parent = nullptr);

    // Set before the page shows; read after OK.
    int m_nWidth = 0;
    int m_nFillChoice = -1;
    int m_nLineStyle = -1;

    void OnInitDialog();
    // OK: false (page stays open, after the range message) when the width is outside 1..10.
    bool OnOK();
    QComboBox* fillCombo() const { return m_fill; }
    QComboBox* styleCombo() const { return m_style; }
    QLineEdit* widthEdit() const;

    // Runs the page in a dialog (through the modal runner); true on OK.
    static bool Run(int shape, int* fillChoice, int* lineStyle, int* lineWidth, QWidget* parent = nullptr);

private:
    int m_nShape;
    QComboBox* m_fill = nullptr;   // 1360
    QComboBox* m_style = nullptr;  // 1433
    QSpinBox* m_width = nullptr;   // 172 with its spin control 174
};
