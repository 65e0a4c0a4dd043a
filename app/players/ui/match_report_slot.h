#pragma once

#include "players/player.h"
#include "players/ui/velorin_analysis_slot.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/series.h"
#include "training/session.h"
#include "training/session_enums.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::shell
{
class Navigator;
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::players::ui
{

// What a screen hands the Match Report when it opens a stored session.
struct MatchReportRequest {
    // 1: the light report with its coach context prepared at start; 2: the dark one with the zoom and
    // analysis controls.
    int generation = 1;
    QString sessionId {};
    QList<training::Series> series {};
    training::TargetType targetType = training::TargetType::custom;
    bool decimalScoring = true;
    double totalScore = 0.0;
    double totalDecimalScore = 0.0;
    QDateTime startTime {};
    // None for a guest session (second generation only).
    std::optional<players::Player> player {};
    // Empty: the mode's display name.
    QString modeLabel {};
    std::chrono::milliseconds duration { 0 };
    bool includedPrepTime = false;
    bool includedSightingTime = false;
    training::MatchMode matchMode = training::MatchMode::practice;
    // 0: the mode's planned count.
    int expectedShots = 0;
    std::chrono::milliseconds preparationTime { std::chrono::minutes(15) };
    std::chrono::milliseconds sightingTime { std::chrono::minutes(15) };
    // The session's event; none without a player.
    std::optional<training::EventType> eventType {};
};

// The copies of a stored session every opener hands over, with the session's own event (the player's
// primary one when the session does not say) and its target type; the label and the required shots stay empty for the report's own mode table.
MatchReportRequest matchReportRequestFor(
    int generation, const training::Session& session, const std::optional<players::Player>& player);

// What the solo screen hands the certificate of a completed match.
struct CertificateRequest {
    QString name {};
    int age = 0;
    QString matchTitle {};
    // "<total>/<maximum>" as the caller writes it.
    QString scoreText {};
    QDateTime date {};
};

// The pages a stored session's report and a completed match's certificate open, and the session's
// Velorin Analysis, which the report and headband modules build above the screens that open them. The
// composition root owns the register, puts it into the registry, and the report module fills it before the
// first screen opens; the openers take it through their services. An empty builder opens a page that says it
// is not available yet.
struct MatchReportPages {
    std::function<QWidget*(const MatchReportRequest& request)> report;
    std::function<QWidget*(const CertificateRequest& request)> certificate;
    VelorinAnalysisBuilder velorinAnalysis;
};

// The registry's register; null when none was registered (every opening then says it is not
// available yet).
std::shared_ptr<const MatchReportPages> registeredMatchReportPages(shell::ServiceLocator& locator);

// Push the page the register builds onto the navigator; without a register or a builder, the
// page that says it is not available yet.
void openMatchReport(
    shell::Navigator& navigator, const MatchReportPages* pages, const MatchReportRequest& request);
void openCertificate(
    shell::Navigator& navigator, const MatchReportPages* pages, const CertificateRequest& request);

} // namespace tarvex::players::ui
