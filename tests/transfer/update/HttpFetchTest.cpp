// The fetch against a loopback server with canned answers; never the real network.
#include "CHttpFetch.h"
#include "Company.h"
#include "LoopbackServer.h"
#include "TestApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives a marker and not an empty array, so that an absent file and
// an empty one can be told apart.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Gives each test an own folder, a loopback server and the path the fetch writes to. The file at
// that path does not exist until a test or a fetch makes it.
class HttpFetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.isListening());
        local = dir.filePath(QStringLiteral("version.kvx"));
    }
    // The binding outlives a test, and a test may put in a lambda that refers to its local
    // variables. Without the reset a later fetch could call it after those are gone.
    void TearDown() override { resetDialUpBinding(); }

    QTemporaryDir dir;
    LoopbackServer server;
    QString local;
};

TEST_F(HttpFetchTest, AnswersBecomeStatusesAndFiles)
{
    struct Case {
        const char* label;
        QByteArray answer;
        int status, code;
        QByteArray file;
        QString message;
    };
    // 506 stands for a completed fetch and 511 for a failed one, while the code is the server's
    // own HTTP status. An empty body still makes a file, but the body of a 404 is not stored.
    const Case cases[] = {
        {"body", LoopbackServer::ok("KVX-BODY"), 506, 200, "KVX-BODY", QString()},
        {"empty body", LoopbackServer::ok(""), 506, 200, "", QString()},
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\nConnection: close\r\n\r\nno!", 511, 404, "<missing>",
         QStringLiteral("Error: Got status code 404")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Otherwise the 404 case would find the file of the case before it.
        QFile::remove(local);
        server.answer = c.answer;
        // The constructor does the whole fetch, so status, code and message can be read straight
        // away.
        CHttpFetch fetch(server.base() + QStringLiteral("version.kvx"), local, QString(), QString(), QString());
        EXPECT_EQ(fetch.status(), c.status);
        EXPECT_EQ(fetch.code(), c.code);
        EXPECT_EQ(fetch.message(), c.message);
        EXPECT_EQ(readAll(local), c.file);
    }
}

TEST_F(HttpFetchTest, BrokenTransferKeepsTheOlderFileAndLeavesNothingElse)
{
    QFile old(local);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("OLD");
    old.close();
    // The answer carries only 500 bytes where 100000 are announced, so the transfer breaks off in
    // the middle.
    server.answer = LoopbackServer::ok(QByteArray(500, 'x'), 100000);
    CHttpFetch fetch(server.base() + QStringLiteral("version.kvx"), local, QString(), QString(), QString());
    EXPECT_EQ(fetch.status(), 511);
    EXPECT_EQ(readAll(local), "OLD");
    // Hidden files are included, so a temporary file left by the fetch would fail the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("version.kvx")});
}

TEST_F(HttpFetchTest, HostWithoutSchemeIsFetchedOverHttpInLowerCase)
{
    server.answer = LoopbackServer::ok("X");
    // No scheme and capitals in the path, to check both changes on the request the server really
    // receives.
    const QString url = QStringLiteral("127.0.0.1:%1/Download/Update/Version.KVX").arg(server.serverPort());
    CHttpFetch fetch(url, local, QString(), QString(), QString());
    EXPECT_EQ(fetch.status(), 506);
    EXPECT_TRUE(fetch.requestedUrl().startsWith(QLatin1String("http://127.0.0.1:")));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests[0].startsWith("GET /download/update/version.kvx HTTP/1.1")) << server.requests[0].constData();
}

TEST_F(HttpFetchTest, AccountReachesTheLoopbackServerAndNoOutput)
{
    // An error answer, so that there is a failure message in which the password could turn up.
    server.answer = "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    CHttpFetch fetch(server.base() + QStringLiteral("version.kvx"), local, QStringLiteral("xvlsoft"),
                     QStringLiteral("S3cret"), QString());
    // A single request, so the account went out at once and not after a 401.
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests[0].contains("Authorization: Basic " + QByteArray("xvlsoft:S3cret").toBase64()));
    EXPECT_FALSE(fetch.message().contains(QLatin1String("S3cret")));
    EXPECT_FALSE(fetch.requestedUrl().contains(QLatin1String("S3cret")));
}

TEST_F(HttpFetchTest, ConnectionStatesOfTheDialUpBinding)
{
    server.answer = LoopbackServer::ok("X");
    // Offline with a LAN only: nothing is dialled.
    bool dialled = false;
    // A return value of 0 means offline, and the flags tell whether a modem is there. With no flag
    // set the fetch gives up with 508 before it asks for a dial.
    dialUpBinding().getConnectedState = [](unsigned* flags, unsigned) {
        *flags = 0;
        return 0;
    };
    // Returns 1 for a connection made. The second half of the test replaces only the state
    // function, so this one is still in use there.
    dialUpBinding().autodial = [&](unsigned, unsigned) {
        dialled = true;
        return 1;
    };
    CHttpFetch lan(server.base() + QStringLiteral("v.kvx"), local, QString(), QString(), QString());
    EXPECT_EQ(lan.status(), 508);
    EXPECT_FALSE(dialled);
    // Offline with an idle modem: dialled, then fetched.
    dialUpBinding().getConnectedState = [](unsigned* flags, unsigned) {
        *flags = ConnectionModem;
        return 0;
    };
    CHttpFetch modem(server.base() + QStringLiteral("v.kvx"), local, QString(), QString(), QString());
    EXPECT_EQ(modem.status(), 506);
    EXPECT_TRUE(modem.dialled());
}

TEST_F(HttpFetchTest, TheSystemConnectionNeverDials)
{
    resetDialUpBinding();
    const DialUpBinding& system = dialUpBinding();
    ASSERT_TRUE(system.complete());  // the server source is offered
    // Starts with all bits set, so that a 0 afterwards proves the call wrote the flags.
    unsigned flags = ~0u;
    system.getConnectedState(&flags, 0);
    EXPECT_EQ(flags, 0u);  // never a modem, so an offline fetch gives 508 at once
    // A request to dial is turned down with 0.
    EXPECT_EQ(system.autodial(1, 0), 0);
    server.answer = LoopbackServer::ok("X");
    CHttpFetch fetch(server.base() + QStringLiteral("v.kvx"), local, QString(), QString(), QString());
    EXPECT_FALSE(fetch.dialled());
}

TEST_F(HttpFetchTest, LocalFileIsCopiedAndAMissingOneGives404)
{
    // Capitals in the name show that a local path is not put in lower case as a URL is; on a
    // case-sensitive file system the source would not be found.
    const QString source = dir.filePath(QStringLiteral("Source.KVX"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("LOCAL");
    file.close();
    CHttpFetch copy(source, local, QString(), QString(), QString());
    EXPECT_EQ(copy.status(), 506);
    EXPECT_EQ(readAll(local), "LOCAL");
    // Here 404 is the status itself, not the HTTP code, and the file copied before stays as it
    // was.
    CHttpFetch missing(dir.filePath(QStringLiteral("none.kvx")), local, QString(), QString(), QString());
    EXPECT_EQ(missing.status(), 404);
    EXPECT_EQ(readAll(local), "LOCAL");
}

TEST(UpdatePathTest, OnlyCheckedPathsCarryTheAccount)
{
    // With https any host gives true, and the case of the scheme does not matter. With http or no
    // scheme only a loopback host does, with or without a port. An empty path gives false.
    const struct {
        const char* path;
        bool trusted;
    } cases[] = {
        {"update.kelmar-panels.de/download/update/", false},
        {"http://update.kelmar-panels.de/download/", false},
        {"https://update.kelmar-panels.de/download/update/", true},
        {"HTTPS://Update.Example/x/", true},
        {"127.0.0.1:8080/update/", true},
        {"http://localhost/update/", true},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isTrustedUpdatePath(QString::fromLatin1(c.path)), c.trusted) << c.path;
}

}  // namespace
