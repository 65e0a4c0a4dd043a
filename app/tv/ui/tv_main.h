#pragma once

#include "lane_display/ui/connection_settings_sheet.h"
#include "platform/link_defaults.h"
#include "tv/tv_discovery.h"
#include "display_protocol/tv_playlist.h"
#include "tv/tv_preferences.h"
#include "display_protocol/tv_view_data.h"
#include "tv/tv_ws_client.h"
#include "tv/ui/tv_finals_rules.h"
#include "tv/ui/tv_leaderboard_view.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;
class QToolButton;

namespace tarvex::shell
{
struct RoleScreens;
} // namespace tarvex::shell

namespace tarvex::tv
{

class TvFinalsBoard;
class TvOperationsView;
class TvLaneGridView;
class TvSetupScreen;
class TvSingleLaneView;
class TvTop8View;
class TvViewChooser;

// The TV role's intervals and ends; tests shorten the intervals and point it at their own server.
struct TvMainSettings {
    // The link always dials this port: neither a discovered nor a typed port reaches it.
    quint16 controllerPort = kDisplayLinkPort;
    TvWsClientSettings link;
    TvDiscoverySettings discovery;
    int handshakeRounds = 50;
    int handshakeRoundMs = 100;
    // The length of one second for the clock, the rotation steps, the champion hold and the banner.
    int secondMs = 1000;
    int bannerSeconds = 10;
    int snackMs = 4000;
    TvAutoScrollTiming scroll;
    // Empty: the application's preferences file.
    QString preferencesPath;
    // Milliseconds since the epoch.
    std::function<qint64()> nowMs;
    // The whole window goes full screen while the TV role is shown.
    bool fullScreen = true;
};

// The one screen of the TV role: it owns the link to the range controller, keeps the latest data of
// each kind, the clock, the champion hold, the relay banner and the rotation, and shows the setup
// screen, the view chooser or the display.
class TvMain : public QWidget
{
    Q_OBJECT

public:
    explicit TvMain(TvMainSettings settings = {}, QWidget* parent = nullptr);
    ~TvMain() override;

    QCoro::Task<void> connectTv(QString address, display_protocol::TvDisplayRole preferredRole, int tvNumber);
    void startCustomRotation(const display_protocol::TvPlaylist& playlist);
    void backToRoleChooser();
    void openRotationEditor();
    void backToSetup();
    void leaveTvRole();
    QCoro::Task<void> openConnectionSettings();

    display_protocol::TvState state() const { return m_state; }
    TvWsClient* link() const { return m_link; }
    PreferenceStore& preferences() { return *m_preferences; }
    QWidget* currentScreen() const;
    TvSetupScreen* setupScreen() const;
    TvViewChooser* viewChooser() const;
    TvLeaderboardView* leaderboardView() const { return m_leaderboard; }
    TvFinalsBoard* finalsBoard() const { return m_finals; }
    TvSingleLaneView* singleLaneView() const { return m_singleLane; }
    TvOperationsView* operationsView() const { return m_operations; }
    TvTop8View* top8View() const { return m_top8; }
    TvLaneGridView* laneGridView() const { return m_laneGrid; }
    TvLaneGridView* laneGroupView() const { return m_laneGroup; }
    QToolButton* gearButton() const { return m_gear; }
    std::optional<QString> bannerText() const;
    const std::optional<display_protocol::TvTimerUpdate>& shownTimer() const { return m_shownTimer; }
    const std::optional<FinalsHold>& finalsHold() const { return m_hold; }
    const std::optional<display_protocol::TvFinalsState>& shownFinals() const { return m_finalsShown; }
    const std::optional<display_protocol::TvPlaylist>& rotation() const { return m_playlist; }
    int rotationIndex() const { return m_stepIndex; }
    // The role whose view the display shows now (the rotation step's, else the link's).
    std::optional<display_protocol::TvDisplayRole> shownRole() const;
    bool sheetDiscoveryRunning() const { return m_sheetDiscovery != nullptr; }
    // The 1 s clock step, also run by its timer.
    void tickTvClock();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool onScreen() const;
    void setState(display_protocol::TvState state);
    void subscribe(TvWsClient* link);
    void refresh();
    void rebuildDisplay();
    void showView(QWidget* view);
    void showTop8(const std::function<void()>& back, const std::function<void()>& leave);
    void showLaneGrid(bool laneGroup, const std::function<void()>& back, const std::function<void()>& leave);
    QWidget* notAvailableView(display_protocol::TvDisplayRole role);
    void setReceivedTimer(const std::optional<display_protocol::TvTimerUpdate>& timer);
    void applyFinalsState(const display_protocol::TvFinalsState& state, const TvWsClient* from);
    void clearHold();
    void onRelayEvent(const Json& message);
    void onRoleAssigned(const TvRoleAssignment& assignment);
    void onNumberRejected(const TvNumberRejection& rejection);
    void stopRotation();
    void scheduleRotationStep();
    void advanceRotation();
    void showSnack(const QString& text);
    void startSheetDiscovery();
    void stopSheetDiscovery();
    void placeOverlays();
    qint64 nowMs() const;
    QString serverAddress() const;

    TvMainSettings m_settings;
    std::unique_ptr<PreferenceStore> m_preferences;
    display_protocol::TvState m_state = display_protocol::TvState::config;
    QPointer<TvWsClient> m_link;
    QList<QMetaObject::Connection> m_subscriptions;
    bool m_leaving = false;

    std::optional<display_protocol::TvLeaderboardData> m_leaderboardData;
    quint64 m_leaderboardSerial = 0;
    std::optional<display_protocol::TvGridData> m_grid;
    // Shared with the single lane view, which tells a new message from the same one by identity.
    std::shared_ptr<const display_protocol::TvLaneFocusData> m_laneFocus;
    std::optional<QString> m_competitionName;
    std::optional<display_protocol::TvFinalsState> m_finalsShown;
    // The link the shown finals state came over: a hold starts only on the same link.
    const TvWsClient* m_finalsLink = nullptr;

    std::optional<display_protocol::TvFinalsState> m_heldFinals;
    std::optional<FinalsHold> m_hold;
    std::optional<display_protocol::TvFinalsState> m_holdStarter;
    std::optional<display_protocol::TvFinalsChampion> m_lastChampion;
    QTimer m_holdTimer;

    std::optional<display_protocol::TvTimerUpdate> m_receivedTimer;
    std::optional<qint64> m_receivedAt;
    std::optional<display_protocol::TvTimerUpdate> m_shownTimer;
    QTimer m_clockTicker;

    std::optional<QString> m_banner;
    QTimer m_bannerTimer;

    std::optional<display_protocol::TvPlaylist> m_playlist;
    int m_stepIndex = 0;
    QTimer m_stepTimer;

    std::unique_ptr<TvDiscovery> m_sheetDiscovery;
    DiscoveredControllerRegistry m_sheetRegistry;
    lane_display::ControllerListingList m_sheetList;
    QTimer m_sheetPrune;

    QStackedLayout* m_stack = nullptr;
    QPointer<QWidget> m_screen;
    QWidget* m_display = nullptr;
    QStackedLayout* m_views = nullptr;
    TvLeaderboardView* m_leaderboard = nullptr;
    TvFinalsBoard* m_finals = nullptr;
    TvSingleLaneView* m_singleLane = nullptr;
    TvOperationsView* m_operations = nullptr;
    TvTop8View* m_top8 = nullptr;
    TvLaneGridView* m_laneGrid = nullptr;
    TvLaneGridView* m_laneGroup = nullptr;
    QHash<int, QWidget*> m_notAvailable;
    QLabel* m_bannerLabel = nullptr;
    QToolButton* m_gear = nullptr;
    QPointer<QWidget> m_fullScreenWindow;
    bool m_windowWasFullScreen = false;
};

// Puts the TV role's screen in the shell's role table.
void registerTvScreens(shell::RoleScreens& roles);

} // namespace tarvex::tv
