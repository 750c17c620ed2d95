#pragma once
// The four pages of the update wizard: thin windows over UpdateWizardLogic,
// CHttpFetch and PackageInstallation.
#include "PackageInstallation.h"

#include <QWidget>

#include <functional>
#include <memory>

class CSheetUpdate;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class UpdatePage : public QWidget {
    Q_OBJECT
public:
    explicit UpdatePage(CSheetUpdate* sheet) : m_sheet(sheet) {}
    // False keeps the wizard where it is.
    virtual bool OnSetActive() { return true; }
    // Taking the page's data before another page is shown; false keeps this page.
    virtual bool OnKillActive() { return true; }

protected:
    CSheetUpdate* m_sheet;
};

class CPageUpdate1 : public UpdatePage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 14014;
    static constexpr int PackageTimer = 18193;
    explicit CPageUpdate1(CSheetUpdate* sheet);
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnBrowse();
    void setSource(int source);
    void showData();
    QComboBox* combo() const { return m_combo; }
    QRadioButton* sourceButton(int source) const;
    // The update-server source is offered: dial-up binding complete and a checked path.
    static bool serverOffered();

private:
    void updateControls();
    QButtonGroup* m_sources;
    QComboBox* m_combo;
    QPushButton* m_browse;
    QLabel* m_folder;
    QLabel* m_serverNote;
    bool m_started = false;
};

class CPageUpdate2 : public UpdatePage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 14015;
    explicit CPageUpdate2(CSheetUpdate* sheet);
    bool OnKillActive() override;
    void OnSearch();
    bool isRunning() const { return m_running; }
    void stopRunning() { m_running = false; }
    QListWidget* list() const { return m_list; }
    QLineEdit* groupText(int group) const { return m_groupText[group]; }
    void setDepth(int group, int depth);
    QPushButton* searchButton() const { return m_search; }
    // Test seam: called before each folder, as the user's clicks would arrive.
    std::function<void()> beforeFolder;

private:
    QListWidget* m_list;
    QLabel* m_status;
    QPushButton* m_search;
    QLineEdit* m_groupText[3];
    QButtonGroup* m_depth[3];
    bool m_running = false;
    bool m_stop = false;
};

class CPageUpdate3 : public UpdatePage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 14016;
    explicit CPageUpdate3(CSheetUpdate* sheet);
    bool OnSetActive() override;
    QString m_strServerPath;
    int m_nStatus = 508;

private:
    QLabel* m_label;
};

class CPageUpdate4 : public UpdatePage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 14017;
    explicit CPageUpdate4(CSheetUpdate* sheet);
    ~CPageUpdate4() override;
    bool OnSetActive() override;
    bool OnWizardFinish();
    QTreeWidget* list() const { return m_list; }
    PackageInstallation* installation() const { return m_installation.get(); }
    // The four-answer question; tests replace it.
    std::function<int(unsigned textId, const QString& insert)> ask;
    // Test seam handed to the installation.
    std::function<bool(const QString&, const QString&)> moveToBackup;

private:
    void fillList();
    void takeTicks();

    QTreeWidget* m_list;
    QString m_strLastCopy;
    std::unique_ptr<PackageInstallation> m_installation;
};
