#pragma once

#include "target/discovered_device.h"

#include "shell/battery_service.h"
#include "shell/voice_preferences.h"
#include "solo/views/display_modes.h"
#include "solo/views/solo_maintenance_services.h"
#include "training/match_mode.h"

#include <QLabel>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::shell
{
class AdvancedFeaturesService;
class AnimatedValue;
class FrameTicker;
class ModalOverlay;
} // namespace tarvex::shell

namespace tarvex::players
{
class PlayerRepository;
class AcademyTourService;
struct PlayerPages;
}

namespace tarvex::players::ui
{
struct MatchReportPages;
struct MatchReportRequest;
} // namespace tarvex::players::ui

namespace tarvex::target
{
class ManualEntryPassword;
class StaSetupStore;
} // namespace tarvex::target

namespace tarvex::solo
{

class ControlBar;
class DisplayModeButton;
class FocusStrip;
class FullscreenPage;
class HomeScreenController;
class HomeScreenDialogs;
class ShotInfoPanel;
class SoloConnectionMenu;
class SoloScreenOverlays;
class SoloSideColumn;
class SoloTargetPane;
class TitleBar;

// The solo shooting screen: lays out the controller's state (header, focus
// strip, target and side column, or the fullscreen page) with the floating
// panels and overlays on top, and forwards every action to the controller or
// its display modes.
class HomeScreen : public QWidget
{
    Q_OBJECT

public:
    struct Options {
        // Animations, battery readings and the certificate count; null for the wall clock.
        shell::FrameTicker* ticker = nullptr;
        shell::BatteryService* battery = nullptr;
        DisplayModes::Timings displayTimings {};
        // The status bar's hidden settings panel asks for it; null matches nothing.
        target::ManualEntryPassword* password = nullptr;
        // The target's Wi-Fi setup keeps the router's name and password there; null offers none.
        target::StaSetupStore* staSetup = nullptr;
        // The long presses towards the developer tools unlock through it; null never unlocks.
        shell::AdvancedFeaturesService* advancedFeatures = nullptr;
        // The admin sheet's, the console's and the developer simulator's services.
        SoloMaintenanceServices maintenance;
        // Handed to the match selection the screen returns to.
        std::shared_ptr<players::PlayerRepository> players;
        std::shared_ptr<players::AcademyTourService> tour;
        // What the home opens of the modules above; none opens the "not available" pages.
        const players::PlayerPages* pages = nullptr;
        // What "Review" and the certificate open; none opens the "not available" pages.
        std::shared_ptr<const players::ui::MatchReportPages> reports;
    };

    HomeScreen(HomeScreenController& controller, Options options, QWidget* parent = nullptr);
    ~HomeScreen() override;

    HomeScreenController& controller() const { return m_controller; }
    DisplayModes& displayModes() const { return *m_modes; }
    SoloConnectionMenu& connectionMenu() const { return *m_connectionMenu; }
    // The window is compact: its shorter side is under 600.
    bool isCompact() const;
    // The header's size, 1 expanded to 0 collapsed.
    double headerValue() const;
    bool showTotals() const { return m_showTotals; }

    // Every redraw starts here.
    void refresh();

    // Actions, as the controls run them.
    void cycleDisplayMode();
    void onReviewPressed();
    QCoro::Task<> openSessionReview(players::ui::MatchReportRequest request);
    void onSystemPressed();
    void showExitDialog();
    void onBatteryLow();
    void onBatteryCritical();
    void onBatteryCriticalSave();
    void openCertificate();
    void openHelp();
    void openContact();
    // The title bar's status and the control bar's connection block open it.
    void openConnectionPopup();

Q_SIGNALS:
    // A page of a later part of the application was opened on top (its title).
    void unavailablePageOpened(const QString& title);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    void connectController();
    void layoutStack();
    // The target pane and the side column share the content area's width.
    void layoutBody();
    void layoutHeader();
    void applyLayouts();
    void refreshPage();
    void refreshFullscreen();
    void refreshOverlays();
    void placeShotInfo();
    void placeDisplayModeButton();
    void attachSpeakerControl();
    // The voice of the selected player's announcement preferences; the default voice without one.
    shell::VoicePreferences currentVoiceChoice() const;
    void openUnavailable(const QString& title);
    void goToMatchSelection(std::optional<training::MatchMode> preselected);
    void goHome();
    void speak(const QString& text);
    void showSnackBar(const QString& text, bool error, int durationMs);
    QString clockText() const;
    bool isSightingSeriesLabel() const;

    HomeScreenController& m_controller;
    Options m_options;
    QPointer<shell::FrameTicker> m_ticker;
    DisplayModes* m_modes;
    shell::AnimatedValue* m_header;
    SoloConnectionMenu* m_connectionMenu;

    QWidget* m_page = nullptr;
    QWidget* m_headerClip = nullptr;
    QWidget* m_headerInner = nullptr;
    TitleBar* m_titleBar = nullptr;
    QWidget* m_competitionBanner = nullptr;
    QLabel* m_competitionBannerText = nullptr;
    QLabel* m_competitionBannerPaused = nullptr;
    ControlBar* m_controlBar = nullptr;
    FocusStrip* m_focusStrip = nullptr;
    QWidget* m_content = nullptr;
    SoloTargetPane* m_targetPanel = nullptr;
    SoloSideColumn* m_sideColumn = nullptr;

    FullscreenPage* m_fullscreen = nullptr;
    ShotInfoPanel* m_shotInfo = nullptr;
    DisplayModeButton* m_modeButton = nullptr;
    SoloScreenOverlays* m_overlays = nullptr;
    HomeScreenDialogs* m_dialogs = nullptr;

    bool m_showTotals = true;
    bool m_shotInfoInitialised = false;
    bool m_shotInfoDragging = false;
    // Offsets from the right and bottom edges; negative: the default.
    QPointF m_buttonOffset { -1.0, -1.0 };
    bool m_refreshing = false;
    bool m_refreshAgain = false;
};

} // namespace tarvex::solo
