#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class QWidget;

namespace tarvex::players
{
class PlayerRepository;
} // namespace tarvex::players

namespace tarvex::shell
{
class AppSettingsRepository;
class SystemActions;
class LivePublishingControl;
class PracticeSettingsCache;
} // namespace tarvex::shell

namespace tarvex::training
{
class SessionRepository;
} // namespace tarvex::training

namespace tarvex::target
{
class ManualEntryPassword;
} // namespace tarvex::target

namespace tarvex::range::firmware
{
class RangeOtaBatch;
} // namespace tarvex::range::firmware

namespace tarvex::range::stress
{
class StressTestService;
} // namespace tarvex::range::stress

namespace tarvex::range
{

class ControllerService;
class LaneManager;
class PracticeGroupService;
class RangeDashboardPresenter;

// The pages and dialogs the dashboard's More menu and tool buttons open: squads, past sessions,
// the operations page in the browser, the controller settings, the range firmware update, the
// stress test, the zero review log and the Academy history; a page that cannot open says it is
// not available.
class DashboardToolsMenu : public QObject
{
    Q_OBJECT

public:
    struct Parts {
        RangeDashboardPresenter* presenter = nullptr;
        std::shared_ptr<ControllerService> controller;
        std::shared_ptr<LaneManager> lanes;
        std::shared_ptr<shell::AppSettingsRepository> settings;
        // The settings dialog's cloud push and practice publisher parts; left out when null.
        std::shared_ptr<shell::LivePublishingControl> livePublishing;
        std::shared_ptr<shell::PracticeSettingsCache> practiceCache;
        std::shared_ptr<players::PlayerRepository> players;
        // The past sessions screen's records.
        std::shared_ptr<training::SessionRepository> sessions;
        std::shared_ptr<PracticeGroupService> squads;
        std::shared_ptr<stress::StressTestService> stressTest;
        // Built when first asked for.
        std::function<std::shared_ptr<firmware::RangeOtaBatch>()> otaBatch;
        // The password behind "Add Manual" (the system's when empty).
        std::shared_ptr<target::ManualEntryPassword> manualEntry;
        std::function<bool()> shown;
        // The browser that opens the operations page and the past sessions' pickers (the desktop's
        // when empty).
        std::shared_ptr<shell::SystemActions> actions;
        // Where "TX Academy History" opens; none: the not-available page.
        const CompetitionDashboardPages* pages = nullptr;
    };

    DashboardToolsMenu(Parts parts, QWidget* screen);

    // A value of the More menu: "squads", "past_sessions", "ops_browser", "settings", "ota", "stress".
    void choose(const QString& value);
    void openZeroReviewLog();
    void openAcademyHistory();
    void openNotAvailable(const QString& title);

private:
    void openSquads();
    void openFirmwareUpdate();
    void openStressTest();
    void openOpsInBrowser();
    QCoro::Task<> openSettings();

    Parts m_parts;
    QPointer<QWidget> m_screen;
};

} // namespace tarvex::range
