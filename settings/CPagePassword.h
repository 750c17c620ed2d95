#pragma once
// Second page of the user-management sheet: the users of PASSWORD.DAT in a list, the
// fields of the user being edited, the context menu of the rows and the upload of the
// panel's file. The logic lives in PasswordPageModel.
#include "ObjectSheet.h"
#include "PasswordPageModel.h"

#include <QPointer>

#include <functional>

class CLineCtrl;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

class CPagePassword : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 14024;
    static constexpr int IdList = 2854, IdNew = 2855, IdEdit = 2856, IdDelete = 2857, IdName = 2858,
                         IdPassword = 1787, IdLevel = 12002, IdDate = 1038, IdAutoDate = 1714, IdTakeOver = 2861,
                         IdDiscard = 2862, IdUpload = 2876;
    // Commands of the row menu (1948).
    enum Command { CmdNew = 35002, CmdEdit, CmdDelete, CmdInsertBefore, CmdInsertAfter, CmdUp, CmdDown, CmdTop,
                   CmdBottom, CmdSetupDate };
    // The page's own command for a new user (the Insert key on the list): the New button's.
    static constexpr int CmdNewUser = 32899;

    explicit CPagePassword(QWidget* parent = nullptr);
    ~CPagePassword() override;

    // CPagePassword::Init: the model reads the file; the list shows it. 0.
    int Init(CVisuDoc* doc, const QStringList& levelTexts);
    PasswordPageModel& model() { return m_model; }
    int CommitPending();

    CLineCtrl* list() const { return m_list; }
    QAction* newUserCommand() const { return m_newUser; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* passwordEdit() const { return m_password; }
    QComboBox* levelCombo() const { return m_level; }
    QDateEdit* dateEdit() const { return m_date; }
    QCheckBox* autoDateBox() const { return m_autoDate; }
    QProgressBar* uploadProgress() const { return m_progress; }
    bool uploadRunning() const { return m_uploading; }

    // The row menu for a row (-1 none) with its entries enabled as the row allows.
    void fillRowMenu(QMenu& menu, int row);
    void runCommand(int command, int row);
    void selectRow(int row);
    int selectedRow() const;
    // The fields into the model and take-over; false when refused.
    bool takeOver();
    void startUpload();
    void refreshLevels();

    std::function<bool()> applyHandler;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override { return !applyHandler || applyHandler(); }

public slots:
    // The end of the upload (message 1227).
    void uploadFinished(int status, const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows();
    void showFields();
    void updateModes();
    void editRow(int row);
    void newUser(int index);
    void discard();
    void deleteRow(int row, bool ask);
    void moveRow(int row, int to);
    void focusOn(PasswordPageModel::Focus focus);
    void endUpload();

    PasswordPageModel m_model;
    CVisuDoc* m_doc = nullptr;
    CLineCtrl* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_password = nullptr;
    QComboBox* m_level = nullptr;
    QDateEdit* m_date = nullptr;
    QCheckBox* m_autoDate = nullptr;
    QPushButton* m_upload = nullptr;
    QAction* m_newUser = nullptr;
    QProgressBar* m_progress = nullptr;
    QList<QWidget*> m_listGroup;
    QList<QWidget*> m_editGroup;
    bool m_uploading = false;
    QPointer<QObject> m_previousReceiver;
    int m_savedChoice = -1;
};
