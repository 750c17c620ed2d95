#pragma once
#include <QLineEdit>

// An edit that only shows its text: no character gets in; Tab, Enter, Escape and the
// navigation keys keep working.
class CLockedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CLockedEdit(QWidget* parent = nullptr);
    void SetLockedText(const QString& text);
    const QString& lockedText() const { return m_strText; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strText;
};
