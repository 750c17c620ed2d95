/*
 * Stores the id as a dynamic property, so any widget can carry one. A widget without the property
 * reads as 0, so GetDlgItem refuses to look for 0, which would match the first unnumbered widget.
 */
#include "ControlIds.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kIdProperty = "dlgCtrlId";
}

void SetDlgCtrlID(QWidget* control, int id)
{
    if (control)
        control->setProperty(kIdProperty, id);
}

int GetDlgCtrlID(const QWidget* control)
{
    return control ? control->property(kIdProperty).toInt() : 0;
}

QWidget* GetDlgItem(QWidget* parent, int id)
{
    if (!parent || id == 0)
        return nullptr;
    if (GetDlgCtrlID(parent) == id)
        return parent;
    const auto children = parent->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (GetDlgCtrlID(child) == id)
            return child;
    return nullptr;
}
