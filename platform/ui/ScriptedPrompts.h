#pragma once
// Test double of UserPrompts: answers come from a script, every prompt is recorded.
// An unscripted prompt gets the silent default answer and is still recorded, so a test
// never blocks and can assert on what was asked.
#include "UserPrompts.h"

#include <QList>
#include <QString>
#include <deque>

class ScriptedPrompts final : public UserPrompts {
public:
    struct Prompt {
        QString kind;  // "message", "question", "open", "save", "folder", "password", "choice"
        QString caption;
        QString text;
        unsigned type = 0;
        const QObject* owner = nullptr;  // the PromptOwner's window a box opened over
        QString filter{};                // the file types a file dialog offered
    };

    ScriptedPrompts() { setUserPrompts(this); }
    ~ScriptedPrompts() override { setUserPrompts(nullptr); }

    // Queue answers: button ids for boxes and questions, texts for names and passwords.
    void answer(int button) { m_buttons.push_back(button); }
    void answerText(const QString& text) { m_texts.push_back(text); }
    // The index a choice answers (-1 cancels); an unscripted choice is cancelled.
    void answerChoice(int index) { m_choices.push_back(index); }

    const QList<Prompt>& prompts() const { return m_prompts; }
    void clear() { m_prompts.clear(); }

    int messageBox(const QString& caption, const QString& text, unsigned type) override;
    int question(const QString& caption, const QString& text, bool withCancel) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    // Recorded with type 1 when the dialog itself would ask before replacing a file.
    QString saveFileName(const QString& caption, const QString& proposal, const QString& filter,
                         bool askOverwrite = true) override;
    QString folderName(const QString& caption, const QString& folder) override;
    QString password(const QString& caption, const QString& label, bool* ok) override;
    // The prompt's text is the label, then the items, one a line.
    int choice(const QString& caption, const QString& label, const QStringList& items, int current) override;

private:
    int nextButton(int fallback);
    QString nextText(bool* had);

    QList<Prompt> m_prompts;
    std::deque<int> m_buttons;
    std::deque<QString> m_texts;
    std::deque<int> m_choices;
};
