#include "tests/e2e/relay_kill_soak_run.h"

#include "tests/support/test_runner.h"

using tarvex::test::soakSetting;
using tarvex::test::soak::runRelayKillSoak;
using tarvex::test::soak::SoakPlan;

// Eight lanes of a competition relay with the drive backup and live publishing on. The controller is
// killed at seeded random moments while the targets fire on (their Black Boxes keep what it misses)
// and resumed each time; at the end every record of the relay holds every shot once.
class tst_RelayKillSoak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRecordAgreesShotForShotAfterTheKills()
    {
        SoakPlan plan;
        plan.seed = static_cast<quint32>(
            soakSetting("TARVEX_SOAK_SEED", QDateTime::currentMSecsSinceEpoch() & 0x7fffffff));
        plan.kills = static_cast<int>(soakSetting("TARVEX_SOAK_KILLS", 5));
        plan.matchShots = static_cast<int>(soakSetting("TARVEX_SOAK_SHOTS", 60));
        plan.streamMs = static_cast<int>(soakSetting("TARVEX_SOAK_STREAM_MS", 400));
        runRelayKillSoak(plan);
    }
};

TARVEX_TEST_MAIN(tst_RelayKillSoak)
#include "tst_relay_kill_soak.moc"
