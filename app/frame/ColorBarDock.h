#pragma once
// The docking colour bar of the page editors. Its shown flag starts off at
// every program start; the user switches the bar on for the editors. Its close box
// switches it off through the colour-bar command.
#include <QDockWidget>

class ColorBarDock : public QDockWidget {
    Q_OBJECT
public:
    explicit ColorBarDock(QWidget* parent = nullptr);

    bool shownFlag() const { return m_bShown; }
    void setShownFlag(bool shown) { m_bShown = shown; }
    // The colour controls replace the plain swatches shown until then.
    void setContent(QWidget* content);
    // Title from the language pack in use, shown whole.
    void retranslate();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_bShown = false;
};
