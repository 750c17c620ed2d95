/*
 * Builds a toolbar from the command registry's actions and carries its show flag from the
 * settings, read in the constructor, back to them in the destructor. The flag is only stored here;
 * changing it does not show or hide the bar.
 */
#include "CViewToolBar.h"

#include "CommandRegistry.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"

namespace {

QString showKey(int id) { return QString::number(id); }

}  // namespace

CViewToolBar::CViewToolBar(int id, unsigned short mask, const QString& title, QWidget* parent)
    : QToolBar(title, parent),
      m_nID(id),
      m_nViewMask(mask),
      m_bShow(ProgramSettings::getInt(SettingsKeys::Toolbar, showKey(id), 1) != 0)
{
    setObjectName(QStringLiteral("Toolbar%1").arg(id));
    setIconSize(QSize(16, 16));
    setFloatable(true);
    setMovable(true);
    // Hidden until the view type's set shows it.
    setVisible(false);
    toggleViewAction()->setVisible(false);
}

CViewToolBar::~CViewToolBar()
{
    ProgramSettings::writeInt(SettingsKeys::Toolbar, showKey(m_nID), m_bShow ? 1 : 0);
}

void CViewToolBar::setCommands(const QList<int>& commands)
{
    // clear() only takes actions off the bar. Separators were created for this bar and are
    // deleted, while the registry's actions must live on.
    for (QAction* a : actions()) {
        if (a->isSeparator())
            delete a;
    }
    clear();
    m_commands = commands;
    CommandRegistry& registry = theCommandRegistry();
    for (int id : commands) {
        if (id == 0)
            addSeparator();
        else
            addAction(registry.action(id));
    }
}

QAction* CViewToolBar::commandAction(int commandId) const
{
    // Compares pointers, so a command the registry does not know gives null.
    const QAction* wanted = theCommandRegistry().find(commandId);
    for (QAction* a : actions()) {
        if (a == wanted)
            return a;
    }
    return nullptr;
}
