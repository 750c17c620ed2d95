/*
 * Sends dialogs to one replaceable runner, or to the dialog's own exec while none is installed.
 */
#include "ModalDialogs.h"

#include <QDialog>

namespace {
ModalRunner& installedRunner()
{
    static ModalRunner runner;
    return runner;
}
}  // namespace

int RunModal(QDialog& dialog)
{
    if (installedRunner())
        return installedRunner()(dialog);
    return dialog.exec();
}

void SetModalRunner(ModalRunner runner) { installedRunner() = std::move(runner); }
