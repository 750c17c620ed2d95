#pragma once
// Pieces the download and upload sheets share: numbered controls, lists selected by
// text, and the models' messages shown through the injected prompts.
#include "DownloadSettingsModel.h"

#include <QList>
#include <QString>

class PropertyPage;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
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

// The panel's line as both connect pages show it: the four panel-port buttons, then baud
// rate, data bits, stop bits, parity and station number.
struct PanelLineRows {
    QRadioButton* ports[4] = {};
    QComboBox* baud = nullptr;
    QComboBox* data = nullptr;
    QComboBox* stop = nullptr;
    QComboBox* parity = nullptr;
    QLineEdit* station = nullptr;

    // Checks the rows with the model's own check; the control it names gets the focus.
    template <class Model>
    bool check(Model& model, QWidget* page) const;

private:
    static bool focusFailing(QWidget* page, int failing);
};

// Adds the rows to the grid of page; a change of a list marks the page modified (the
// station edit is the page's to connect).
PanelLineRows addPanelLineRows(PropertyPage* page, QGridLayout* grid, const QList<int>& baudRates);

}  // namespace linksheet

#include "ControlIds.h"

#include <QComboBox>
#include <QLineEdit>

template <class W>
W* linksheet::withId(W* widget, int id)
{
    SetDlgCtrlID(widget, id);
    widget->setObjectName(QString::number(id));
    return widget;
}

template <class Model>
bool linksheet::PanelLineRows::check(Model& model, QWidget* page) const
{
    return focusFailing(page, model.checkConnect(baud->currentIndex(), data->currentIndex(), stop->currentIndex(),
                                                 parity->currentIndex(), station->text()));
}
