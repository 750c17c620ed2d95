// A profile or ini file too large to be read is read as empty; the output window says
// which file and the limit, so that missing settings have a visible cause.
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "PrivateProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

namespace {

constexpr unsigned TextFileTooLarge = 53889;

void reportTooLarge(const QString& path, qint64 size)
{
    bool found = false;
    const QString format = loadText(TextFileTooLarge, &found);
    const QString line = formatMessage(found ? format : QStringLiteral("The file %s is too large to be read: %d MB, at most %d MB are read."),
                                       {FormatArg(QDir::toNativeSeparators(path)), FormatArg(long(size >> 20)),
                                        FormatArg(long(PrivateProfile::MaxFileSize >> 20))});
    // The output window belongs to the GUI thread; a worker's read tells it from there.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        outtext_outp(line, OutError);
        return;
    }
    QMetaObject::invokeMethod(app, [line] { outtext_outp(line, OutError); }, Qt::QueuedConnection);
}

const bool g_installed = [] {
    PrivateProfile::setTooLargeReporter(reportTooLarge);
    return true;
}();

}  // namespace
