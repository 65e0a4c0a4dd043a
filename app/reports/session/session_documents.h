#pragma once

#include "analysis/coaching/baseline_repository.h"
#include "analysis/coaching/coaching_input.h"
#include "analysis/records/rag_updates.h"
#include "players/player.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/series.h"
#include "training/session_enums.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// The session documents of the match report, assembled: every figure computed once from the
// session's shots, the pictures rendered, the pages added in order and the bytes returned.
namespace tarvex::reports::session
{

struct SessionReportInput {
    int generation = 1;
    QList<training::Series> series {};
    // Required in the first generation; a guest's session of the second has none.
    std::optional<players::Player> player {};
    std::optional<training::EventType> eventType {};
    training::TargetType targetType = training::TargetType::airRifle;
    training::MatchMode matchMode = training::MatchMode::practice;
    QString modeLabel {};
    QDateTime date {};
    std::chrono::milliseconds duration { 0 };
    double integerTotal = 0.0;
    double decimalTotal = 0.0;
    bool decimalScoring = true;
    int plannedShots = 60;
    // The session has headband focus: generation 1 reads it through focusAtShot, generation 2 from
    // the shots' own focus level.
    bool focusFlag = false;
    std::function<std::optional<double>(const training::Shot&)> focusAtShot {};
    std::optional<analysis::InstantAnalysis> coaching {};
    analysis::RagRecordList records {};
    std::optional<analysis::PlayerPerformanceRag> modeRecord {};
    std::optional<analysis::PlayerPerformanceRag> commonRecord {};
    // The baseline's shot interval quartiles for the event and the player; none without a baseline.
    std::optional<analysis::ShotIntervalReference> paceReference {};
    std::optional<QByteArray> logo {};
};

// The name a report prints for the player: the name, or "Shooter" (the session report) / "Player"
// (the single page's file) without one.
QString reportPlayerName(const SessionReportInput& input, const QString& fallback = QStringLiteral("Shooter"));

// The quartiles the pace counts need: only with an event (and, in the second generation, a player).
std::optional<analysis::ShotIntervalReference> paceReferenceFor(const analysis::BaselineRepository* baselines,
    std::optional<training::EventType> event, const std::optional<players::Player>& player, int generation);

// Throws std::runtime_error when a page cannot be written or the first generation has no player or
// no event.
QByteArray buildSessionReportPdf(const SessionReportInput& input);
// The second generation's "Session Summary" single page.
QByteArray buildSessionSummaryDocument(const SessionReportInput& input);
// The first generation's "Shooting Performance Report" single page.
QByteArray buildPerformanceReportDocument(const SessionReportInput& input);
// The first generation's pie-chart "Shot Analysis Report".
QByteArray buildShotAnalysisDocument(const SessionReportInput& input);

} // namespace tarvex::reports::session
