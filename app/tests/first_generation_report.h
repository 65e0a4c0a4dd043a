/*
 * Stores a made-up match for the guest, then clicks through player options, profile and session
 * card until its report is open and analysed. The match has to be saved before the profile is
 * opened, since the card is found by the match's id. A share action that does real copying is
 * provided beside it.
 */
#pragma once

#include "players/ui/player_stats_screen.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/tests/recording_system_actions.h"
#include "solo_trainer_app.h"
#include "tests/support/test_registry.h"
#include "training/session_store.h"

#include <QPushButton>

namespace tarvex::test
{

// A stored 40-shot match of the guest, opened from the profile's session card: the first-generation
// report, its coaching done.
inline match_report::MatchReportScreen* openStoredMatch40(SoloTrainerApp& trainer, players::ui::MatchSelectorScreen& home)
{
    training::Session match;
    match.playerId = QStringLiteral("builtin-guest");
    match.matchType = training::MatchMode::match40;
    match.targetType = training::TargetType::airRifle;
    match.status = training::kSessionComplete;
    match.startTime = QDateTime::currentDateTime().addSecs(-3600);
    for (int k = 0; k < 4; ++k) {
        training::Series series;
        series.sessionId = match.id;
        series.index = k;
        for (int i = 0; i < 10; ++i) {
            training::Shot shot;
            // The remainders spread the shots over a small grid: x cycles through -1, 0 and 1, and
            // y through -1.5, -0.5, 0.5 and 1.5.
            shot.x = (i % 3) - 1.0;
            shot.y = (i % 4) - 1.5;
            shot.decimalScore = 9.5 + 0.1 * i;
            // The cast drops the fraction: 9.5 to 9.9 count as 9 and 10.0 to 10.4 as 10. A series
            // therefore totals 95, or 99.5 in decimals, and the match 380 and 398.
            shot.score = static_cast<int>(shot.decimalScore);
            shot.index = i;
            // Shots run 40 seconds apart across the series. The last falls 1560 seconds after the
            // start, well inside the hour by which the match was set back.
            shot.timestamp = match.startTime.addSecs(40 * (10 * k + i));
            series.shots << shot;
            series.totalScore += shot.score;
            series.decimalTotalScore += shot.decimalScore;
        }
        match.totalScore += series.totalScore;
        match.totalDecimalScore += series.decimalTotalScore;
        match.series << series;
    }
    QCoro::waitFor(tarvex::test::registry().lookup<training::SessionStore>()->saveSessionCritical(match));

    QTest::mouseClick(home.playerButton(), Qt::LeftButton);
    QPushButton* profileButton = nullptr;
    if (!tarvex::test::waitUntil([&] {
            shell::ModalOverlay* overlay = tarvex::test::openOverlay(trainer.shown());
            profileButton = overlay ? overlay->findChild<QPushButton*>(QStringLiteral("playerOptionsProfile")) : nullptr;
            return profileButton != nullptr;
        })) {
        return nullptr;
    }
    QTest::mouseClick(profileButton, Qt::LeftButton);
    players::PlayerStatsScreen* profile = nullptr;
    if (!tarvex::test::waitUntil([&] {
            profile = qobject_cast<players::PlayerStatsScreen*>(trainer.nav->top());
            return profile && !profile->isLoading();
        })) {
        return nullptr;
    }
    QPushButton* card = nullptr;
    if (!tarvex::test::waitUntil(
            [&] { return (card = profile->findChild<QPushButton*>(QStringLiteral("sessionCard_") + match.id)) != nullptr; })) {
        return nullptr;
    }
    QTest::mouseClick(card, Qt::LeftButton);
    match_report::MatchReportScreen* report = nullptr;
    tarvex::test::waitUntil(
        [&] { return (report = qobject_cast<match_report::MatchReportScreen*>(trainer.nav->top())) != nullptr; });
    // The generation is tested before the wait, so a report of the other kind fails at once
    // instead of after its analysis.
    if (report == nullptr || report->isSecondGeneration()
        || !tarvex::test::waitUntil([&] { return !report->analysing(); }, 10000)) {
        return nullptr;
    }
    return report;
}

// The recording actions with the desktop's own share sheet: each file copied into Downloads.
class DesktopShareActions : public shell::test::RecordingSystemActions
{
public:
    std::optional<QString> share(const QString& path, const QString& subject) override
    {
        // The qualified name calls the SystemActions implementation directly, going past anything
        // RecordingSystemActions does for share().
        return SystemActions::share(path, subject);
    }
};

} // namespace tarvex::test
