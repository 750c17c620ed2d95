/*
 * Turns text ids and error codes into message boxes or output lines. Texts come from the language
 * pack, get their inserts through formatMessage() and go to userPrompts() or outtext(). Two kinds
 * of scope object, each chained through a global pointer to the innermost one, hold back repeats:
 * FirstErrorOnly lets one file or database error box through, InfoLineLimit caps the error and
 * warning lines of each text id. Both restore the outer scope when destroyed, so they must end in
 * the reverse order of their creation.
 */
#include "UserMessages.h"

#include "FileErrorText.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "ProgramGlobals.h"
#include "UserPrompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned TextHelpQuestion = 51230;
constexpr unsigned TextFile = 51231;
constexpr unsigned TextSystemMessage = 51233;
constexpr unsigned TextReplaceFile = 57645;
constexpr unsigned TextCannotWrite = 5646;
constexpr unsigned TextMoreLines = 84118;
constexpr qsizetype MaxMessage = 1023;

std::function<void(long)> g_openHelp;

// The system's own text for an errno value, in English whatever the language pack.
QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

unsigned fileErrorTextId(int code)
{
    switch (code) {
    case ENOENT: return 53850;
    case EACCES:
    case EPERM: return 53851;
    case EROFS: return 53852;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 53845;
    case ENOTDIR: return 53853;
    case ENAMETOOLONG: return 53854;
    case EEXIST: return 53855;
    case EISDIR: return 53856;
    case EIO: return 53857;
    case EBUSY:
    case ETXTBSY: return 53858;
    // Codes without a text of their own share this one; the system's wording appended by
    // fileErrorText() still tells them apart.
    default: return 53859;
    }
}

// The language pack's text for an errno value, the system's text after it as the detail.
QString fileErrorText(int code)
{
    bool found = false;
    const QString text = loadText(fileErrorTextId(code), &found);
    // Without a text in the language pack the system's wording stands alone.
    return found ? text + u'\n' + systemText(code) : systemText(code);
}

}  // namespace

QString applicationTitle()
{
    // A product name of blanks only counts as missing; any other is returned untrimmed.
    return g_strProductName.trimmed().isEmpty() ? QCoreApplication::applicationName() : g_strProductName;
}

QString FileErrorText(int code) { return fileErrorText(code); }

void setErrorHelp(std::function<void(long)> openHelp) { g_openHelp = std::move(openHelp); }

namespace {
FirstErrorOnly* g_errorGate = nullptr;
}  // namespace

FirstErrorOnly::FirstErrorOnly() : m_outer(g_errorGate) { g_errorGate = this; }

FirstErrorOnly::~FirstErrorOnly()
{
    g_errorGate = m_outer;
    // Errors counted in an inner scope move outwards, so one shown there still silences later ones
    // in the outer scope.
    if (m_outer)
        m_outer->m_errors += m_errors;
}

// True when the box may be shown: without a scope always, otherwise for the first error only. Each
// call counts as an error, so ask once per error.
bool FirstErrorOnly::admit()
{
    if (!g_errorGate)
        return true;
    int shown = 0;
    // The whole chain is summed: an error already counted in an outer scope silences this one too,
    // even if the inner scope is new.
    for (FirstErrorOnly* gate = g_errorGate; gate; gate = gate->m_outer)
        shown += gate->m_errors;
    ++g_errorGate->m_errors;
    return shown == 0;
}

namespace {
InfoLineLimit* g_lineLimit = nullptr;
}  // namespace

InfoLineLimit::InfoLineLimit(int perKind) : m_outer(g_lineLimit), m_perKind(perKind) { g_lineLimit = this; }

InfoLineLimit::~InfoLineLimit() { g_lineLimit = m_outer; }

InfoLineLimit::Count& InfoLineLimit::count(unsigned textId)
{
    for (Count& c : m_counts)
        if (c.textId == textId)
            return c;
    m_counts.push_back({textId, 0, 0, 0});
    return m_counts.back();
}

// Asks without counting, unlike skip(); a text id not seen yet is full only when the limit itself
// is 0 or less.
bool InfoLineLimit::full(unsigned textId)
{
    if (!g_lineLimit)
        return false;
    for (const Count& c : g_lineLimit->m_counts)
        if (c.textId == textId)
            return c.written >= g_lineLimit->m_perKind;
    return g_lineLimit->m_perKind <= 0;
}

// Counts the line as written or skipped and tells the caller which. With a limit of 3, five lines
// of one text id give false three times, then true twice, leaving 2 skipped for finish().
bool InfoLineLimit::skip(unsigned textId)
{
    if (!g_lineLimit)
        return false;
    Count& c = g_lineLimit->count(textId);
    if (c.written >= g_lineLimit->m_perKind) {
        ++c.skipped;
        return true;
    }
    ++c.written;
    return false;
}

// Writes one closing line for each text id that had lines skipped, giving their number, then
// clears the counts so that the limit starts afresh.
void InfoLineLimit::finish()
{
    // The lines go out past this limit (and any outer one).
    InfoLineLimit* active = g_lineLimit;
    g_lineLimit = nullptr;
    for (const Count& c : m_counts) {
        if (c.skipped == 0)
            continue;
        QString caption;
        // Uses the caption last recorded for this text id, so the closing line has the same
        // heading as the lines it stands for.
        FormatUserMessage(c.textId, c.caption, &caption, nullptr);
        const QString more = formatMessage(loadText(TextMoreLines), {c.skipped});
        const int kind = c.caption == CaptionError ? OutError : c.caption == CaptionWarning ? OutWarning : OutNormal;
        outtext(caption + u' ' + more, kind, 2);
    }
    m_counts.clear();
    g_lineLimit = active;
}

void FormatUserMessage(unsigned textId, unsigned captionId, QString* caption, QString* text)
{
    bool found = false;
    const QString body = loadText(textId, &found);
    // The id follows the title of errors and warnings, as in " 5646", but only if the language
    // pack has the text.
    const QString suffix = found ? QStringLiteral(" %1").arg(textId) : QString();
    QString title = captionId ? loadText(captionId) : QString();
    if (captionId == CaptionError || captionId == CaptionWarning)
        title += suffix;
    if (caption)
        *caption = title;
    if (text)
        *text = body;
}

int DisplayUserMessage(unsigned textId, unsigned captionId, unsigned boxType, const FormatArg& insert1,
                       const FormatArg& insert2, const FormatArg& insert3)
{
    QString caption, format;
    FormatUserMessage(textId, captionId, &caption, &format);
    // Cut after the inserts are in, so a long path cannot push the message past the limit.
    const QString message = formatMessage(format, {insert1, insert2, insert3}).left(MaxMessage);
    return userPrompts().messageBox(caption, message, boxType ? boxType : MessageBox::IconWarning | MessageBox::Ok);
}

void DisplayInfoMessage(unsigned textId, unsigned captionId, const FormatArg& insert1, const FormatArg& insert2,
                        const FormatArg& insert3)
{
    if (g_lineLimit && (captionId == CaptionError || captionId == CaptionWarning)) {
        // Recorded before skip() may end the call, since finish() needs the caption to build its
        // heading and pick the line's kind. Lines with other captions are neither counted nor
        // limited.
        g_lineLimit->count(textId).caption = captionId;
        if (InfoLineLimit::skip(textId))
            return;
    }
    QString caption, format;
    FormatUserMessage(textId, captionId, &caption, &format);
    QString line = caption + u' ' + formatMessage(format, {insert1, insert2, insert3});
    // Breaks and tabs from the text or its inserts become blanks, so one message stays one output
    // line.
    for (QChar& c : line)
        if (c == u'\n' || c == u'\t' || c == u'\r')
            c = u' ';
    const int kind = captionId == CaptionError ? OutError : captionId == CaptionWarning ? OutWarning : OutNormal;
    outtext(line, kind, 2);
}

void DisplaySystemMessage(int errorCode)
{
    // 0 means the current errno, read before the calls below can change it.
    if (errorCode == 0)
        errorCode = errno;
    userPrompts().messageBox(loadText(TextSystemMessage), fileErrorText(errorCode), MessageBox::IconInformation);
}

// Returns 0 on every path, whether the box was held back, confirmed or answered with Yes. The help
// question is added only when setErrorHelp() has supplied a function to open it.
int DisplayFileError(const QString& fileName, int errorCode)
{
    if (!FirstErrorOnly::admit())
        return 0;
    QString message = formatMessage(QStringLiteral("%s: %s\n%s (%d)"),
                                    {loadText(TextFile), fileName, fileErrorText(errorCode), long(errorCode)});
    if (!g_openHelp) {
        userPrompts().messageBox(applicationTitle(), message, MessageBox::IconError | MessageBox::Ok);
        return 0;
    }
    message += QStringLiteral("\n\n") + loadText(TextHelpQuestion);
    if (userPrompts().messageBox(applicationTitle(), message, MessageBox::IconError | MessageBox::YesNo)
        == Answer::Yes)
        g_openHelp(0);
    return 0;
}

void DisplayDaoError(const QString& description, long errorNumber)
{
    if (!FirstErrorOnly::admit())
        return;
    QString message;
    if (!description.isEmpty()) {
        // Our database layer names no help topic for its errors, so there is no help to offer.
        message = formatMessage(QStringLiteral("%s   (%d)"), {description, errorNumber});
    } else {
        // long may have 64 bits, so the number is first narrowed to the 32 bits of an SCODE.
        // -2146825267 is 0x800A0BCD: code 3021, facility 10, severity 1.
        const auto code = static_cast<std::int32_t>(errorNumber);
        const auto bits = static_cast<std::uint32_t>(code);
        message = formatMessage(QStringLiteral("ERROR:CDaoException\n\nSCODE_CODE\t\t=%d\nSCODE_FACILITY\t=%d\n"
                                               "SCODE_SEVERITY\t=%d\nResultFromScode\t=%d\n"),
                                {int(bits & 0xFFFF), int((bits >> 16) & 0x1FFF), code < 0 ? 1 : 0, int(code)});
    }
    userPrompts().messageBox(applicationTitle(), message, MessageBox::IconError | MessageBox::Ok);
}

// Returns 1 when the path is free or the user agrees to replace a file that can be written, 0 when
// the caller must not write.
int TestFileReplace(const QString& path)
{
    if (!QFileInfo::exists(path))
        return 1;
    if (DisplayUserMessage(TextReplaceFile, CaptionWarning, MessageBox::YesNo, path)
        != Answer::Yes)
        return 0;
    // Linux has no share modes; opening for writing is what the overwrite will need.
    QFile file(path);
    // ReadWrite does not truncate, so the test leaves the old contents in place. Anything but a
    // regular file, such as a folder, is refused.
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadWrite)) {
        file.close();
        return 1;
    }
    DisplayUserMessage(TextCannotWrite, CaptionError, 0, path);
    return 0;
}
