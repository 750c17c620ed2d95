#pragma once
// The grid settings of the page editor: grid on, the page grid and the graphic grid,
// each value 1-100 and a multiple of its unit of the target panel.
#include <QDialog>

class QCheckBox;
class QSpinBox;

class CDlgViewCommand : public QDialog {
    Q_OBJECT
public:
    explicit CDlgViewCommand(QWidget* parent = nullptr);

    // Filled by the caller before the dialog runs; the flag and the four values are read
    // back after OK.
    bool m_bGridOn = false;
    unsigned m_nGraphicY = 1;
    unsigned m_nGraphicX = 1;
    unsigned m_nPageY = 1;
    unsigned m_nPageX = 1;
    unsigned m_nUnitPageX = 1;
    unsigned m_nUnitPageY = 1;
    unsigned m_nUnitGraphicX = 1;
    unsigned m_nUnitGraphicY = 1;

    // Puts the members into the fields.
    void OnInitDialog();
    // Checks the fields: false (after the message, the field focused) keeps the dialog open.
    bool OnOK();

    QCheckBox* gridOn() const { return m_gridOn; }
    // Fields 257 (page y), 258 (page x), 259 (graphic y), 260 (graphic x).
    QSpinBox* field(int id) const;

private:
    QCheckBox* m_gridOn;
    QSpinBox* m_pageY;
    QSpinBox* m_pageX;
    QSpinBox* m_graphicY;
    QSpinBox* m_graphicX;
};
