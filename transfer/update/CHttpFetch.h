#pragma once
// Copies one URL into one local file over HTTP(S). The whole fetch runs in the
// constructor in a local event loop; the body is streamed in pieces of at most 1023 bytes
// into a temporary name that becomes the local file only when the body arrived whole, so
// a broken transfer never leaves a truncated file (an older file stays).
//
//     CHttpFetch fetch(url, localPath, user, password, QString());
//     if (fetch.status() == CHttpFetch::Fetched) ...
#include <QString>

#include <functional>

class CHttpFetch {
public:
    enum Status {
        Fetched = 506,
        LocalCopyFailed = 404,
        NotOnline = 508,
        BadUrl = 510,
        HttpFailed = 511,
        FileFailed = 512,
    };

    CHttpFetch(QString url, const QString& localPath, QString user, QString password, QString agent);

    int status() const { return m_status; }
    const QString& message() const { return m_message; }
    int code() const { return m_code; }
    bool dialled() const { return m_dialled; }
    // The URL as requested (lower case, scheme completed).
    const QString& requestedUrl() const { return m_url; }

    // Longest time without any data before the fetch gives up (0: no limit).
    static void setIdleTimeout(int milliseconds);

private:
    void fetchHttp(const QString& localPath, const QString& user, const QString& password, const QString& agent);
    void copyLocal(const QString& source, const QString& localPath);

    int m_status = Fetched;
    QString m_message;
    int m_code = 200;
    bool m_dialled = false;
    QString m_url;
};

// The dial-up binding. On Linux the program dials nothing: modem and other links are set up
// by the system. The system connection binding reports online unless the system's network
// information says disconnected, and never a modem, so an offline fetch ends with
// NotOnline without dialling and nothing is hung up. Tests replace the entries.
struct DialUpBinding {
    std::function<int(unsigned* flags, unsigned reserved)> getConnectedState;
    std::function<int(unsigned flags, unsigned reserved)> autodial;
    std::function<void(unsigned reserved)> hangup;

    bool complete() const { return getConnectedState && autodial && hangup; }
};
inline constexpr unsigned ConnectionModem = 0x01;
inline constexpr unsigned ConnectionModemBusy = 0x08;

DialUpBinding& dialUpBinding();
// Back to the system connection binding.
void resetDialUpBinding();

// Credentials and program files may only travel over a checked connection: an https
// path, or a loopback host (tests, a local mirror). A path without scheme counts as http.
bool isTrustedUpdatePath(const QString& path);
