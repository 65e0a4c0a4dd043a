#pragma once

#include "lane_display/controller_listing.h"
#include "lane_display/display_state.h"
#include "lane_display/networked_setup.h"
#include "lane_display/ui/lane_display_environment.h"
#include "platform/observable_value.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace tarvex::lane_display
{

class LaneStatusChip;
class TestShotOverlay;

// Where a live match stands, as the guard before a lane or mode change tells it.
struct LiveMatchPosition {
    bool inMatch = false;
    int seriesNumber = 1;
    int shotNumber = 1;
    int totalSeries = 6;
    int shotsPerSeries = 10;
};
LiveMatchPosition liveMatchPosition(const DisplayState& state);
// "Series 1 of 6, Shot 1 of 10.\n\nChanging lane or mode now will close the live view for the shooter."
QString liveMatchGuardText(const LiveMatchPosition& position);

// The views of the Networked Mode screen, in the order they are decided.
enum class NetworkedView { starting, findController, lanePicker, error, live, connecting };

// Everything a tablet shows in Networked Mode: finding a controller, picking the lane, the link
// and its live view with chip, banner, diagnostics, connection settings and test shots, and the
// guard that protects a match in progress when the lane or the mode changes.
class NetworkedModeScreen : public QWidget, public NetworkedSetupView
{
    Q_OBJECT

public:
    explicit NetworkedModeScreen(LaneDisplayEnvironmentPtr environment, QWidget* parent = nullptr);
    ~NetworkedModeScreen() override;

    NetworkedSetup& setup() { return *m_setup; }
    NetworkedView shownView() const { return m_view; }
    std::optional<double> testShotScore() const { return m_testShotScore; }
    QString errorText() const;

    QCoro::Task<> pickController(QString address);
    QCoro::Task<> pickLane(int lane);
    QCoro::Task<> changeLane();
    QCoro::Task<> leaveNetworkedMode();
    QCoro::Task<> reenterControllerAddress();
    QCoro::Task<> pickAnotherController();
    QCoro::Task<> rescanControllers();
    QCoro::Task<> forgetControllerSettings();
    QCoro::Task<bool> confirmLeavingLiveMatch(int lane, LiveMatchPosition position);
    QCoro::Task<> showControllerDiagnostics();
    void requestSelfSync();

    // ---- NetworkedSetupView ----
    bool isOpen() const override;
    void refresh() override;
    void askForLane() override;
    void showTestShot(double score, int ttlMs, int lane) override;
    QCoro::Task<> showConnectionSettingsDialog(ConnectionSettingsRequest request) override;

private:
    NetworkedView decideView() const;
    QWidget* spinnerPage();
    QWidget* findControllerPage();
    QWidget* lanePickerPage();
    QWidget* errorPage();
    QWidget* liveView();
    void refreshChip();
    // The guard while a link exists (when asked for), then the link's release; false when the
    // shooter stayed or the screen went.
    QCoro::Task<bool> releaseLinkAfterGuard(bool guard);
    void leaveTo(QWidget* next);
    void publishListings();
    QWidget* controllerStatusLine(QWidget* parent);

    LaneDisplayEnvironmentPtr m_environment;
    std::unique_ptr<NetworkedSetup> m_setup;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_page;
    NetworkedView m_view = NetworkedView::starting;
    // The service the live view was built over.
    QPointer<DisplayStateService> m_liveService;
    QPointer<LaneStatusChip> m_chip;
    QPointer<TestShotOverlay> m_overlay;
    // Never filled here: the lane picker shows what it shows without statuses.
    ObservableValue<QList<LaneStatusEntry>> m_laneStatuses;
    ObservableValue<QList<ControllerListing>> m_discoveredListings;
    std::optional<double> m_testShotScore;
    int m_testShotTtlMs = 5000;
    bool m_disposed = false;
};

} // namespace tarvex::lane_display
