#include "tests/e2e/relay_kill_soak_run.h"

#include "tests/support/test_runner.h"

using tarvex::test::soakSay;
using tarvex::test::soakSetting;
using tarvex::test::soak::runRelayKillSoak;
using tarvex::test::soak::SoakPlan;

// The relay kill soak with targets that fire each at a random rate of its own, kills that fall inside
// the re-registration of the resume before them, and a lane dropped and registered again between the
// kills: 2 sighters and a 40-shot match on eight lanes, 5 kills, every target firing 2 to 4 shots past
// the match's count (some while the controller is down, the rest after its lane's end and the relay's).
// TARVEX_SOAK_SEEDS runs that many seeds one after the other from TARVEX_SOAK_SEED on.
class tst_RelayKillSoakRandom : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyShotOnceAtRandomRatesThroughKillsAndDrops()
    {
        const auto first = static_cast<quint32>(
            soakSetting("TARVEX_SOAK_SEED", QDateTime::currentMSecsSinceEpoch() & 0x7fffffff));
        const int seeds = static_cast<int>(soakSetting("TARVEX_SOAK_SEEDS", 1));
        for (int i = 0; i < seeds; ++i) {
            SoakPlan plan;
            plan.seed = first + static_cast<quint32>(i);
            plan.kills = static_cast<int>(soakSetting("TARVEX_SOAK_KILLS", 5));
            plan.matchShots = static_cast<int>(soakSetting("TARVEX_SOAK_SHOTS", 40));
            plan.streamMs = static_cast<int>(soakSetting("TARVEX_SOAK_STREAM_MS", 450));
            plan.randomRates = true;
            plan.laneDrops = true;
            plan.resumeKillOneIn = 2;
            plan.extraShots = true;
            runRelayKillSoak(plan);
            if (QTest::currentTestFailed()) {
                soakSay(QStringLiteral("seed %1 FAILED").arg(plan.seed));
                return;
            }
            soakSay(QStringLiteral("seed %1 passed").arg(plan.seed));
        }
    }
};

TARVEX_TEST_MAIN(tst_RelayKillSoakRandom)
#include "tst_relay_kill_soak_random.moc"
