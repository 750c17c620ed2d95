#pragma once
// Told of every placeholder that formatMessage renders visibly because its insert is missing
// or does not fit (the format and the placeholder as written), while one is set. The test
// binaries set one that fails the running test: no message may be shown with a raw
// placeholder.
#include <QString>

using FormatMismatchObserver = void (*)(const QString& format, const QString& placeholder);
// Answers the observer that was set before.
FormatMismatchObserver setFormatMismatchObserver(FormatMismatchObserver observer);

// While one lives, no observer is told: for a test whose own wording leaves a placeholder
// without its insert on purpose.
class FormatMismatchesExpected {
public:
    FormatMismatchesExpected() : m_observer(setFormatMismatchObserver(nullptr)) {}
    ~FormatMismatchesExpected() { setFormatMismatchObserver(m_observer); }
    FormatMismatchesExpected(const FormatMismatchesExpected&) = delete;
    FormatMismatchesExpected& operator=(const FormatMismatchesExpected&) = delete;

private:
    FormatMismatchObserver m_observer;
};
