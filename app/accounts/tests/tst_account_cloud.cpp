/*
 * Exercises the account clients against a fake cloud, and the parsers and small text helpers
 * through tables of rows. Most tests build a temporary home, sign in through the test browser and
 * run a sync pass or a store call while the fake is told to refuse, to answer nonsense or to let
 * tokens expire. Outcomes are read from the fake's documents and request list, the captured log,
 * Qt signals and the database file. Coroutines are waited for one at a time on the event loop. The
 * memory tests talk to a fake in another process through lines of text.
 */
#include "accounts/auth_reply.h"
#include "accounts/device_identity.h"
#include "accounts/document_value_codec.h"
#include "accounts/http_reply_parser.h"
#include "accounts/relative_time.h"
#include "accounts/shooter_prompt.h"
#include "accounts/tests/account_test_home.h"
#include "accounts/tests/account_test_session.h"
#include "platform/network_environment.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_sanitizer.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_runner.h"
#include "training/session.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <malloc.h>

using namespace tarvex;
using namespace tarvex::accounts;
using tarvex::accounts::test::AccountTestHome;
using tarvex::test::LogCapture;

namespace
{

// A stored document of the given number of fields as the store lists it.
QByteArray documentWithFields(const QByteArray& id, int fields)
{
    // The field names are distinct, f0, f1 and so on, so the object really holds that many
    // members. Integers are written as strings in this form: one field gives
    // "f0":{"integerValue":"0"}.
    QByteArray text
        = R"({"name":"projects/p/databases/(default)/documents/users/u/sessions/)" + id + R"(","fields":{)";
    for (int i = 0; i < fields; ++i) {
        text += (i > 0 ? ",\"f" : "\"f") + QByteArray::number(i) + R"(":{"integerValue":")"
            + QByteArray::number(i) + "\"}";
    }
    return text + "}}";
}

QByteArray listOfOneDocument(int fields)
{
    return R"({"documents":[)" + documentWithFields("s1", fields) + "]}";
}

} // namespace

namespace
{

players::Player shooter(const QString& id, const QString& name, const QString& email)
{
    players::Player player;
    player.id = id;
    player.name = name;
    player.email = email;
    // Every shooter carries a PIN, so the sync test can check that it never reaches the cloud
    // profile.
    player.pin = QStringLiteral("4321");
    return player;
}

// The status of the CloudError the task raised; -1 when it did not raise one. A waited task must
// not raise itself: the wait would never end.
int raisedStatus(QCoro::Task<> task)
{
    // The task is passed as a parameter, so it lives in the coroutine's own frame and not in the
    // closure. The exception is turned into a number inside the coroutine, which lets the outer
    // wait finish normally. An exception of a type unrelated to CloudError is not caught here.
    return QCoro::waitFor([](QCoro::Task<> inner) -> QCoro::Task<int> {
        try {
            co_await inner;
        } catch (const CloudError& e) {
            co_return e.status();
        }
        co_return -1;
    }(std::move(task)));
}

// Signs in through the browser sign-in; true when the account is signed in afterwards.
bool signInWithGoogle(AccountTestHome& home)
{
    // Both are asked for: the outcome tells how the attempt ended, the state tells what the rest
    // of the application sees.
    return QCoro::waitFor(home.auth->signInWithGoogle()) == AuthOutcome::ok && home.auth->state().signedIn();
}

// Ana's profile "p1", and her account signed in and linked to it.
bool signInLinkedToAna(AccountTestHome& home)
{
    // The player has to exist before the link, and the link needs the uid that the sign-in yields.
    // When creating the player fails, no sign-in is attempted.
    if (!QCoro::waitFor(home.players->createPlayer(
            shooter(QStringLiteral("p1"), QStringLiteral("Ana"), QStringLiteral("a@x"))))
        || !signInWithGoogle(home)) {
        return false;
    }
    QCoro::waitFor(home.links->linkAccountPlayer(home.auth->state().user->uid, QStringLiteral("p1")));
    return true;
}

// The fake cloud as a process of its own (tests/support/fake_cloud_peer.cpp), so that what it
// builds and sends never counts in this process's memory.
class CloudPeer
{
public:
    // Error output goes straight to the test's own, while standard output is kept for the lines
    // this class reads.
    CloudPeer() { m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel); }
    ~CloudPeer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            // Closing its input asks the peer to end. It is killed after five seconds without an
            // exit, so a stuck peer cannot hold up the test run.
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    // The cloud options it prints once it listens; none when it did not start.
    std::optional<Json> start(const QString& row)
    {
        // The program's path comes from the environment and the row's name is its one argument.
        // Without a usable path the process does not run, the wait below ends early and the caller
        // gets none.
        m_process.start(QString::fromLocal8Bit(qgetenv("TARVEX_FAKE_CLOUD_PEER")), { row });
        const std::optional<QByteArray> options = waitForLine("options ");
        if (!options) {
            return std::nullopt;
        }
        // Parsing with exceptions off turns bad text into a discarded value, which is not an
        // object and so ends as none.
        Json parsed = Json::parse(options->toStdString(), nullptr, false);
        return parsed.is_object() ? std::optional<Json>(parsed) : std::nullopt;
    }
    // Sends the line and waits for its answer; the lines printed before it are all read then.
    bool command(const QByteArray& line, const QByteArray& answer)
    {
        m_process.write(line + '\n');
        // Lines already stored are not searched, so an answer counts when it is read after the
        // command was written. A command whose answer closes a sequence can therefore serve as a
        // barrier for the output before it.
        return waitForLine(answer).has_value();
    }
    // Each request it received: "<method> <path> <bearer|none>".
    QList<QByteArray> requests() const
    {
        QList<QByteArray> found;
        for (const QByteArray& line : m_lines) {
            // The eight characters of the prefix are cut off, leaving method, path and token mark.
            if (line.startsWith("request ")) {
                found.append(line.mid(8));
            }
        }
        return found;
    }

private:
    std::optional<QByteArray> waitForLine(const QByteArray& prefix, int timeoutMs = 20000)
    {
        std::optional<QByteArray> found;
        tarvex::test::waitUntil(
            [&] {
                // Output is drained before the process state is looked at, so the last lines of a
                // peer that has just exited are still taken.
                m_pending += m_process.readAllStandardOutput();
                qsizetype end = 0;
                // The loop goes on after a match, so further whole lines from the same read are
                // stored and not lost. A line that has come in part stays pending until its end
                // arrives.
                while ((end = m_pending.indexOf('\n')) >= 0) {
                    m_lines.append(m_pending.left(end));
                    m_pending.remove(0, end + 1);
                    if (!found && m_lines.last().startsWith(prefix)) {
                        found = m_lines.last().mid(prefix.size());
                    }
                }
                // A dead process ends the wait at once, without sitting out the full 20 seconds.
                return found.has_value() || m_process.state() == QProcess::NotRunning;
            },
            timeoutMs);
        return found;
    }

    QProcess m_process;
    QByteArray m_pending;
    QList<QByteArray> m_lines;
};

// One field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
qint64 statusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(field + ':')) {
            bool ok = false;
            // A line such as "VmRSS:   51200 kB" loses its name and colon, then its padding, and
            // the part before the next space gives 51200.
            const qint64 value = line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? value : -1;
        }
    }
    return -1;
}

// The resident size once the allocator has handed back to the system what nothing holds any more:
// what is left is what the process keeps, not the allocator's spare room.
qint64 residentAfterTrimKiB()
{
    // Replies the pass let go are deleted at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    return statusKiB("VmRSS");
}

// Starts the peak resident size afresh from the present one (Linux 4.0 and later).
bool resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

// The class has no members, so nothing is carried from one test to the next through it; each test
// builds the home or the client it needs.
class tst_AccountCloud : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void documentStoreMergesListsQueriesAndReadsMissingAsNone()
    {
        AccountTestHome home;
        QVERIFY(signInWithGoogle(home));
        CloudDocumentStore& store = *home.documents;
        QCoro::waitFor(
            store.setMerge(QStringLiteral("clubs/c1"), Json { { "name", "Range" }, { "ownerUid", "u1" } }));
        // The second merge names a single new key. The keys of the first write have to survive it,
        // which is what separates a merge from the replacing write further down.
        QCoro::waitFor(store.setMerge(QStringLiteral("clubs/c1"), Json { { "size", 3 } }));
        // An integer, a fraction, a string and a null inside an array inside a map: the value goes
        // through encoding and decoding at each level.
        QCoro::waitFor(store.set(QStringLiteral("clubs/c2"),
            Json { { "ownerUid", "u2" }, { "nested", { { "a", Json::array({ 1, 2.5, "x", nullptr }) } } } }));
        const std::optional<Json> merged = QCoro::waitFor(store.get(QStringLiteral("clubs/c1")));
        QVERIFY(merged);
        // Compared as text, because equal JSON values may differ in kind: 3 and 3.0 compare equal
        // but print differently.
        QCOMPARE(merged->dump(), Json({ { "name", "Range" }, { "ownerUid", "u1" }, { "size", 3 } }).dump());
        // A missing document is an empty result and not an error; a raised error would keep this
        // wait from ending.
        QVERIFY(!QCoro::waitFor(store.get(QStringLiteral("clubs/none"))));
        const QList<StoredDocument> listed = QCoro::waitFor(store.list(QStringLiteral("clubs")));
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[1].id, QStringLiteral("c2"));
        QCOMPARE(listed[1].data["nested"]["a"].dump(), std::string("[1,2.5,\"x\",null]"));
        // The filter matches the owner of the second club alone, so one hit shows that it was
        // applied and that the list was not simply returned whole.
        const QList<StoredDocument> owned
            = QCoro::waitFor(store.query(QStringLiteral("clubs"), QStringLiteral("ownerUid"), "u2"));
        QCOMPARE(owned.size(), 1);
        QCOMPARE(owned[0].id, QStringLiteral("c2"));
        // A replacing write drops the keys it does not name.
        QCoro::waitFor(store.set(QStringLiteral("clubs/c1"), Json { { "name", "Renamed" } }));
        QCOMPARE(QCoro::waitFor(store.get(QStringLiteral("clubs/c1")))->dump(),
            Json({ { "name", "Renamed" } }).dump());
    }

    void sessionWithShotsLandsInOneBatchWithoutSightersOrSeriesDocuments()
    {
        AccountTestHome home;
        QVERIFY(signInWithGoogle(home));
        const QString uid = home.auth->state().user->uid;
        // Three match shots and two sighters, so the sighters would show up as extra shot
        // documents if they were uploaded.
        const training::Session session = accounts::test::accountTestSession(QStringLiteral("p1"), 3, 2);
        Json map = players::AccountSyncMapper::sessionToCloudMap(session);
        map["localId"] = session.id;
        QCoro::waitFor(home.store->writeCloudSession(uid, session.id, map));
        const QString base = QStringLiteral("users/") + uid + QStringLiteral("/sessions/") + session.id;
        // The session and its three shots arrive in a single commit. The list below has the
        // session itself and the shots, with no document for the series in between.
        QCOMPARE(home.cloud.commitCount(), 1);
        QCOMPARE(home.cloud.documentPaths(base),
            QStringList({ base, base + QStringLiteral("/series/0/shots/0"),
                base + QStringLiteral("/series/0/shots/1"), base + QStringLiteral("/series/0/shots/2") }));
        // The series were taken out of the session's map and written as shot documents, so they
        // must not be stored a second time inside it.
        QVERIFY(!home.cloud.documents[base].contains("series"));

        // No series: one merge write, no batch.
        Json empty = map;
        empty["series"] = Json::array();
        QCoro::waitFor(home.store->writeCloudSession(uid, QStringLiteral("empty"), empty));
        // Still the one commit from before: without series the session goes out as an ordinary
        // write, yet its document exists.
        QCOMPARE(home.cloud.commitCount(), 1);
        QVERIFY(home.cloud.documents.contains(
            QStringLiteral("users/") + uid + QStringLiteral("/sessions/empty")));

        // A refused batch leaves nothing of its session.
        home.cloud.commitStatus = 500;
        // The commit is refused with a server error, which has to reach the caller with its
        // status. Because the batch is committed whole, not even the session document may remain.
        QCOMPARE(raisedStatus(home.store->writeCloudSession(uid, QStringLiteral("failed"), map)), 500);
        QVERIFY(home.cloud.documentPaths(QStringLiteral("users/") + uid + QStringLiteral("/sessions/failed"))
                    .isEmpty());
    }

    void conflictIsMergeRequiredOnlyWhileLinkingAnAnonymousUser()
    {
        AccountTestHome home;
        // An anonymous session that the service handed out before.
        tarvex::test::FakeCloudServer::Account anonymous;
        anonymous.anonymous = true;
        // The account is created in the fake first, so the token planted below belongs to a user
        // the service knows.
        const QString uid = home.cloud.addAccount(anonymous).uid;
        home.secrets.values.insert(
            QString::fromLatin1(AuthGateway::kRefreshTokenKey), home.cloud.issueRefreshToken(uid));
        home.preferences->setString(QString::fromLatin1(AuthGateway::kCachedUserKey),
            jsonText(AppUser { uid, true, {}, {}, {}, {}, {} }.toJson()));
        // A gateway reads the stored token and the cached user when it is built, so the clients
        // are made anew after both were planted. This puts the anonymous user in place without a
        // sign-in.
        home.makeClients();
        QVERIFY(home.auth->state().user && home.auth->state().user->isAnonymous);
        // Attached after the rebuild, since that replaces the service whose signal is watched.
        QSignalSpy changes(home.auth.get(), &AuthService::changed);

        LogCapture log;
        home.cloud.nextSignInError = QStringLiteral("FEDERATED_USER_ID_ALREADY_LINKED");
        QCOMPARE(QCoro::waitFor(home.auth->signInWithGoogle()), AuthOutcome::mergeRequired);
        // During linking the conflict is an answer for the user to act on, so it is not logged as
        // a failure. The anonymous user stays and no change is announced.
        QVERIFY(!log.contains(QStringLiteral("[AuthService] sign-in failed: ")));
        QVERIFY(home.auth->state().user->isAnonymous);
        QCOMPARE(changes.count(), 0);

        // The same conflict on a plain sign-in is a failure.
        QCoro::waitFor(home.auth->signOut());
        // The sign-out is the first change seen, which also shows that the conflict before it had
        // announced nothing.
        QCOMPARE(changes.count(), 1);
        home.cloud.nextSignInError = QStringLiteral("FEDERATED_USER_ID_ALREADY_LINKED");
        QCOMPARE(QCoro::waitFor(home.auth->signInWithGoogle()), AuthOutcome::failed);
        // The log covers both attempts, so a count of one ties the line to the plain sign-in.
        QCOMPARE(log.count(QStringLiteral("[AuthService] sign-in failed: ")), 1);
        QVERIFY(!home.auth->state().user);
    }

    void browserCancelAndAppleFailAsFailedOutcomes()
    {
        AccountTestHome home;
        LogCapture log;
        // The fake's sign-in page answers with a refusal, so the gateway hears back through the
        // redirect and does not have to wait for its time limit.
        home.cloud.declineBrowser = true;
        QCOMPARE(QCoro::waitFor(home.auth->signInWithGoogle()), AuthOutcome::failed);
        QVERIFY(log.contains(QStringLiteral("Google sign-in cancelled")));
        // This method fails without a cloud reply being prepared for it. Both cases end in the
        // same outcome, and the log tells them apart.
        QCOMPARE(QCoro::waitFor(home.auth->signInWithApple()), AuthOutcome::failed);
        QVERIFY(log.contains(QStringLiteral("This sign-in method is not available on this platform")));
        QVERIFY(!home.auth->state().user);
    }

    void browserThatNeverAnswersIsCancelledAtTheLimit()
    {
        // A limit of 300 milliseconds replaces the usual ten seconds, so running into it costs the
        // test little time.
        AccountTestHome home(std::chrono::milliseconds(300));
        home.browser.takesLinks = true;
        // The page is handed over but nobody answers on the redirect listener.
        home.gateway = std::make_unique<AuthGateway>(
            *home.client,
            AuthEndpoints { home.cloud.baseUrl() + QStringLiteral("/auth"), {},
                QStringLiteral("test-api-key"), {}, {},
                home.cloud.baseUrl() + QStringLiteral("/oauth/authorize"), {},
                QStringLiteral("desktop-client") },
            home.secrets, *home.preferences, [](const QUrl&) { return true; },
            std::chrono::milliseconds(300));
        // The service made with the home was built on the gateway just replaced, so a new one is
        // needed for the short-limit gateway. The expected log line is the same as for a declined
        // page.
        home.auth = std::make_unique<AuthService>(*home.gateway);
        LogCapture log;
        QCOMPARE(QCoro::waitFor(home.auth->signInWithGoogle()), AuthOutcome::failed);
        QVERIFY(log.contains(QStringLiteral("Google sign-in cancelled")));
    }

    void restartIsSignedInAtOnceAndARefusedRefreshSignsOut()
    {
        AccountTestHome home;
        QVERIFY(signInWithGoogle(home));
        // Copied by value, because the rebuild on the next line destroys the service that holds
        // the original.
        const AppUser user = *home.auth->state().user;
        home.makeClients();
        // Nothing is waited for in between: the user has to be there as soon as the clients are
        // built, from what the last run stored.
        QCOMPARE(*home.auth->state().user, user);
        // The service forgets the session: the next refresh signs the user out.
        home.secrets.values.insert(
            QString::fromLatin1(AuthGateway::kRefreshTokenKey), QStringLiteral("unknown"));
        QSignalSpy changes(home.auth.get(), &AuthService::changed);
        // The fake does not know the planted token and refuses it. That is a verdict on the
        // session, so the token and the cached user are both removed, and listeners hear of it
        // once.
        QCoro::waitFor(home.gateway->restoreSession());
        QCOMPARE(changes.count(), 1);
        QVERIFY(!home.auth->state().user);
        QVERIFY(!home.secrets.values.contains(QString::fromLatin1(AuthGateway::kRefreshTokenKey)));
        QVERIFY(!home.preferences->contains(QString::fromLatin1(AuthGateway::kCachedUserKey)));
    }

    void refreshWithoutNetworkKeepsTheUserSignedIn()
    {
        AccountTestHome home;
        QVERIFY(signInWithGoogle(home));
        home.makeClients();
        // A refused connection says nothing about the session. The token therefore has to stay,
        // unlike in the test above, so that a start without network does not sign the user out.
        home.cloud.http().setRefusing(true);
        QCoro::waitFor(home.gateway->restoreSession());
        QVERIFY(home.auth->state().signedIn());
        QVERIFY(home.secrets.values.contains(QString::fromLatin1(AuthGateway::kRefreshTokenKey)));
    }

    // The application closing while a pass waits on the cloud: the database goes first, the pass
    // must end without touching it.
    void syncAllWaitingOnTheCloudEndsQuietlyWhenTheDatabaseCloses()
    {
        AccountTestHome home;
        QVERIFY(signInLinkedToAna(home));
        const QString uid = home.auth->state().user->uid;
        QVERIFY(home.links->hasDatabase());

        QCoro::Task<int> pass = home.coordinator->syncAll();
        // The pass runs as soon as it is called, up to its first wait. Not being ready proves that
        // it is suspended when the database goes away.
        QVERIFY(!pass.isReady());
        // The two stores are released before the helper they were built on. The links and the
        // mapper stay, as the coordinator still refers to them.
        home.sessions.reset();
        home.players.reset();
        home.helper.reset();
        QVERIFY(!home.links->hasDatabase());
        // Attached before the pass is resumed: it goes on inside the wait below, so a late signal
        // would be counted. The result of 0, the silent signal and the missing device document
        // together show that it stopped early.
        QSignalSpy synced(home.coordinator.get(), &AccountSyncCoordinator::synced);
        QCOMPARE(QCoro::waitFor(std::move(pass)), 0);
        QCOMPARE(synced.count(), 0);
        QVERIFY(
            home.cloud.documentPaths(QStringLiteral("users/") + uid + QStringLiteral("/devices")).isEmpty());
    }

    void syncAllPushesImportsAndBeatsOnceAndFailsWholeOnAStoreError()
    {
        AccountTestHome home;
        QVERIFY(QCoro::waitFor(home.players->createPlayer(
            shooter(QStringLiteral("p1"), QStringLiteral("Ana"), QStringLiteral("a@x")))));
        const training::Session local = accounts::test::accountTestSession(QStringLiteral("p1"), 2, 1);
        QCoro::waitFor(home.sessions->saveSessionCritical(local));
        QVERIFY(signInWithGoogle(home));
        const QString uid = home.auth->state().user->uid;
        // Signed in, no tie: nothing is written, not even the device.
        QCOMPARE(QCoro::waitFor(home.coordinator->syncAll()), 0);
        // A session is waiting locally, so the empty cloud shows that the missing link, and not a
        // lack of data, held the pass back.
        QVERIFY(home.cloud.documentPaths(QStringLiteral("users/")).isEmpty());

        QCoro::waitFor(home.links->linkAccountPlayer(uid, QStringLiteral("p1")));
        // The document is written the way other clients may store it: a total as text, the mode
        // with its type name in front and no status. The import has to cope with each of these.
        home.cloud.documents[QStringLiteral("users/") + uid + QStringLiteral("/sessions/remote-1")]
            = Json { { "id", "remote-1" }, { "eventType", "rifle3P50m" },
                  { "matchType", "MatchMode.match40" }, { "totalScore", "391" },
                  { "decimalTotalScore", 401.5 }, { "startTime", "2026-03-01T10:00:00.000" } };

        home.cloud.storeStatus = 500;
        LogCapture log;
        // A failed pass returns 0, just like one that imports nothing, so the log line and the
        // missing sync time are what show the failure.
        QCOMPARE(QCoro::waitFor(home.coordinator->syncAll()), 0);
        QCOMPARE(log.count(QStringLiteral("[AccountSync] syncAll failed: ")), 1);
        QVERIFY(!QCoro::waitFor(home.links->getLastSyncedAt(uid)));
        home.cloud.storeStatus = 0;
        QVERIFY(
            home.cloud.documentPaths(QStringLiteral("users/") + uid + QStringLiteral("/devices")).isEmpty());

        // The result counts imported sessions: the remote one makes it 1, and the uploaded local
        // session adds nothing.
        QCOMPARE(QCoro::waitFor(home.coordinator->syncAll()), 1);
        QVERIFY(QCoro::waitFor(home.links->getLastSyncedAt(uid)));
        const Json profile = home.cloud.documents[QStringLiteral("users/") + uid];
        QCOMPARE(profile["name"].get<std::string>(), std::string("Ana"));
        // The local player has a PIN, which must stay on this machine.
        QVERIFY(!profile.contains("pin"));
        // The documents' own forms: a boolean weapon flag and a whole-number total.
        QVERIFY(profile["isAirPistol"].is_boolean());
        const Json pushed = home.cloud.documents[QStringLiteral("users/") + uid + QStringLiteral("/sessions/") + local.id];
        // The kind is checked before the value, since reading a stored 20.0 as an integer would
        // pass the comparison that follows.
        QVERIFY(pushed["totalScore"].is_number_integer());
        QCOMPARE(pushed["totalScore"].get<qint64>(), static_cast<qint64>(local.totalScore));
        const QStringList devices
            = home.cloud.documentPaths(QStringLiteral("users/") + uid + QStringLiteral("/devices/"));
        QCOMPARE(devices.size(), 1);
        const Json device = home.cloud.documents[devices[0]];
        // The device document carries the identifier kept in the preferences, so later passes can
        // name the same device.
        QCOMPARE(QString::fromStdString(device["deviceId"].get<std::string>()),
            home.preferences->getString(QStringLiteral("lane_display.tablet_id")));
        QCOMPARE(device["platform"].get<std::string>(), DeviceIdentity::platformName().toStdString());
        // Two match shots of the local session, no sighter.
        QCOMPARE(home.cloud
                     .documentPaths(QStringLiteral("users/") + uid + QStringLiteral("/sessions/") + local.id
                         + QStringLiteral("/"))
                     .size(),
            2);
        const QString db = home.home.filePath(QStringLiteral("tarvex.db"));
        // The document had no status and no target: the import marks it complete and derives the
        // smallbore target from its event. The text "391" has become a plain number.
        QCOMPARE(
            tarvex::test::sqliteRead(db,
                QStringLiteral("SELECT status, targetType, totalScore FROM sessions WHERE id = 'remote-1'")),
            QStringLiteral("complete|TargetType.smallbore|391"));
        // The remote session came without series, so one row is made for it, with the session's
        // identifier and "-0" as its own.
        QCOMPARE(tarvex::test::sqliteRead(
                     db, QStringLiteral("SELECT id FROM series WHERE sessionId = 'remote-1'")),
            QStringLiteral("remote-1-0"));
    }

    void syncAllFailsOnAReplyThatIsNotTheStoresShape_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("pathEnd");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        // What a network login page sends in place of the real service: a success status with text
        // that is not JSON.
        const QByteArray html = QByteArrayLiteral("<html><body>Sign in to the hotel network</body></html>");
        QTest::newRow("list as a portal page") << "GET" << "/sessions" << QByteArray("text/html") << html
                                               << "document store list answered HTTP 200 with a reply that is not JSON";
        QTest::newRow("documents as text")
            << "GET" << "/sessions" << QByteArray("application/json") << QByteArray(R"({"documents":"none"})")
            << "document store list answered HTTP 200 with documents that are not a list of documents";
        QTest::newRow("a document without its name")
            << "GET" << "/sessions" << QByteArray("application/json")
            << QByteArray(R"({"documents":[{"fields":{"id":{"stringValue":"x"}}}]})")
            << "document store list answered HTTP 200 with documents that are not a list of documents";
        QTest::newRow("list as a JSON list") << "GET" << "/sessions" << QByteArray("application/json")
                                             << QByteArray("[]")
                                             << "document store list answered HTTP 200 with a reply that is not a JSON object";
        // The text is never completed to valid JSON. That makes no difference, as reading ends at
        // 8 MiB and the size is the reason reported.
        QTest::newRow("64 MiB list") << "GET" << "/sessions" << QByteArray("application/json")
                                     << QByteArray(R"({"documents":[)") + QByteArray(64 * 1024 * 1024, ' ')
                                     << "document store list: reply larger than 8 MiB";
        // About 3.4 MB, within the reply's bytes: built, its tree would hold the UI thread for half a minute.
        QTest::newRow("a document of a hundred thousand fields")
            << "GET"
            << "/sessions" << QByteArray("application/json") << listOfOneDocument(100000)
            << QStringLiteral("document store list answered HTTP 200 with an object of more than %1 members")
                   .arg(RestClient::kMaxReplyMembers);
        // An empty path end stands for the account's profile document, whose address contains a
        // uid that is not known until the sign-in.
        QTest::newRow("profile write answered by a page")
            << "PATCH" << "" << QByteArray("text/html") << html
            << "document store write answered HTTP 200 with a reply that is not JSON";
        QTest::newRow("batch answered by a page") << "POST" << ":commit" << QByteArray("text/html") << html
                                                  << "document store commit answered HTTP 200 with a reply that is not JSON";
    }
    void syncAllFailsOnAReplyThatIsNotTheStoresShape()
    {
        QFETCH(QString, method);
        QFETCH(QString, pathEnd);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        AccountTestHome home;
        QVERIFY(QCoro::waitFor(home.players->createPlayer(
            shooter(QStringLiteral("p1"), QStringLiteral("Ana"), QStringLiteral("a@x")))));
        QCoro::waitFor(home.sessions->saveSessionCritical(accounts::test::accountTestSession(QStringLiteral("p1"), 2, 0)));
        QVERIFY(signInWithGoogle(home));
        const QString uid = home.auth->state().user->uid;
        QCoro::waitFor(home.links->linkAccountPlayer(uid, QStringLiteral("p1")));
        const QString profile = QStringLiteral("/documents/users/") + uid;
        int answered = 0;
        // The hook looks at each store request. Returning nothing lets the fake answer as usual,
        // so just the picked request gets the row's reply.
        home.cloud.storeAnswer = [&](const tarvex::test::FakeHttpRequest& request)
            -> std::optional<tarvex::test::FakeHttpResponse> {
            const bool picked = request.method == method
                && (pathEnd.isEmpty() ? request.path.endsWith(profile) : request.path.endsWith(pathEnd));
            if (!picked) {
                return std::nullopt;
            }
            ++answered;
            return tarvex::test::FakeHttpResponse { 200, body, contentType, {} };
        };
        QSignalSpy synced(home.coordinator.get(), &AccountSyncCoordinator::synced);
        LogCapture log;
        QCOMPARE(QCoro::waitFor(home.coordinator->syncAll()), 0);
        // The picked request was made once: a malformed reply with a success status is not tried
        // again, and the pass does not carry on past it.
        QCOMPARE(answered, 1);
        QVERIFY2(log.contains(QStringLiteral("[AccountSync] syncAll failed: ") + reason), qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(synced.count(), 0);
        QVERIFY(!QCoro::waitFor(home.links->getLastSyncedAt(uid)));
        QVERIFY(
            home.cloud.documentPaths(QStringLiteral("users/") + uid + QStringLiteral("/devices")).isEmpty());
        // The local session is still the one row, so nothing from the bad reply was stored.
        QCOMPARE(tarvex::test::sqliteRead(home.home.filePath(QStringLiteral("tarvex.db")),
                     QStringLiteral("SELECT COUNT(*) FROM sessions")),
            QStringLiteral("1"));

        // The store answers as it should again: the next pass goes through.
        home.cloud.storeAnswer = {};
        // The cloud holds no session of another device, so a good pass also gives 0 here. The sync
        // time and the one signal show that it went through, and that the failed pass left nothing
        // behind to block it.
        QCOMPARE(QCoro::waitFor(home.coordinator->syncAll()), 0);
        QVERIFY(QCoro::waitFor(home.links->getLastSyncedAt(uid)));
        QCOMPARE(synced.count(), 1);
    }

    // The hostile replies again, from a fake in a process of its own, so that this process's memory
    // is the client's alone: the pass fails, nothing is marked synced, no store request goes without
    // a token, and the client holds no more memory after the pass, nor at its peak, than before.
    void hostileRepliesFromOutsideLeaveTheClientsMemoryAndAccountAlone_data()
    {
        QTest::addColumn<QString>("row");
        // How many token renewals the pass may make. The rows about refused tokens expect exactly
        // one, the others none.
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("HTML with 200")
            << "portal-page" << 0 << "document store list answered HTTP 200 with a reply that is not JSON";
        QTest::newRow("wrong types")
            << "wrong-types" << 0
            << "document store list answered HTTP 200 with documents that are not a list of documents";
        QTest::newRow("64 MiB body, length announced")
            << "huge-announced" << 0 << "document store list: reply larger than 8 MiB";
        QTest::newRow("64 MiB body, length not announced")
            << "huge-unannounced" << 0 << "document store list: reply larger than 8 MiB";
        // The renewal succeeds but the store refuses the new token as well. One renewal is
        // allowed, so the second 401 is final and fails the profile write.
        QTest::newRow("401 again after the refresh")
            << "unauthorized" << 1 << "document store write answered HTTP 401";
        QTest::newRow("refresh refused mid-pass")
            << "refresh-refused" << 1
            << "token refresh answered HTTP 400 (INVALID_REFRESH_TOKEN): signed out";
    }
    void hostileRepliesFromOutsideLeaveTheClientsMemoryAndAccountAlone()
    {
        QFETCH(QString, row);
        QFETCH(int, refreshes);
        QFETCH(QString, reason);
        CloudPeer peer;
        const std::optional<Json> options = peer.start(row);
        QVERIFY2(options, "the fake cloud's process did not start (TARVEX_FAKE_CLOUD_PEER)");
        // With options given, the home's own fake does not listen, so a client that ignored them
        // would reach nothing.
        AccountTestHome home(*options);
        QVERIFY(QCoro::waitFor(home.players->createPlayer(
            shooter(QStringLiteral("p1"), QStringLiteral("Ana"), QStringLiteral("a@x")))));
        QCoro::waitFor(home.sessions->saveSessionCritical(
            accounts::test::accountTestSession(QStringLiteral("p1"), 2, 0)));
        QVERIFY(signInWithGoogle(home));
        const QString uid = home.auth->state().user->uid;
        QCoro::waitFor(home.links->linkAccountPlayer(uid, QStringLiteral("p1")));
        // The sign-in above needs a cloud that behaves. The hostile answers are switched on after
        // it, so that they meet the sync pass alone.
        QVERIFY(peer.command("arm", "armed"));

        QSignalSpy synced(home.coordinator.get(), &AccountSyncCoordinator::synced);
        LogCapture log;
        // Measured after the setup and a trim, so memory used for signing in and for the database
        // is part of the baseline. The peak is then started afresh, or the setup's own peak would
        // hide that of the pass.
        const qint64 before = residentAfterTrimKiB();
        QVERIFY(before > 0);
        QVERIFY2(resetPeakResident(), "/proc/self/clear_refs cannot be written");
        QCOMPARE(QCoro::waitFor(home.coordinator->syncAll()), 0);
        // Read directly after the pass, before the trim and the checks below can raise it.
        const qint64 peak = statusKiB("VmHWM");
        const qint64 after = residentAfterTrimKiB();
        // The peer answers this line after the requests it has already printed, so once the answer
        // is here the request list is complete.
        QVERIFY(peer.command("mark", "echo mark"));

        QVERIFY2(log.contains(QStringLiteral("[AccountSync] syncAll failed: ") + reason),
            qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(synced.count(), 0);
        QVERIFY(!QCoro::waitFor(home.links->getLastSyncedAt(uid)));
        int renewals = 0;
        for (const QByteArray& request : peer.requests()) {
            const QList<QByteArray> parts = request.split(' ');
            // A line that does not split into method, path and token mark would make the checks by
            // position below meaningless.
            QCOMPARE(parts.size(), 3);
            if (parts[1].startsWith("/store/")) {
                QVERIFY2(parts[2] == "bearer", request.constData());
                // The device document is written at the end of a good pass, so a failed one must
                // not even try.
                QVERIFY2(!parts[1].contains("/devices/"), request.constData());
            }
            // Counting the requests themselves also catches a renewal whose answer went unused.
            renewals += parts[1] == "/securetoken/v1/token" ? 1 : 0;
        }
        QCOMPARE(renewals, refreshes);
#ifdef TARVEX_MEMORY_IS_SANITIZED
        // AddressSanitizer keeps freed memory in quarantine and adds shadow memory: the resident
        // size says nothing about what the client holds there.
        Q_UNUSED(after);
        Q_UNUSED(peak);
#else
        // 20 MB of room for the allocator's own keeping and the 8 MiB the client reads at most; a
        // body read whole would take 64 MiB.
        constexpr qint64 kRoomKiB = 20 * 1000 * 1000 / 1024;
        // The room comes to 19531 KiB. The 8192 KiB of a reply read up to its limit fit into it,
        // while a 64 MiB body held whole, 65536 KiB, would not.
        QVERIFY2(after - before <= kRoomKiB,
            qPrintable(QStringLiteral("resident %1 KiB before, %2 KiB after").arg(before).arg(after)));
        // Nor for a moment during the pass: what the peer sends past the limit is never read.
        QVERIFY2(peak - before <= kRoomKiB,
            qPrintable(QStringLiteral("resident %1 KiB before, %2 KiB at the peak").arg(before).arg(peak)));
#endif
    }

    // A reply read off the socket: sized, chunked or until the close, interim answers skipped, and
    // never a body past the limit; the same bytes read alike whole or one byte at a time.
    void httpRepliesAreReadAsTheyComeUpToTheLimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        const QString tooLarge = QStringLiteral("reply larger than 1 MiB");
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        QTest::newRow("sized") << ok + "Content-Length: 2\r\n\r\n{}" << 200 << QByteArray("{}") << QString();
        // The first chunk is the four bytes {"a" and the second the three bytes :1}, which join to
        // {"a":1}. The extension after the semicolon and the trailer line leave no trace in the
        // body.
        QTest::newRow("chunked, with an extension and a trailer")
            << ok + "Transfer-Encoding: chunked\r\n\r\n4\r\n{\"a\"\r\n3;x=1\r\n:1}\r\n0\r\nX-T: 1\r\n\r\n"
            << 200 << QByteArray(R"({"a":1})") << QString();
        QTest::newRow("until the close")
            << ok + "\r\n<html>portal</html>" << 200 << QByteArray("<html>portal</html>") << QString();
        // The first head has a status below 200 and no body, so the parser starts over with the
        // second, and 401 is the status reported.
        QTest::newRow("an interim answer first") << QByteArray(
            "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\n\r\n")
                                                 << 401 << QByteArray() << QString();
        QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << 204 << QByteArray()
                                    << QString();
        // One byte above 1 MiB, which is 1048576. The parse fails on the head alone, although a
        // single body byte was sent.
        QTest::newRow("announced too large")
            << ok + "Content-Length: 1048577\r\n\r\n{" << 0 << QByteArray() << tooLarge;
        QTest::newRow("too large without a length")
            << ok + "\r\n" + QByteArray(1024 * 1024 + 1, ' ') << 0 << QByteArray() << tooLarge;
        // Hexadecimal 80000 is 524288, half the limit. The second size is one larger, so together
        // they make 1048577. No data follows it, so the failure has to come from the size line
        // itself.
        QTest::newRow("chunks too large together")
            << ok + "Transfer-Encoding: chunked\r\n\r\n80000\r\n" + QByteArray(0x80000, 'x') + "\r\n80001\r\n"
            << 0 << QByteArray() << tooLarge;
        // Two of ten bytes arrive and then the connection closes. A short body must not pass for a
        // whole one.
        QTest::newRow("closed before its length") << ok + "Content-Length: 10\r\n\r\n{}" << 0 << QByteArray()
                                                  << "connection closed before the reply ended";
        // The blank line completes the head, so it is judged by its status line and not left
        // waiting for more bytes.
        QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << 0 << QByteArray()
                                  << "reply is not HTTP";
        QTest::newRow("two lengths") << ok + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}" << 0
                                     << QByteArray() << "reply is not HTTP";
    }
    void httpRepliesAreReadAsTheyComeUpToTheLimit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        // Fed whole, then one byte at a time. The second run cuts through each line ending and
        // chunk size, so a parser that depended on how the bytes were grouped would differ here.
        for (const qsizetype piece : { bytes.size(), qsizetype(1) }) {
            HttpReplyParser parser(1024 * 1024, false);
            for (qsizetype at = 0; at < bytes.size() && !parser.finished(); at += piece) {
                parser.feed(bytes.mid(at, piece));
                // Checked after each piece, since the limit has to hold during the parse and not
                // just at its end.
                QVERIFY(parser.bodySize() <= 1024 * 1024);
            }
            // Completes a body that lasts until the close and fails one that is still owed bytes.
            // On a parse that has already ended it changes nothing.
            parser.closed();
            QCOMPARE(parser.succeeded(), failure.isEmpty());
            QCOMPARE(parser.failure(), failure);
            QCOMPARE(parser.tooLarge(), failure.startsWith(QStringLiteral("reply larger")));
            // Failing rows list a status of 0 that is not compared; what they check is the failure
            // text and the size flag.
            if (parser.succeeded()) {
                QCOMPARE(parser.status(), status);
                QCOMPARE(parser.takeBody(), body);
            }
        }
    }

    void sessionsKeepTheirEventAndDecimalTotalBothWays()
    {
        AccountTestHome home;
        players::Player rifle = shooter(QStringLiteral("p1"), QStringLiteral("Ana"), QStringLiteral("a@x"));
        // The player's own event is the air rifle, so a fallback to it would be visible in the row
        // whose event is not known.
        rifle.eventType = training::EventType::airRifle10m;
        QVERIFY(QCoro::waitFor(home.players->createPlayer(rifle)));
        training::Session local = accounts::test::accountTestSession(QStringLiteral("p1"), 11, 0);
        // Eleven scores summed in binary, as a lane adds them up.
        local.totalDecimalScore = 116.50000000000001;
        QCoro::waitFor(home.sessions->saveSessionCritical(local));
        QVERIFY(signInWithGoogle(home));
        const QString uid = home.auth->state().user->uid;
        QCoro::waitFor(home.links->linkAccountPlayer(uid, QStringLiteral("p1")));
        const QString sessions = QStringLiteral("users/") + uid + QStringLiteral("/sessions/");
        // The three documents differ in how they write totals: as a number or as text, and with
        // the decimal total under one name, under the other or absent.
        home.cloud.documents[sessions + QStringLiteral("r-pistol")] = Json { { "eventType", "airPistol10m" },
            { "matchType", "MatchMode.match40" }, { "totalScore", 510 }, { "decimalTotalScore", 520.5 },
            { "startTime", "2026-03-01T10:00:00.000" } };
        home.cloud.documents[sessions + QStringLiteral("r-prone")] = Json { { "eventType", "rifleProne50m" },
            { "totalScore", "590" }, { "totalDecimalScore", "601.2" } };
        home.cloud.documents[sessions + QStringLiteral("r-unknown")] = Json { { "eventType", "laserRun" },
            { "matchType", "MatchType.match" }, { "totalScore", 95.0 } };
        QCOMPARE(QCoro::waitFor(home.coordinator->syncAll()), 3);

        const QString db = home.home.filePath(QStringLiteral("tarvex.db"));
        // Reads the database file directly and not through the stores, so the stored text itself
        // is compared, including that of the decimals.
        const auto row = [&](const QString& id) {
            return tarvex::test::sqliteRead(db,
                QStringLiteral("SELECT eventType, targetType, totalScore, totalDecimalScore, decimalTotalScore, "
                               "matchType FROM sessions WHERE id = '%1'")
                    .arg(id));
        };
        // Each keeps the mode its document names; without one that names a mode it is a 60-shot match.
        QCOMPARE(row(QStringLiteral("r-pistol")),
            QStringLiteral("airPistol10m|TargetType.airPistol|510|520.5|520.5|MatchMode.match40"));
        // The text totals become numbers, and the one decimal total given fills both columns.
        QCOMPARE(row(QStringLiteral("r-prone")),
            QStringLiteral("rifleProne50m|TargetType.smallbore|590|601.2|601.2|MatchMode.match60"));
        // An unknown event is stored as the 10 m air pistol, not as the player's air rifle.
        // Without a decimal total, the whole total of 95 serves as 95.0.
        QCOMPARE(row(QStringLiteral("r-unknown")),
            QStringLiteral("airPistol10m|TargetType.airPistol|95|95.0|95.0|MatchMode.match60"));
        // Picks the two decimal columns, counted from zero. The tail left by adding in binary is
        // gone, so 116.50000000000001 is stored as 116.5.
        QCOMPARE(row(local.id).section(QLatin1Char('|'), 3, 4), QStringLiteral("116.5|116.5"));
        const Json uploaded = home.cloud.documents[sessions + local.id];
        // Compared as printed text, because a comparison of doubles with some tolerance would let
        // the binary tail through.
        QCOMPARE(QString::fromStdString(uploaded["totalDecimalScore"].dump()), QStringLiteral("116.5"));
        QCOMPARE(QString::fromStdString(uploaded["decimalTotalScore"].dump()), QStringLiteral("116.5"));
        QCOMPARE(uploaded["eventType"].get<std::string>(), std::string("airRifle10m"));
    }

    void aTokenTheStoreRefusesIsRenewedOnceAndTheRequestSentAgain()
    {
        AccountTestHome home;
        QVERIFY(signInLinkedToAna(home));
        const QString uid = home.auth->state().user->uid;
        // The service lets the ID token run out before the client thinks it has.
        home.cloud.expireIdTokens();
        // The sign-in's requests are dropped, so that the first entry in the list below belongs to
        // the pass.
        home.cloud.http().clearRequests();
        QCOMPARE(QCoro::waitFor(home.coordinator->syncAll()), 0);
        QVERIFY(QCoro::waitFor(home.links->getLastSyncedAt(uid)));
        // One renewal serves the entire pass: the requests after it use the new token.
        QCOMPARE(home.cloud.http().requestsTo(QStringLiteral("/securetoken/v1/token")).size(), 1);
        const QList<tarvex::test::FakeHttpRequest> requests = home.cloud.http().requests();
        QCOMPARE(requests.first().path, QStringLiteral("/store/v1/projects/tarvex-test/databases/(default)/documents/users/") + uid);
        // The refused write went out once more, after the renewal, and nothing else was sent twice.
        QCOMPARE(requests.at(1).path, QStringLiteral("/securetoken/v1/token"));
        // The order is refused write, renewal, the same write again. A client that skipped the
        // failed write would show another path here.
        QCOMPARE(requests.at(2).path, requests.first().path);
        for (const tarvex::test::FakeHttpRequest& request : requests) {
            if (request.path.startsWith(QStringLiteral("/store/"))) {
                QVERIFY2(request.header("authorization").startsWith("Bearer "), qPrintable(request.path));
            }
        }
    }

    void aFailedRenewalFailsThePassAndNamesItself_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("revoked");
        QTest::addColumn<QString>("reason");
        QTest::newRow("service error") << 500 << QByteArray(R"({"error":{"code":500,"message":"INTERNAL"}})")
                                       << false << "token refresh answered HTTP 500 (INTERNAL)";
        QTest::newRow("portal page") << 200 << QByteArray("<html>Log in to the Wi-Fi</html>") << false
                                     << "token refresh answered HTTP 200 without a token";
        QTest::newRow("redirect") << 302 << QByteArray() << false << "token refresh answered HTTP 302";
        // A status of 0 leaves the fake's own token answer in place. The refusal then comes from
        // ending the session, not from a prepared reply.
        QTest::newRow("revoked mid-pass") << 0 << QByteArray() << true
                                          << "token refresh answered HTTP 400 (INVALID_REFRESH_TOKEN): signed out";
    }
    void aFailedRenewalFailsThePassAndNamesItself()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, revoked);
        QFETCH(QString, reason);
        AccountTestHome home;
        QVERIFY(signInLinkedToAna(home));
        const QString uid = home.auth->state().user->uid;
        if (status != 0) {
            home.cloud.tokenAnswer = [&](const tarvex::test::FakeHttpRequest&) {
                // The content type follows from the body's first character, so the page is
                // labelled as HTML and the error as JSON.
                tarvex::test::FakeHttpResponse answer { status, body,
                    body.startsWith('<') ? QByteArray("text/html") : QByteArray("application/json"), {} };
                if (status == 302) {
                    // The target lies on the same fake, so following the redirect would leave a
                    // request there for the check below to find.
                    answer.headers.append({ "Location", home.cloud.baseUrl().toUtf8() + "/elsewhere" });
                }
                return std::optional<tarvex::test::FakeHttpResponse>(answer);
            };
        }
        // The profile goes through; the service ends the session before the list.
        home.cloud.storeAnswer = [&](const tarvex::test::FakeHttpRequest& request) {
            // The first read of a pass is the session list, after the profile was written. Ending
            // the token here puts the failure in the middle of the pass, and returning nothing
            // lets the fake then judge the request itself.
            if (request.method == u"GET") {
                if (revoked) {
                    home.cloud.revokeSessions(uid);
                } else {
                    home.cloud.expireIdTokens();
                }
            }
            return std::optional<tarvex::test::FakeHttpResponse>();
        };
        QSignalSpy ended(home.gateway.get(), &AuthGateway::sessionEnded);
        QSignalSpy synced(home.coordinator.get(), &AccountSyncCoordinator::synced);
        home.cloud.http().clearRequests();
        LogCapture log;
        QCOMPARE(QCoro::waitFor(home.coordinator->syncAll()), 0);
        QVERIFY2(log.contains(QStringLiteral("[AccountSync] syncAll failed: ") + reason),
            qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(synced.count(), 0);
        QVERIFY(!QCoro::waitFor(home.links->getLastSyncedAt(uid)));
        // A failed renewal is not repeated within the pass.
        QCOMPARE(home.cloud.http().requestsTo(QStringLiteral("/securetoken/v1/token")).size(), 1);
        QVERIFY(home.cloud.http().requestsTo(QStringLiteral("/elsewhere")).isEmpty());
        for (const tarvex::test::FakeHttpRequest& request : home.cloud.http().requests()) {
            if (request.path.startsWith(QStringLiteral("/store/"))) {
                QVERIFY2(request.header("authorization").startsWith("Bearer "), qPrintable(request.path));
            }
        }
        // A refused token alone ends the session. A server error, a foreign page or a redirect
        // leaves the user signed in, so a later pass can try again.
        QCOMPARE(home.auth->state().signedIn(), !revoked);
        QCOMPARE(ended.count(), revoked ? 1 : 0);
        if (revoked) {
            // The signal carries the message meant for the user as its first argument.
            QCOMPARE(ended.first().first().toString(), AuthGateway::sessionEndedMessage());
            QVERIFY(!home.secrets.values.contains(QString::fromLatin1(AuthGateway::kRefreshTokenKey)));
        }
    }

    void pushCompletedSessionWritesOnlyTheTiedPlayersSession()
    {
        AccountTestHome home;
        QVERIFY(QCoro::waitFor(
            home.players->createPlayer(shooter(QStringLiteral("p1"), QStringLiteral("Ana"), {}))));
        QVERIFY(QCoro::waitFor(
            home.players->createPlayer(shooter(QStringLiteral("p2"), QStringLiteral("Ben"), {}))));
        // Both sessions are saved locally, so the one that stays away from the cloud does so
        // because of its player and not because it is missing.
        const training::Session mine = accounts::test::accountTestSession(QStringLiteral("p1"), 1, 0);
        const training::Session other = accounts::test::accountTestSession(QStringLiteral("p2"), 1, 0);
        QCoro::waitFor(home.sessions->saveSessionCritical(mine));
        QCoro::waitFor(home.sessions->saveSessionCritical(other));
        QVERIFY(signInWithGoogle(home));
        const QString uid = home.auth->state().user->uid;
        QCoro::waitFor(home.links->linkAccountPlayer(uid, QStringLiteral("p1")));
        QCoro::waitFor(home.coordinator->pushCompletedSession(other.id, QStringLiteral("p2")));
        // The account is linked to the first player, so the other one's session must not land
        // under this account.
        QVERIFY(home.cloud.documentPaths(QStringLiteral("users/")).isEmpty());
        QCoro::waitFor(home.coordinator->pushCompletedSession(mine.id, QStringLiteral("p1")));
        QCOMPARE(home.cloud.commitCount(), 1);
        // Pushing a single finished session does not write the profile; that belongs to a full
        // pass.
        QVERIFY(!home.cloud.documents.contains(QStringLiteral("users/") + uid));
        QVERIFY(home.cloud.documents.contains(
            QStringLiteral("users/") + uid + QStringLiteral("/sessions/") + mine.id));
    }

    void pushThenRemoveLocalKeepsThePlayerWhenThePushFails()
    {
        AccountTestHome home;
        QVERIFY(QCoro::waitFor(
            home.players->createPlayer(shooter(QStringLiteral("p1"), QStringLiteral("Ana"), {}))));
        QVERIFY(signInWithGoogle(home));
        const QString uid = home.auth->state().user->uid;
        QCoro::waitFor(home.links->linkAccountPlayer(uid, QStringLiteral("p1")));
        // The local player may be removed after the upload has succeeded. While the store refuses,
        // the player and the link must both remain, or data that exists nowhere else would be
        // lost.
        home.cloud.storeStatus = 503;
        QVERIFY(!QCoro::waitFor(home.coordinator->pushThenRemoveLocal(uid)));
        QVERIFY(QCoro::waitFor(home.players->getPlayerWithEvents(QStringLiteral("p1"))));
        QCOMPARE(
            QCoro::waitFor(home.links->getLinkedPlayerId(uid)), std::optional<QString>(QStringLiteral("p1")));
        home.cloud.storeStatus = 0;
        // The same call succeeds once the store answers, so the failed attempt left everything it
        // needs. Then the player and the link are both gone.
        QVERIFY(QCoro::waitFor(home.coordinator->pushThenRemoveLocal(uid)));
        QVERIFY(!QCoro::waitFor(home.players->getPlayerWithEvents(QStringLiteral("p1"))));
        QVERIFY(!QCoro::waitFor(home.links->getLinkedPlayerId(uid)));
    }

    void loopbackGuardRefusesARealAddressAndSendsNothing()
    {
        // A precondition of the test: without the loopback restriction the call below would try a
        // real connection.
        QVERIFY(NetworkEnvironment::isLoopbackOnly());
        tarvex::test::TestHome home;
        RestClient client(std::chrono::seconds(2));
        LogCapture log;
        const RestReply reply
            = QCoro::waitFor(client.send("GET", QUrl(QStringLiteral("https://192.0.2.10/v1/x"))));
        QVERIFY(!reply.answered());
        // The log line names the host and appears once for one refused call.
        QCOMPARE(log.count(QStringLiteral("[Cloud] refused 192.0.2.10")), 1);
    }

    void aHeaderWithALineBreakIsNeverSent_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("value with CR LF") << QByteArray("Authorization") << QByteArray("Bearer t\r\nX-Extra: 1");
        QTest::newRow("value with LF") << QByteArray("Authorization") << QByteArray("Bearer t\nGET / HTTP/1.1");
        // A lone CR is enough to be refused, and the name is checked as well as the value.
        QTest::newRow("name with CR") << QByteArray("X-A\rB") << QByteArray("1");
    }
    void aHeaderWithALineBreakIsNeverSent()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        QTcpServer peer;
        // Port 0 lets the system choose a free one, so runs side by side do not collide.
        QVERIFY(peer.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        int connections = 0;
        // Any connection is counted, even one that sends nothing: the request has to be refused
        // before a socket is opened.
        QObject::connect(&peer, &QTcpServer::newConnection, &peer, [&] {
            while (QTcpSocket* socket = peer.nextPendingConnection()) {
                ++connections;
                socket->deleteLater();
            }
        });
        RestClient client(std::chrono::seconds(2));
        const RestReply reply = QCoro::waitFor(client.send("GET",
            QUrl(QStringLiteral("http://127.0.0.1:%1/v1/x").arg(peer.serverPort())), {}, { { name, value } }));
        QVERIFY(!reply.answered());
        QCOMPARE(reply.networkError, QStringLiteral("a request header holds a line break"));
        // Gives the event loop 50 milliseconds to deliver a connection that was under way, without
        // which a count of zero would prove little.
        tarvex::test::spinFor(50);
        QCOMPARE(connections, 0);
    }

    void matchPlayerByEmail_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("emails");
        QTest::addColumn<QString>("expected");
        // The expected text is the player's position in the list, used as its identifier, so "1"
        // means the second player. An empty text stands for no match.
        QTest::newRow("case and spaces")
            << QStringLiteral("  Ana.Shooter@Example.com ")
            << QStringList { QStringLiteral("b@x"), QStringLiteral(" ana.shooter@example.COM") }
            << QStringLiteral("1");
        QTest::newRow("two matches") << QStringLiteral("a@x")
                                     << QStringList { QStringLiteral("A@x"), QStringLiteral("a@x ") }
                                     << QString();
        // A blank account e-mail and a player without one are equal after trimming, and still must
        // not be matched.
        QTest::newRow("empty account") << QStringLiteral("  ") << QStringList { QString() } << QString();
        QTest::newRow("no match") << QStringLiteral("a@x") << QStringList { QStringLiteral("b@x") }
                                  << QString();
    }

    void matchPlayerByEmail()
    {
        QFETCH(QString, account);
        QFETCH(QStringList, emails);
        QFETCH(QString, expected);
        QList<players::Player> list;
        for (int i = 0; i < emails.size(); ++i) {
            list.append(shooter(QString::number(i), QStringLiteral("P"), emails[i]));
        }
        // The qualified name is needed because this test has the same name as the function and
        // would otherwise hide it.
        QCOMPARE(accounts::matchPlayerByEmail(account, list).value_or(QString()), expected);
        // With a player already tied there is no prompt and no suggestion, even in the row where
        // the e-mail has a match.
        const ShooterPrompt prompt = decideShooterPrompt(account, QStringLiteral("tied"), list);
        QVERIFY(!prompt.show && !prompt.suggestedPlayerId);
    }

    void relativeTime_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        // A moment ahead of now, as clocks that disagree can produce, is worded like the present.
        QTest::newRow("future") << qint64(-120) << QStringLiteral("just now");
        QTest::newRow("seconds") << qint64(59) << QStringLiteral("just now");
        // The rows sit on both sides of the limits: 59 seconds are no full minute, 59 minutes are
        // still minutes, and 60 become an hour.
        QTest::newRow("59 minutes") << qint64(59 * 60) << QStringLiteral("59m ago");
        QTest::newRow("60 minutes") << qint64(60 * 60) << QStringLiteral("1h ago");
        QTest::newRow("30 hours") << qint64(30 * 3600) << QStringLiteral("yesterday");
    }

    void relativeTime()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        const QDateTime now = QDateTime::currentDateTime();
        QCOMPARE(relativeTimeText(now, now.addSecs(-secondsAgo)), expected);
        // Noon local time, so a shift of the clock in between cannot change the date, and three
        // days are more than 48 hours either way.
        const QDateTime march = QDateTime(QDate(2026, 3, 4), QTime(12, 0));
        QCOMPARE(relativeTimeText(march.addDays(3), march), QStringLiteral("Mar 4"));
    }

    void documentCodecReadsMalformedValuesAsNull()
    {
        // Text that is no number, a number where text belongs and an unknown kind of value each
        // become null under their own key. The good value nested beside them is still read.
        const Json typed = parseJson(QByteArray(
            R"({"a":{"integerValue":"x"},"b":{"stringValue":3},"c":{"mapValue":{"fields":{"d":{"booleanValue":true}}}},"e":{"unknown":1}})"));
        QCOMPARE(DocumentValueCodec::decodeFields(typed).dump(),
            std::string(R"({"a":null,"b":null,"c":{"d":true},"e":null})"));
        // Nothing follows the last slash of the name, so the document has no identifier and is
        // rejected.
        QVERIFY(!DocumentValueCodec::decodeDocument(parseJson(QByteArray(R"({"name":"a/"})"))));
        QCOMPARE(AuthReply::parse("not json").errorCode, QStringLiteral("MALFORMED_REPLY"));
        // The service may add an explanation after a colon; the code is the part before it,
        // without the space.
        QCOMPARE(AuthReply::parse(R"({"error":{"message":"INVALID_CODE : bad"}})").errorCode,
            QStringLiteral("INVALID_CODE"));
    }

    // The replies' records are read whole up to the members bound, one past it refused before it is
    // built; many records in a list are no object of many members.
    void repliesAreReadWithinTheirMembersBound_data()
    {
        QTest::addColumn<int>("documents");
        QTest::addColumn<int>("fields");
        QTest::addColumn<bool>("read");
        // Forty thousand fields in all, yet no single object has more than forty. The bound
        // applies to each object and not to the reply as a whole.
        QTest::newRow("a page of 1,000 documents of 40 fields") << 1000 << 40 << true;
        QTest::newRow("a document at the bound") << 1 << int(RestClient::kMaxReplyMembers) << true;
        // One past the bound of 1024, so this row and the one before it fix the exact edge.
        QTest::newRow("a document one field over") << 1 << int(RestClient::kMaxReplyMembers) + 1 << false;
    }
    void repliesAreReadWithinTheirMembersBound()
    {
        QFETCH(int, documents);
        QFETCH(int, fields);
        QFETCH(bool, read);
        QByteArray list = R"({"documents":[)";
        for (int d = 0; d < documents; ++d) {
            list += (d > 0 ? "," : "") + documentWithFields(QByteArray::number(d), fields);
        }
        list += "]}";
        // A refused reply decodes to an empty list, not to the part read before the bound was
        // passed.
        QCOMPARE(DocumentValueCodec::decodeListReply(list).size(), read ? documents : 0);
        // A sign-in answer holding as many members is refused likewise.
        QByteArray answer = R"({"localId":"u1","idToken":"t","refreshToken":"r","expiresIn":"3600")";
        // The answer already has four members, so counting starts at 4 and ends with as many as
        // the row asks for.
        for (int i = 4; i < fields; ++i) {
            answer += ",\"k" + QByteArray::number(i) + "\":0";
        }
        answer += "}";
        const AuthReply reply = AuthReply::parse(answer);
        // Over the bound, the answer yields an error code and no identifier, although the
        // identifier comes first in the text.
        QCOMPARE(reply.errorCode.isEmpty(), read);
        QCOMPARE(reply.localId, read ? QStringLiteral("u1") : QString());
    }

    void deviceNameFallsBackToThePlatform()
    {
        tarvex::test::TestHome home;
        PreferenceStore preferences;
        // A name of blanks counts as no name, so the platform's name takes its place.
        const DeviceIdentity first = DeviceIdentity::local(preferences, QStringLiteral("   "));
        QCOMPARE(first.name, DeviceIdentity::platformName());
        // The identifier comes from the preferences and not from the name, so a renamed device
        // keeps its identity.
        QCOMPARE(DeviceIdentity::local(preferences, QStringLiteral("desk")).id, first.id);
        QCOMPARE(preferences.getString(QStringLiteral("lane_display.tablet_id")), first.id);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_AccountCloud)
#include "tst_account_cloud.moc"
