/*
 * Turns F1 and what's-this events within one dialog into a control id and a screen position, and
 * passes them to the handler or to CHelp. The router filters the whole application's events,
 * because they go to the child widgets and not to the dialog; it is a child of the dialog and is
 * destroyed with it.
 */
#include "ContextHelpRouter.h"

#include "CHelp.h"
#include "ControlIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

int standardButtonId(const QWidget* widget)
{
    auto* button = qobject_cast<const QAbstractButton*>(widget);
    auto* box = widget ? qobject_cast<const QDialogButtonBox*>(widget->parentWidget()) : nullptr;
    if (!button || !box)
        return 0;
    switch (box->standardButton(const_cast<QAbstractButton*>(button))) {
    case QDialogButtonBox::Ok: return 1;
    case QDialogButtonBox::Cancel: return 2;
    case QDialogButtonBox::Help: return 9;
    case QDialogButtonBox::Apply: return 12321;
    default: return 0;
    }
}

class ContextHelpRouter final : public QObject {
public:
    ContextHelpRouter(QWidget* dialog, ContextHelpHandler handler)
        : QObject(dialog), m_dialog(dialog), m_handler(std::move(handler))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::WhatsThis)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // isAncestorOf holds only within the same window, so a second dialog opened from this one
        // is left alone.
        if (!widget || (widget != m_dialog && !m_dialog->isAncestorOf(widget)))
            return false;
        QPoint pos;
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
                return false;
            // A key press carries no mouse position, so the widget's centre stands in.
            pos = widget->mapToGlobal(widget->rect().center());
        } else {
            pos = static_cast<QHelpEvent*>(event)->globalPos();
        }
        const int id = HelpControlId(m_dialog, widget);
        if (m_handler) {
            m_handler(id, pos);
        } else {
            CHelp help;
            help.OnHelp(HelpRequest{id, pos}, nullptr);
        }
        event->accept();
        // Stops the event here; passed on, an unhandled F1 could travel to the parent widget and
        // ask for help twice.
        return true;
    }

private:
    QWidget* m_dialog;
    ContextHelpHandler m_handler;
};

}  // namespace

int HelpControlId(const QWidget* dialog, const QWidget* widget)
{
    // The nearest widget with an id wins, so an inner part without one reports its container's id.
    // The dialog itself is not asked, which gives 0 for its bare surface.
    for (const QWidget* w = widget; w && w != dialog; w = w->parentWidget()) {
        if (const int id = GetDlgCtrlID(w))
            return id;
        if (const int id = standardButtonId(w))
            return id;
    }
    return 0;
}

void InstallContextHelp(QWidget* dialog, ContextHelpHandler handler)
{
    if (dialog)
        new ContextHelpRouter(dialog, std::move(handler));
}
