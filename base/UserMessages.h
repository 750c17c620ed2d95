#pragma once
// Telling the user something: a message box built from numbered texts, or one line in
// the output window. Caption 51553 marks an error; 51554 heads every other box (warning,
// question, good news) and the output window's notices. Both get the text id appended so
// that a user can quote the message number.
// Texts are formats of the typed formatter: a placeholder that does not match its
// insert shows up in the message instead of crashing.
#include <QString>

#include <functional>
#include <vector>

#include "MessageFormat.h"

inline constexpr unsigned CaptionError = 51553;
inline constexpr unsigned CaptionWarning = 51554;

// The product's name as the branding library gives it, for captions of boxes that have no
// numbered caption of their own; every window of the program carries it.
QString applicationTitle();

// Shows the box through the injected UserPrompts; returns the pressed button.
// boxType 0 means exclamation icon with an OK button. The message is cut to 1023 characters.
int DisplayUserMessage(unsigned textId, unsigned captionId, unsigned boxType = 0,
                       const FormatArg& insert1 = {}, const FormatArg& insert2 = {},
                       const FormatArg& insert3 = {});
// Caption and text exactly as DisplayUserMessage builds them, without inserts.
void FormatUserMessage(unsigned textId, unsigned captionId, QString* caption, QString* text);
// The same message as one line in output tab 2 (error lines red, warnings blue).
void DisplayInfoMessage(unsigned textId, unsigned captionId, const FormatArg& insert1 = {},
                        const FormatArg& insert2 = {}, const FormatArg& insert3 = {});
// The system's text for an errno value (0: the current errno) in an information box.
void DisplaySystemMessage(int errorCode = 0);
// A file error: the file name, the system text and the code; returns 0.
int DisplayFileError(const QString& fileName, int errorCode);
// A database error from the record layer: its description and number. Without a
// description the number is shown as a status code broken into its fields.
void DisplayDaoError(const QString& description, long errorNumber);
// While one lives, a job of many steps shows only its first database or file error box
// (a full disk fails every later step as well); the job asks afterwards whether any came.
class FirstErrorOnly {
public:
    FirstErrorOnly();
    ~FirstErrorOnly();
    FirstErrorOnly(const FirstErrorOnly&) = delete;
    FirstErrorOnly& operator=(const FirstErrorOnly&) = delete;
    int errors() const { return m_errors; }
    // Counts an error the job found without a box (a step that only answered failure).
    void note() { ++m_errors; }
    // True when the box for this error is to be shown; counts it either way.
    static bool admit();

private:
    FirstErrorOnly* m_outer;
    int m_errors = 0;
};

// While one lives, DisplayInfoMessage writes at most perKind lines of each warning or error
// text id (other lines are not counted); the lines beyond are only counted, and finish() writes one line per such text saying how
// many more there were. A run that reports the same fault for every object of a large
// project stays readable and does not spend its time writing lines.
class InfoLineLimit {
public:
    explicit InfoLineLimit(int perKind);
    ~InfoLineLimit();
    InfoLineLimit(const InfoLineLimit&) = delete;
    InfoLineLimit& operator=(const InfoLineLimit&) = delete;
    // "… and N more" for each text that went over, in the order the texts first came.
    void finish();
    // True when a line of this text would not be written now (nothing counted): callers
    // whose inserts cost a query ask first and then call skip().
    static bool full(unsigned textId);
    // Counts a line of this text: true when it is not to be written.
    static bool skip(unsigned textId);

private:
    struct Count {
        unsigned textId;
        unsigned caption;
        int written;
        int skipped;
    };
    Count& count(unsigned textId);
    InfoLineLimit* m_outer;
    int m_perKind;
    std::vector<Count> m_counts;
    friend void DisplayInfoMessage(unsigned, unsigned, const FormatArg&, const FormatArg&, const FormatArg&);
};

// Asks before an existing file is overwritten: 1 go on, 0 stop.
int TestFileReplace(const QString& path);

// Opens the help at a context. While one is installed, error boxes that can offer help
// ask whether to show it; without one they just inform.
void setErrorHelp(std::function<void(long context)> openHelp);
