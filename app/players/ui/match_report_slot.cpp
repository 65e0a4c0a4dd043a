/*
 * Turns a stored session into a report request and opens report and certificate pages through
 * builders that other modules register. Opening always pushes something: if the register, the
 * builder or the built page is missing, a page saying so takes its place.
 */
#include "players/ui/match_report_slot.h"

#include "players/player_labels.h"
#include "shell/service_lookup.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "training/event_rules.h"

namespace tarvex::players::ui
{

MatchReportRequest matchReportRequestFor(
    int generation, const training::Session& session, const std::optional<players::Player>& player)
{
    // Fields not set below keep their defaults, among them the empty label and the zero shot
    // count, which the report fills from its mode table. Without a player the event stays empty
    // and the target type stays custom.
    MatchReportRequest request;
    request.generation = generation;
    request.sessionId = session.id;
    request.series = session.series;
    request.totalScore = session.totalScore;
    request.totalDecimalScore = session.totalDecimalScore;
    request.startTime = session.startTime;
    request.player = player;
    request.duration = session.duration;
    request.includedPrepTime = session.includedPrepTime;
    request.includedSightingTime = session.includedSightingTime;
    request.matchMode = session.matchType;
    if (player) {
        // The session's own event, so that a player of several events sees each on its own face.
        request.eventType = training::sessionEventType(
            session.eventType, session.targetType, players::primaryEventType(*player));
        // Taken from the event just resolved, not copied from the session, so that event and
        // target always agree.
        request.targetType = players::targetTypeForEvent(*request.eventType);
    }
    return request;
}

std::shared_ptr<const MatchReportPages> registeredMatchReportPages(shell::ServiceLocator& locator)
{
    return shell::lookupIfRegistered<MatchReportPages>(locator);
}

void openMatchReport(
    shell::Navigator& navigator, const MatchReportPages* pages, const MatchReportRequest& request)
{
    // The register is tested before its builder, since pages may be null and calling an empty
    // std::function throws.
    QWidget* page = pages != nullptr && pages->report ? pages->report(request) : nullptr;
    navigator.push(page != nullptr ? page : new shell::NotAvailablePage(QStringLiteral("Match report")));
}

void openCertificate(
    shell::Navigator& navigator, const MatchReportPages* pages, const CertificateRequest& request)
{
    // Same fallbacks as for the report, with the certificate's own builder; one can be registered
    // without the other.
    QWidget* page = pages != nullptr && pages->certificate ? pages->certificate(request) : nullptr;
    navigator.push(page != nullptr ? page : new shell::NotAvailablePage(QStringLiteral("Certificate")));
}

} // namespace tarvex::players::ui
