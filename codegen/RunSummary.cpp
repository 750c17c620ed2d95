/*
 * Reports a run's totals twice, in a message box and then as one message line; a run without
 * warnings and errors reports nothing.
 */
#include "RunSummary.h"

#include "GeneratorMessages.h"
#include "LanguagePack.h"
#include "UserPrompts.h"

namespace {

constexpr unsigned SummaryText = 51737;
constexpr unsigned SummaryBox = 1171;
constexpr unsigned SystemMessageCaption = 51233;

}  // namespace

void ShowRunSummary(GeneratorMessages& messages, int warnings, int errors)
{
    if (errors == 0 && warnings == 0)
        return;
    // The text's placeholders take warnings first, then errors.
    const QString summary = formatMessage(loadText(SummaryText), {warnings, errors});
    messages.messageBox(SummaryBox, SystemMessageCaption, MessageBox::IconInformation, summary);
    QString line = summary;
    // The box may show several lines, the message line only one.
    line.replace(u'\n', u' ');
    messages.line(line, 0);
}
