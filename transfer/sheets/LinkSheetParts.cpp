/*
 * Builds and fills the controls that the link sheets have in common. addPanelLineRows creates the
 * panel rows and fills their lists; the pages then select entries by text or data and read the
 * choice back from the item data. The model's check of the rows yields a control number, which
 * focusFailing turns into a focus change and a yes or no.
 */
#include "LinkSheetParts.h"

#include "LanguagePack.h"
#include "PropertySheet.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace linksheet {

QLabel* label(QWidget* parent, unsigned text) { return new QLabel(loadText(text), parent); }

void fillNumbers(QComboBox* combo, const QList<int>& values)
{
    combo->clear();
    for (int v : values)
        combo->addItem(QString::number(v), v);
}

void selectNumber(QComboBox* combo, int value) { combo->setCurrentIndex(combo->findText(QString::number(value))); }

// The fallback matters because currentData of a list without a selection would read as 0, which
// looks like a real value.
int selectedData(const QComboBox* combo, int fallback)
{
    return combo->currentIndex() < 0 ? fallback : combo->currentData().toInt();
}

void fillParity(QComboBox* combo)
{
    // Each entry's index equals its data. The upload's connect page relies on this when it selects
    // parity by index, so keep the order.
    combo->clear();
    combo->addItem(loadText(723), 0);
    combo->addItem(loadText(722), 1);
    combo->addItem(loadText(721), 2);
}

TransferMessage promptMessages()
{
    // Caption 0 means a plain box, and the inserts are dropped. Otherwise two inserts are passed,
    // and value() supplies an empty string for a missing one.
    return [](int text, int caption, const QStringList& inserts) {
        if (!caption) {
            userPrompts().messageBox(QString(), loadText(unsigned(text)), 0);
            return;
        }
        DisplayUserMessage(unsigned(text), unsigned(caption), 0, inserts.value(0), inserts.value(1));
    };
}

// 0 means that no control failed. With another number the answer is false even if the page has no
// such control to focus.
bool PanelLineRows::focusFailing(QWidget* page, int failing)
{
    if (!failing)
        return true;
    if (QWidget* control = GetDlgItem(page, failing))
        control->setFocus();
    return false;
}

// The widgets are children of page, so the returned struct owns nothing and can be copied freely.
PanelLineRows addPanelLineRows(PropertyPage* page, QGridLayout* grid, const QList<int>& baudRates)
{
    PanelLineRows rows;
    const int portIds[4] = {1516, 1519, 1522, 1524};
    for (int i = 0; i < 4; ++i) {
        rows.ports[i] = withId(new QRadioButton(loadText(unsigned(728 + i)).left(19), page), portIds[i]);
        grid->addWidget(rows.ports[i], i, 1);
    }
    grid->addWidget(label(page, 9204), 4, 0);
    grid->addWidget(rows.baud = withId(new QComboBox(page), 1357), 4, 1);
    grid->addWidget(label(page, 9208), 5, 0);
    grid->addWidget(rows.data = withId(new QComboBox(page), 1152), 5, 1);
    grid->addWidget(label(page, 9209), 6, 0);
    grid->addWidget(rows.stop = withId(new QComboBox(page), 1146), 6, 1);
    grid->addWidget(label(page, 9210), 7, 0);
    grid->addWidget(rows.parity = withId(new QComboBox(page), 1157), 7, 1);
    grid->addWidget(label(page, 9211), 8, 0);
    grid->addWidget(rows.station = withId(new QLineEdit(page), 1568), 8, 1);
    grid->setRowStretch(9, 1);
    fillNumbers(rows.baud, baudRates);
    fillNumbers(rows.data, {7, 8});
    fillNumbers(rows.stop, {1, 2});
    fillParity(rows.parity);
    for (QComboBox* combo : {rows.baud, rows.data, rows.stop, rows.parity})
        QObject::connect(combo, qOverload<int>(&QComboBox::activated), page, [page] { page->SetModified(); });
    return rows;
}

}  // namespace linksheet
