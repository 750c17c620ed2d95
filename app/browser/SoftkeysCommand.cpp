#include "SoftkeysCommand.h"

#include "CDeviceDll.h"
#include "CDlgSoftkeys.h"
#include "CVisuDoc.h"
#include "CommandTarget.h"
#include "DrawPage.h"

namespace {
constexpr int CommandSoftkeys = 32912;
}

void AddSoftkeysCommand(CommandTarget& view, CVisuDoc* doc, DrawPage& page, QWidget* parent)
{
    view.onCommand(
        CommandSoftkeys,
        [doc, &page, parent] {
            // OK marks the page; Cancel only when the page's softkey id moved, since the
            // softkeys themselves are stored already.
            const qint32 before = page.pageRecord().SoftKeyID;
            if (ShowSoftkeysDialog(doc, &page.pageRecord(), parent) == QDialog::Accepted
                || page.pageRecord().SoftKeyID != before)
                page.setModifiedFlag(true);
        },
        [doc, &page](CommandUpdate& ui) {
            // Pages and the base page, when the panel has softkeys.
            const bool pageKind = page.kind() == 5 || page.kind() == 6;
            ui.Enable(pageKind && doc && doc->currentDevice() && doc->currentDevice()->GetSoftkeyCount() > 0);
        });
}
