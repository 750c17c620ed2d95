#pragma once
// The generator's messages in the program: the output window's tab 2 and the message boxes.
#include "GeneratorMessages.h"

#include <functional>

class OutputWindowMessages : public GeneratorMessages {
public:
    // beep: the program's bell (the core has no widgets to ring it); may be empty.
    explicit OutputWindowMessages(std::function<void()> beep = {}) : m_beep(std::move(beep)) {}

    void clearOutput() override;
    void line(const QString& text, int kind) override;
    void textLine(unsigned textId, int kind, const FormatArg& insert1, const FormatArg& insert2,
                  const FormatArg& insert3) override;
    void infoMessage(unsigned textId, unsigned captionId, const FormatArg& insert1, const FormatArg& insert2,
                     const FormatArg& insert3) override;
    int messageBox(unsigned textId, unsigned captionId, unsigned boxType, const FormatArg& insert1,
                   const FormatArg& insert2, const FormatArg& insert3) override;
    void fileError(const QString& path, const QString& reason) override;
    void beep() override;

private:
    std::function<void()> m_beep;
};
