#pragma once
// Every modal dialog of the program runs through RunModal, so that tests can fill in and
// close a dialog in place of a user, and no test blocks on a modal loop.
#include <functional>

class QDialog;

// The dialog's result (QDialog::Accepted or Rejected).
int RunModal(QDialog& dialog);

// A runner shows the dialog and returns its result; null restores QDialog::exec.
using ModalRunner = std::function<int(QDialog&)>;
void SetModalRunner(ModalRunner runner);
