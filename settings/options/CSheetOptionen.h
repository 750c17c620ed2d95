#pragma once
// The project options (document command 32883): the language page (edited, reference and
// slot languages) and the clipboard page (paste naming and what a copied page takes
// along). Apply stores the clipboard page, then the language page; a failed store keeps
// the sheet open.
#include "ClipboardOptionsModel.h"
#include "LanguageOptionsModel.h"
#include "ObjectSheet.h"

class QComboBox;
class QLineEdit;
class QAbstractButton;
class QMenu;
class CPageOptionMeld;

#include <functional>
#include <memory>

class QAction;
class QPoint;

// Runs the P menu at the global position and answers the chosen item; by default
// QMenu::exec. Tests put their own here and put null back when done.
using PageContentsMenuTracker = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
PageContentsMenuTracker& pageContentsMenuTracker();

class CPageLanguOption : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 427;
    static constexpr int IdCurrent = 1393, IdReference = 1546;
    static constexpr int IdSlots[4] = {1547, 1308, 1548, 1549};
    static constexpr int IdSlotLabels[4] = {1399, 1765, 1766, 0};

    CPageLanguOption(CVisuDoc* doc, QWidget* parent = nullptr);
    LanguageOptionsModel& model() { return m_model; }
    QComboBox* combo(int id) const;
    // Fills the six combos from the model.
    void Show();
    // The slot values from the combos, then the slot combos again without each other's.
    void RefillSlots();
    void TakeControls();
    bool OnKillActive() override;
    bool OnSetActive() override;
    bool OnApply() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(int id, qint16 value, bool none, qint32 ex1, qint32 ex2, qint32 ex3);

    LanguageOptionsModel m_model;
    CVisuDoc* m_doc;
    bool m_showing = false;
};

class CPageClipboardOptions : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 459;
    static constexpr int IdAffix = 1795, IdPreview = 1796, IdMenu = 1092;
    static constexpr int IdN[3] = {34202, 34203, 34204};
    static constexpr int IdO[2] = {34200, 34201};
    static constexpr int IdL[3] = {34205, 34206, 34207};

    CPageClipboardOptions(CVisuDoc* doc, QWidget* parent = nullptr);
    ClipboardOptionsModel& model() { return m_model; }
    QAbstractButton* button(int id) const;
    QLineEdit* edit(int id) const;
    // The P menu (menu 462) as it would open: items enabled by the device type, marked by
    // the bit of their position.
    std::unique_ptr<QMenu> BuildMenu();
    // Button 1092: only with a target device, the menu at the cursor; the command chosen
    // (0 when the menu closed without one).
    int OnMenuButton();
    // A command chosen from the P menu.
    void OnMenuCommand(int command);
    // The N chosen, -1 for none.
    int chosenN() const;
    void TakeControls();
    // The apply of the page: the name check, then the store; false keeps the sheet open.
    bool CheckAndStore();
    void ShowModel();
    bool OnApply() override;

private:
    void setChanged();

    ClipboardOptionsModel m_model;
    CVisuDoc* m_doc;
    bool m_showing = false;
};

class CSheetOptionen : public ObjectSheet {
    Q_OBJECT
public:
    static constexpr unsigned TextCaption = 10012;
    explicit CSheetOptionen(CVisuDoc* doc, QWidget* parent = nullptr);

    // 0, or -1 when a page did not initialise or read.
    int Init();
    // Every page's store; false at the first that failed.
    bool Store();

    CPageLanguOption* languagePage() const { return m_language; }
    CPageClipboardOptions* clipboardPage() const { return m_clipboard; }
    // The message pages exist whether or not the device lets the sheet show them.
    CPageOptionMeld* errorPage() const { return m_errorPage; }
    CPageOptionMeld* statusPage() const { return m_statusPage; }

private:
    CPageLanguOption* m_language;
    CPageClipboardOptions* m_clipboard;
    CPageOptionMeld* m_errorPage;
    CPageOptionMeld* m_statusPage;
};

bool ShowProjectOptions(CVisuDoc* doc);
void installProjectOptions();
