/*
 * Connects two drop-down lists with the style lists of the bound document. AttachDocument fills
 * the languages, SetDocument and SetSelection the character sets, and bind replaces the list
 * source when the document changes. A character set the user picks is stored and sent as a
 * command; a picked language goes to the source, refills the character sets and is then announced
 * by a signal. Filling runs with the filled list's signals blocked.
 */
#include "CComboToolBar.h"

#include "CommandIds.h"
#include "CommandRegistry.h"
#include "FrameDocument.h"
#include "StyleListSource.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QSignalBlocker>

#include <algorithm>

namespace {

QComboBox* makeList(QWidget* parent, int id)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(20);
    return combo;
}

// Returns a reference so that the constructor and destructor can set the pointer; the bar
// constructed last is the one found.
CComboToolBar*& theComboBar()
{
    static CComboToolBar* bar = nullptr;
    return bar;
}

}  // namespace

CComboToolBar* CComboToolBar::instance() { return theComboBar(); }

CComboToolBar::CComboToolBar(int id, unsigned short mask, const QString& title, QWidget* parent)
    : CViewToolBar(id, mask, title, parent)
{
    m_language = makeList(this, LanguageComboId);
    m_charSet = makeList(this, CharSetComboId);
    addWidget(m_language);
    m_charSetAction = addWidget(m_charSet);
    addAction(theCommandRegistry().action(Cmd::TextAttribute));
    // Only a choice the user makes counts; filling the lists selects nothing here.
    connect(m_charSet, &QComboBox::activated, this, &CComboToolBar::charSetChosen);
    connect(m_language, &QComboBox::activated, this, &CComboToolBar::languageChosen);
    theComboBar() = this;
}

void CComboToolBar::EnableCombo(bool enable) { m_charSet->setEnabled(enable); }

// A widget in a toolbar is shown and hidden through the action addWidget returned, not through the
// widget itself.
void CComboToolBar::ShowCharSetCombo(bool show) { m_charSetAction->setVisible(show); }

void CComboToolBar::EnableLanguageCombo(bool enable) { m_language->setEnabled(enable); }

bool CComboToolBar::isCharSetComboShown() const { return m_charSetAction->isVisible(); }

CComboToolBar::~CComboToolBar()
{
    // A newer bar may have taken the pointer, and destroying an older one must not clear it.
    if (theComboBar() == this)
        theComboBar() = nullptr;
}

void CComboToolBar::bind(FrameDocument* document)
{
    // The same document is bound again only if it has no lists yet, for example because no factory
    // was set the first time.
    if (document == m_document && (m_lists || !document))
        return;
    m_document = document;
    m_lists = document && styleListFactory() ? styleListFactory()(document) : nullptr;
}

void CComboToolBar::AttachDocument(FrameDocument* document)
{
    const QSignalBlocker blocker(m_language);
    m_language->clear();
    m_language->setCurrentIndex(-1);
    bind(document);
    if (!document) {
        m_charSet->clear();
        return;
    }
    if (!m_lists)
        return;
    const qint32 current = m_lists->currentLanguageId();
    for (const auto& [name, id] : m_lists->languageEntries()) {
        m_language->addItem(name, id);
        if (id == current)
            m_language->setCurrentIndex(m_language->count() - 1);
    }
}

void CComboToolBar::SetDocument(FrameDocument* document)
{
    if (!document)
        return;
    bind(document);
    if (!m_lists)
        return;
    m_nCurrentCharSet = std::clamp(m_lists->currentCharSetIndex(), 0, 3);
    FillCharSets(m_lists->charSetDescriptions());
}

void CComboToolBar::SetSelection(int index, const QStringList& charSets)
{
    m_nCurrentCharSet = std::clamp(index, 0, 3);
    // The index goes back to the source because SetDocument reads it from there.
    if (m_lists)
        m_lists->setCurrentCharSetIndex(m_nCurrentCharSet);
    FillCharSets(charSets);
}

void CComboToolBar::FillCharSets(const QStringList& charSets)
{
    const QSignalBlocker blocker(m_charSet);
    m_charSet->clear();
    m_charSet->setCurrentIndex(-1);
    for (int i = 0; i < 4 && i < charSets.size(); ++i) {
        if (charSets.at(i).isEmpty())
            continue;
        // Undefined sets are skipped, so position and set index can differ: descriptions "A", "",
        // "C" give positions 0 and 1 with data 0 and 2. Code that needs the set must read the item
        // data.
        m_charSet->addItem(charSets.at(i), i);
        if (i == m_nCurrentCharSet)
            m_charSet->setCurrentIndex(m_charSet->count() - 1);
    }
    // The current set may be undefined. The first entry is then shown, but m_nCurrentCharSet keeps
    // its value.
    if (m_charSet->count() > 0 && m_charSet->currentIndex() < 0)
        m_charSet->setCurrentIndex(0);
}

void CComboToolBar::ClearSelection()
{
    const QSignalBlocker blocker(m_charSet);
    m_charSet->setCurrentIndex(-1);
}

int CComboToolBar::GetCurSel() const
{
    if (m_charSet->count() == 0)
        return -1;
    return std::max(0, m_charSet->currentIndex());
}

void CComboToolBar::charSetChosen(int position)
{
    if (position < 0)
        return;
    // Index and source are updated before the command runs, so its handler finds the new set. The
    // four commands must be numbered consecutively, as index 2 sends CharSet1 + 2.
    m_nCurrentCharSet = m_charSet->itemData(position).toInt();
    if (m_lists)
        m_lists->setCurrentCharSetIndex(m_nCurrentCharSet);
    theCommandRegistry().execute(Cmd::CharSet1 + m_nCurrentCharSet);
}

void CComboToolBar::languageChosen(int position)
{
    if (position < 0 || !m_lists)
        return;
    // The language must change before the descriptions are read, and the signal comes last so that
    // receivers find the list refilled.
    m_lists->selectLanguage(m_language->itemData(position).toInt());
    FillCharSets(m_lists->charSetDescriptions());
    emit languageChanged();
}
