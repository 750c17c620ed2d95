/*
 * Holds one process-wide runner that runModal asks on each call, with exec() as fallback.
 */
#include "ModalRunner.h"

namespace {

ModalRunner& runner()
{
    static ModalRunner r;
    return r;
}

}  // namespace

void setModalRunner(ModalRunner r) { runner() = std::move(r); }

int runModal(QDialog& dialog) { return runner() ? runner()(dialog) : dialog.exec(); }
