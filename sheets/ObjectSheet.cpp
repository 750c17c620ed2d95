#include "ObjectSheet.h"

#include "CHelp.h"
#include "CVisuDoc.h"
#include "NameFieldScope.h"

#include <QKeyEvent>
#include <QStyle>

ObjectPage::~ObjectPage()
{
    ForgetPage();
}

void ObjectPage::RememberPage()
{
    g_SetNameFieldScope(this);
}

void ObjectPage::ForgetPage()
{
    if (g_GetNameFieldScope() == this)
        g_SetNameFieldScope(nullptr);
}

ObjectSheet::ObjectSheet(const QString& caption, CVisuDoc* doc, QWidget* parent)
    : PropertySheet(caption, parent), m_doc(doc)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

ObjectSheet::~ObjectSheet()
{
    unnest();
}

int ObjectSheet::cascadeStep() const
{
    return style()->pixelMetric(QStyle::PM_TitleBarHeight) + style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

void ObjectSheet::showEvent(QShowEvent* event)
{
    PropertySheet::showEvent(event);
    if (!m_doc || m_painted)
        return;
    m_painted = true;
    if (m_doc->sheetDepth() > 0) {
        const int step = cascadeStep();
        m_offset = QPoint(step, step);
        move(pos() + m_offset);
        raise();
    }
    m_doc->raiseSheetDepth();
    m_counted = true;
}

void ObjectSheet::done(int result)
{
    PropertySheet::done(result);
    unnest();
}

void ObjectSheet::unnest()
{
    if (m_counted && m_doc)
        m_doc->lowerSheetDepth();
    m_counted = false;
}

void ObjectSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        if (auto* page = qobject_cast<ObjectPage*>(GetActivePage()))
            CHelp().OnHelpPage(page->templateId());
        event->accept();
        return;
    }
    PropertySheet::keyPressEvent(event);
}
