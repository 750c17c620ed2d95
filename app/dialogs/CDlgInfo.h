#pragma once
// The main frame's info window: one text, shown beside the editors without ever taking
// the keyboard focus from them.
#include <QDialog>

class QPlainTextEdit;

class CDlgInfo : public QDialog {
    Q_OBJECT
public:
    explicit CDlgInfo(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString text() const;

private:
    QPlainTextEdit* m_text;
};
