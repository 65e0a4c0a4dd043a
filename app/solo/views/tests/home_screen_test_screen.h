/*
 * Assembles a HomeScreen on a working controller, with a recording speech engine, a battery and a
 * ticker that tests control. The order of construction matters: the target listens first so that
 * its host and port can go into the preferences, the controller is built on the services and
 * initialised, and the screen is then built on the controller and pushed onto the navigator. Tests
 * change the controller's state directly or through fillSeries, and look widgets up by object
 * name. Teardown runs the other way, widgets before controller.
 */
#pragma once

// The solo screen of the view tests: one screen in a navigator, talking to a fake target on
// loopback only, with a battery and a ticker the test drives.

#include "audio/announcement_service.h"
#include "platform/preference_store.h"
#include "players/player.h"
#include "players/ui/match_report_slot.h"
#include "recording_speech_engine.h"
#include "shell/battery_service.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/navigator.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/views/display_mode_button.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_view_hooks.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"

#include <QSize>
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tarvex::solo::home_screen_test
{

using training::EventType;
using training::MatchMode;
using training::MatchPhase;
using training::Shot;


// A battery whose level the test sets before each reading.
class FakeBattery : public shell::BatteryService
{
public:
    int level = 80;
    std::optional<int> batteryLevel() override { return level; }
    shell::BatteryState batteryState() override { return shell::BatteryState::discharging; }

protected:
    void stateWatchWanted(bool) override { }
};

inline Shot shotAt(
    double x, double y, double decimal, training::ShotType type = training::ShotType::match, int index = 0)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.isInnerTen = decimal >= 10.3;
    shot.type = type;
    shot.index = index;
    return shot;
}

// One solo screen in a navigator, talking to a fake target on loopback only.
struct Screen {
    explicit Screen(MatchMode mode = MatchMode::match60, QSize window = QSize(1280, 800),
        biometrics::VelorinBandService* headband = nullptr, bool withPlayer = true,
        std::chrono::milliseconds shotCardTime = std::chrono::milliseconds(10000))
        : preferences(home.filePath(QStringLiteral("prefs.ini")))
    {
        // Thrown because QVERIFY would merely return from this constructor and let the test go on
        // with a half-built screen.
        if (!target.listen()) {
            throw std::runtime_error("the fake target could not listen");
        }
        preferences.setString(QStringLiteral("connection_ip_address"), target.host());
        preferences.setInt(QStringLiteral("connection_port"), target.port());
        auto speech = std::make_unique<audio::test::RecordingSpeechEngine>();
        // Taken before the move below, which leaves speech null; tests read the recorded
        // announcements through this pointer while the announcer owns the engine.
        engine = speech.get();
        announcer = std::make_unique<audio::AnnouncementService>(std::move(speech));

        auto player = std::make_shared<players::Player>();
        // A fixed id: the avatar's colour follows it.
        player->id = QStringLiteral("p-ada");
        player->name = QStringLiteral("Ada Marsh");
        player->eventType = EventType::airRifle10m;
        training::SessionTimingPreset preset = training::timingPresetFor(mode, EventType::airRifle10m);
        // The player's event is set on the preset as well, so a screen without a player still runs
        // the air rifle event.
        preset.player = withPlayer ? player : nullptr;
        preset.eventType = EventType::airRifle10m;

        HomeScreenServices services;
        services.preferences = &preferences;
        services.announcer = announcer.get();
        services.modeHooks = &hooks;
        services.headband = headband;
        // Ten minutes is far longer than a test should take, while the connection and certificate
        // delays below are cut to fractions of a second so that tests can wait for them.
        services.timings.autoSave = std::chrono::minutes(10);
        services.connectionTiming.statusDelayMs = 10;
        services.connectionTiming.echoFollowUpMs = 100;
        services.connectionTiming.nameFallbackMs = 200;
        services.flowTimings.autoCertificate = std::chrono::milliseconds(60);
        controller = std::make_unique<HomeScreenController>(preset, std::nullopt, services);
        controller->initHomeScreen();

        HomeScreen::Options options;
        options.ticker = &ticker;
        options.battery = &battery;
        options.displayTimings.refocus = std::chrono::milliseconds(60);
        options.displayTimings.fullscreenShotCard = shotCardTime;
        options.reports = reports;
        navigator = std::make_unique<shell::Navigator>();
        navigator->resize(window);
        screen = new HomeScreen(*controller, options);
        hooks.setScreen(screen);
        navigator->push(screen);
        navigator->show();
        // Runs the event loop once so that events queued by showing the window are handled before
        // the test looks at it.
        QTest::qWait(0);
    }

    ~Screen()
    {
        // The screen was built on a reference to the controller, so the widgets go first. The
        // controller follows while the preferences, announcer and hooks it was given pointers to
        // still exist.
        navigator.reset();
        controller.reset();
    }

    HomeScreenState& state() { return controller->state; }
    DisplayModeButton* modeButton()
    {
        return screen->findChild<DisplayModeButton*>(QStringLiteral("displayModeButton"));
    }
    void tapModeButton() { QTest::mouseClick(modeButton(), Qt::LeftButton); }
    template <typename T = QWidget> T* find(const QString& name) { return navigator->findChild<T*>(name); }
    bool shown(const QString& name)
    {
        // Visibility is asked relative to the navigator, so it does not depend on the window
        // itself being on display. A widget squeezed to zero width or height counts as not shown,
        // even though its visible flag is set.
        QWidget* widget = find(name);
        return widget != nullptr && widget->isVisibleTo(navigator.get()) && widget->width() > 0
            && widget->height() > 0;
    }
    // Six series of a 60-shot match; the first holds two sighting shots when asked.
    void fillSeries(bool withSighting, int matchShots = 14)
    {
        // Starts from an empty list, so repeated calls replace the series instead of adding to
        // them. Keep matchShots below 60: at 60 the current series index would become 6, one past
        // the last of the six.
        state().series.clear();
        for (int i = 0; i < 6; ++i) {
            training::Series series;
            series.index = i;
            state().series.append(series);
        }
        if (withSighting) {
            state().series[0].sightingShots = { shotAt(2, -1, 9.8, training::ShotType::sighting),
                shotAt(-1, 2, 10.1, training::ShotType::sighting) };
        }
        double total = 0;
        double decimals = 0;
        for (int n = 0; n < matchShots; ++n) {
            // The values run from 9.4 to 10.6 in steps of 0.2 and repeat after seven shots, which
            // gives a mix of nines, tens and inner tens.
            const double decimal = 9.4 + (n % 7) * 0.2;
            Shot shot
                = shotAt((n % 5) - 2.0, ((n * 3) % 7) - 3.0, decimal, training::ShotType::match, n % 10);
            training::Series& series = state().series[n / 10];
            series.shots.append(shot);
            series.totalScore += shot.score;
            series.decimalTotalScore += decimal;
            total += shot.score;
            decimals += decimal;
            state().lastShot = shot;
        }
        state().totalScore = total;
        state().totalDecimalScore = decimals;
        // With the default 14 shots, ten land in series 0 and four in series 1, so 46 remain and
        // the current index is 1.
        state().shotsRemaining = 60 - matchShots;
        state().currentSeriesIndex = matchShots / 10;
        // The state was written behind the controller's back, so the redraw has to be asked for.
        controller->requestUpdate();
    }

    // Must stay declared ahead of preferences, whose file path is taken from it during
    // initialisation.
    test::TestHome home;
    PreferenceStore preferences;
    test::FakeTarget target;
    audio::test::RecordingSpeechEngine* engine = nullptr;
    std::unique_ptr<audio::AnnouncementService> announcer;
    FakeBattery battery;
    shell::ManualTicker ticker { nullptr, 1000 };
    SoloViewHooks hooks;
    // What the screen's review and certificate open; empty builders open the "not available" pages.
    std::shared_ptr<players::ui::MatchReportPages> reports
        = std::make_shared<players::ui::MatchReportPages>();
    std::unique_ptr<HomeScreenController> controller;
    std::unique_ptr<shell::Navigator> navigator;
    HomeScreen* screen = nullptr;
};


} // namespace tarvex::solo::home_screen_test
