/*
 * Answers prompts from queues filled beforehand and records each prompt before answering it. Boxes
 * and questions draw from one queue, file names, folders and passwords from a second, choices from
 * a third. Answers must therefore be queued in the order in which the prompts of one group will
 * come; the next in line is taken whatever the prompt asks.
 */
#include "ScriptedPrompts.h"

int ScriptedPrompts::nextButton(int fallback)
{
    if (m_buttons.empty())
        return fallback;
    const int b = m_buttons.front();
    m_buttons.pop_front();
    return b;
}

// had separates a scripted empty text from an empty queue, since both return an empty string.
QString ScriptedPrompts::nextText(bool* had)
{
    *had = !m_texts.empty();
    if (!*had)
        return {};
    QString t = m_texts.front();
    m_texts.pop_front();
    return t;
}

int ScriptedPrompts::messageBox(const QString& caption, const QString& text, unsigned type)
{
    m_prompts.push_back({QStringLiteral("message"), caption, text, type, promptOwner()});
    const unsigned buttons = type & MessageBox::ButtonMask;
    // The fallback looks at the button set alone: YesNo gives Yes even when the second button is
    // the default.
    const int fallback = (buttons == MessageBox::YesNo || buttons == MessageBox::YesNoCancel) ? Answer::Yes
                         : buttons == MessageBox::RetryCancel                                ? Answer::Cancel
                                                                                             : Answer::Ok;
    return nextButton(fallback);
}

int ScriptedPrompts::question(const QString& caption, const QString& text, bool withCancel)
{
    // The type field holds 1 for withCancel here, not MessageBox flags.
    m_prompts.push_back({QStringLiteral("question"), caption, text, withCancel ? 1u : 0u});
    return nextButton(withCancel ? Answer::Cancel : Answer::No);
}

QString ScriptedPrompts::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    m_prompts.push_back({QStringLiteral("open"), caption, folder, 0, nullptr, filter});
    bool had = false;
    return nextText(&had);
}

QString ScriptedPrompts::saveFileName(const QString& caption, const QString& proposal, const QString& filter,
                                      bool askOverwrite)
{
    m_prompts.push_back({QStringLiteral("save"), caption, proposal, askOverwrite ? 1u : 0u, nullptr, filter});
    bool had = false;
    return nextText(&had);
}

QString ScriptedPrompts::folderName(const QString& caption, const QString& folder)
{
    m_prompts.push_back({QStringLiteral("folder"), caption, folder, 0});
    bool had = false;
    return nextText(&had);
}

QString ScriptedPrompts::password(const QString& caption, const QString& label, bool* ok)
{
    m_prompts.push_back({QStringLiteral("password"), caption, label, 0});
    bool had = false;
    QString t = nextText(&had);
    // An empty scripted password counts as entered; only an empty queue reads as cancelled.
    if (ok)
        *ok = had;
    return t;
}

int ScriptedPrompts::choice(const QString& caption, const QString& label, const QStringList& items, int)
{
    m_prompts.push_back({QStringLiteral("choice"), caption, (QStringList{label} + items).join(u'\n'), 0});
    if (m_choices.empty())
        return -1;
    // Returned as scripted, without a check against the number of items.
    const int index = m_choices.front();
    m_choices.pop_front();
    return index;
}
