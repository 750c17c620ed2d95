#pragma once
// The update wizard: choose a package (a file, a drive search or the update server) and
// install it (page 4). Constructed with "~TEMPINSTALL.KVX" it reports instead, at start-up,
// on what the last installation left pending (after finishing it).
//
//     CSheetUpdate sheet(path, mainWindow);
//     sheet.DoModal();
#include "TempFolder.h"
#include "UpdateWizardLogic.h"

#include <QDialog>
#include <QList>

#include <memory>

class QPushButton;
class QStackedWidget;
class CPageUpdate1;
class CPageUpdate2;
class CPageUpdate3;
class CPageUpdate4;
class UpdatePage;

class CSheetUpdate : public QDialog {
    Q_OBJECT
public:
    enum { CmdBack = 12323, CmdNext = 12324, CmdFinish = 12325 };

    explicit CSheetUpdate(const QString& packagePath, QWidget* parent = nullptr);
    ~CSheetUpdate() override;

    // The wizard's modal run, or the installation report; the dialog result.
    int DoModal();
    bool isReport() const { return m_report; }

    void OnNext();
    void OnBack();
    void SetButtons(int code);
    // 1..4.
    int activePage() const;
    bool SetActivePage(int page);

    QString m_strPackage;
    QString m_strOpenDir;
    bool m_bGoingBack = false;
    bool m_bPackageGiven = false;
    bool m_bButtonsOnNext = true;
    bool m_bDialed = false;
    int m_nSource = UpdateWizard::PackageFile;

    QString tempFolder() const { return m_temp ? m_temp->GetFolder() : QString(); }
    CPageUpdate1* page1() const { return m_page1; }
    CPageUpdate2* page2() const { return m_page2; }
    CPageUpdate3* page3() const { return m_page3; }
    CPageUpdate4* page4() const { return m_page4; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* finishButton() const { return m_finish; }

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    UpdatePage* pageAt(int page) const;
    void onFinish();

    bool m_report = false;
    std::unique_ptr<CTempFolder> m_temp;
    QString m_savedDir;
    CPageUpdate1* m_page1 = nullptr;
    CPageUpdate2* m_page2 = nullptr;
    CPageUpdate3* m_page3 = nullptr;
    CPageUpdate4* m_page4 = nullptr;
    QStackedWidget* m_stack = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
};

// Fills applicationHooks().installPackage with the wizard.
void installUpdateWizard();
