#pragma once
// First page of the Excel import wizard: for each kind, import or not, and from which
// worksheet.
#include <QWizardPage>

#include <array>

class CExcelImport;
class QComboBox;
class QLabel;
class QRadioButton;

class CPageImportTabSel : public QWizardPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 1903;
    CPageImportTabSel(CExcelImport& import, QWidget* parent = nullptr);

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;
    bool isComplete() const override { return true; }

    // 0 do not import, 1 import (-1 before the page was shown).
    int importValue(int kind) const { return m_values[size_t(kind - 1)]; }
    void setImport(int kind, bool import);
    QComboBox* combo(int kind) const { return m_combos[size_t(kind - 1)]; }
    QRadioButton* radio(int kind, bool import) const { return m_radios[size_t(kind - 1)][import ? 1 : 0]; }
    // The highest kind to import; 0 when none.
    int lastPage() const;

private:
    CExcelImport& m_import;
    std::array<int, 5> m_values{-1, -1, -1, -1, -1};
    std::array<QComboBox*, 5> m_combos{};
    std::array<QLabel*, 5> m_labels{};
    std::array<std::array<QRadioButton*, 2>, 5> m_radios{};
};
