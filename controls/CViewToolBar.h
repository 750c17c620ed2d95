#pragma once
// A toolbar of the main window that belongs to a group of view types (its view mask)
// and that the user may switch off (its show flag, kept in the settings file under
// "Toolbar" with the bar's id as key).
#include <QList>
#include <QToolBar>

class CViewToolBar : public QToolBar {
    Q_OBJECT
public:
    CViewToolBar(int id, unsigned short mask, const QString& title, QWidget* parent = nullptr);
    // Writes the show flag back.
    ~CViewToolBar() override;

    int barId() const { return m_nID; }
    unsigned short viewMask() const { return m_nViewMask; }
    bool showFlag() const { return m_bShow; }
    void setShowFlag(bool show) { m_bShow = show; }

    // Fills the bar with the registry's actions of these commands (0 is a separator).
    void setCommands(const QList<int>& commands);
    QList<int> commands() const { return m_commands; }
    // The bar's button of a command; null when it has none.
    QAction* commandAction(int commandId) const;

private:
    int m_nID;
    unsigned short m_nViewMask;
    bool m_bShow;
    QList<int> m_commands;
};
