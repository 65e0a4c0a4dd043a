#include "solo_trainer_app.h"

#include "tests/support/test_runner.h"

namespace tst_solo_link_state_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using tarvex::test::SoloTrainerApp;
using training::MatchMode;

class TstSoloLinkStateFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::endSoloTrainerApp(); }

    void aTargetThatAnswersAgainAfterASilenceShowsConnected()
    {
        SoloTrainerApp trainer;
        solo::HomeScreen* solo = trainer.startConnectedPractice();
        QVERIFY(solo != nullptr);
        solo::HomeScreenController& controller = solo->controller();

        target::ConnectionHandler* link = controller.connection();
        QVERIFY(link != nullptr);

        // The target drops the link and stays silent while it is opened again: the new link's
        // handshake goes unanswered.
        trainer.target.goSilent(true);
        const int connections = trainer.target.connectionCount();
        trainer.target.closeClient();
        QVERIFY(test::waitUntil([&] { return trainer.target.connectionCount() > connections; }, 10000));
        QVERIFY(test::waitUntil([&] { return link->isConnected() && link->deviceInfo() == nullptr; }));
        // Past the handshake's own follow-ups (the ECHO again, then the name).
        test::spinFor(10500);
        QVERIFY(!link->targetName().has_value());

        // It answers again with a shot: the shot counts and the link shows the target.
        trainer.target.goSilent(false);
        trainer.target.sendShot(0.0, 1.0, Json { { "score", 10 }, { "decimalScore", 10.6 } });
        QVERIFY(test::waitUntil([&] { return trainer.labelText(QStringLiteral("summary_LastShot")) == QStringLiteral("10.6"); }));
        QVERIFY(test::waitUntil([&] { return link->targetName() == QStringLiteral("TX-FAKE-01"); }, 3000));
        QVERIFY(controller.state.isConnected);
    }
};

TARVEX_TEST_MAIN(TstSoloLinkStateFromStart)
} // namespace tst_solo_link_state_from_start
#include "tst_solo_link_state_from_start.moc"
