/*
 * Holds one replaceable colour prompt and forwards requests to it, answering false for a null
 * colour pointer too.
 */
#include "ColorPrompt.h"

namespace {

ColorPromptFunction& installed()
{
    static ColorPromptFunction prompt;
    return prompt;
}

}  // namespace

void setColorPrompt(ColorPromptFunction prompt) { installed() = std::move(prompt); }

bool promptColor(const QString& caption, QColor* color)
{
    const ColorPromptFunction& prompt = installed();
    return prompt && color && prompt(caption, color);
}
