#pragma once
// What the instrument pages' windows share: numbers typed into edits, a model's failed
// check shown with its message on its control, and the preview area of the bar pages.
#include "InstrumentTexts.h"

#include <QWidget>

#include <functional>

class CDataExchange;
class QLineEdit;

// The whole number typed in the edit; a text that is none reads as fallback.
long typedNumber(const QLineEdit* edit, long fallback);
// Save mode: focuses the failing control and shows the range message or the message.
void reportFailure(CDataExchange* dx, const InstrumentFailure& failure);

// Control 1070: a framed area the page paints its preview into.
class InstrumentPreview : public QWidget {
    Q_OBJECT
public:
    explicit InstrumentPreview(QWidget* parent = nullptr);
    std::function<void(QPainter&, const QRect&)> paint;
    QSize sizeHint() const override { return {160, 140}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
