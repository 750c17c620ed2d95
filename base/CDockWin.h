#pragma once
// The docking output window: one tab per purpose, each a read-only text view in which
// errors show red and bold, warnings blue and other lines black.
#include <QDockWidget>
#include <QIcon>
#include <QList>
#include <QRgb>

class COutputEdit;
class QTabWidget;

class CDockWin : public QDockWidget {
    Q_OBJECT
public:
    explicit CDockWin(const QString& title, QWidget* parent = nullptr);

    // 1 added, 0 when the view could not be created. The tab goes to position id.
    int AddView(int id, const QString& title);
    // 1 written, 0 for a tab outside the views. A tab that gets text while hidden is
    // highlighted unless toFront brings it up.
    int AddMessage(int tab, const QString& text, QRgb colour, int underline, int bold, int italic, int lineEnd,
                   int toFront);
    // 1 cleared, 0 for a tab outside the views.
    int ClearEdit(int tab);
    // A view's tab takes another title (after a language switch); 0 when there is no view id.
    int SetViewTitle(int id, const QString& title);
    // Tab images by view id; returns the images set before.
    QList<QIcon> SetImageList(const QList<QIcon>& images);

    int viewCount() const { return int(m_views.size()); }
    COutputEdit* view(int tab) const;
    QTabWidget* tabWidget() const { return m_tabs; }
    bool isHighlighted(int tab) const;

private:
    struct Entry {
        int id;
        bool shown;
        COutputEdit* view;
        bool highlighted;
    };

    void ShowItem(int id);
    void OnTabSelChange(int index);
    void setHighlight(Entry& entry, bool on);
    int entryOfTab(int tabIndex) const;

    QTabWidget* m_tabs = nullptr;
    QList<Entry> m_views;
    QList<QIcon> m_images;
    bool m_imageListSet = false;
};
