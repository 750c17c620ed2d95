#pragma once
// The options page of the Excel export wizard: the target workbook (shown shortened to
// the control), replace or append, the number of objects of each kind and a choice per
// kind: 0 all, 1 none, 2 choose on the kind's page.
#include "CExcelExport.h"

#include <QWizardPage>

#include <array>

class CSheetSelExport;
class QLabel;
class QRadioButton;

class CPageExcelExport : public QWizardPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 1908;
    CPageExcelExport(CSheetSelExport& sheet, QWidget* parent = nullptr);

    void initializePage() override;
    int nextId() const override;

    // By ExportKind.
    const std::array<int, 5>& choices() const { return m_choices; }
    void setChoice(ExportKind kind, int choice);
    // -1 never asked (replace), 0 replace, 1 append.
    int keepChoice() const { return m_keep; }
    const QString& targetPath() const { return m_path; }
    void SetTargetPath(const QString& path);
    // The text control 2800 shows.
    QString shownPath() const;
    // The browse button (2801).
    void OnBrowse();

    QRadioButton* choiceButton(ExportKind kind, int choice) const { return m_choiceButtons[size_t(kind)][size_t(choice)]; }
    QRadioButton* keepButton(int keep) const { return m_keepButtons[size_t(keep)]; }
    QLabel* countLabel(ExportKind kind) const { return m_counts[size_t(kind)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPath();
    void showKeep();
    void updateButtons();

    CSheetSelExport& m_sheet;
    std::array<int, 5> m_choices{};
    int m_keep = -1;
    QString m_path;
    QLabel* m_pathLabel = nullptr;
    std::array<QRadioButton*, 2> m_keepButtons{};
    std::array<QLabel*, 5> m_counts{};
    std::array<std::array<QRadioButton*, 3>, 5> m_choiceButtons{};
};
