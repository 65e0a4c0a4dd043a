// The fake cloud in a process of its own, for the tests that measure the client's memory: a large
// reply is built and sent from here, so the client's process holds only what the client reads.
//
// tarvex_fake_cloud_peer ROW listens on 127.0.0.1 (a port of its own) and prints
//   "options <JSON>"                      the cloud options pointing at it, once it listens;
//   "request <method> <path> <bearer|none>" for every request, whether it carried a token;
//   "armed"                               after a line "arm" on its standard input;
//   "echo <line>"                         after any other line.
// Until armed it answers as the service does; armed, it answers the ROW's hostile reply:
//   portal-page       the document list as an HTML page, HTTP 200;
//   wrong-types       the document list with "documents" a text;
//   huge-announced    a 64 MiB document list with its length announced;
//   huge-unannounced  the same without a length, ended by closing the connection;
//   unauthorized      401 to every document store request, also after a token refresh;
//   refresh-refused   the account's sessions revoked at the first list, so the refresh is refused.
// It ends when its standard input closes.

#include "tests/support/fake_cloud_server.h"
#include "tests/support/fake_http_server.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

using tarvex::test::FakeCloudServer;
using tarvex::test::FakeHttpRequest;
using tarvex::test::FakeHttpResponse;

namespace
{

void printLine(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

FakeHttpResponse hugeList(bool announced)
{
    FakeHttpResponse response { 200,
        QByteArrayLiteral(R"({"documents":[)") + QByteArray(64 * 1024 * 1024, ' '),
        QByteArrayLiteral("application/json"), {} };
    response.announceLength = announced;
    return response;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray row = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const QStringList rows { QStringLiteral("portal-page"), QStringLiteral("wrong-types"),
        QStringLiteral("huge-announced"), QStringLiteral("huge-unannounced"), QStringLiteral("unauthorized"),
        QStringLiteral("refresh-refused") };
    if (!rows.contains(QString::fromLatin1(row))) {
        std::fprintf(stderr, "unknown row: %s\n", row.constData());
        return 2;
    }
    FakeCloudServer cloud;
    if (!cloud.listen()) {
        std::fprintf(stderr, "cannot listen on loopback\n");
        return 3;
    }
    QObject::connect(&cloud.http(), &tarvex::test::FakeHttpServer::requestReceived, &app,
        [](const FakeHttpRequest& request) {
            const bool bearer = request.header("authorization").startsWith("Bearer ");
            printLine("request " + request.method.toUtf8() + ' ' + request.path.toUtf8() + ' '
                + (bearer ? QByteArrayLiteral("bearer") : QByteArrayLiteral("none")));
        });

    bool armed = false;
    bool revoked = false;
    cloud.storeAnswer = [&](const FakeHttpRequest& request) -> std::optional<FakeHttpResponse> {
        if (!armed) {
            return std::nullopt;
        }
        const bool list = request.method == u"GET" && request.path.endsWith(QStringLiteral("/sessions"));
        if (row == "unauthorized") {
            return FakeHttpResponse { 401,
                QByteArrayLiteral(
                    R"({"error":{"code":401,"message":"Request had invalid credentials.","status":"UNAUTHENTICATED"}})"),
                QByteArrayLiteral("application/json"), {} };
        }
        if (row == "refresh-refused") {
            if (request.method == u"GET" && !revoked) {
                revoked = true;
                const QList<FakeCloudServer::Account> accounts = cloud.accounts();
                for (const FakeCloudServer::Account& account : accounts) {
                    cloud.revokeSessions(account.uid);
                }
            }
            return std::nullopt;
        }
        if (!list) {
            return std::nullopt;
        }
        if (row == "portal-page") {
            return FakeHttpResponse { 200,
                QByteArrayLiteral("<html><body>Sign in to the hotel network</body></html>"),
                QByteArrayLiteral("text/html"), {} };
        }
        if (row == "wrong-types") {
            return FakeHttpResponse { 200, QByteArrayLiteral(R"({"documents":"none"})"),
                QByteArrayLiteral("application/json"), {} };
        }
        return hugeList(row == "huge-announced");
    };

    QByteArray input;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            QCoreApplication::quit();
            return;
        }
        input.append(buffer, got);
        qsizetype end = 0;
        while ((end = input.indexOf('\n')) >= 0) {
            const QByteArray line = input.left(end).trimmed();
            input.remove(0, end + 1);
            if (line == "arm") {
                armed = true;
                printLine("armed");
            } else if (!line.isEmpty()) {
                // Everything printed before this answer has been written when it comes.
                printLine("echo " + line);
            }
        }
    });

    printLine("options " + QByteArray::fromStdString(cloud.cloudOptions().dump()));
    return app.exec();
}
