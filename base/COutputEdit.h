#pragma once
// One read-only text view of the output window; lines keep their own colour and weight.
#include <QPlainTextEdit>

class COutputEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit COutputEdit(QWidget* parent = nullptr);
};
