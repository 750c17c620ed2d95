#pragma once
// The where-used dialog: a modeless window over the where-used search of one object. It
// starts the search 100 ms after it appears, lists one numbered line per use and, after
// a run, offers to repair a use count that no use justifies and to remove the recipe
// structure when that is the object's only use. One per document: a newer one takes the
// place of the older, closing the project closes it.
//
//     CCrossRefDlg::Create(doc, 23);   // the document's current object, an analog variable
#include "ObjectServices.h"
#include "WhereUsedSearch.h"

#include <QDialog>
#include <QRect>
#include <QTimer>

#include <memory>

class CVisuDoc;
class QLabel;
class QPushButton;
class QTreeWidget;

class CCrossRefDlg final : public QDialog, public WhereUsedWindow, private WhereUsedSearch::Sink {
    Q_OBJECT
public:
    // Opens the dialog for the document's current object; null when the kind is not
    // searched, the id is below 1 or the object cannot be read. An open dialog of the
    // document is closed either way.
    static CCrossRefDlg* Create(CVisuDoc* doc, int kind);
    ~CCrossRefDlg() override;
    // The document's open dialog; null when none.
    static CCrossRefDlg* OfDocument(const CVisuDoc* doc);

    void RunSearch();
    void ClearResults();
    // The new line's index, -1 when it was refused.
    int AddResult(const QString& line);
    // Closes the dialog; it goes away by itself.
    void OnCancel();
    void DestroyWindow() override { OnCancel(); }

    int resultCount() const { return m_search ? m_search->resultCount() : 0; }
    qint16 storedUseCount() const { return m_useCount; }
    QTreeWidget* resultList() const { return m_list; }
    QLabel* statusLine() const { return m_status; }
    QPushButton* searchButton() const { return m_searchButton; }
    // Timer 100: the first run.
    QTimer& startTimer() { return m_timer; }

protected:
    void reject() override { OnCancel(); }

private:
    CCrossRefDlg(CVisuDoc* doc, int kind, qint32 id, const QString& name, qint16 useCount, QWidget* parent);
    void OnInitDialog(const QRect& placement);
    void ShowStatus(const QString& text) override;
    bool AddLine(const QString& line) override;
    void AskAfterRun();
    void RemoveRecipeStructure();
    void forget();

    CVisuDoc* m_doc;
    int m_kind;
    qint32 m_id;
    QString m_name;
    qint16 m_useCount;
    bool m_recounted = false;
    WhereUsedCaptions m_captions;
    std::unique_ptr<WhereUsedSearch> m_search;
    QTreeWidget* m_list;
    QLabel* m_status;
    QPushButton* m_searchButton;
    QTimer m_timer;
};

// Fills ObjectServices::ShowCrossReference.
void installWhereUsedServices();
