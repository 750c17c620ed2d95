/*
 * Keeps three things in step for the kinds 1 to 5: m_values, the controls, and the KindState in
 * the import object. The constructor takes over the worksheet names, initializePage selects the
 * current sheet of each kind, and setImport is the way each later switch goes. validatePage hands
 * the chosen sheet names to the import when the user leaves the page. nextId and lastPage work
 * from m_values alone.
 */
#include "CPageImportTabSel.h"

#include "CaptionText.h"
#include "CExcelImport.h"
#include "ControlIds.h"
#include "LanguagePack.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QAbstractButton>
#include <QWizard>

namespace {

constexpr unsigned TextTitle = 62960;
constexpr unsigned TextNoImport = 62958;
constexpr unsigned TextImport = 62959;
constexpr unsigned TextNone = 51532;
// Kind words of the page, kinds 1 to 5.
constexpr unsigned KindWords[5] = {7185, 7186, 7200, 7199, 7201};

}  // namespace

// The worksheet names are read once here, so the import object must know them before the page is
// created.
CPageImportTabSel::CPageImportTabSel(CExcelImport& import, QWidget* parent) : QWizardPage(parent), m_import(import)
{
    SetDlgCtrlID(this, TemplateId);
    setTitle(loadText(TextTitle));
    auto* grid = new QGridLayout(this);
    for (int k = 1; k <= 5; ++k) {
        const size_t i = size_t(k - 1);
        m_labels[i] = new QLabel(loadCaption(KindWords[i]), this);
        SetDlgCtrlID(m_labels[i], 1852 + k - 1);
        auto* group = new QButtonGroup(this);
        for (int r = 0; r < 2; ++r) {
            m_radios[i][size_t(r)] = new QRadioButton(loadText(r ? TextImport : TextNoImport), this);
            // Two ids per kind, the "no import" button first: kind 2 with r = 1 gives 1857 + 2 + 1
            // = 1860.
            SetDlgCtrlID(m_radios[i][size_t(r)], 1857 + 2 * (k - 1) + r);
            group->addButton(m_radios[i][size_t(r)]);
            connect(m_radios[i][size_t(r)], &QRadioButton::clicked, this, [this, k, r] { setImport(k, r == 1); });
        }
        m_combos[i] = new QComboBox(this);
        SetDlgCtrlID(m_combos[i], 1349 + k - 1);
        connect(m_combos[i], &QComboBox::activated, this, [this, k] {
            if (combo(k)->currentIndex() < 0)
                setImport(k, false);
        });
        grid->addWidget(m_labels[i], k - 1, 0);
        grid->addWidget(m_radios[i][0], k - 1, 1);
        grid->addWidget(m_radios[i][1], k - 1, 2);
        grid->addWidget(m_combos[i], k - 1, 3);
    }
    grid->setColumnStretch(3, 1);
    const QStringList sheets = m_import.SheetNames();
    for (int k = 1; k <= 5; ++k) {
        const CExcelImport::KindState& state = m_import.kind(ImportKind(k));
        // From here on the value is 0 or 1; an enabled kind counts as imported until
        // initializePage has looked for its sheet.
        m_values[size_t(k - 1)] = state.enabled ? 1 : 0;
        combo(k)->addItems(sheets);
        if (!state.enabled) {
            combo(k)->setEnabled(false);
            m_labels[size_t(k - 1)]->setEnabled(false);
            radio(k, false)->setEnabled(false);
            radio(k, true)->setEnabled(false);
        }
    }
}

void CPageImportTabSel::initializePage()
{
    for (int k = 1; k <= 5; ++k) {
        const CExcelImport::KindState& state = m_import.kind(ImportKind(k));
        QComboBox* box = combo(k);
        // currentSheet must be read before setImport, which clears it when the kind is switched
        // off. A name that is not in the combo box is followed by a search for the TextNone entry;
        // if that fails too, the index stays -1 and the kind is switched off.
        int index = state.enabled ? box->findText(state.currentSheet) : -1;
        if (index < 0)
            index = box->findText(loadText(TextNone));
        // Selected before setImport(k, true), which fills in a sheet of its own only where the
        // combo box has no selection.
        box->setCurrentIndex(index);
        if (index < 0 || !state.enabled)
            setImport(k, false);
        else
            setImport(k, true);
    }
}

void CPageImportTabSel::setImport(int kind, bool import)
{
    CExcelImport::KindState& state = m_import.kind(ImportKind(kind));
    // A kind that is not enabled stays off, whatever the caller asks for.
    if (!state.enabled)
        import = false;
    m_values[size_t(kind - 1)] = import ? 1 : 0;
    radio(kind, import)->setChecked(true);
    QComboBox* box = combo(kind);
    if (import) {
        box->setEnabled(true);
        // An existing selection is kept. Otherwise the sheet stored by the last validatePage comes
        // back, or the first entry when findText returns -1, since max(0, -1) is 0. A sheet picked
        // and then switched off before leaving the page is therefore not remembered.
        if (box->currentIndex() < 0 && box->count() > 0)
            box->setCurrentIndex(std::max(0, box->findText(state.selectedSheet)));
    } else {
        // Its rows are read again when it is switched back on.
        box->setCurrentIndex(-1);
        state.currentSheet.clear();
        box->setEnabled(false);
    }
    state.import = import;
    emit completeChanged();
    // The wizard decides between Next and Finish only when a page is entered.
    if (QWizard* w = wizard(); w && w->currentPage() == this) {
        // lastPage() is 0 exactly when nextId() is -1, so this is the same test for a following
        // page.
        const bool more = lastPage() != 0;
        w->button(QWizard::NextButton)->setVisible(more);
        w->button(QWizard::NextButton)->setEnabled(more);
        w->button(QWizard::FinishButton)->setVisible(!more);
        w->button(QWizard::FinishButton)->setEnabled(!more);
    }
}

// With the values 1, 0, 1, 0, 0 this returns 3, while nextId returns 1.
int CPageImportTabSel::lastPage() const
{
    for (int k = 5; k >= 1; --k)
        if (m_values[size_t(k - 1)] == 1)
            return k;
    return 0;
}

// The kind number doubles as the page id, so the wizard must hold the page of kind k under id k.
int CPageImportTabSel::nextId() const
{
    for (int k = 1; k <= 5; ++k)
        if (m_values[size_t(k - 1)] == 1)
            return k;
    return -1;
}

bool CPageImportTabSel::validatePage()
{
    for (int k = 1; k <= 5; ++k) {
        CExcelImport::KindState& state = m_import.kind(ImportKind(k));
        // A combo box without a selection stores an empty name, as for each kind that is switched
        // off.
        state.selectedSheet = combo(k)->currentIndex() < 0 ? QString() : combo(k)->currentText();
        state.import = m_values[size_t(k - 1)] == 1;
    }
    return true;
}
