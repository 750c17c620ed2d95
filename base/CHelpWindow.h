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

    // Shows the page (scrolled to the id's anchor when it has one) and raises the window.
    void showPage(const QString& path, unsigned long id);
    QTextBrowser* browser() const { return m_browser; }

private:
    explicit CHelpWindow(QWidget* parent = nullptr);

    QTextBrowser* m_browser = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
};
