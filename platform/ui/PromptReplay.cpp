/*
 * Registers itself as the current prompts on construction and passes every call to the ones it
 * displaced. Boxes and questions go through answer, which records results on the first run and
 * compares against that list after replay. File, folder, password and choice prompts bypass the
 * list and are asked again each time. The displaced prompts must outlive this object, and nested
 * instances must end in reverse order.
 */
#include "PromptReplay.h"

namespace {

// A question is told apart from a box of the same text.
constexpr unsigned Question = 0x10000;
// A separate value, so a noted answer is not reused for a question with different buttons.
constexpr unsigned QuestionWithCancel = 0x20000;

}  // namespace

// The current prompts are taken before this object replaces them; otherwise it would forward to
// itself.
PromptReplay::PromptReplay() : m_outer(userPrompts()) { setUserPrompts(this); }

PromptReplay::~PromptReplay() { setUserPrompts(&m_outer); }

void PromptReplay::replay()
{
    m_replaying = true;
    m_next = 0;
}

int PromptReplay::answer(Asked asked, const std::function<int()>& ask)
{
    if (m_replaying && m_next < m_asked.size()) {
        const Asked& noted = m_asked[m_next];
        if (noted.caption == asked.caption && noted.text == asked.text && noted.type == asked.type) {
            ++m_next;
            return noted.answer;
        }
        // Jumping to the end makes the bounds check above fail for every later box, until replay
        // is called again.
        m_next = m_asked.size();
    }
    const int given = ask();
    asked.answer = given;
    // Answers given during a replay are not added, so another replay starts from the same
    // first-run list.
    if (!m_replaying)
        m_asked.push_back(std::move(asked));
    return given;
}

int PromptReplay::messageBox(const QString& caption, const QString& text, unsigned type)
{
    return answer({caption, text, type, 0}, [&] { return m_outer.messageBox(caption, text, type); });
}

int PromptReplay::question(const QString& caption, const QString& text, bool withCancel)
{
    return answer({caption, text, withCancel ? QuestionWithCancel : Question, 0},
                  [&] { return m_outer.question(caption, text, withCancel); });
}

QString PromptReplay::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return m_outer.openFileName(caption, folder, filter);
}

QString PromptReplay::saveFileName(const QString& caption, const QString& proposal, const QString& filter,
                                   bool askOverwrite)
{
    return m_outer.saveFileName(caption, proposal, filter, askOverwrite);
}

QString PromptReplay::folderName(const QString& caption, const QString& folder)
{
    return m_outer.folderName(caption, folder);
}

QString PromptReplay::password(const QString& caption, const QString& label, bool* ok)
{
    return m_outer.password(caption, label, ok);
}

int PromptReplay::choice(const QString& caption, const QString& label, const QStringList& items, int current)
{
    return m_outer.choice(caption, label, items, current);
}
