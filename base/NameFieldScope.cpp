/*
 * Keeps one scope window for the whole application and offers key presses, double-clicks and right
 * presses inside it to the object-name field concerned.
 */
#include "NameFieldScope.h"

#include "CCBObjektName.h"

#include <QMouseEvent>
#include <QPointer>

namespace {
// The guarded pointer becomes null when the window is destroyed, so a scope that was not cleared
// cannot dangle.
QPointer<QWidget>& scopeWindow()
{
    static QPointer<QWidget> scope;
    return scope;
}
}  // namespace

void g_SetNameFieldScope(QWidget* scope) { scopeWindow() = scope; }

QWidget* g_GetNameFieldScope() { return scopeWindow(); }

bool FilterNameFieldMessage(QObject* watched, QEvent* event)
{
    QWidget* scope = scopeWindow();
    if (!scope)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonDblClick: break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
            return false;
        break;
    default: return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != scope && !scope->isAncestorOf(widget)))
        return false;
    auto* field = qobject_cast<CCBObjektName*>(widget);
    // A target without a parent gives a null field here, and the event then goes on unconsumed.
    if (!field)
        field = qobject_cast<CCBObjektName*>(widget->parentWidget());
    return field && field->FieldMessage(event);
}
