#include "audio/announcement_service.h"
#include "modes/mode_registration.h"
#include "modes/solo_finals_screen_controller.h"
#include "modes/tests/manual_mode_timers.h"
#include "platform/preference_store.h"
#include "players/player_repository.h"
#include "recording_speech_engine.h"
#include "shell/player_preference_blobs.h"
#include "shell/service_locator.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/match_mode_card.h"
#include "shell/ui/match_mode_card_panel.h"
#include "shell/ui/match_selector_screen.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/solo_screen_route.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_match.h"
#include "solo/screen/solo_resume.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_screen_registration.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "training/session_store.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>

#include "tests/support/test_runner.h"

using namespace tarvex;
using modes::SoloFinals;
using modes::SoloFinalsScreenController;
using modes::test::ManualModeTimers;
using training::EventType;
using training::MatchMode;

namespace
{

QString finalsTourDismissed()
{
    shell::TrainingPreferencesBlob blob = shell::trainingPreferencesBlobCodec().defaultEnvelope();
    shell::TrainingAppTrainingPreferences prefs;
    prefs.academyTour.tourDismissed = true;
    blob.training = prefs;
    return shell::encodePrefBlob(shell::trainingPreferencesBlobCodec(), blob);
}

shell::ModalOverlay* openFinalsDialog(QWidget& window)
{
    for (shell::ModalOverlay* overlay : window.findChildren<shell::ModalOverlay*>()) {
        if (overlay->isVisible() && !overlay->isFinished()) {
            return overlay;
        }
    }
    return nullptr;
}

// The registered solo screen on a fresh home, its target a fake one on loopback, the final's
// clock in the test's hand.
struct FinalsHome {
    tarvex::test::TestHome home;
    tarvex::test::FakeTarget target;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    std::shared_ptr<players::PlayerRepository> players = std::make_shared<players::PlayerRepository>(helper);
    std::shared_ptr<training::SessionStore> sessions = std::make_shared<training::SessionStore>(helper);
    ManualModeTimers timers;
    players::Player player;
    QWidget window;
    shell::Navigator* nav = nullptr;
    shell::ManualTicker ticker;
    int fired = 0;

    FinalsHome()
    {
        if (!target.listen()) {
            throw std::runtime_error("the fake target could not listen");
        }
        {
            PreferenceStore preferences;
            preferences.setString(QStringLiteral("connection_ip_address"), target.host());
            preferences.setInt(QStringLiteral("connection_port"), target.port());
        }
        shell::ServiceLocator& locator = shell::ServiceLocator::instance();
        locator.registerInstance<players::PlayerRepository>(players);
        locator.registerInstance<training::SessionStore>(sessions);
        locator.registerInstance<audio::AnnouncementService>(std::make_shared<audio::AnnouncementService>(
            std::make_unique<audio::test::RecordingSpeechEngine>()));
        solo::registerSoloScreen();
        modes::registerSoloModes(timers);
        player.id = QStringLiteral("p-final");
        player.name = QStringLiteral("Ines Vale");
        player.pin = QStringLiteral("1234");
        player.eventType = EventType::airRifle10m;
        player.trainingPreferences = finalsTourDismissed();
        bool stored = false;
        QCoro::connect(
            players->insertPlayerRow(player), &window, [&stored](const QString&) { stored = true; });
        if (!tarvex::test::waitUntil([&] { return stored; })) {
            throw std::runtime_error("the player was not stored");
        }
        window.resize(1280, 800);
        nav = new shell::Navigator(&window);
        nav->resize(window.size());
        window.show();
    }

    ~FinalsHome()
    {
        while (nav->depth() > 1) {
            nav->pop();
        }
        tarvex::test::spinFor(50);
        modes::unregisterSoloModes();
        shell::setSoloScreenFactory({});
        shell::ServiceLocator::instance().reset();
    }

    // The final's card, its dialog's START, and the shooting screen linked to the target.
    solo::HomeScreen* startFinal()
    {
        shell::MatchSelectorScreen::Options options;
        options.ticker = &ticker;
        auto* selector = new shell::MatchSelectorScreen(player, std::nullopt, options);
        nav->push(selector);
        if (!tarvex::test::waitUntil([&] { return selector->cardPanel() != nullptr; })) {
            return nullptr;
        }
        QTest::mouseClick(selector->cardPanel()->card(MatchMode::finals), Qt::LeftButton);
        if (!tarvex::test::waitUntil([&] { return openFinalsDialog(window) != nullptr; })) {
            return nullptr;
        }
        auto* start
            = openFinalsDialog(window)->findChild<QPushButton*>(QStringLiteral("matchModeDialogStart"));
        if (start == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(start, Qt::LeftButton);
        tarvex::test::waitUntil([&] { return qobject_cast<solo::HomeScreen*>(nav->top()) != nullptr; }, 5000);
        return linked(qobject_cast<solo::HomeScreen*>(nav->top()));
    }

    solo::HomeScreen* linked(solo::HomeScreen* screen)
    {
        if (screen == nullptr
            || !tarvex::test::waitUntil(
                [&] { return screen->controller().state.isConnected && target.hasClient(); }, 5000)) {
            return nullptr;
        }
        return screen;
    }

    static SoloFinalsScreenController* finalsOf(solo::HomeScreen* screen)
    {
        return dynamic_cast<SoloFinalsScreenController*>(screen->controller().finalsController());
    }
    static int matchShots(solo::HomeScreen* screen)
    {
        return solo::matchShotCountOf(screen->controller().state.series);
    }
    // The target fires once; true when the screen took it as a match shot.
    bool fire(solo::HomeScreen* screen)
    {
        const int before = matchShots(screen);
        ++fired;
        target.sendShot(1.0 + 0.1 * fired, -0.5);
        return tarvex::test::waitUntil([&] { return matchShots(screen) > before; }, 1000);
    }
    void wait(int seconds) { timers.advanceSeconds(seconds); }
    QString sql(const QString& query) const
    {
        return tarvex::test::sqliteRead(home.filePath(QStringLiteral("tarvex.db")), query);
    }
};

} // namespace

class tst_SoloFinalsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFinalOnTheSoloScreenTakesOnlyShotsOfItsFiringWindows()
    {
        FinalsHome h;
        solo::HomeScreen* screen = h.startFinal();
        QVERIFY(screen);
        SoloFinalsScreenController* finals = FinalsHome::finalsOf(screen);
        QVERIFY(finals);
        SoloFinals& engine = finals->engine();
        QCOMPARE(engine.phase(), modes::SoloFinalsPhase::sighting);

        engine.skipPhaseManually();
        // The first LOAD sets no flag: a shot before its START counts in Series 1.
        QVERIFY(h.fire(screen));
        QCOMPARE(engine.shotsInSeries(), 1);
        h.wait(10);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(h.fire(screen));
        }
        QVERIFY(engine.isBreak());
        {
            tarvex::test::LogCapture capture;
            QVERIFY(!h.fire(screen));
            QVERIFY(capture.contains(QStringLiteral("Shot ignored during break period: ")));
        }
        h.wait(60);
        QVERIFY(engine.loadShown());
        {
            tarvex::test::LogCapture capture;
            QVERIFY(!h.fire(screen));
            QVERIFY(capture.contains(QStringLiteral("Shot ignored during load command: ")));
        }
        h.wait(10);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(h.fire(screen));
        }
        QCOMPARE(engine.phase(), modes::SoloFinalsPhase::secondStage);
        h.wait(60);
        for (int series = 3; series <= 9; ++series) {
            h.wait(10);
            QVERIFY(h.fire(screen));
            h.wait(30 + 10);
            QVERIFY(h.fire(screen));
            if (series < 9) {
                h.wait(30);
            }
        }
        QCOMPARE(FinalsHome::matchShots(screen), 24);
        QVERIFY(engine.isCompleted());
        QVERIFY(tarvex::test::waitUntil(
            [&] { return screen->controller().state.phase == training::MatchPhase::complete; }, 3000));
    }

    void aFinalSavedInTheSecondStageResumesAtItsNextSeries()
    {
        FinalsHome h;
        solo::HomeScreen* screen = h.startFinal();
        QVERIFY(screen);
        SoloFinals& engine = FinalsHome::finalsOf(screen)->engine();
        engine.skipPhaseManually();
        h.wait(10);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(h.fire(screen));
        }
        h.wait(60 + 10);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(h.fire(screen));
        }
        h.wait(60);
        for (int series = 3; series <= 4; ++series) {
            h.wait(10);
            QVERIFY(h.fire(screen));
            h.wait(30 + 10);
            QVERIFY(h.fire(screen));
            h.wait(30);
        }
        QCOMPARE(FinalsHome::matchShots(screen), 14);
        const QString sessionId = screen->controller().state.sessionId;
        QVERIFY(storage::test::run(screen->controller().saveSessionState())->done);

        const QString saved
            = h.sql(QStringLiteral("SELECT finals_state FROM session_metadata WHERE sessionId = '%1';")
                        .arg(sessionId));
        const Json map = Json::parse(saved.toStdString(), nullptr, false);
        QVERIFY2(map.is_object(), qPrintable(saved));
        QCOMPARE(map["currentPhase"].get<std::string>(), std::string("FinalsPhase.secondStage"));
        QVERIFY(map["timeLimit"].is_number_integer());
        QCOMPARE(map["isComplete"].get<bool>(), false);
        QCOMPARE(QString::fromStdString(map["playerId"].get<std::string>()), h.player.id);

        h.nav->pop();
        tarvex::test::spinFor(50);
        solo::SoloResume resume(*h.sessions);
        const auto found = storage::test::run(resume.latestInProgressSession(h.player.id, MatchMode::finals));
        QVERIFY(found->done && found->value && *found->value);
        const training::SessionTimingPreset preset
            = training::timingPresetFor(MatchMode::finals, EventType::airRifle10m);
        QVERIFY(shell::openSoloScreen(*h.nav, preset, **found->value));
        solo::HomeScreen* restored = h.linked(qobject_cast<solo::HomeScreen*>(h.nav->top()));
        QVERIFY(restored);
        SoloFinalsScreenController* again = FinalsHome::finalsOf(restored);
        QVERIFY(again);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return again->engine().phase() == modes::SoloFinalsPhase::secondStage; }, 3000));
        QCOMPARE(again->engine().seriesIndex(), 4);
        QCOMPARE(again->engine().shotIndex(), 4);
        QVERIFY(again->engine().loadShown());
        h.wait(10);
        QVERIFY(h.fire(restored));
        QCOMPARE(again->engine().shotsInSeries(), 1);
        QCOMPARE(FinalsHome::matchShots(restored), 15);
    }
};

TARVEX_TEST_MAIN(tst_SoloFinalsScreen)
#include "tst_solo_finals_screen.moc"
