/*
 * Fetches one file to a local path, wholly inside the constructor: when that returns, status, code
 * and message describe the result. A local path or file URL is copied, while other addresses need
 * a connection, dialled if need be, and are read over HTTP in a local event loop. Both ways write
 * through a QSaveFile, so the old content of the target is replaced only by a complete commit. The
 * connection functions and the idle timeout are shared by all fetches.
 */
#include "CHttpFetch.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ProgressSink.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include <memory>

namespace {

constexpr unsigned TextFetching = 9162;
constexpr qint64 PieceSize = 1023;
// What Qt may hold of the body beyond our 1023-byte pieces.
constexpr qint64 ReadBuffer = 64 * 1024;

// In milliseconds. It is read when a request is built, so a change affects later fetches only.
int g_idleTimeout = 60000;

// Offline only when the system's network information says so; without a backend, or when
// it cannot tell, the fetch goes ahead and a network error names what went wrong.
int systemConnectedState(unsigned* flags, unsigned)
{
    if (flags)
        *flags = 0;  // dial-up links are the system's business: never a modem to dial here
    // instance() stays null until a backend is loaded, so loading is tried here on demand.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return 1;
    const QNetworkInformation* info = QNetworkInformation::instance();
    return info && info->reachability() == QNetworkInformation::Reachability::Disconnected ? 0 : 1;
}

// The default table never dials: autodial reports failure and hangup does nothing.
DialUpBinding systemConnection()
{
    DialUpBinding binding;
    binding.getConnectedState = systemConnectedState;
    binding.autodial = [](unsigned, unsigned) { return 0; };
    binding.hangup = [](unsigned) {};
    return binding;
}

DialUpBinding& binding()
{
    static DialUpBinding b = systemConnection();
    return b;
}

// Besides localhost this accepts literal addresses such as 127.0.0.1. Other names are not looked
// up: QHostAddress parses literals only and is null for the rest.
bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool startsWithCi(const QString& text, const char* prefix) { return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive); }

// A relative name such as a/b has neither mark and is therefore treated as a URL without a scheme.
bool isLocalPath(const QString& url) { return url.startsWith(u'/') || startsWithCi(url, "file:"); }

}  // namespace

DialUpBinding& dialUpBinding() { return binding(); }

void resetDialUpBinding() { binding() = systemConnection(); }

// Accepts a valid https URL, or plain http to this machine. Text without a scheme is judged as
// http: localhost/a passes, files/a does not. fetchHttp uses the answer to decide whether the
// account is sent.
bool isTrustedUpdatePath(const QString& path)
{
    const QString text = path.trimmed();
    if (text.isEmpty())
        return false;
    if (startsWithCi(text, "https://"))
        return QUrl(text).isValid();
    const QUrl url(startsWithCi(text, "http://") ? text : QStringLiteral("http://") + text);
    return url.isValid() && isLoopbackHost(url.host());
}

void CHttpFetch::setIdleTimeout(int milliseconds) { g_idleTimeout = milliseconds; }

CHttpFetch::CHttpFetch(QString url, const QString& localPath, QString user, QString password, QString agent)
{
    // A local path keeps its letter case: this file system tells cases apart.
    if (isLocalPath(url)) {
        copyLocal(url, localPath);
        return;
    }
    url = url.toLower();
    m_url = url;

    unsigned flags = 0;
    const DialUpBinding& dial = binding();
    const bool online = dial.getConnectedState && dial.getConnectedState(&flags, 0) != 0;
    if (!online) {
        // Dialling is tried only when a modem is reported and not busy. The default table leaves
        // flags at 0, so being offline ends in NotOnline at once.
        if ((flags & ConnectionModem) && !(flags & ConnectionModemBusy) && dial.autodial)
            m_dialled = dial.autodial(1, 0) != 0;
        if (!m_dialled) {
            m_status = NotOnline;
            return;
        }
    }
    fetchHttp(localPath, user, password, agent);
}

void CHttpFetch::copyLocal(const QString& source, const QString& localPath)
{
    m_url = source;
    const QString path = startsWithCi(source, "file:") ? QUrl(source).toLocalFile() : source;
    // QSaveFile refuses to open over an existing file that is not writable, so the owner's write
    // permission is added first.
    QFile existing(localPath);
    if (existing.exists())
        existing.setPermissions(existing.permissions() | QFileDevice::WriteOwner);
    QFile in(path);
    QSaveFile out(localPath);
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
    char buffer[PieceSize];
    while (ok) {
        const qint64 got = in.read(buffer, PieceSize);
        // read gives 0 at the end of the file and -1 on an error; only the end counts as success.
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = out.write(buffer, got) == got;
    }
    if (ok && out.commit())
        return;
    out.cancelWriting();
    m_status = LocalCopyFailed;
}

void CHttpFetch::fetchHttp(const QString& localPath, const QString& user, const QString& password,
                           const QString& agent)
{
    if (!startsWithCi(m_url, "http://") && !startsWithCi(m_url, "https://"))
        m_url.prepend(QStringLiteral("http://"));
    // Strict mode makes a malformed URL invalid instead of repairing it, so it ends as BadUrl
    // before a request is made.
    const QUrl url(m_url, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        m_status = BadUrl;
        m_message = url.host().isEmpty() ? m_url : url.host();
        return;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects are not followed: a 302 counts as a status other than 200 and ends as HttpFailed
    // with code 302.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // This limits the time without any progress, not the whole transfer, so a slow but steady
    // download may run longer.
    request.setTransferTimeout(g_idleTimeout);
    if (!agent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, agent);
    // The account only goes where nobody can read it on the way.
    if (!user.isEmpty() && isTrustedUpdatePath(m_url)) {
        const QByteArray pair = (user + u':' + password).toUtf8();
        request.setRawHeader("Authorization", "Basic " + pair.toBase64());
    }

    QSaveFile file(localPath);
    std::unique_ptr<ProgressSink> progress;
    QEventLoop loop;
    QNetworkReply* reply = manager.get(request);
    // Once this much is waiting, Qt takes no more from the connection until drain has read some of
    // it.
    reply->setReadBufferSize(ReadBuffer);
    bool answered = false, fileFailed = false, reading = false;

    auto httpStatus = [reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    // Acts once, as soon as the status is known. Only a 200 opens the target and starts the
    // progress display; another status aborts, so the body of an error page is not written.
    auto begin = [&] {
        if (answered || httpStatus() == 0)
            return;
        answered = true;
        if (httpStatus() != 200) {
            reply->abort();
            return;
        }
        if (!file.open(QIODevice::WriteOnly)) {
            fileFailed = true;
            reply->abort();
            return;
        }
        // A missing length reads as 0 and gives one step. A length of 10000 gives 10000 / 1023 + 1
        // = 10 steps: nine full pieces and the rest.
        const qint64 length = qMax<qint64>(0, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        const QString name = QFileInfo(localPath).fileName();
        progress = startProgress(TextFetching, int(qMin<qint64>(length / PieceSize + 1, INT_MAX)),
                                 formatMessage(loadText(TextFetching), {FormatArg(name)}));
    };
    // Writes what has arrived, in pieces. The reading flag turns away a nested call, which would
    // put pieces out of order if a progress step let events through.
    auto drain = [&] {
        if (reading || fileFailed || !answered || httpStatus() != 200)
            return;
        reading = true;
        char buffer[PieceSize];
        while (reply->bytesAvailable() > 0 && !fileFailed) {
            const qint64 got = reply->read(buffer, PieceSize);
            if (got <= 0)
                break;
            if (progress)
                progress->StepIt();
            if (file.write(buffer, got) != got) {
                fileFailed = true;
                reply->abort();
            }
        }
        reading = false;
    };
    // With loop as context the connections end with it. The reply lives longer and must not call
    // lambdas whose captured locals are gone.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, begin);
    QObject::connect(reply, &QIODevice::readyRead, &loop, [&] {
        // begin comes first, because drain does nothing until the answer has been accepted and the
        // file opened.
        begin();
        drain();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that is already finished would not emit finished again, and the loop would never
    // quit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    // The order of these tests matters. begin and drain abort the reply on a bad status or a file
    // failure, and the abort sets a network error too, so the real cause has to be looked at
    // first.
    const int statusCode = httpStatus();
    if (statusCode != 0 && statusCode != 200) {
        m_status = HttpFailed;
        m_code = statusCode;
        m_message = QString::asprintf("Error: Got status code %d", statusCode);
    } else if (fileFailed) {
        m_status = FileFailed;
        m_message = QString::asprintf("File could not be opened %d\n", int(file.error()));
    } else if (reply->error() != QNetworkReply::NoError) {
        m_status = HttpFailed;
        m_code = int(reply->error());
        m_message = QString::asprintf("Error: (%d) %s", m_code, qPrintable(reply->errorString().left(1024)));
    } else {
        // Takes what is still buffered when the reply ends; begin does nothing if the answer was
        // already accepted. Only after that may the file be committed.
        begin();
        drain();
        if (!fileFailed && file.commit()) {
            progress.reset();
            reply->deleteLater();
            return;
        }
        m_status = FileFailed;
        m_message = QString::asprintf("File could not be opened %d\n", int(file.error()));
    }
    // Every failure after the request ends here. The partial data is dropped and the target keeps
    // its old content.
    file.cancelWriting();
    progress.reset();
    reply->deleteLater();
}
