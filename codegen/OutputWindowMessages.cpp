/*
 * Sends the generator's messages to two places: text lines go to tab 2 of the output window,
 * questions and notices go to message boxes. Text ids are resolved with loadText and filled with
 * up to three inserts before a line is written, while the box functions take the ids as they are.
 * A file error chooses between the two at run time, as long as FirstErrorOnly still admits a box.
 */
#include "OutputWindowMessages.h"

#include "LanguagePack.h"
#include "OutText.h"
#include "UserMessages.h"
#include "UserPrompts.h"

void OutputWindowMessages::clearOutput() { clearouttextwin(2); }

void OutputWindowMessages::line(const QString& text, int kind) { outtext(text, kind, 2); }

void OutputWindowMessages::textLine(unsigned textId, int kind, const FormatArg& insert1, const FormatArg& insert2,
                                    const FormatArg& insert3)
{
    outtext(formatMessage(loadText(textId), {insert1, insert2, insert3}), kind, 2);
}

void OutputWindowMessages::infoMessage(unsigned textId, unsigned captionId, const FormatArg& insert1,
                                       const FormatArg& insert2, const FormatArg& insert3)
{
    DisplayInfoMessage(textId, captionId, insert1, insert2, insert3);
}

int OutputWindowMessages::messageBox(unsigned textId, unsigned captionId, unsigned boxType, const FormatArg& insert1,
                                     const FormatArg& insert2, const FormatArg& insert3)
{
    return DisplayUserMessage(textId, captionId, boxType, insert1, insert2, insert3);
}

void OutputWindowMessages::fileError(const QString& path, const QString& reason)
{
    // Under a command that shows its first error box only (a full disk fails every later
    // file as well), the others go to the output window.
    if (!FirstErrorOnly::admit()) {
        // Path and reason share one line here; the box below breaks the line between them.
        outtext(QStringLiteral("%1: %2").arg(path, reason), 2, 2);
        return;
    }
    userPrompts().messageBox(loadText(CaptionError), QStringLiteral("%1\n%2").arg(path, reason),
                             MessageBox::IconError);
}

void OutputWindowMessages::beep()
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (m_beep)
        m_beep();
}
