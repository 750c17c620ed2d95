#pragma once
// The objects of one type letter that can still be added to an element list: one name a
// row, the object id as item data, the ids already in use left out. A drag source only.
#include "CElementListCtrl.h"

#include <QVector>

class CNameList;
struct svMibList;

class CMibRefListCtrl : public CElementListCtrl {
    Q_OBJECT
public:
    explicit CMibRefListCtrl(QWidget* parent = nullptr);

    // headerId 0: "Name". Returns 1.
    int Init(CVisuDoc* doc, int defaultType, unsigned headerId);
    // 0 the default letter, 255 the current one.
    void FillByType(int type, bool keep);
    void FillFromMibList(long parentId, int type);
    void CollectByType(const QList<svMibList>& rows, int type);
    // id -1 removes every excluded id from the rows; another id is excluded first.
    int Exclude(qint32 id, int type = 0);
    void ShowAgain(qint32 id, int type = 0);
    void EditAt(int x, int y, int command);
    int currentType() const { return m_currentType; }
    const QVector<qint32>& excludedIds() const { return m_excluded; }

    QMimeData* BeginDrag();
    void OnRightClick(QPoint at);
    void OnCommand(int command) override;
    bool HasCommandHandler(int command) const override;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildColumn();
    int focusedSelectedRow() const;

    QString m_header = QStringLiteral("Name");
    QVector<qint32> m_excluded;
    CNameList* m_names = nullptr;
    int m_defaultType = 0;
    int m_currentType = 0;
    int m_columnState = -2;
};
