/*
 * Holds the program-wide prompt handler and the window that prompts belong to. userPrompts()
 * returns the installed handler or, when none is set, a silent one that answers at once without
 * showing anything. The installed handler is not owned here: it must be replaced or reset to null
 * before it is destroyed.
 */
#include "UserPrompts.h"

#include <QPointer>

namespace {

class SilentPrompts final : public UserPrompts {
public:
    int messageBox(const QString&, const QString&, unsigned type) override
    {
        switch (type & MessageBox::ButtonMask) {
        case MessageBox::YesNo:
        case MessageBox::YesNoCancel:
            return (type & MessageBox::DefaultButton2) ? Answer::No : Answer::Yes;
        // Retry with no user present could keep a caller repeating forever.
        case MessageBox::RetryCancel:
            return Answer::Cancel;
        case MessageBox::AbortRetryIgnore:
            return Answer::Abort;
        default:
            return Answer::Ok;
        }
    }
    int question(const QString&, const QString&, bool withCancel) override
    {
        return withCancel ? Answer::Cancel : Answer::No;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, bool = true) override { return {}; }
    QString folderName(const QString&, const QString&) override { return {}; }
    QString password(const QString&, const QString&, bool* ok) override
    {
        if (ok)
            *ok = false;
        return {};
    }
};

SilentPrompts g_silent;
UserPrompts* g_prompts = nullptr;
QPointer<QObject> g_owner;

}  // namespace

UserPrompts& userPrompts() { return g_prompts ? *g_prompts : g_silent; }
void setUserPrompts(UserPrompts* prompts) { g_prompts = prompts; }

// Owners nest like a stack: inside A, a PromptOwner for B makes B current, and its end brings A
// back. They must therefore end in reverse order.
PromptOwner::PromptOwner(QObject* window) : m_outer(g_owner)
{
    g_owner = window;
}

PromptOwner::~PromptOwner() { g_owner = m_outer; }

QObject* promptOwner() { return g_owner; }
