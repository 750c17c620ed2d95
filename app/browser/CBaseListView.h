#pragma once
// The object list of a project's browser window: the objects of the kind chosen in the
// project tree, the project information, a group's entries or the users of the password
// file. It keeps itself in step with the project on a 200 ms tick, sorts by a header
// click, finds typed values in the sorted column and renames objects in place.
#include "CListViewEx.h"
#include "CommandTarget.h"
#include "DocumentViews.h"
#include "ListLayoutStore.h"
#include "ListSetup.h"
#include "ObjectListModel.h"
#include "StaticListModel.h"
#include "TypeAhead.h"

#include <QPointer>

class CDlgInPlaceName;
class CVisuDoc;
class QTimer;

class CBaseListView : public CListViewEx, public ProjectListView, public CommandTarget {
    Q_OBJECT
public:
    // List modes.
    enum Mode { ObjectMode = 0, PropertyMode = 1, GroupMode = 2, PasswordMode = 3 };
    static constexpr int kRefreshTick = 200;

    CBaseListView(CVisuDoc* document, QWidget* parent = nullptr);
    ~CBaseListView() override;

    CVisuDoc* document() const { return m_document; }

    // ProjectListView
    void setDatabase(dao::Database* db) override;
    int objectType() const override { return m_nNodeType; }
    bool loadsIncrementally() const override { return m_nListMode == ObjectMode; }
    int loadingMode() const override;
    void setLoadPosition(int position) override;
    void OpenListStructTable() override;
    void FillObjectList(int nodeType) override;
    void LoadMoreItems() override;
    void ShowProjectInfo(bool setViewType) override;

    void ShowGroupList(unsigned captionList, int value, int nodeType);
    // Every list takes its built-in layout again (command 33138).
    void RebuildListStructTable() override;
    // Objects listed in display order (none while the list shows no objects).
    int itemCount() const override;
    qint32 itemObjectId(int item) const override;

    Mode listMode() const { return Mode(m_nListMode); }
    quint16 commandMask() const { return m_wCommandMask; }
    ObjectListModel* objectModel() const { return m_objects; }
    ListLayoutStore& layoutStore() { return m_layouts; }
    // The selected row (the current one among them); -1 when none.
    int selectedRow() const;
    // Opens the row's object (objects: its property editor; group entries: their list).
    void OpenItem(int row);
    // The in-place name editor over the row's name cell; null when the row cannot be renamed.
    CDlgInPlaceName* StartRename(int row);
    // One refresh tick, as the timer runs it.
    void OnRefreshTick();
    // The page list once more with the service pages (the service key chord).
    void FillServicePages();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // Drags carry "Visu" data of their own; drops paste it (see ObjectListClipboard.h).
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void emptyList();
    void useModel(QAbstractItemModel* model);
    void setViewType(short viewType);
    void sizeObjectColumns();
    void saveColumnWidths();
    void onHeaderClicked(int column);
    void onRowsAppended(int first, int last);
    void typeAhead(QChar c);
    ListContext listContext() const;

    CVisuDoc* m_document;
    dao::Database* m_db = nullptr;
    ObjectListModel* m_objects;
    StaticListModel* m_static;
    ListLayoutStore m_layouts;
    svListStruct m_layout;       // the layout record of the list shown
    std::vector<int> m_widths;   // the widths last stored or set, per shown column
    int m_nNodeType = 0;
    int m_nListMode = ObjectMode;
    quint16 m_wCommandMask = 0;
    int m_displayDialogKind = 0;
    unsigned m_groupCaptions = 0;
    TypeAhead m_typeAhead;
    QTimer* m_refreshTimer;
    QTimer* m_nameListTimer = nullptr;
    QTimer* m_slowClickTimer;
    int m_slowClickRow = -1;
    bool m_serviceFill = false;
    QPointer<CDlgInPlaceName> m_rename;
};
