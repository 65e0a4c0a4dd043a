#pragma once

#include "modes/challenges/challenge_desktop_presenters.h"
#include "modes/mode_registration.h"
#include "modes/tests/manual_mode_timers.h"
#include "platform/preference_store.h"
#include "shell/service_locator.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_match.h"
#include "solo/views/home_screen.h"
#include "solo/views/tests/solo_home_fixture.h"
#include "target/connection_handler.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_registry.h"

#include <QTest>

#include <stdexcept>

namespace tarvex::modes::test
{

// The registered solo screen on a fresh home, its target a fake one on loopback, the final's
// clock in the test's hand.
struct SoloScreenHome : solo::testing::SoloHomeFixture {
    tarvex::test::FakeTarget target;
    ManualModeTimers timers;
    // How the desktop challenge runs are told; a test's install fills it.
    ChallengeDesktopPresenters challengePresenters;
    int fired = 0;
    // Where the next shot lands, mm from the centre.
    double nextX = 1.0;

    explicit SoloScreenHome(training::EventType event = training::EventType::airRifle10m)
        : SoloHomeFixture(QStringLiteral("p-final"), QStringLiteral("Ines Vale"), event)
    {
        if (!target.listen()) {
            throw std::runtime_error("the fake target could not listen");
        }
        PreferenceStore preferences;
        preferences.setString(QStringLiteral("connection_ip_address"), target.host());
        preferences.setInt(QStringLiteral("connection_port"), target.port());
        modes::registerSoloModes(tarvex::test::registry(), engines, challengePresenters, timers);
    }

    ~SoloScreenHome()
    {
        closeScreens();
    }

    // The final's card, its dialog's START, and the shooting screen linked to the target.
    solo::HomeScreen* startFinal() { return startMatch(training::MatchMode::finals); }
    solo::HomeScreen* startMatch(training::MatchMode mode)
    {
        return linked(SoloHomeFixture::startMatch(mode));
    }

    solo::HomeScreen* linked(solo::HomeScreen* screen)
    {
        if (screen == nullptr
            || !tarvex::test::waitUntil(
                [&] {
                    // A 50 m event takes shots only from a device that answered its ECHO.
                    const tarvex::target::ConnectionHandler* connection = screen->controller().connection();
                    return screen->controller().state.isConnected && target.hasClient() && connection
                        && connection->deviceInfo() != nullptr;
                },
                5000)) {
            return nullptr;
        }
        return screen;
    }

    static int matchShots(solo::HomeScreen* screen)
    {
        return solo::matchShotCountOf(screen->controller().state.series);
    }
    static int allShots(solo::HomeScreen* screen) { return screen->controller().match().allShotCount(); }
    // The target fires once; true when the screen took it as a match shot.
    bool fire(solo::HomeScreen* screen)
    {
        const int before = matchShots(screen);
        ++fired;
        target.sendShot(nextX + 0.1 * (fired % 10), -0.5);
        return tarvex::test::waitUntil([&] { return matchShots(screen) > before; }, 1000);
    }
    void wait(int seconds) { timers.advanceSeconds(seconds); }
    QString sql(const QString& query) const
    {
        return tarvex::test::sqliteRead(home.filePath(QStringLiteral("tarvex.db")), query);
    }
};

} // namespace tarvex::modes::test
