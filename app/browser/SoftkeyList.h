#pragma once
// The softkeys of one page without windows: one row per key of the panel model, the
// page's softkey records placed at their rows, the function keys that name a softkey,
// and which keys the panel offers. The softkeys dialog shows and edits it.
#include "ProjectSchema.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class CVisuDoc;

class SoftkeyList {
public:
    // softkeyCount < 0: the current panel model's number of softkeys (0 without a device).
    SoftkeyList(CVisuDoc* doc, qint32 pageId, int softkeyCount = -1);

    // The function number that makes key 0..11 available; 0 for other keys.
    static int FunctionNumberOfKey(int key);
    bool IsKeyAvailable(int key) const;

    // Reads the records; writes the page's marker record when it has none.
    void LoadSoftkeys();
    // The texts of the rows: key, mark, function, picture, comment. Records without a
    // function are deleted on the way.
    QList<QStringList> FillRows();

    int rowCount() const { return m_rows; }
    const svSOFTKEY* item(int row) const;
    int softkeyCount() const { return m_softkeys; }

    // 0 done (the list is read again), or the message id when the key is not offered.
    int EditRow(int row);
    // The sheet deletes the row's record; nothing without one.
    void DeleteSoftkey(int row);
    // The page's [SoftKeyID] after the dialog: the page id while it lists a record, else 0.
    qint32 SoftKeyIdAfter() const;

    static constexpr unsigned TextNotAvailable = 8961;

private:
    int rowOf(qint16 index) const;
    void clearItems();

    CVisuDoc* m_doc;
    qint32 m_pageId;
    int m_softkeys;
    int m_rowsPerKey = 1;
    int m_rows = 0;
    std::vector<std::optional<svSOFTKEY>> m_items;
    std::vector<std::optional<svFASTKEY>> m_definitions;
};
QStringList SoftkeyColumnTitles();
