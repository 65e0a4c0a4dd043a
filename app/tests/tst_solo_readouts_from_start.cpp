#include "solo_trainer_app.h"

#include "tests/support/test_runner.h"

namespace tst_solo_readouts_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using tarvex::test::SoloTrainerApp;
using training::MatchMode;

class TstSoloReadoutsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::endSoloTrainerApp(); }

    void aShotAboveTheCentreReadsUpPositive()
    {
        SoloTrainerApp trainer;
        QVERIFY(trainer.startConnectedPractice() != nullptr);

        // Two shots high of the centre, as the target reports them: y up.
        trainer.target.sendShot(0.0, 2.0, Json { { "score", 10 }, { "decimalScore", 10.5 } });
        trainer.target.sendShot(0.0, 4.0, Json { { "score", 10 }, { "decimalScore", 10.3 } });
        QVERIFY(test::waitUntil([&] { return trainer.labelText(QStringLiteral("summary_Elevation")) == QStringLiteral("3.00"); }));
        QCOMPARE(trainer.labelText(QStringLiteral("summary_X,Y")), QStringLiteral("x=0, y=4"));
        QCOMPARE(trainer.labelText(QStringLiteral("shotInfoPosition")), QStringLiteral("x=0, y=4"));
    }
};

TARVEX_TEST_MAIN(TstSoloReadoutsFromStart)
} // namespace tst_solo_readouts_from_start
#include "tst_solo_readouts_from_start.moc"
