/*
 * Builds a dock titled from the language pack around a two-column grid of sixteen colour swatches,
 * which setContent() swaps for other controls, and routes its close box through the colour-bar
 * command.
 */
#include "ColorBarDock.h"

#include "ColorTable.h"
#include "CommandIds.h"
#include "CommandRegistry.h"
#include "LanguagePack.h"

#include <QCloseEvent>

#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace {

constexpr unsigned TextColourBar = 52926;

QWidget* makeSwatches(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    for (int i = 0; i < 16; ++i) {
        auto* cell = new QLabel(panel);
        cell->setFixedSize(18, 18);
        cell->setFrameStyle(QFrame::Box | QFrame::Plain);
        cell->setAutoFillBackground(true);
        QPalette p = cell->palette();
        p.setColor(QPalette::Window, colorOfIndex(i));
        cell->setPalette(p);
        grid->addWidget(cell, i / 2, i % 2);
    }
    // The cells fill rows 0 to 7 (15 / 2 is 7); the stretch in the empty row 8 takes up spare
    // height, so they stay packed at the top.
    grid->setRowStretch(8, 1);
    return panel;
}

}  // namespace

ColorBarDock::ColorBarDock(QWidget* parent) : QDockWidget(parent)
{
    setObjectName(QStringLiteral("Colors"));
    retranslate();
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setWidget(makeSwatches(this));
    // Keeps the dock out of the main window's popup menu of bars, where a toggle would change the
    // visibility without the shown flag.
    toggleViewAction()->setVisible(false);
}

void ColorBarDock::retranslate()
{
    QString title = loadText(TextColourBar).remove(u'&');
    if (title.isEmpty())
        title = QStringLiteral("Colours");
    setWindowTitle(title);
    // The title shows whole: room for it and the float and close buttons.
    const int buttons = 2 * style()->pixelMetric(QStyle::PM_TitleBarButtonIconSize, nullptr, this) + 24;
    setMinimumSize(fontMetrics().horizontalAdvance(title) + buttons, 44);
}

void ColorBarDock::setContent(QWidget* content)
{
    // The previous content is destroyed here, so no pointer into it may be kept.
    delete widget();
    setWidget(content);
}

void ColorBarDock::closeEvent(QCloseEvent* event)
{
    // The close box works as the colour-bar command, which keeps the shown flag in step.
    event->ignore();
    if (!theCommandRegistry().execute(Cmd::ColorBar)) {
        m_bShown = false;
        hide();
    }
}
