#pragma once
// A question with up to six answers during an import: each answer is a button with a
// text and a value; pressing it ends the dialog with that value, Escape or closing the
// window with -1 (the caller then stops its import). A button without text is hidden; the
// caller's window is hidden while the question is open.
#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QPushButton;

struct ImportAnswer {
    QString text;
    int value = 1;
};

class CImportColumnDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 1902;
    static constexpr int FirstButton = 1844;
    static constexpr int Cancelled = -1;

    // answers may be null (six empty answers of value 1); a given answer of value 0 keeps
    // the value it had. Defaults 2 to 6 move the default button there.
    CImportColumnDlg(const QList<ImportAnswer>* answers, const QString& caption, const QString& message,
                     int defaultButton, QWidget* hideWindow, QWidget* parent = nullptr);

    // Sets answer k (1 to 6); a value of 0 keeps the answer's value.
    void SetTexts(int k, const QString& text, int value);
    void SetTexts(int k, int value, const QString& text) { SetTexts(k, text, value); }

    QPushButton* button(int k) const { return m_buttons.value(k - 1); }
    // The result: the pressed answer's value, -1 after Cancel, -2 before either.
    int answer() const { return m_nResult; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void press(int k);
    void showAnswer(int k);

    QString m_caption;
    QString m_message;
    int m_nDefault = 0;
    ImportAnswer m_answers[6];
    QList<QPushButton*> m_buttons;
    QLabel* m_label = nullptr;
    int m_nResult = -2;
    QPointer<QWidget> m_hide;
};
