#pragma once
// Which characters to copy where: a target and a source, each one code or a range.
#include "CodeFieldInputs.h"

#include <QDialog>

class QLineEdit;

class CCopyCharsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 13016;
    enum Control { Target = 1005, Source = 1006 };

    explicit CCopyCharsDlg(int currentCode, QWidget* parent = nullptr);

    // The modal result; then target start and end, source start and end (end 0 for a
    // single code).
    int run(int* targetStart, int* targetEnd, int* sourceStart, int* sourceEnd);
    const CopyCharsInput& input() const { return m_input; }

    void accept() override;

private:
    // Shows what the rules made of the fields.
    void showFields();

    CopyCharsInput m_input;
    QLineEdit* m_target;
    QLineEdit* m_source;
    bool m_showing = false;
};
