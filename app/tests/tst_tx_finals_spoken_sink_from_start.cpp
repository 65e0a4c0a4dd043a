#include "tx_finals_spoken_road.h"

#include "tests/support/test_runner.h"

namespace tst_tx_finals_spoken_sink_from_start
{

using namespace tarvex;
using namespace tarvex::test;

// The range final with the spoken announcer on a machine whose sound server has only a null sink: the
// speech and the break music really play. The runner (tests/support/with_null_sink.sh) starts that
// server before the test and says so when it cannot.
class TstTxFinalsSpokenSinkFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString missing = qEnvironmentVariable("TARVEX_TEST_NO_SOUND_SERVER");
        if (!missing.isEmpty()) {
            QSKIP(qPrintable(QStringLiteral("no private sound server: ") + missing));
        }
        QVERIFY2(qEnvironmentVariable("PULSE_SERVER").startsWith(QStringLiteral("unix:/")),
            "the runner gives the test its own sound server");
    }

    void cleanup() { SimulationRun::end(); }

    void theSpokenFinalRunsToItsMedalsIntoANullSink()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        QVERIFY(runSpokenFinalToItsMedals(run, nav));
    }
};

TARVEX_TEST_MAIN(TstTxFinalsSpokenSinkFromStart)
} // namespace tst_tx_finals_spoken_sink_from_start
#include "tst_tx_finals_spoken_sink_from_start.moc"
