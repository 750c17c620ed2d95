#pragma once
// While one lives it stands in for the prompts in use: every box and question goes on to
// them and its answer is noted. After replay() the same boxes, asked again in the same
// order, get the noted answers without being shown: a command that takes its work back
// and does it again does not ask twice. A box that differs from the next noted one is
// shown, and from then on every box is.
//
//     PromptReplay answers;
//     if (!firstTry()) { answers.replay(); secondTry(); }
#include "UserPrompts.h"

#include <cstddef>
#include <functional>
#include <vector>

class PromptReplay final : public UserPrompts {
public:
    PromptReplay();
    // Puts the prompts in use back.
    ~PromptReplay() override;
    PromptReplay(const PromptReplay&) = delete;
    PromptReplay& operator=(const PromptReplay&) = delete;

    void replay();

    int messageBox(const QString& caption, const QString& text, unsigned type) override;
    int question(const QString& caption, const QString& text, bool withCancel) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& proposal, const QString& filter,
                         bool askOverwrite) override;
    QString folderName(const QString& caption, const QString& folder) override;
    QString password(const QString& caption, const QString& label, bool* ok) override;
    int choice(const QString& caption, const QString& label, const QStringList& items, int current) override;

private:
    struct Asked {
        QString caption;
        QString text;
        unsigned type;
        int answer;
    };
    // The noted answer to the box, or the outer prompts' (noted while not replaying).
    int answer(Asked asked, const std::function<int()>& ask);

    UserPrompts& m_outer;
    std::vector<Asked> m_asked;
    bool m_replaying = false;
    std::size_t m_next = 0;
};
