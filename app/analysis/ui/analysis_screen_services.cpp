/*
 * Wraps registry look-ups in closures, so building the struct resolves nothing and a service is
 * fetched each time a screen asks for it.
 */
#include "analysis/ui/analysis_screen_services.h"

#include "analysis/analysis_documents.h"
#include "analysis/analysis_service.h"
#include "analysis/biometric_sources.h"
#include "analysis/coaching/mentorix_service.h"
#include "players/player_repository.h"
#include "players/ui/match_report_slot.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "storage/database_helper.h"
#include "training/session_repository.h"

namespace tarvex::analysis
{

AnalysisScreenServices analysisScreenServices(shell::ServiceLocator& locator)
{
    AnalysisScreenServices services;
    // Captures the locator by reference, like the closures below, so it must outlive every copy of
    // this struct.
    services.analyses = [&locator] { return locator.lookup<AnalysisService>(); };
    services.coach = [&locator] { return locator.lookup<MentorixService>(); };
    services.sessions = [&locator] { return locator.lookup<training::SessionRepository>(); };
    services.players = [&locator] { return locator.lookup<players::PlayerRepository>(); };
    // Tells whether the session store is registered without fetching it, so a caller can branch
    // before calling sessions.
    services.hasSessions = [&locator] { return locator.isRegistered<training::SessionRepository>(); };
    // This and the next two may come back null, so a caller has to test the pointer before using
    // it.
    services.biometrics = [&locator] { return shell::registeredOrNull<BiometricSources>(locator); };
    services.helper = [&locator] { return shell::registeredOrNull<storage::DatabaseHelper>(locator); };
    services.documents = [&locator] { return shell::registeredOrNull<AnalysisDocuments>(locator); };
    services.actions = [&locator] { return shell::registeredSystemActions(locator); };
    services.reports = [&locator] { return players::ui::registeredMatchReportPages(locator); };
    return services;
}

} // namespace tarvex::analysis
