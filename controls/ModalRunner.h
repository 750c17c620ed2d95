#pragma once
// How the shared controls run their dialogs modally. The program runs them with exec();
// tests install a runner that works the dialog and returns its result, so that no test
// waits in a modal loop.
#include <QDialog>

#include <functional>

using ModalRunner = std::function<int(QDialog&)>;

// An empty runner brings back exec().
void setModalRunner(ModalRunner runner);
int runModal(QDialog& dialog);
