#pragma once
// The entries of a text list or semigraphic object on their property pages: the text in
// the shown language and the range a row, optionally a last row for typing a new entry.
// The entries and their texts in all languages live in FieldListRows.
#include "CElementListCtrl.h"
#include "FieldListRows.h"

#include <QStringList>

#include <functional>

class CFieldListCtrl : public CElementListCtrl {
    Q_OBJECT
public:
    explicit CFieldListCtrl(QWidget* parent = nullptr);

    // headerId 0: "Name,erste,letzte,". Returns 1.
    int Init(CVisuDoc* doc, unsigned headerId, bool newEntryRow);
    void ShareArrays(CFieldListCtrl& other) { m_rows.ShareArrays(other.m_rows); }
    void SetListOptionQuery(std::function<bool()> query) { m_listOption = std::move(query); }
    void SetLanguage(int language) override;
    // Names of the character codes 32 to 531, filled by the owner.
    QStringList& characterNames() { return m_charNames; }
    FieldListRows& rows() { return m_rows; }

    int Fill(long ownerId) { return m_rows.Fill(ownerId); }
    int Store(long ownerId) { return m_rows.Store(ownerId); }
    int Reload(int state, int reserved, long ownerId);
    void AddRow(int n);
    void AddNewEntryRow();
    QString GetCellText(int language) const;
    void SetCurrentText(const QString& text, bool intoRecord);
    int InsertField(const QString& text, int first, int last, int state, int reserved = 0);
    int UpdateRange(int& r, const QString& text, int first, int last, int state, int reserved = 0);
    int DeleteRow(int n);

    void OnCommand(int command) override;
    bool HasCommandHandler(int command) const override;
    void OnRightClick(QPoint at);

signals:
    // The page holding the list has changed entries.
    void pageModified();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildColumns();
    bool charNamesFilled() const { return m_charNames.size() > 2 && !m_charNames[2].isEmpty(); }

    FieldListRows m_rows;
    std::function<bool()> m_listOption;
    QStringList m_charNames;
    QString m_header = QStringLiteral("Name,erste,letzte,");
    bool m_newEntryRow = false;
    int m_columnState = -2;
};
