/*
 * Registers the analysis services with the locator and sets the hook that runs after a completed
 * session. The registrations hold only builder lambdas, which look up their dependencies when they
 * run, so their order here does not matter. These lambdas and the hook capture the locator by
 * reference, so it must outlive them.
 */
#include "analysis/analysis_registry.h"

#include "analysis/analysis_service.h"
#include "analysis/headband_focus_rows.h"

#include "analysis/coaching/baseline_repository.h"
#include "analysis/coaching/mentorix_service.h"
#include "analysis/records/rag_migration.h"
#include "analysis/records/rag_repository.h"
#include "analysis/records/rag_service.h"
#include "analysis/records/rag_session_hook.h"
#include "analysis/records/rag_session_source.h"
#include "platform/debug_log.h"
#include "platform/kept_with.h"
#include "players/player_repository.h"
#include "shell/process_hooks.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "storage/database_helper.h"
#include "training/session_repository.h"

namespace tarvex::analysis
{

namespace
{

void analysisRegistryLine(const char* text)
{
    debugPrint(QString::fromUtf8(text));
}

// A free coroutine with by-value parameters, so its frame owns the repository pointer and the id
// across the wait. Were the lambda that calls it a coroutine itself, its capture would live only
// as long as the lambda object.
QCoro::Task<QList<training::Session>> readPlayerSessions(
    std::shared_ptr<training::SessionRepository> repository, QString playerId)
{
    co_return co_await repository->getSessionsForPlayer(playerId);
}

} // namespace

void registerAnalysisServices(shell::ServiceLocator& locator, shell::ProcessHooks& hooks)
{
    locator.registerFactory<AnalysisService>([&locator] {
        auto repository = locator.lookup<training::SessionRepository>();
        // One bulk read of the player's sessions with their series and shots; the headband's focus
        // rows join once a recording source exists, until then no shot carries a focus value.
        auto headband = shell::lookupIfRegistered<HeadbandFocusRows>(locator);
        // Stays empty when no HeadbandFocusRows is registered. The check runs each time the
        // factory builds a service, so a source registered later is picked up by the next one
        // built.
        AnalysisService::FocusRowSource focusRows;
        if (headband) {
            focusRows = [headband](QString sessionId) { return headband->focusRowsForSession(std::move(sessionId)); };
        }
        return std::make_shared<AnalysisService>(
            [repository](QString playerId) { return readPlayerSessions(repository, std::move(playerId)); },
            std::move(focusRows));
    });
    analysisRegistryLine("[ServiceLocator] AnalysisService registered");
    locator.registerLazySingleton<BaselineRepository>([] { return std::make_shared<BaselineRepository>(); });
    analysisRegistryLine("[ServiceLocator] BaselineRepository registered");
    locator.registerLazySingleton<MentorixService>([&locator] {
        auto baselines = locator.lookup<BaselineRepository>();
        // The constructor gets *baselines, which passes on no share in its ownership, so
        // keptWith() receives the owning pointer beside the service. The Rag registrations below
        // follow the same pattern.
        auto service = std::make_shared<MentorixService>(*baselines);
        return keptWith(service, baselines);
    });
    analysisRegistryLine("[ServiceLocator] MentorixService registered");
    locator.registerLazySingleton<RagRepository>([&locator] {
        auto helper = locator.lookup<storage::DatabaseHelper>();
        auto repository = std::make_shared<RagRepository>(*helper);
        return keptWith(repository, helper);
    });
    locator.registerLazySingleton<RagSessionSource>([&locator] {
        auto helper = locator.lookup<storage::DatabaseHelper>();
        auto source = std::make_shared<RagSessionSource>(*helper);
        return keptWith(source, helper);
    });
    locator.registerLazySingleton<RagService>([&locator] {
        auto repository = locator.lookup<RagRepository>();
        auto service = std::make_shared<RagService>(*repository);
        return keptWith(service, repository);
    });
    locator.registerFactory<RagMigration>([&locator] {
        auto repository = locator.lookup<RagRepository>();
        auto sessions = locator.lookup<RagSessionSource>();
        auto service = locator.lookup<RagService>();
        // Built from three dereferenced pointers, so all three go to keptWith(); one left out
        // would have nothing here tying its lifetime to the migration.
        auto migration = std::make_shared<RagMigration>(*repository, *sessions, *service);
        return keptWith(migration, repository, sessions, service);
    });
    // The parts are looked up on each call, not at registration. The hook receives the session id
    // first, while onSessionCompletedRag() takes the player id first; both are QString, so a swap
    // would still compile.
    hooks.afterSessionCompleted = [&locator](const QString& sessionId, const QString& playerId) {
        RagHookParts parts { locator.lookup<players::PlayerRepository>(), locator.lookup<RagRepository>(),
            locator.lookup<RagSessionSource>(), locator.lookup<RagService>() };
        return onSessionCompletedRag(std::move(parts), playerId, sessionId);
    };
    analysisRegistryLine("[ServiceLocator] RagService/RagMigration registered");
}

} // namespace tarvex::analysis
