#include "players/player_repository.h"
#include "shell/player_preference_blobs.h"
#include "shell/service_locator.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/match_mode_card.h"
#include "shell/ui/match_mode_card_panel.h"
#include "shell/ui/match_selector_screen.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/solo_screen_route.h"
#include "solo/views/course_bar.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_screen_registration.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"
#include <QPushButton>
#include <QTest>

using namespace tarvex;
using training::EventType;
using training::MatchMode;

namespace
{

QString tourDismissed()
{
    shell::TrainingPreferencesBlob blob = shell::trainingPreferencesBlobCodec().defaultEnvelope();
    shell::TrainingAppTrainingPreferences prefs;
    prefs.academyTour.tourDismissed = true;
    blob.training = prefs;
    return shell::encodePrefBlob(shell::trainingPreferencesBlobCodec(), blob);
}

shell::ModalOverlay* openDialog(QWidget& window)
{
    for (shell::ModalOverlay* overlay : window.findChildren<shell::ModalOverlay*>()) {
        if (overlay->isVisible() && !overlay->isFinished()) {
            return overlay;
        }
    }
    return nullptr;
}

} // namespace

// From the solo home to the shooting screen of a 25 m shooter, with the registered screen.
class tst_CourseReach : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPistolMatchFromTheHomeOpensTheCourse()
    {
        test::TestHome home;
        storage::DatabaseHelper helper { storage::StorageSettings {
            home.filePath(QStringLiteral("tarvex.db")) } };
        auto players = std::make_shared<players::PlayerRepository>(helper);
        shell::ServiceLocator::instance().registerInstance<players::PlayerRepository>(players);
        solo::registerSoloScreen();

        players::Player player;
        player.id = QStringLiteral("p-sport");
        player.name = QStringLiteral("Mira Stone");
        player.pin = QStringLiteral("1234");
        player.eventType = EventType::sportsPistol25m;
        player.trainingPreferences = tourDismissed();

        QWidget window;
        window.resize(1280, 800);
        auto* nav = new shell::Navigator(&window);
        nav->resize(window.size());
        window.show();
        shell::ManualTicker ticker;
        shell::MatchSelectorScreen::Options options;
        options.ticker = &ticker;
        auto* selector = new shell::MatchSelectorScreen(player, std::nullopt, options);
        nav->push(selector);
        QVERIFY(test::waitUntil([&] { return selector->cardPanel() != nullptr; }));

        QTest::mouseClick(selector->cardPanel()->card(MatchMode::match60), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return openDialog(window) != nullptr; }));
        auto* start = openDialog(window)->findChild<QPushButton*>(QStringLiteral("matchModeDialogStart"));
        QVERIFY(start);
        QTest::mouseClick(start, Qt::LeftButton);

        QVERIFY(
            test::waitUntil([&] { return qobject_cast<solo::HomeScreen*>(nav->top()) != nullptr; }, 5000));
        auto* bar = nav->top()->findChild<solo::CourseBar*>(QStringLiteral("courseBar"));
        QVERIFY(bar);
        QVERIFY(test::waitUntil([&] { return bar->isVisibleTo(&window); }));
        QCOMPARE(bar->seriesText(), QStringLiteral("S1 • 240s"));
        QCOMPARE(bar->findChild<QPushButton*>(QStringLiteral("courseStartButton"))->text(),
            QStringLiteral("SIGHT"));

        nav->pop();
        test::spinFor(50);
        shell::setSoloScreenFactory({});
        shell::ServiceLocator::instance().reset();
    }
};

TARVEX_TEST_MAIN(tst_CourseReach)
#include "tst_course_reach.moc"
