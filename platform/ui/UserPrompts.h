#pragma once
// Every question the program asks the user goes through this interface, so that
// core code never opens a modal loop itself and tests script the answers.
#include <QObject>
#include <QString>
#include <QStringList>

// Button and icon bits and answers keep the Windows message-box values the program's
// callers compare against.
namespace MessageBox {
inline constexpr unsigned Ok = 0x0;
inline constexpr unsigned OkCancel = 0x1;
inline constexpr unsigned AbortRetryIgnore = 0x2;
inline constexpr unsigned YesNoCancel = 0x3;
inline constexpr unsigned YesNo = 0x4;
inline constexpr unsigned RetryCancel = 0x5;
inline constexpr unsigned ButtonMask = 0xF;
inline constexpr unsigned IconError = 0x10;
inline constexpr unsigned IconQuestion = 0x20;
inline constexpr unsigned IconWarning = 0x30;
inline constexpr unsigned IconInformation = 0x40;
inline constexpr unsigned IconMask = 0xF0;
inline constexpr unsigned DefaultButton2 = 0x100;
inline constexpr unsigned DefaultButton3 = 0x200;
}  // namespace MessageBox

namespace Answer {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace Answer

class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // Returns the pressed button (Answer::*).
    virtual int messageBox(const QString& caption, const QString& text, unsigned type) = 0;
    // Answer::Yes, Answer::No or Answer::Cancel.
    virtual int question(const QString& caption, const QString& text, bool withCancel) = 0;
    // Empty when cancelled. filter uses Qt's "Name (*.ext)" form, entries split by ";;".
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    // askOverwrite false: the caller asks its own question before it replaces a file.
    virtual QString saveFileName(const QString& caption, const QString& proposal, const QString& filter,
                                 bool askOverwrite = true) = 0;
    virtual QString folderName(const QString& caption, const QString& folder) = 0;
    // ok is false when cancelled.
    virtual QString password(const QString& caption, const QString& label, bool* ok) = 0;
    // One of items (current preselected); the index chosen, -1 when cancelled.
    virtual int choice(const QString& /*caption*/, const QString& /*label*/, const QStringList& /*items*/,
                       int /*current*/)
    {
        return -1;
    }
};

// While one lives, boxes open over this window (a widget) rather than over the active
// one: a window that stays on top, such as a transfer's progress window, would otherwise
// cover the box that tells its result.
class PromptOwner {
public:
    explicit PromptOwner(QObject* window);
    ~PromptOwner();
    PromptOwner(const PromptOwner&) = delete;
    PromptOwner& operator=(const PromptOwner&) = delete;

private:
    QObject* m_outer;
};
// The window of the innermost living PromptOwner; null without one or once it is gone.
QObject* promptOwner();

// The prompts in use: the Qt dialogs in the program, a scripted double in tests.
// Never null: without an installed one, a silent default answers every question with
// its default button and cancels every file choice.
UserPrompts& userPrompts();
void setUserPrompts(UserPrompts* prompts);
