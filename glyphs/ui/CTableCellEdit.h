#pragma once
// The editor over one cell of the conversion table: a decimal number 0..255. Enter ends
// the edit; Escape brings back the number it opened with and ends it.
#include <QLineEdit>

class CTableCellEdit : public QLineEdit {
    Q_OBJECT
public:
    CTableCellEdit(int value, QWidget* parent);

    int value() const { return m_value; }
    int initialValue() const { return m_initial; }
    bool hasFocusFlag() const { return m_focus; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onTextEdited(const QString& text);

    int m_value;
    int m_initial;
    bool m_focus = false;
};
