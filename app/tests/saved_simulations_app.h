#pragma once

// What the saved-simulation tests from the start screen share: rows written with sqlite3 and the
// texts they read back.
#include "range_simulation_app.h"

#include "modes/range_simulation/ui/championship_sim_load_screen.h"
#include "modes/range_simulation/ui/cleanup_past_matches_screen.h"
#include "modes/range_simulation/ui/simulation_review_screen.h"
#include "platform/paths.h"
#include "shell/ui/not_available_page.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/test_registry.h"

#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

namespace tarvex::test
{

inline bool sqliteWrite(const QString& database, const QString& sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), { database, sql });
    return tool.waitForFinished(30000) && tool.exitCode() == 0;
}

inline QString isoAgo(qint64 seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODateWithMs);
}

// One stored simulation row: its session, its group and the snapshot text (null for none).
inline QString simRow(const QString& id, const QString& player, const QString& group, const QString& source, int total,
    double decimal, const QString& updatedAt, const QString& state)
{
    return QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, totalScore, decimalTotalScore, startTime, "
                          "currentPhase, lastUpdated, createdAt, updatedAt, isSimulation, simSourceRef, academy_state_json, "
                          "academy_session_group_id) VALUES ('%1', '%2', 'MatchType.match', 'in_progress', %3, %4, "
                          "'2025-03-07T09:05:03.000', 'match', '%5', '%5', '%5', 1, '%6', %7, '%8');")
        .arg(id, player)
        .arg(total)
        .arg(decimal)
        .arg(updatedAt, source, state.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + state + QLatin1Char('\''), group);
}

inline QString snapshotOf(const QString& group, const QString& status, qint64 elapsedMs, const QString& lanes, const QString& sessions)
{
    return QStringLiteral(R"({"group_id":"%1","event_id":"arw_yog_q","elapsed_ms":%2,"phase":"match","operator_status":"%3",)"
                          R"("real_player_lane_assignments":%4,"real_player_session_ids":%5})")
        .arg(group)
        .arg(elapsedMs)
        .arg(status, lanes, sessions);
}

inline QString snackText(QWidget* screen)
{
    shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(screen);
    return messenger != nullptr ? messenger->currentText() : QString();
}

inline QWidget* loadScreenCard(QWidget* load, const QString& group)
{
    return load->findChild<QWidget*>(QStringLiteral("simLoadCard_") + group);
}

inline QString cardText(QWidget* card, const char* name)
{
    auto* label = card != nullptr ? card->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
    return label != nullptr ? label->text() : QString();
}

// The started application at the range simulation chooser with two players "Gil Ross" and
// "Ann Vik"; their ids and the database file, or false when a step does not come up.
inline bool startAtChooserWithTwoPlayers(SimulationRun& run, QStringList* ids, QString* database)
{
    shell::Navigator* nav = run.start();
    if (nav == nullptr || !openSimulationChooser(run.app, nav)) {
        return false;
    }
    *ids = makePlayers({ "Gil Ross", "Ann Vik" });
    *database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
    return true;
}

} // namespace tarvex::test
