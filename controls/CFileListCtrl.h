#pragma once
// The picture entries of a graphic list or touch field on their property pages: file name
// and range a row, the default entry first. Picture names dropped as plain text from a
// file list are inserted where they land. The entries live in FileListRows.
#include "CElementListCtrl.h"
#include "FileListRows.h"

#include <functional>

class CFileListCtrl : public CElementListCtrl {
    Q_OBJECT
public:
    explicit CFileListCtrl(QWidget* parent = nullptr);

    // headerId 0: "Dateiname,erste,letzte,". Returns 1.
    int Init(CVisuDoc* doc, bool twoState, unsigned headerId);
    void ShareArrays(CFileListCtrl& other) { m_rows.ShareArrays(other.m_rows); }
    // Whether the sheet's list option asks for the prefix in front of range numbers.
    void SetListOptionQuery(std::function<bool()> query) { m_listOption = std::move(query); }
    FileListRows& rows() { return m_rows; }

    int Fill(long ownerId) { return m_rows.Fill(ownerId); }
    int Store(long ownerId) { return m_rows.Store(ownerId); }
    int Reload(long ownerId);
    void AddRow(int n);
    int GetItemText(int n, QString& text) const;
    int InsertFile(const QString& name, int position);
    int CheckRange(int& r, int first, int last);
    int DeleteRow(int n);

    bool OnDropped() override;
    void OnCommand(int command) override;
    bool HasCommandHandler(int command) const override;
    void OnRightClick(QPoint at);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildColumns();

    FileListRows m_rows;
    std::function<bool()> m_listOption;
    QString m_header = QStringLiteral("Dateiname,erste,letzte,");
    int m_columnState = -2;
};
