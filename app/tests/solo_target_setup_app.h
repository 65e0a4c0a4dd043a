#pragma once

#include "solo_trainer_app.h"

#include "players/player_repository.h"
#include "shell/hardware_preferences.h"
#include "shell/player_preference_blobs.h"
#include "shell/ui/snack_bar_messenger.h"
#include "players/player_preference_lookups.h"
#include "solo/screen/solo_hardware_sync.h"
#include "storage/database_helper.h"
#include "target/setup/ui/paper_controls_dialog.h"
#include "target/setup/ui/training_controls_screen.h"
#include "tests/support/overlay_lookup.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_registry.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSlider>

namespace tarvex::test
{

// The sync's pauses as they are, its re-confirmations shortened.
inline solo::HardwareSyncTimings scaledSyncTimings()
{
    solo::HardwareSyncTimings timings;
    timings.reconfirmOnce = std::chrono::milliseconds(300);
    timings.reconfirmEvery = std::chrono::milliseconds(900);
    return timings;
}

// The guest as the test wants it stored, written through the application's own repository.
inline void storeGuest(const std::function<void(players::Player&)>& change)
{
    auto repository = tarvex::test::registry().lookup<players::PlayerRepository>();
    std::optional<players::Player> guest
        = QCoro::waitFor(repository->getPlayerById(QStringLiteral("builtin-guest")));
    QVERIFY(guest.has_value());
    change(*guest);
    QVERIFY(QCoro::waitFor(repository->updatePlayer(*guest)));
}

// How often the screen's target log holds the line, behind its time of day.
inline int logCount(const solo::HomeScreen& screen, const QString& line)
{
    int count = 0;
    for (const QString& written : screen.controller().state.targetLog.lines()) {
        count += written.endsWith(QStringLiteral(": ") + line) ? 1 : 0;
    }
    return count;
}

// Where in the log the line first stands, -1 when it does not.
inline qsizetype logIndex(const solo::HomeScreen& screen, const QString& line)
{
    const QStringList lines = screen.controller().state.targetLog.lines();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].endsWith(QStringLiteral(": ") + line)) {
            return i;
        }
    }
    return -1;
}

inline QString databaseFile()
{
    return tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
}

// A change to the database from outside, as another program would make it.
inline bool sqliteWrite(const QString& statement)
{
    return QProcess::execute(QStringLiteral("sqlite3"), { databaseFile(), statement }) == 0;
}

inline QString storedGuest(const QString& column)
{
    return test::sqliteRead(
        databaseFile(), QStringLiteral("SELECT %1 FROM players WHERE id = 'builtin-guest'").arg(column));
}

// Each line the target receives, with the time since the watch began.
struct LineClock {
    QElapsedTimer clock;
    QList<QPair<qint64, QString>> lines;

    explicit LineClock(test::FakeTarget& target)
    {
        clock.start();
        QObject::connect(&target, &test::FakeTarget::lineReceived, &target, [this](const QString& line) {
            lines.append({ clock.elapsed(), line });
        });
    }

    QList<qint64> timesOf(const QString& line) const
    {
        QList<qint64> times;
        for (const auto& [ms, text] : lines) {
            if (text == line) {
                times << ms;
            }
        }
        return times;
    }
};

// From the start screen to a connected practice of the guest, stored as the change leaves it,
// once its settings went to the target; null when a step does not come.
inline solo::HomeScreen* startSyncedPractice(
    SoloTrainerApp& app, const std::function<void(players::Player&)>& change)
{
    players::ui::MatchSelectorScreen* home = app.openSoloHome();
    if (home == nullptr) {
        return nullptr;
    }
    storeGuest(change);
    if (QTest::currentTestFailed()
        || !app.chooseInModeDialog(
            *home, training::MatchMode::practice, QStringLiteral("matchModeDialogStart"))) {
        return nullptr;
    }
    solo::HomeScreen* screen = app.soloScreen();
    if (screen == nullptr || !waitUntil([&] { return screen->controller().state.isConnected; }, 10000)
        || !waitUntil(
            [&] { return logCount(*screen, QStringLiteral(">> Player settings synced to hardware")) == 1; },
            10000)) {
        return nullptr;
    }
    return screen;
}

} // namespace tarvex::test
