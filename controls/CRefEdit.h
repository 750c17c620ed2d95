#pragma once
// The edit of a message text with references: shows the current language of a
// RefTextModel in the first character set of that language and lets no key break a
// reference (braces cannot be typed, a reference is entered, changed and removed only
// as a whole). Its menu 433 (right button, Menu key, Shift+F10) inserts references of
// analog, digital and string variables.
//
//     edit->Bind(doc);  edit->Load(message.TextID);  edit->ShowCurrentLanguage();
//     ... edit->Store(message.TextID) ...
#include "RefTextModel.h"

#include <QLineEdit>

#include <memory>

class CCharSet;
class QMenu;

class CRefEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr unsigned MenuId = 433;
    static constexpr int CmdInsertAnalog = 33003;
    static constexpr int CmdInsertDigital = 33000;
    static constexpr int CmdInsertString = 33002;
    static constexpr int CmdNothing = 33001;
    static constexpr int CmdDelete = 57632;
    static constexpr int CmdProperties = 32785;
    static constexpr int CmdCharTable = 846;

    explicit CRefEdit(QWidget* parent = nullptr);
    ~CRefEdit() override;

    void Bind(CVisuDoc* document) { m_model.Bind(document); }
    int Load(qint32 textId) { return m_model.Load(textId); }
    // Load, then the control shows the current text.
    int Reload(qint32 textId);
    int Store(qint32 textId);
    int Delete(qint32 textId);
    void ShowCurrentLanguage();
    void UpdateTextLimit() { m_nTextLimit = m_model.TextLimit(); }
    // 0 or less: no limit.
    int textLimit() const { return m_nTextLimit; }
    void NotifyChanged();

    bool isModified() const { return m_bModified; }
    void setModified(bool modified) { m_bModified = modified; }
    RefTextModel& model() { return m_model; }
    const CCharSet* charSet() const { return m_charSet.get(); }

    // Menu 433 as it would open now, and one of its commands.
    std::unique_ptr<QMenu> BuildMenu();
    void OnCommand(int command);

signals:
    // Every change of the texts or references (the page's notification 1033 with this
    // control's id).
    void textsChanged(int controlId);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // Runs the menu; tests replace it.
    virtual QAction* ExecMenu(QMenu& menu, const QPoint& globalPos);

private:
    void selection(int* start, int* end) const;
    void showModel(int caret);
    void openMenu(const QPoint& globalPos);
    void insertFiltered(const QString& text);
    bool typedAllowed(int length);
    // Keeps what a change did only when it left every reference whole.
    void keepOrRevert(const QString& before, int caret);

    RefTextModel m_model;
    std::unique_ptr<CCharSet> m_charSet;
    int m_nTextLimit = 0;
    bool m_bModified = false;
};
