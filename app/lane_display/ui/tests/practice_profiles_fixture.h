#pragma once

#include "lane_display/ui/offline_practice_picker.h"
#include "players/tablet_player_store.h"
#include "players/ui/tests/player_screen_fixture.h"
#include "shell/attempt_guard.h"
#include "tests/support/event_loop.h"

#include <QLineEdit>

#include <memory>

namespace tarvex::lane_display::test
{

// The player screens' fixture with the tablet's own profile store and an attempt guard on a
// hand-moved clock.
struct ProfilesFixture : players::test::PlayerScreenFixture {
    qint64 nowMs = 0;
    shell::AttemptGuard guard { [this] { return nowMs; } };
    std::shared_ptr<players::TabletPlayerStore> profiles
        = std::make_shared<players::TabletPlayerStore>(home.filePath(QStringLiteral("tablet_players.db")));

    PracticeProfileSources sources(bool withPlayers = true)
    {
        PracticeProfileSources s;
        s.store = profiles;
        s.players = withPlayers ? players : nullptr;
        s.database = helper;
        s.guard = &guard;
        return s;
    }

    // Types into the open PIN prompt and confirms.
    bool enterPin(const QString& pin)
    {
        if (!tarvex::test::waitUntil(
                [&] { return inOverlay<QLineEdit>(QStringLiteral("athletePinField")) != nullptr; }, 3000)) {
            return false;
        }
        inOverlay<QLineEdit>(QStringLiteral("athletePinField"))->setText(pin);
        return clickInOverlay(QStringLiteral("athletePinConfirm"));
    }
};

} // namespace tarvex::lane_display::test
