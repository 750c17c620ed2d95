#pragma once
// The report settings sheet: six pages (general, messages, pages, print records, picture
// objects, variables) over the six option records of ReportSettings. OK takes the
// controls' values into the records; the caller then writes Report.sht.
#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class ReportSettings;

class CReportSheet : public QDialog {
    Q_OBJECT
public:
    CReportSheet(QWidget* parent, ReportSettings& settings);

    // The records into the controls, and back.
    void ShowValues();
    void TakeValues();

    void OnSelectAll();
    void OnOutputFile();
    void OnOutputPrinter();
    void OnPrinterSetup();

    QTabWidget* tabs() const { return m_tabs; }
    // The paper choice of a page (0 the base page, 1 to 5 the content pages in tab order).
    QComboBox* paperCombo(int page) const { return m_paper[std::size_t(page)]; }

    void accept() override;

private:
    struct Check {
        QCheckBox* box;
        int32_t* value;
    };
    struct Page {
        QWidget* widget = nullptr;
        QComboBox* paper = nullptr;
        QLabel* paperLabel = nullptr;
        QRadioButton* portrait = nullptr;
        QRadioButton* landscape = nullptr;
        QComboBox* header = nullptr;
        QComboBox* footer = nullptr;
        int32_t* paperValue = nullptr;
        int32_t* orientationValue = nullptr;
        QString* headerValue = nullptr;
        QString* footerValue = nullptr;
    };
    QCheckBox* addCheck(Page& page, class QLayout* layout, int id, unsigned text, int32_t* value);
    void addPaperAndOrientation(Page& page, class QFormLayout* form, int32_t* paper, int32_t* orientation);
    void addTexts(Page& page, class QFormLayout* form, QString* header, QString* footer);
    void applyCapabilities();
    void showOutputControls(bool toFile);

    ReportSettings& m_settings;
    QTabWidget* m_tabs = nullptr;
    std::vector<Check> m_checks;
    std::vector<Page> m_pages;
    std::vector<QComboBox*> m_paper;
    QRadioButton* m_toFile = nullptr;
    QRadioButton* m_toPrinter = nullptr;
    QLineEdit* m_outputFile = nullptr;
    QLabel* m_outputFileLabel = nullptr;
    QPushButton* m_printerSetup = nullptr;
};
