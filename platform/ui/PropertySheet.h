#pragma once
// The property sheet every object and settings sheet is built on: a modal dialog with a
// tab bar over stacked pages and OK, Cancel and Apply. Leaving a page runs its data
// exchange first; a page that refuses stays active with its failing control focused.
// Pages keep an explicit modified flag; Apply is enabled while any page is modified.
//
//     PropertySheet sheet(tr("Analog variable"));
//     sheet.AddPage(&basic, tr("General"));
//     if (RunModal(sheet) == QDialog::Accepted) ...
#include <QDialog>
#include <QList>
#include <QString>

class QDialogButtonBox;
class QPushButton;
class QStackedWidget;
class QTabBar;

class PropertySheet;

class PropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPage(QWidget* parent = nullptr);
    // A page deleted by its owner leaves its sheet's tabs.
    ~PropertyPage() override;

    // Called when the page becomes the active one; false keeps the old one.
    virtual bool OnSetActive() { return true; }
    // Called before another page becomes active, and before OK and Apply for the active
    // page: the page's data exchange. False keeps the page active.
    virtual bool OnKillActive() { return true; }
    // OK and Apply, for every page that was shown; false stops the apply (the sheet stays).
    virtual bool OnApply() { return true; }
    virtual void OnCancel() {}
    // Wizard style: Finish on this page, after its exchange; false keeps the wizard open.
    virtual bool OnWizardFinish() { return true; }

    void SetModified(bool modified = true);
    bool IsModified() const { return m_modified; }
    // True once the page was shown (its controls hold what the user sees).
    bool WasShown() const { return m_shown; }
    PropertySheet* sheet() const { return m_sheet; }

private:
    friend class PropertySheet;
    PropertySheet* m_sheet = nullptr;
    bool m_modified = false;
    bool m_shown = false;
};

class PropertySheet : public QDialog {
    Q_OBJECT
public:
    explicit PropertySheet(const QString& caption, QWidget* parent = nullptr);
    ~PropertySheet() override;

    void AddPage(PropertyPage* page, const QString& title);
    // Takes the page out of the tab bar; the page itself stays alive and belongs to no sheet.
    void RemovePage(PropertyPage* page);
    // Puts page at the tab of old, which leaves the sheet alive; no exchange runs. When old
    // was active the new page is shown and told so; otherwise the active page stays.
    bool ReplacePage(PropertyPage* old, PropertyPage* page, const QString& title);
    int GetPageIndex(const PropertyPage* page) const { return int(m_pages.indexOf(page)); }
    bool HasPage(const PropertyPage* page) const { return m_pages.contains(page); }
    int GetPageCount() const { return int(m_pages.size()); }
    PropertyPage* GetPage(int index) const { return m_pages.value(index); }
    PropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Switches pages through the leaving page's exchange; false when it refused.
    bool SetActivePage(PropertyPage* page);
    bool SetActivePage(int index);

    // A sheet without Apply (a new object named by its caller).
    void SetApplyVisible(bool visible);
    bool IsApplyVisible() const;
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* okButton() const { return m_ok; }
    QTabBar* tabBar() const { return m_tabs; }

    // Wizard style: Back, Next, Finish and Cancel in place of OK and Apply, no tab bar.
    // Finish ends the dialog with WizardFinishResult.
    static constexpr int WizardFinishResult = 12325;
    enum WizardButton : int { WizardBack = 1, WizardNext = 2, WizardFinish = 4 };
    void SetWizardMode();
    bool IsWizardMode() const { return m_wizard; }
    // The buttons a page asks for (a page calls it from OnSetActive); Back is never offered
    // on the first page, Next never on the last, and the last page always offers Finish.
    void SetWizardButtons(int buttons);
    int wizardButtons() const { return m_wizardButtons; }
    // The buttons' work; false when a page refused (the wizard stays where it is).
    bool WizardGoNext();
    bool WizardGoBack();
    bool WizardDoFinish();
    QPushButton* backButton() const { return m_back; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* finishButton() const { return m_finish; }

    // What OK and Apply do: the active page's exchange, then every shown page's apply.
    bool ApplyNow();
    // Re-reads the modified flags of the pages into the Apply button.
    void UpdateApplyButton();

public slots:
    void accept() override;
    void reject() override;

protected:
    // A page was added, removed or switched; for sheets that keep more state.
    virtual void OnPageChanged() {}
    // The first show activates the first page.
    void showEvent(QShowEvent* event) override;

private:
    friend class PropertyPage;
    // Takes the page out of tabs and stack; when it was active a neighbour is shown.
    void takePage(PropertyPage* page);
    void showPage(int index);
    void onTabClicked(int index);
    void updateWizardButtons();

    QList<PropertyPage*> m_pages;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
    bool m_wizard = false;
    int m_wizardButtons = 0;
    bool m_switching = false;
    bool m_shownOnce = false;
};
