#pragma once
// Pieces the download and upload sheets share: numbered controls, lists selected by
// text, and the models' messages shown through the injected prompts.
#include "DownloadSettingsModel.h"

#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace linksheet {

template <class W>
W* withId(W* widget, int id);
QLabel* label(QWidget* parent, unsigned text);
// Items "%d" with the number as item data.
void fillNumbers(QComboBox* combo, const QList<int>& values);
// Selects the entry whose text is the number; -1 selection when none.
void selectNumber(QComboBox* combo, int value);
int selectedData(const QComboBox* combo, int fallback);
// The parity list: texts 723, 722, 721 with data 0, 1, 2.
void fillParity(QComboBox* combo);
TransferMessage promptMessages();

}  // namespace linksheet

#include "ControlIds.h"

template <class W>
W* linksheet::withId(W* widget, int id)
{
    SetDlgCtrlID(widget, id);
    widget->setObjectName(QString::number(id));
    return widget;
}
