#include "ColorBarDock.h"

#include "ColorTable.h"
#include "CommandIds.h"
#include "CommandRegistry.h"

#include <QCloseEvent>

#include <QGridLayout>
#include <QLabel>

namespace {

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
    grid->setRowStretch(8, 1);
    return panel;
}

}  // namespace

ColorBarDock::ColorBarDock(QWidget* parent) : QDockWidget(QStringLiteral("Colors"), parent)
{
    setObjectName(QStringLiteral("Colors"));
    setMinimumSize(44, 44);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setWidget(makeSwatches(this));
    toggleViewAction()->setVisible(false);
}

void ColorBarDock::setContent(QWidget* content)
{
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
