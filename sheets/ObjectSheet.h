#pragma once
// The window every object sheet shares: it counts itself in the document's open-sheet
// depth from its first show until it closes, shows itself offset right and down when
// another sheet is already open (title-bar height plus frame, the same on both axes),
// and answers F1 with the help of its active page.
#include "PropertySheet.h"

#include <QPoint>

class CPageIndex;
class CVisuDoc;
class FunctionPage;
class IndexPageModel;

// A page of an object sheet: its dialog template names its help.
// While it is active, the page is the scope inside which its object-name combos see
// right presses and double-clicks first (their context menu and Properties).
class ObjectPage : public PropertyPage {
    Q_OBJECT
public:
    explicit ObjectPage(int templateId, QWidget* parent = nullptr) : PropertyPage(parent), m_templateId(templateId) {}
    ~ObjectPage() override;
    int templateId() const { return m_templateId; }
    void RememberPage();
    void ForgetPage();

private:
    int m_templateId;
};

class ObjectSheet : public PropertySheet {
    Q_OBJECT
public:
    ObjectSheet(const QString& caption, CVisuDoc* doc, QWidget* parent = nullptr);
    ~ObjectSheet() override;

    CVisuDoc* document() const { return m_doc; }
    // How far this sheet was moved when it first showed (none at the first level).
    QPoint cascadeOffset() const { return m_offset; }
    // The offset of one nesting level.
    int cascadeStep() const;

    void done(int result) override;

protected:
    // The index page, added only where the panel offers index addressing (else hidden, so
    // that the sheet can still fill it). The caller deletes it before its model.
    CPageIndex* AddIndexPage(IndexPageModel& model, bool offered);
    // The window over the function page where one is installed and offered, else null.
    // The caller deletes it before its model.
    PropertyPage* AddFunctionPage(FunctionPage& page, bool offered);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void unnest();

    CVisuDoc* m_doc;
    QPoint m_offset;
    bool m_painted = false;
    bool m_counted = false;
};
