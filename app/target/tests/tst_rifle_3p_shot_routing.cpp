/*
 * Checks which recorder call a shot's score leads to, depending on the state the controller
 * reports. A fake controller notes its calls as text, so one list comparison proves both which
 * method ran and that no other did. The last test covers the guards in front of that choice.
 */
#include "target/rifle_3p_shot_routing.h"

#include <QStringList>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::training::Position3PPhase;

namespace
{

class FakeController : public Rifle3PShotRecorder
{
public:
    Rifle3PState state;
    QStringList calls;
    // Returned by recordMatchShot, so a test can decide whether a match shot finishes the
    // position.
    bool completesPosition = false;

    Rifle3PState rifle3PState() const override { return state; }
    void recordInitialSightingShot() override { calls.append(QStringLiteral("initial")); }
    void recordPositionSightingShot() override { calls.append(QStringLiteral("sighting")); }
    bool recordMatchShot(double score) override
    {
        // The score becomes part of the entry, so 10.4 is noted as "match 10.4" and a changed
        // score would fail the comparison.
        calls.append(QStringLiteral("match %1").arg(score));
        return completesPosition;
    }
};

} // namespace

class tst_Rifle3PShotRouting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theControllersStateDecides_data()
    {
        QTest::addColumn<bool>("initial");
        QTest::addColumn<Position3PPhase>("phase");
        QTest::addColumn<QString>("call");
        // The phase says match here, yet the initial sighting flag must win.
        QTest::newRow("initial sighting in the match phase")
            << true << Position3PPhase::match << QStringLiteral("initial");
        QTest::newRow("position sighting")
            << false << Position3PPhase::sighting << QStringLiteral("sighting");
        QTest::newRow("match shot") << false << Position3PPhase::match << QStringLiteral("match 10.4");
    }

    void theControllersStateDecides()
    {
        QFETCH(bool, initial);
        QFETCH(Position3PPhase, phase);
        QFETCH(QString, call);
        FakeController controller;
        controller.state.isInitialSighting = initial;
        controller.state.currentPhase = phase;
        // Set for all rows, so a false result in the sighting rows shows that they don't report a
        // completed position.
        controller.completesPosition = true;
        const bool completed = recordShotScore(controller, 10.4);
        QCOMPARE(controller.calls, QStringList { call });
        QCOMPARE(completed, call.startsWith(QLatin1String("match")));
    }

    void onlyAThreePositionMatchRoutes()
    {
        FakeController controller;
        controller.state.currentPhase = Position3PPhase::match;
        // The phase is match, so either call would leave an entry if it got through. A false first
        // argument or a null controller must stop it.
        routeRifle3PShot(false, &controller, 9.8);
        routeRifle3PShot(true, nullptr, 9.8);
        QVERIFY(controller.calls.isEmpty());
        routeRifle3PShot(true, &controller, 9.8);
        QCOMPARE(controller.calls, QStringList { QStringLiteral("match 9.8") });
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Rifle3PShotRouting)
#include "tst_rifle_3p_shot_routing.moc"
