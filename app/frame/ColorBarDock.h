#pragma once
// The docking colour bar ("Colors") of the page editors. Its shown flag starts off at
// every program start; the user switches the bar on for the editors.
#include <QDockWidget>

class ColorBarDock : public QDockWidget {
    Q_OBJECT
public:
    explicit ColorBarDock(QWidget* parent = nullptr);

    bool shownFlag() const { return m_bShown; }
    void setShownFlag(bool shown) { m_bShown = shown; }
    // The colour controls replace the plain swatches shown until then.
    void setContent(QWidget* content);

private:
    bool m_bShown = false;
};
