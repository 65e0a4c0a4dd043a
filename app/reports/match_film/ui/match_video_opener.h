#pragma once

#include <QPointer>

#include <QCoroTask>

#include <memory>

namespace tarvex::match_report
{
class MatchReportScreen;
}

namespace tarvex::players::ui
{
struct MatchReportPages;
}

namespace tarvex::shell
{
class ServiceLocator;
class SystemActions;
}

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::reports
{

class FrameEncoderClient;

// What the film is made with: the session's biometrics come from the database, its frames go to the
// host's encoder; either may be missing.
struct MatchVideoServices {
    std::shared_ptr<storage::DatabaseHelper> helper;
    std::shared_ptr<FrameEncoderClient> encoder;
    // The film's share sheet and its folder; none: the desktop's own.
    std::shared_ptr<shell::SystemActions> actions;
};

// The film's services out of the registry.
MatchVideoServices matchVideoServices(shell::ServiceLocator& locator);

// Fills the "Match Video" action of the Match Report the pages build with the film screen; the
// report's builder must be in the pages first.
void registerMatchVideo(shell::ServiceLocator& locator, players::ui::MatchReportPages& pages);

// Assembles the report's session into film data and opens the film screen, or says why not.
QCoro::Task<void> openMatchVideo(
    QPointer<match_report::MatchReportScreen> report, MatchVideoServices services);

} // namespace tarvex::reports
