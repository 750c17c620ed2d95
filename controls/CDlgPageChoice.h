#pragma once
// The choice of a page (for a function or a message) in an object-name combo over the
// pages of the project; New and Properties open the page editor's sheet without leaving
// the dialog. ChoosePageAndCount moves one use from the old page to the chosen one.
#include "CCBObjektNameOwner.h"
#include "FilteredNameLists.h"

#include <QDialog>

class CCBObjektName;
class CVisuDoc;

class CDlgPageChoice : public QDialog, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 428;
    static constexpr int PickerId = 1551;

    CDlgPageChoice(CVisuDoc* document, long pageId, QWidget* parent = nullptr);

    long chosenPage() const { return m_lPageID; }
    bool newPage() const { return m_bNewPage; }
    CCBObjektName* picker() const { return m_picker; }

    void OnObjSelEndOk(long id, int controlId) override;
    bool OnObjCheckChange(long id, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjPropertiesObj(long id, int controlId) override;

public slots:
    void accept() override;

private:
    void remember(long id);

    CVisuDoc* m_pDoc;
    long m_lPageID;
    bool m_bNewPage = false;
    CFilteredNameList m_pages;
    CCBObjektName* m_picker = nullptr;
    long m_lReported = 0;
};

// Runs the page choice; on OK one use moves from the current page to the chosen one (the
// same page loses and regains it). The chosen id, or the current one when cancelled.
long ChoosePageAndCount(long currentId, CVisuDoc* document, QWidget* parent = nullptr);

// The choice of a page that is not in the panel menu yet ([MenuKey] 0, [State] 0).
class CDlgFreePageChoice : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 363;
    static constexpr int ComboId = 1392;

    struct Result {
        qint32 pageId = 0;
        QString name;
        qint32 reserved = 0;
        QString text;
    };

    explicit CDlgFreePageChoice(CVisuDoc* document, QWidget* parent = nullptr);
    // The page chosen with OK; null before.
    const Result* GetDialogObject() const { return m_result.get(); }
    class QComboBox* combo() const { return m_combo; }

public slots:
    void accept() override;

private:
    class QComboBox* m_combo = nullptr;
    std::unique_ptr<Result> m_result;
};
