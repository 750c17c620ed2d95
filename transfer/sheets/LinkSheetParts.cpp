#include "LinkSheetParts.h"

#include "LanguagePack.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QComboBox>
#include <QLabel>

namespace linksheet {

QLabel* label(QWidget* parent, unsigned text) { return new QLabel(loadText(text), parent); }

void fillNumbers(QComboBox* combo, const QList<int>& values)
{
    combo->clear();
    for (int v : values)
        combo->addItem(QString::number(v), v);
}

void selectNumber(QComboBox* combo, int value) { combo->setCurrentIndex(combo->findText(QString::number(value))); }

int selectedData(const QComboBox* combo, int fallback)
{
    return combo->currentIndex() < 0 ? fallback : combo->currentData().toInt();
}

void fillParity(QComboBox* combo)
{
    combo->clear();
    combo->addItem(loadText(723), 0);
    combo->addItem(loadText(722), 1);
    combo->addItem(loadText(721), 2);
}

TransferMessage promptMessages()
{
    return [](int text, int caption, const QStringList& inserts) {
        if (!caption) {
            userPrompts().messageBox(QString(), loadText(unsigned(text)), 0);
            return;
        }
        DisplayUserMessage(unsigned(text), unsigned(caption), 0, inserts.value(0), inserts.value(1));
    };
}

}  // namespace linksheet
