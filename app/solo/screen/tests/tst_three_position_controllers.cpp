/*
 * Checks how the controllers of a three-position session are released: subscriptions are cancelled
 * first, then the controller is disposed and then destroyed. Screen fills the holder with fake
 * controllers that note their disposal and destruction in a shared log and emit once more while
 * being disposed, so both a wrong order and a surviving subscription show up. A second test makes
 * disposal throw and looks at what is left. The last one checks which phase of a final counts as
 * complete.
 */
#include "solo/screen/finals_completion.h"
#include "solo/screen/three_position_controllers.h"

#include <QPointer>
#include <QStringList>
#include <QTest>

#include <memory>
#include <stdexcept>
#include "tests/support/test_runner.h"

using namespace tarvex::solo;

namespace
{

// A controller with one stream; it notes its own disposal in the shared log.
class FakeController : public QObject
{
    Q_OBJECT

public:
    FakeController(QString name, QStringList* log, bool failDispose = false)
        : m_name(std::move(name))
        , m_log(log)
        , m_failDispose(failDispose)
    {
    }
    // Writes to a log it does not own, so the log has to outlive every controller.
    ~FakeController() override { *m_log << m_name + QStringLiteral(" destroyed"); }

    void dispose()
    {
        *m_log << m_name + QStringLiteral(" disposed");
        // The signal goes out in the middle of disposal, and before a possible throw. A
        // subscription that is still connected would raise the screen's counter here.
        Q_EMIT emitted();
        if (m_failDispose) {
            throw std::runtime_error("dispose failed");
        }
    }

Q_SIGNALS:
    void emitted();

private:
    QString m_name;
    QStringList* m_log;
    bool m_failDispose;
};

using Held = ThreePositionControllers<FakeController, FakeController>;

enum class Session { tenMetre, rifle3PMatch, rifle3PFinal };

// The screen's subscriptions as setUp would make them: each counts what reaches it.
struct Screen {
    // The receiver object of all subscriptions. Members are destroyed in reverse order, so the
    // holder further down goes before the log its controllers write to; keep it last.
    QObject context;
    int received = 0;
    QStringList log;
    Held held;

    void setUp(Session session, bool failDispose = false)
    {
        // Returns the connection so that it can be put into a field of the holder, which is what
        // the release later disconnects.
        const auto listen = [this](FakeController* c) {
            return QObject::connect(c, &FakeController::emitted, &context, [this] { ++received; });
        };
        if (session == Session::rifle3PMatch) {
            held.rifle3P = std::make_unique<FakeController>(QStringLiteral("match"), &log, failDispose);
            held.positionSubscription = listen(held.rifle3P.get());
            held.positionChangeSubscription = listen(held.rifle3P.get());
            held.phaseSubscription = listen(held.rifle3P.get());
        } else if (session == Session::rifle3PFinal) {
            held.finals3P = std::make_unique<FakeController>(QStringLiteral("final"), &log, failDispose);
            // A final holds five subscriptions and a match three, all on the same signal, so one
            // that is left over adds 1 to the counter.
            held.finalsPhaseSubscription = listen(held.finals3P.get());
            held.seriesIndexSubscription = listen(held.finals3P.get());
            held.shotSubscription = listen(held.finals3P.get());
            held.finalsPositionSubscription = listen(held.finals3P.get());
            held.clockListener = listen(held.finals3P.get());
        }
    }
};

// A phase type of the test's own: isComplete() must work with an enum it does not know, as long as
// the enum has this completed value.
enum class Phase { sighting, firstStage, secondStage, completed };

} // namespace

// The macro specialises a Qt template, so it must stand outside the unnamed namespace and before
// the tests that use the types as columns.
Q_DECLARE_METATYPE(Session)
Q_DECLARE_METATYPE(Phase)

class tst_ThreePositionControllers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void releasesWhatTheSessionHolds_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<QStringList>("expectedLog");
        QTest::newRow("10 m session: nothing to release") << Session::tenMetre << QStringList {};
        QTest::newRow("3-position match")
            << Session::rifle3PMatch
            << QStringList { QStringLiteral("match disposed"), QStringLiteral("match destroyed") };
        QTest::newRow("3-position final")
            << Session::rifle3PFinal
            << QStringList { QStringLiteral("final disposed"), QStringLiteral("final destroyed") };
    }

    void releasesWhatTheSessionHolds()
    {
        QFETCH(Session, session);
        Screen screen;
        screen.setUp(session);
        // QPointer becomes null when its object is deleted. An emptied holder alone would not show
        // whether the controller was destroyed or merely let go.
        QPointer<FakeController> match = screen.held.rifle3P.get();
        QPointer<FakeController> final = screen.held.finals3P.get();

        disposeRifle3PControllers(screen.held);

        // The log is compared as a whole, so the order counts: disposed has to come before
        // destroyed.
        QTEST(screen.log, "expectedLog");
        QVERIFY(!screen.held.rifle3P);
        QVERIFY(!screen.held.finals3P);
        QVERIFY(!match && !final);
        // Each controller emits once more from dispose(): the screen no longer listens by then.
        QCOMPARE(screen.received, 0);
        QVERIFY(!screen.held.positionSubscription && !screen.held.phaseSubscription);
        QVERIFY(!screen.held.clockListener && !screen.held.finalsPositionSubscription);
    }

    void failedDisposeStopsAtThatStep()
    {
        Screen screen;
        screen.setUp(Session::rifle3PMatch, true);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, disposeRifle3PControllers(screen.held));
        // No "destroyed" entry may follow: the exception leaves the release before the controller
        // is let go.
        QCOMPARE(screen.log, QStringList { QStringLiteral("match disposed") });
        // The subscriptions were already cancelled; the reference was not cleared.
        QVERIFY(!screen.held.positionSubscription);
        // The controller is still owned by the holder, so it is destroyed with the Screen at the
        // end of the test and writes its last entry then.
        QVERIFY(screen.held.rifle3P);
    }

    void finalIsCompleteOnlyInItsLastPhase_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("complete");
        QTest::newRow("sighting") << Phase::sighting << false;
        QTest::newRow("first stage") << Phase::firstStage << false;
        QTest::newRow("second stage") << Phase::secondStage << false;
        QTest::newRow("completed") << Phase::completed << true;
    }

    void finalIsCompleteOnlyInItsLastPhase()
    {
        QFETCH(Phase, phase);
        QTEST(isComplete(phase), "complete");
        // The key is compared as text, so renaming it breaks this test even if the rest of the
        // code follows the new name.
        QCOMPARE(QString::fromLatin1(kFinalsCompleteKey), QStringLiteral("isComplete"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ThreePositionControllers)
#include "tst_three_position_controllers.moc"
