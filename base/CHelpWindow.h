#pragma once
// The program's help window: our HTML help pages with back and forward.
#include <QWidget>

class QTextBrowser;
class QToolButton;

class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    // The one window, made on first use.
    static CHelpWindow* instance();

    // Shows the page (scrolled to the id's anchor when it has one) in front of the window
    // that asked (the open modal dialog, else the active window), wholly on its screen.
    void showPage(const QString& path, unsigned long id);
    // The same for a given asking window (none: placed on the primary screen).
    void showPageOver(const QString& path, unsigned long id, QWidget* asker);
    QTextBrowser* browser() const { return m_browser; }

    // The window that asks for help now; never the help window itself.
    static QWidget* askingWindow();

private:
    explicit CHelpWindow(QWidget* parent = nullptr);
    void placeOver(QWidget* asker, bool centre);

    QTextBrowser* m_browser = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
};
