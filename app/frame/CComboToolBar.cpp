/*
 * Puts two combo boxes and a text-attribute button on a toolbar. The constructor makes both lists
 * empty, and other code reaches them through the accessors to fill them. AttachDocument notes the
 * document and empties both lists when given null.
 */
#include "CComboToolBar.h"

#include "CommandIds.h"
#include "CommandRegistry.h"

#include <QComboBox>
#include <QFontMetrics>

namespace {

QComboBox* makeList(QWidget* parent, int id)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    // The width follows the 20-character minimum, not the entries, so filling a list with long
    // names does not widen the bar.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(20);
    return combo;
}

}  // namespace

CComboToolBar::CComboToolBar(int id, unsigned short mask, const QString& title, QWidget* parent)
    : CViewToolBar(id, mask, title, parent)
{
    m_language = makeList(this, LanguageComboId);
    m_charSet = makeList(this, CharSetComboId);
    addWidget(m_language);
    // The action is kept because a widget in a QToolBar is shown and hidden through its action,
    // not by its own setVisible.
    m_charSetAction = addWidget(m_charSet);
    addAction(theCommandRegistry().action(Cmd::TextAttribute));
}

void CComboToolBar::EnableCombo(bool enable) { m_charSet->setEnabled(enable); }

void CComboToolBar::ShowCharSetCombo(bool show) { m_charSetAction->setVisible(show); }

void CComboToolBar::EnableLanguageCombo(bool enable) { m_language->setEnabled(enable); }

bool CComboToolBar::isCharSetComboShown() const { return m_charSetAction->isVisible(); }

void CComboToolBar::AttachDocument(FrameDocument* document)
{
    m_document = document;
    if (!document) {
        m_language->clear();
        m_charSet->clear();
    }
}
