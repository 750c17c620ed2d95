#pragma once
// The colour choice, beside the other prompts: the program puts Qt's colour dialog here,
// tests a scripted answer. Without one every choice counts as cancelled.
#include <QColor>
#include <QString>

#include <functional>

// Answers true with the chosen colour in *color; false (colour unchanged) when cancelled.
using ColorPromptFunction = std::function<bool(const QString& caption, QColor* color)>;

void setColorPrompt(ColorPromptFunction prompt);
bool promptColor(const QString& caption, QColor* color);
