#include "UserMessages.h"

#include "LanguagePack.h"
#include "OutText.h"
#include "UserPrompts.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

void FormatUserMessage(unsigned textId, unsigned captionId, QString* caption, QString* text)
{
    bool found = false;
    const QString body = loadText(textId, &found);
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
    const QString message = formatMessage(format, {insert1, insert2, insert3}).left(1023);
    return userPrompts().messageBox(caption, message, boxType ? boxType : MessageBox::IconWarning);
}

void DisplayInfoMessage(unsigned textId, unsigned captionId, const FormatArg& insert1, const FormatArg& insert2,
                        const FormatArg& insert3)
{
    QString caption, format;
    FormatUserMessage(textId, captionId, &caption, &format);
    QString line = caption + u' ' + formatMessage(format, {insert1, insert2, insert3});
    for (QChar& c : line)
        if (c == u'\n' || c == u'\t' || c == u'\r')
            c = u' ';
    const int kind = captionId == CaptionError ? OutError : captionId == CaptionWarning ? OutWarning : OutNormal;
    outtext(line, kind, 2);
}

void DisplaySystemMessage(int errorCode)
{
    if (errorCode == 0)
        errorCode = errno;
    userPrompts().messageBox(loadText(51233), QString::fromLocal8Bit(std::strerror(errorCode)),
                             MessageBox::IconInformation);
}

int DisplayFileError(const QString& fileName, int errorCode)
{
    const QString message = QStringLiteral("%1: %2\n%3 (%4)")
                                .arg(loadText(51231), fileName, QString::fromLocal8Bit(std::strerror(errorCode)))
                                .arg(errorCode);
    userPrompts().messageBox(QString(), message, MessageBox::IconError);
    return 0;
}

int TestFileReplace(const QString& path)
{
    if (!QFileInfo::exists(path))
        return 1;
    if (DisplayUserMessage(57645, CaptionWarning, MessageBox::YesNo, path) != Answer::Yes)
        return 0;
    if (QFileInfo(path).isWritable())
        return 1;
    DisplayUserMessage(5646, CaptionError, 0, path);
    return 0;
}
