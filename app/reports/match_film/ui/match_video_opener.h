#pragma once

#include <QPointer>

#include <QCoroTask>

#include <memory>

namespace tarvex::match_report
{
class MatchReportScreen;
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

// Fills the Match Report's "Match Video" action with the film screen.
void registerMatchVideo(shell::ServiceLocator& locator);

// Assembles the report's session into film data and opens the film screen, or says why not.
QCoro::Task<void> openMatchVideo(
    QPointer<match_report::MatchReportScreen> report, MatchVideoServices services);

} // namespace tarvex::reports
