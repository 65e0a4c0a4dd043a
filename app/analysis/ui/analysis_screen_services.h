#pragma once

#include <functional>
#include <memory>

namespace tarvex::shell
{
class ServiceLocator;
class SystemActions;
}

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::players::ui
{
struct MatchReportPages;
}

namespace tarvex::training
{
class SessionRepository;
}

namespace tarvex::analysis
{

class AnalysisDocuments;
class AnalysisService;
class BiometricSources;
class MentorixService;

// What the analysis screens read through, handed over by their factories. Each is asked for when a
// load or an action needs it; the first four fail that step when missing, as a failed call would,
// the others are null when missing.
struct AnalysisScreenServices {
    std::function<std::shared_ptr<AnalysisService>()> analyses;
    std::function<std::shared_ptr<MentorixService>()> coach;
    std::function<std::shared_ptr<training::SessionRepository>()> sessions;
    std::function<std::shared_ptr<players::PlayerRepository>()> players;
    std::function<bool()> hasSessions;
    std::function<std::shared_ptr<BiometricSources>()> biometrics;
    std::function<std::shared_ptr<storage::DatabaseHelper>()> helper;
    std::function<std::shared_ptr<AnalysisDocuments>()> documents;
    // The range picker and the share sheet of the desktop.
    std::function<std::shared_ptr<shell::SystemActions>()> actions;
    // Where an opened session's report comes from.
    std::function<std::shared_ptr<const players::ui::MatchReportPages>()> reports;
};

// The analysis screens' services out of the registry.
AnalysisScreenServices analysisScreenServices(shell::ServiceLocator& locator);

} // namespace tarvex::analysis
