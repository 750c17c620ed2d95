/*
 * Replaces the language pack in use and refreshes the texts already on screen. The new pack is
 * loaded completely before the old one is given up, so a failed load returns early with the old
 * pack still in place. Only then are the dialog, the status bars and the listeners of
 * LanguageEvents updated, in that order.
 */
#include "SwitchLanguageDll.h"

#include "LanguageEvents.h"
#include "LanguageLibrary.h"
#include "LanguagePack.h"
#include "LanguagePackList.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

namespace {

constexpr unsigned TextDialogCaption = 28;
constexpr unsigned TextOk = 738;
constexpr unsigned TextCancel = 739;
constexpr unsigned TextIdlePrompt = 57345;

void retranslateDialog(QWidget* dialog)
{
    dialog->setWindowTitle(loadText(TextDialogCaption));
    for (auto* box : dialog->findChildren<QDialogButtonBox*>()) {
        // button returns null for a standard button the box does not have, so boxes with only one
        // of the two work as well.
        if (auto* ok = box->button(QDialogButtonBox::Ok))
            ok->setText(loadText(TextOk));
        if (auto* cancel = box->button(QDialogButtonBox::Cancel))
            cancel->setText(loadText(TextCancel));
    }
}

// The main window's idle prompt comes from the new pack at once.
void resetStatusBars()
{
    // Widgets exist only under a QApplication; a program running with a plain QCoreApplication has
    // no status bars to reset.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* frame = qobject_cast<QMainWindow*>(top);
        if (!frame)
            continue;
        // Only a direct child is taken, so a status bar deeper inside the window keeps its
        // message.
        if (auto* bar = frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
            bar->showMessage(loadText(TextIdlePrompt));
    }
}

}  // namespace

int SwitchLanguageDll(QWidget* dialog, const QString& fileName)
{
    CLanguageDllList& list = theLanguageDllList();
    auto pack = LoadLanguagePackFile(list, fileName);
    if (!pack)
        return 0;
    const QString found = list.findFile(fileName);
    // This must come before the refresh below, since loadText there has to find the new pack.
    setCurrentLanguagePack(std::move(pack));
    setLanguageLibraryName(found);

    if (dialog)
        retranslateDialog(dialog);
    resetStatusBars();
    LanguageEvents::instance().notifyLanguageChanged();
    return 1;
}
