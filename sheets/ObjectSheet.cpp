/*
 * Ties an object sheet's life to the document's sheet depth. The first show raises the depth, and
 * done() or the destructor lowers it again, with m_counted recording whether this sheet still owes
 * that step. Pages enter themselves as the name-field scope and withdraw when left or destroyed,
 * so the global never points at a dead page.
 */
#include "ObjectSheet.h"

#include "CHelp.h"
#include "CPageIndex.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "NameFieldScope.h"
#include "SheetPages.h"
#include "SheetTexts.h"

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
    // A page clears only its own entry; if another page has already registered, that one stays.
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

CPageIndex* ObjectSheet::AddIndexPage(IndexPageModel& model, bool offered)
{
    auto* page = new CPageIndex(model, m_doc, this);
    if (offered)
        AddPage(page, loadText(SheetText::IndexTab));
    else
        page->hide();
    return page;
}

PropertyPage* ObjectSheet::AddFunctionPage(FunctionPage& functions, bool offered)
{
    // The result is null when not offered, without a factory, or when the factory itself returns
    // null, so callers must test it.
    if (!offered || !sheetPageFactories().makeFunctionPageView)
        return nullptr;
    PropertyPage* page = sheetPageFactories().makeFunctionPageView(functions, m_doc, this);
    if (page)
        AddPage(page, page->windowTitle());
    return page;
}

int ObjectSheet::cascadeStep() const
{
    return style()->pixelMetric(QStyle::PM_TitleBarHeight) + style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

void ObjectSheet::showEvent(QShowEvent* event)
{
    PropertySheet::showEvent(event);
    // m_painted is never reset, so hiding and showing the sheet again neither moves nor counts it
    // twice.
    if (!m_doc || m_painted)
        return;
    m_painted = true;
    // The depth is read before this sheet raises it, so the first sheet sees 0 and stays put. With
    // a title bar of 24 and a frame of 4, a nested one moves by (28, 28).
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
    // Clearing the flag makes the destructor's call after done() do nothing.
    m_counted = false;
}

void ObjectSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        if (auto* page = qobject_cast<ObjectPage*>(GetActivePage()))
            CHelp().OnHelpPage(page->templateId());
        // F1 ends here even when the active page is no ObjectPage.
        event->accept();
        return;
    }
    PropertySheet::keyPressEvent(event);
}
