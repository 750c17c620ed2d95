#pragma once
// Progress of a long operation as core code sees it, free of widgets: the code
// generator, imports and the consistency update step it once per processed item.
#include <QString>

#include <memory>

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // One item done; lets the windows repaint while user input is refused.
    virtual void StepIt() = 0;
};

// The status-bar progress (text and bar beside it) for as long as the result lives.
// A null text takes the numbered text textId. Without a main window's status bar the
// result does nothing.
std::unique_ptr<ProgressSink> startProgress(unsigned textId, int steps, const QString& text = QString());
