#pragma once

// The range finals road of the real executable: qualifiers seeded for an ISSF final, its console driven
// from the start screen, and the controller killed and started again.

#include "tests/support/simulation_process_road.h"

#include <functional>
#include <memory>

namespace tarvex::test::finals_road
{

constexpr int kFinalists = 8;

// A competition (the range's practice finals home unless told) with an ISSF air pistol event whose one
// relay is shot: eight qualifiers, 590 down to 583, each with a BIB. The finals list reads them as the
// final's top 8.
inline void seedQualifiers(const QString& home, const QString& competition = QStringLiteral("practice_finals"))
{
    SQLite::Database db(databaseOf(home).toStdString(), SQLite::OPEN_READWRITE);
    const std::string id = competition.toStdString();
    SQLite::Statement made(db,
        "INSERT INTO competitions (id, name, startDate, createdAt, updatedAt) VALUES (?, ?, '2026-12-19', "
        "'2026-12-19T08:00:00', '2026-12-19T08:00:00')");
    made.bind(1, id);
    made.bind(2, competition == QLatin1String("practice_finals") ? "Practice Finals" : "Winter Cup");
    made.exec();
    SQLite::Statement event(db,
        "INSERT INTO comp_events (id, competitionId, eventType, matchType, gender, participantCategory, ruleSet, "
        "status, createdAt) VALUES ('event-1', ?, 'airPistol10m', 'match60', 'men', 'open', 'issf', 'completed', "
        "'2026-12-19T08:00:00')");
    event.bind(1, id);
    event.exec();
    SQLite::Statement group(db,
        "INSERT INTO relay_groups (id, competitionId, eventType, name) VALUES ('group-1', ?, 'airPistol10m', "
        "'Air Pistol')");
    group.bind(1, id);
    group.exec();
    db.exec("INSERT INTO relays (id, relayGroupId, relayNumber, status, targetCount) VALUES ('relay-1', "
            "'group-1', 1, 'completed', 8)");
    for (int i = 1; i <= kFinalists; ++i) {
        SQLite::Statement player(db,
            "INSERT INTO comp_players (id, competitionId, name, gender, bibNumber, createdAt) VALUES (?, ?, ?, "
            "'male', ?, '2026-12-19T08:00:00')");
        player.bind(1, QStringLiteral("qualifier-%1").arg(i).toStdString());
        player.bind(2, competition.toStdString());
        player.bind(3, QStringLiteral("Qualifier %1").arg(i).toStdString());
        player.bind(4, 100 + i);
        player.exec();
        SQLite::Statement registration(db,
            "INSERT INTO comp_registrations (competitionId, compEventId, playerId, registeredAt) VALUES "
            "(?, 'event-1', ?, '2026-12-19T08:00:00')");
        registration.bind(1, competition.toStdString());
        registration.bind(2, QStringLiteral("qualifier-%1").arg(i).toStdString());
        registration.exec();
        SQLite::Statement assignment(db,
            "INSERT INTO player_assignments (relayId, playerId, laneNumber, status, totalScore, "
            "totalDecimalScore, shotsFired) VALUES ('relay-1', ?, ?, 'completed', ?, ?, 60)");
        assignment.bind(1, QStringLiteral("qualifier-%1").arg(i).toStdString());
        assignment.bind(2, i);
        assignment.bind(3, 591 - i);
        assignment.bind(4, 591.0 - i);
        assignment.exec();
    }
}

// The final's counting shots as stored.
inline int storedShots(const QString& home)
{
    return readValue(home, QStringLiteral("SELECT COUNT(*) FROM finals_shots WHERE flagged = 0 AND isShootOff = 0"))
        .toInt();
}

// The primary button of the finals console once it reads text (it is relabelled as the final moves).
inline bool pressPrimaryWhen(AppProcess& app, const QString& text)
{
    if (!waitUntil([&] { return app.text(QStringLiteral("primaryAction")).startsWith(text); }, 30000)) {
        qWarning().noquote() << "primary action reads" << app.text(QStringLiteral("primaryAction"));
        return false;
    }
    return app.click(QStringLiteral("primaryAction"));
}

// Every finalist's target in the match. On a range the series' start reaches the targets long before
// anyone fires; these fakes hear it only while this process's loop runs, and a shot fired before that
// would be a sighter in their Black Box where the controller counts it in the series.
inline bool targetsInMatch(KillTargets& fakes)
{
    return waitUntil([&] {
        for (const FakeTarget& target : fakes.targets) {
            if (target.compPhase() != QStringLiteral("MATCH")) {
                return false;
            }
        }
        return true;
    });
}

// The finals connection screen with every finalist's lane live, then its start.
inline bool startWhenAllLanesLive(AppProcess& app)
{
    if (!app.waitShown(QStringLiteral("finalsConnectScreen"), 30000)
        || !waitUntil([&] { return app.text(QStringLiteral("startButton")).contains(QStringLiteral("ALL 8 LANES LIVE")); },
            60000)) {
        qWarning().noquote() << "start reads" << app.text(QStringLiteral("startButton"));
        return false;
    }
    if (!app.click(QStringLiteral("startButton"))) {
        qWarning().noquote() << "no start button to press; it reads" << app.text(QStringLiteral("startButton"));
        return false;
    }
    if (!app.waitShown(QStringLiteral("finalsCommandBar"), 30000)) {
        qWarning().noquote() << "no command bar after the start; the start button reads"
                             << app.text(QStringLiteral("startButton"));
        return false;
    }
    return true;
}

// From the first screen: Practice → the dashboard's "Practice Finals" → the air pistol final created
// from its card and confirmed, then started once every finalist's lane is live.
inline bool startPracticeAirPistolFinal(AppProcess& app)
{
    if (!app.waitShown(QStringLiteral("rangeUseChooser")) || !app.click(QStringLiteral("rangeUseCard0"))
        || !app.waitShown(QStringLiteral("practiceFinalsButton")) || !app.click(QStringLiteral("practiceFinalsButton"))
        || !app.waitShown(QStringLiteral("finalCard_airPistol10m")) || !app.waitShown(QStringLiteral("createButton"))
        || !app.click(QStringLiteral("createButton")) || !app.waitShown(QStringLiteral("confirmButton"))
        || !app.click(QStringLiteral("confirmButton"))) {
        qWarning() << "the practice final was not created from the first screen";
        return false;
    }
    return startWhenAllLanesLive(app);
}

// The controller killed (kill -9) in the running final, the finalists firing on while it is down
// (fireWhileDown), and the executable started again: the final is offered at once from its first
// screen, on the stored range and PIN, opened there and resumed once its lanes are live (started, when
// given, sees the new process on that first screen). Empty when it comes back; otherwise the step that
// did not, with the log.
inline QString killAndResume(std::unique_ptr<AppProcess>& app, const QString& home,
    const std::function<void()>& fireWhileDown, const std::function<void(AppProcess&)>& started = {})
{
    app->killHard();
    if (app->isRunning()) {
        return QStringLiteral("the controller still runs after kill -9");
    }
    app.reset();
    // Fired while the controller is down: the targets keep the shots.
    fireWhileDown();

    app = std::make_unique<AppProcess>(home, killDriver(), freeDisplayPort());
    if (!app->connectDriver()) {
        return QStringLiteral("no test driver\n") + logTail(*app);
    }
    // Offered at once from the first screen, on the stored range and PIN.
    if (!app->waitShown(QStringLiteral("finalsListScreen"))) {
        return QStringLiteral("the final is not offered at the start\n") + logTail(*app);
    }
    if (started) {
        started(*app);
    }
    if (app->shown(QStringLiteral("rangeTypeScreen"))
        || app->shown(QStringLiteral("controllerPinEntryDialog"))) {
        return QStringLiteral("the range or its PIN is asked for again\n") + logTail(*app);
    }
    if (!app->waitShown(QStringLiteral("finalCard_airPistol10m"))
        || !app->click(QStringLiteral("finalCard_airPistol10m"))) {
        return QStringLiteral("no final to open\n") + logTail(*app);
    }
    if (!startWhenAllLanesLive(*app)) {
        return QStringLiteral("the final does not start again\n") + logTail(*app);
    }
    return {};
}


} // namespace tarvex::test::finals_road
