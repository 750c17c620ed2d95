#pragma once
// One character code, or with the range flag a range of codes "n-m".
#include "CodeFieldInputs.h"

#include <QDialog>

class QLineEdit;

class CCodeRangeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 13017;
    enum Control { Label = 1807, Code = 1006 };

    CCodeRangeDlg(bool range, unsigned captionId, unsigned labelId, QWidget* parent = nullptr);

    // Only for a dialog with the range flag; else 2 (Cancel) at once.
    int runRange(int* start, int* end);
    // Only for a dialog without the range flag; else 2 (Cancel) at once.
    int runSingle(int* code);
    const CodeRangeInput& input() const { return m_input; }

private:
    CodeRangeInput m_input;
    QLineEdit* m_edit;
};
