#include "MainStatusBar.h"

#include "LanguagePack.h"

#include <QLabel>

QPointer<QStatusBar> g_pwndStatusBar;

namespace {

constexpr unsigned TextIdlePrompt = 57345;

QLabel* paneLabel(int pane)
{
    if (!g_pwndStatusBar || pane <= 0)
        return nullptr;
    return g_pwndStatusBar->findChild<QLabel*>(QStringLiteral("Pane%1").arg(pane), Qt::FindDirectChildrenOnly);
}

}  // namespace

void SetMainPaneText(int pane, const QString& text)
{
    if (pane == 0 && g_pwndStatusBar)
        g_pwndStatusBar->showMessage(text);
    else if (QLabel* label = paneLabel(pane))
        label->setText(text);
}

void ShowMainIdlePrompt()
{
    SetMainPaneText(0, loadText(TextIdlePrompt));
}

QString MainPaneText(int pane)
{
    if (pane == 0)
        return g_pwndStatusBar ? g_pwndStatusBar->currentMessage() : QString();
    QLabel* label = paneLabel(pane);
    return label ? label->text() : QString();
}
