#pragma once
// The Window menu's list of open windows and the titles of the project windows, as MDI
// programs show them.
#include <QString>
#include <QStringList>

class QMdiArea;
class QMenu;

// Below the arrange commands, one numbered entry per open window in the order they were
// opened (the first nine with their digit as mnemonic), the active one checked; choosing
// one brings it to the front. Earlier entries are replaced.
void FillWindowList(QMenu* menu, QMdiArea* area);

// A project window's title: the file name, and while another open project has the same
// file name (letter case aside), its folder as well, so that the two can be told apart.
QString ProjectWindowTitle(const QString& path, const QStringList& openPaths);
