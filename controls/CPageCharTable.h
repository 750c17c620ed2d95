#pragma once
// The character table: the codes 32..255 of one character set of the current language
// in a grid drawn in that set's font. The user picks a code and may collect characters
// into a text that goes to the clipboard. Runs as a dialog (page editor, reference text
// edit, property pages) or embedded in the semigraphic sheet, where it shows the grid only.
//
//     CPageCharTable table(doc);
//     table.m_bCopyOnOk = 1;
//     if (table.DoModal() == QDialog::Accepted) paste(QGuiApplication::clipboard()->text());
#include "CharTableLayout.h"

#include <QDialog>
#include <QPointer>

class CCharSet;
class CVisuDoc;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

class CPageCharTable : public QDialog {
    Q_OBJECT
public:
    explicit CPageCharTable(CVisuDoc* document, QWidget* parent = nullptr);

    // Callers preset these before the page opens and read them after OK.
    int m_nCharSet = 0;
    int m_nCharCode = CharTableFirstCode;
    int m_bCopyOnOk = 0;
    int m_bLockCharSet = 0;
    int m_bEmbedded = 0;

    // The grid area's size (before the page opens).
    void setGridAreaSize(QSize size);
    // Dialog initialisation: -1 without a current device (the rest is left undone), else 0.
    int OnInitDialog();
    // Initialisation, then the dialog through the modal runner.
    int DoModal();
    // Inside a property sheet: the set of the object the sheet edits.
    void OnSetActive(int charSet);

    // What the page shows and holds.
    CCharSet* charSet() const { return m_pCharSet; }
    const CharTableLayout& layout() const { return m_layout; }
    const CharTableScroll& scrollState() const { return m_scroll; }
    QRect gridArea() const { return m_area; }
    QRect selectionBox() const { return m_selection; }
    QComboBox* setCombo() const { return m_combo; }
    QScrollBar* scrollBar() const { return m_scrollBar; }
    QLineEdit* textField() const { return m_text; }
    // The code shown at visible position i, or -1 beyond the grid.
    int codeAt(int i) const;

    // A left click in the grid (page coordinates).
    void clickAt(QPoint point);
    // One request of the scroll bar.
    void scrollRequest(CharTableScrollRequest request, int thumb = 0);
    // The set chosen in the combo box.
    void OnSelChangeCharSet();
    void OnAppend();
    void OnCopy();

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runLayout();
    void locateCode();
    void takeCodeUnderClick();
    void paintGrid(QWidget* grid);
    QString characterOf(int code) const;

    CVisuDoc* m_pDocument;
    CCharSet* m_pCharSet = nullptr;
    QWidget* m_grid = nullptr;          // 1805, the grid area
    QScrollBar* m_scrollBar = nullptr;  // 1807
    QLineEdit* m_text = nullptr;        // 1808
    QComboBox* m_combo = nullptr;       // 1825
    QPushButton* m_append = nullptr;    // 1092
    QPushButton* m_copy = nullptr;      // 1093
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_labels[2] = {};          // 1820, 1821
    QSize m_areaSize{448, 288};
    QRect m_area;
    CharTableLayout m_layout;
    CharTableScroll m_scroll;
    int m_nHalfCharHeight = 0;
    QPoint m_clickPoint;
    QRect m_selection;
};
