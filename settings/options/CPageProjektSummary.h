#pragma once
// The five descriptive texts of the project record: comment, author, customer, version
// and project. In the summary sheet every exchange that saves takes them into the
// document's record; in the new-project wizard only the wizard's own store does.
#include "ObjectSheet.h"

class QLineEdit;
class QPlainTextEdit;

class CPageProjektSummary : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 372;
    static constexpr int IdComment = 1315;
    static constexpr int IdAuthor = 175;
    static constexpr int IdCustomer = 1151;
    static constexpr int IdVersion = 1024;
    static constexpr int IdProject = 1032;
    // The wizard's Next button.
    static constexpr int WizardNext = 2;

    explicit CPageProjektSummary(QWidget* parent = nullptr);

    // Binds the document and shows its texts; wizard 1 in the wizard, 0 in the sheet.
    int Init(CVisuDoc* doc, int wizard);
    // The five texts into the project record; the document is marked modified. 0.
    int Store();

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

    QLineEdit* edit(int id) const;
    QPlainTextEdit* commentEdit() const { return m_comment; }

signals:
    // In the wizard: the buttons the page wants (Next).
    void wizardButtons(int buttons);

private:
    CVisuDoc* m_doc = nullptr;
    int m_wizard = 0;
    QPlainTextEdit* m_comment;
};
