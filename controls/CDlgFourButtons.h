#pragma once
// A question with five answers: yes, no, yes to all further, no to all further, and stop.
// The answer is the pressed button's id: 6 yes, 7 no, 4 yes to all, 3 no to all, 2 cancel.
#include <QDialog>

class QAbstractButton;

class CDlgFourButtons : public QDialog {
    Q_OBJECT
public:
    explicit CDlgFourButtons(const QString& question, QWidget* parent = nullptr);
    static constexpr int Yes = 6, No = 7, YesToAll = 4, NoToAll = 3, Cancel = 2;
    // The button that gives an answer; null for another id.
    QAbstractButton* button(int answer) const;

protected:
    void reject() override { done(Cancel); }
};

// Commands routed here are enabled and do nothing.
inline void EmptyHandler() {}
