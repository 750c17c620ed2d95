/*
 * Reads whole numbers out of edits, turns a model's failed check into a message on the control at
 * fault, and frames a preview whose content the owning page supplies as a callback.
 */
#include "InstrumentViewHelpers.h"

#include "DataExchange.h"
#include "UserMessages.h"
#include "ValueChecks.h"

#include <QLineEdit>
#include <QPainter>

namespace {
constexpr unsigned TextOutOfRange = 51473;
}

long typedNumber(const QLineEdit* edit, long fallback)
{
    bool ok = false;
    const long value = edit ? edit->text().trimmed().toLong(&ok) : 0;
    return ok ? value : fallback;
}

void reportFailure(CDataExchange* dx, const InstrumentFailure& failure)
{
    // A failure met while the controls are being loaded is dropped without a message.
    if (!dx || !dx->m_bSaveAndValidate)
        return;
    dx->PrepareEditCtrl(failure.control);
    if (failure.range) {
        FailRangeMessage(dx, double(failure.minimum), double(failure.maximum), "%ld", TextOutOfRange);
        return;
    }
    DisplayUserMessage(failure.message, CaptionError);
    dx->Fail();
}

InstrumentPreview::InstrumentPreview(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(140, 120);
}

void InstrumentPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A one-pixel outline extends one pixel past its rectangle's size, so the shrink keeps the
    // right and bottom lines inside the widget.
    const QRect area = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), palette().window());
    if (paint)
        paint(painter, area.adjusted(4, 4, -4, -4));
    painter.setPen(palette().mid().color());
    painter.drawRect(area);
}
