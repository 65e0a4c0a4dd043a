#include "tx_finals_spoken_road.h"

#include "tests/support/test_runner.h"

namespace tst_tx_finals_spoken_from_start
{

using namespace tarvex;
using namespace tarvex::test;

// The range final with the spoken announcer on a machine without an audio device.
class TstTxFinalsSpokenFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    void theSpokenFinalRunsToItsMedalsWithoutAnAudioDevice()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        QVERIFY(runSpokenFinalToItsMedals(run, nav));
    }
};

TARVEX_TEST_MAIN(TstTxFinalsSpokenFromStart)
} // namespace tst_tx_finals_spoken_from_start
#include "tst_tx_finals_spoken_from_start.moc"
