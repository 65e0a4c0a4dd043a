#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDirIterator>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <QUuid>

#include "tests/support/test_runner.h"

using tarvex::test::FakeTarget;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// The real tarvex executable in a fresh home, offscreen and loopback-only,
// driven through its window by the test driver of the host.
class RunningApp
{
public:
    RunningApp(const QString& home, const QString& driver)
        : m_driver(driver)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TARVEX_NETWORK"), QStringLiteral("loopback"));
        environment.insert(QStringLiteral("TARVEX_TEST_DRIVER"), driver);
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.*.debug=false"));
        m_process.setProgram(qEnvironmentVariable("TARVEX_HOST_EXECUTABLE"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start();
    }

    ~RunningApp()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 5000);
        }
    }

    bool connectDriver()
    {
        return waitUntil([this] {
            if (m_socket.state() != QLocalSocket::ConnectedState) {
                m_socket.connectToServer(m_driver);
            }
            return m_socket.state() == QLocalSocket::ConnectedState;
        }, 20000);
    }

    QString call(const QStringList& words)
    {
        m_socket.write(words.join(QLatin1Char('\t')).toUtf8() + '\n');
        m_socket.flush();
        if (!waitUntil([this] { return m_socket.canReadLine(); }, 10000)) {
            return QStringLiteral("error no reply");
        }
        return QString::fromUtf8(m_socket.readLine()).trimmed();
    }
    bool shown(const QString& name) { return call({ QStringLiteral("find"), name }) == QLatin1String("ok 1"); }
    bool waitShown(const QString& name, int ms = 15000)
    {
        return waitUntil([&] { return shown(name); }, ms);
    }
    bool click(const QString& name) { return call({ QStringLiteral("click"), name }) == QLatin1String("ok"); }
    bool type(const QString& name, const QString& text)
    {
        return call({ QStringLiteral("type"), name, text }) == QLatin1String("ok");
    }
    bool key(const QString& name) { return call({ QStringLiteral("key"), name }) == QLatin1String("ok"); }
    QString text(const QString& name)
    {
        const QString reply = call({ QStringLiteral("text"), name });
        return reply.startsWith(QLatin1String("ok ")) ? reply.mid(3) : QString();
    }
    bool closeAndWait()
    {
        call({ QStringLiteral("close") });
        return waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 15000);
    }
    int exitCode() const { return m_process.exitCode(); }

private:
    QString m_driver;
    QProcess m_process;
    QLocalSocket m_socket;
};

QString databaseIn(const QString& home)
{
    QDirIterator found(
        home, { QStringLiteral("tarvex.db") }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
}

} // namespace

class tst_SoloRoad : public QObject
{
    Q_OBJECT

private:
    // Athlete door, then the 40-shot match card and its "Start Match".
    bool openFortyShotMatch(RunningApp& app)
    {
        if (!app.connectDriver() || !app.waitShown(QStringLiteral("doorChooserDoor0"))) {
            return false;
        }
        app.click(QStringLiteral("doorChooserDoor0"));
        if (!app.waitShown(QStringLiteral("matchModeCard_match40"))) {
            return false;
        }
        // The home is not covered by a tour page.
        spinFor(500);
        if (app.shown(QStringLiteral("notAvailablePage"))) {
            qWarning("a not-available page covers the home");
            return false;
        }
        app.click(QStringLiteral("matchModeCard_match40"));
        if (!app.waitShown(QStringLiteral("matchModeDialogStart"))) {
            return false;
        }
        return app.click(QStringLiteral("matchModeDialogStart"));
    }

    void fire(FakeTarget& target, int count, int& fired)
    {
        for (int i = 0; i < count; ++i) {
            // Every shot a little off the centre, so that each has its own score.
            const double x = 0.3 * ((fired % 7) - 3);
            const double y = 0.25 * ((fired % 5) - 2);
            target.sendShot(x, y);
            ++fired;
            spinFor(150);
        }
    }

private Q_SLOTS:
    void connectShootQuitResumeAndComplete()
    {
        if (qEnvironmentVariable("TARVEX_HOST_EXECUTABLE").isEmpty()) {
            QSKIP("run through ctest: TARVEX_HOST_EXECUTABLE names the tarvex executable");
        }
        tarvex::test::TestHome home;
        FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.2")));
        const QString driver = QStringLiteral("tarvex-e2e-") + QUuid::createUuid().toString(QUuid::Id128);
        int fired = 0;

        {
            RunningApp app(home.path(), driver);
            QVERIFY(openFortyShotMatch(app));
            QVERIFY(app.waitShown(QStringLiteral("homeScreen")));
            // A fresh machine points at the direct access point, which loopback refuses, and says so.
            QVERIFY(waitUntil([&] {
                return app.text(QStringLiteral("connectionStatusCaption"))
                    == QLatin1String("Not connecting to 192.168.109.109: loopback-only network");
            }, 10000));
            QCOMPARE(target.connectionCount(), 0);

            QVERIFY(app.click(QStringLiteral("connectionBlock")));
            QVERIFY(app.waitShown(QStringLiteral("connectionPanelSettings")));
            QVERIFY(app.click(QStringLiteral("connectionPanelSettings")));
            QVERIFY(app.waitShown(QStringLiteral("connectionSettingsPopoverAddress")));
            QVERIFY(app.type(QStringLiteral("connectionSettingsPopoverAddress"), QStringLiteral("127.0.0.2")));
            QVERIFY(app.type(QStringLiteral("connectionSettingsPopoverPort"), QString::number(target.port())));
            QVERIFY(app.click(QStringLiteral("connectionSettingsPopoverConnect")));
            QVERIFY(waitUntil([&] { return target.hasClient(); }, 10000));
            QVERIFY(waitUntil([&] {
                return app.text(QStringLiteral("connectionStatusCaption")) == QLatin1String("Target Status");
            }, 10000));

            fire(target, 3, fired);
            // The remote keys: the first arms the switch, the second records at once.
            QVERIFY(app.key(QStringLiteral("Return")));
            QVERIFY(app.waitShown(QStringLiteral("recordCountdownBanner"), 5000));
            QVERIFY(app.key(QStringLiteral("Return")));
            QVERIFY(waitUntil([&] { return !app.shown(QStringLiteral("recordCountdownBanner")); }, 5000));
            spinFor(300);
            fire(target, 12, fired);
            // Every shot has reached the screen well before the user quits.
            spinFor(2000);
            QVERIFY(app.closeAndWait());
        }

        {
            // Quitting in the middle keeps every shot: one open session, 3 sighting and 12 match shots.
            const QString path = databaseIn(home.path());
            QVERIFY2(!path.isEmpty(), "tarvex.db was written");
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
            QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM sessions").getInt(), 1);
            QCOMPARE(QString::fromStdString(db.execAndGet("SELECT status FROM sessions").getString()),
                QStringLiteral("in_progress"));
            QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM sighting_shots").getInt(), 3);
            QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM shots").getInt(), 12);
        }

        {
            RunningApp app(home.path(), driver);
            QVERIFY(openFortyShotMatch(app));
            QVERIFY(app.waitShown(QStringLiteral("resumeOfferContinue")));
            QVERIFY(app.click(QStringLiteral("resumeOfferContinue")));
            QVERIFY(app.waitShown(QStringLiteral("homeScreen")));
            // The typed target was kept: the screen links to it by itself.
            QVERIFY(waitUntil([&] { return target.hasClient() && target.connectionCount() == 2; }, 10000));
            spinFor(1000);
            fire(target, 28, fired);
            QVERIFY(waitUntil([&] {
                return app.shown(QStringLiteral("completionCountdownBanner"))
                    || app.shown(QStringLiteral("matchCompleteCard"));
            }, 10000));
            spinFor(1000);
            QVERIFY(app.closeAndWait());
        }

        const QString path = databaseIn(home.path());
        QVERIFY2(!path.isEmpty(), "tarvex.db was written");
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM sessions WHERE matchType LIKE '%match40%'").getInt(), 1);
        QCOMPARE(QString::fromStdString(db.execAndGet("SELECT status FROM sessions").getString()),
            QStringLiteral("complete"));
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM sighting_shots").getInt(), 3);
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM shots").getInt(), 40);
        QCOMPARE(db.execAndGet("SELECT COUNT(DISTINCT seriesId) FROM shots").getInt(), 4);
    }

    void badInputOnTheSameRoad()
    {
        QSKIP("corrupted reports (text coordinates, a 100,000-character line, NaN, 1e999) are refused and "
              "logged to app.log by the shot report parser of the target link, built in another part of "
              "this work; this road runs once that part is merged");
    }

    void zeroReviewLeftOpenWhileShotsArrive()
    {
        QSKIP("shots saved while the zero-score review is open come with the shot recorder's change in "
              "another part of this work; this road runs once that part is merged");
    }

    void linkDroppedAfterTheTenthShot()
    {
        QSKIP("reconnection without loss comes with the recovery ladder's change in another part of this "
              "work; this road runs once that part is merged");
    }
};

TARVEX_TEST_MAIN(tst_SoloRoad)
#include "tst_solo_road.moc"
