#pragma once

#include "players/player.h"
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
#include <optional>

namespace tarvex::shell
{
class Navigator;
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

// The Match Report's builder; a module above the shell puts it in. Without one the report opens a page
// that says it is not available yet.
std::function<QWidget*(const MatchReportRequest& request)>& matchReportBuilder();

// Pushes the report onto the navigator.
void openMatchReport(shell::Navigator& navigator, const MatchReportRequest& request);

// What the solo screen hands the certificate of a completed match.
struct CertificateRequest {
    QString name {};
    int age = 0;
    QString matchTitle {};
    // "<total>/<maximum>" as the caller writes it.
    QString scoreText {};
    QDateTime date {};
};

// The certificate page's builder, put in by the report module; without one the certificate opens a
// page that says it is not available yet.
std::function<QWidget*(const CertificateRequest& request)>& certificateBuilder();
void openCertificate(shell::Navigator& navigator, const CertificateRequest& request);

} // namespace tarvex::players::ui
