#pragma once

#include "lane_display/display_state.h"
#include "lane_display/lane_mode_adapter.h"
#include "lane_display/ui/practice_snapshot_saver.h"
#include "lane_display/ui/shooting_rules.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::biometrics
{
class LiveHeadbandPanel;
class ShotReviewPanel;
class VelorinBandService;
} // namespace tarvex::biometrics

namespace tarvex::lane_display
{

using biometrics::VelorinBandService;

class DisplayStateService;
class FullView;
class LaneStatusBar;
class LaneStatusChip;
class LaneModeViews;
class ModeResultWatchers;
class ReviewStatusOverlay;
class ShootingBody;
class ShootingHeaderBar;

// The lane display's screen for a session under way on its lane: header,
// target, shot lists, bars and banners, the controls of a session the tablet
// runs itself, and the overlays. It holds view state only: every notification
// of the service updates the widgets from one read of the state.
class LaneShootingScreen : public QWidget
{
    Q_OBJECT

public:
    // Presents one published mode result; the screen clears the notifier once it is done.
    using ModeResultPresenter
        = std::function<QCoro::Task<>(QWidget* screen, LaneModeAdapter* adapter, int notifier, Json result)>;

    struct Options {
        std::function<void()> onResults {};
        std::function<void()> onDisconnected {};
        std::function<void()> onConnectionSettings {};
        std::function<void()> onHome {};
        // None: one of the screen's own that never finds a band.
        VelorinBandService* headband = nullptr;
        PreferenceStore* preferences = nullptr;
        ModeResultPresenter presentModeResult {};
        // The views the modes bring to the screen; none: the plain screen for every mode.
        const LaneModeViews* modeViews = nullptr;
        // The reshoot banner's time; tests shorten it.
        int reshootBannerMs = 3000;
    };

    LaneShootingScreen(DisplayStateService& service, Options options, QWidget* parent = nullptr);
    ~LaneShootingScreen() override;

    FocusMode view() const { return m_view; }
    LayoutTier tier() const { return m_tier; }
    // The capture boundary; none in the full view.
    QWidget* captureBoundary() const;
    bool liveWidgetVisible() const { return m_liveWidgetVisible; }
    bool shotReviewVisible() const { return m_shotReviewVisible; }
    QPointF viewButtonOffsets() const { return { m_viewButtonRight, m_viewButtonBottom }; }

    // A piece the host floats over the screen's top right corner (the networked status chip): the
    // header ends before it, as it does before the screen's own chip.
    void keepHeaderClearOf(QWidget* piece);

    void stepView();
    void dragViewButton(QPointF delta);
    void setPanelVisibility(std::optional<bool> live, std::optional<bool> shotReview);
    biometrics::LiveHeadbandPanel* livePanel() const;
    biometrics::ShotReviewPanel* shotReviewPanel() const;

    // The practice snapshot: manual (after STOP & SAVE) and automatic (the service's hook).
    QCoro::Task<> savePracticeAndStop();
    QCoro::Task<> savePracticeSnapshot();
    // "Sync": the Black Box count check.
    QCoro::Task<> runBlackBoxCheck();

    // Times of the save's steps; tests replace the folder writer to fail.
    std::function<SavedPracticeSnapshot(const PracticeSummary&, const QByteArray&)> writeSnapshot;

Q_SIGNALS:
    // After each update from the state.
    void rebuilt();
    void snapshotSaved(const QString& pdfPath);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void rebuild();
    void followNewestShot(const DisplayState& state);
    void markBandShot(const DisplayState& state);
    void setBandCompetitionMode(const DisplayState& state);
    void applyHeadband();
    void refreshHeadbandPanels();
    void updateControls(const DisplayState& state);
    void placeOverlays();
    void showSnack(const QString& text, int durationMs, bool error = false);
    QCoro::Task<> onStopPressed();
    QCoro::Task<> onBackPressed();
    QCoro::Task<> onHomePressed();
    void onHeadbandChipTapped();
    void stopPractice();
    void resetStandaloneSession();
    void skipToMatch();
    ShootingBody* bodyFor(LayoutTier tier) const;
    // What the screen shows beside the state; a bare change notification with the same value
    // needs no update.
    QString serviceSignature() const;

    DisplayStateService& m_service;
    Options m_options;
    std::unique_ptr<VelorinBandService> m_ownHeadband;
    VelorinBandService* m_headband;
    std::shared_ptr<bool> m_hookToken;

    FocusMode m_view = FocusMode::normal;
    LayoutTier m_tier = LayoutTier::desktop;
    double m_viewButtonRight = 16;
    double m_viewButtonBottom = 16;
    bool m_liveWidgetVisible = false;
    bool m_shotReviewVisible = false;
    QPointer<QWidget> m_hostPiece;
    QPointer<biometrics::LiveHeadbandPanel> m_livePanel;
    QPointer<biometrics::ShotReviewPanel> m_reviewPanel;
    std::optional<training::MatchPhase> m_rememberedPhase;
    int m_rememberedShotCount = 0;
    int m_bandShotCount = 0;
    bool m_resultsScheduled = false;
    QString m_signature;

    QWidget* m_boundary;
    ShootingHeaderBar* m_header;
    QWidget* m_completeBanner;
    QLabel* m_completeText;
    QWidget* m_warning;
    QLabel* m_warningText;
    QStackedWidget* m_bodies;
    ShootingBody* m_desktop;
    ShootingBody* m_tablet;
    ShootingBody* m_phone;
    QWidget* m_controls;
    QPushButton* m_back;
    QPushButton* m_pause;
    QPushButton* m_skip;
    QPushButton* m_sighters;
    QPushButton* m_sync;
    QPushButton* m_stop;
    LaneStatusBar* m_statusBar;
    FullView* m_full;
    QPushButton* m_viewButton;
    QWidget* m_takeover;
    QLabel* m_takeoverCount;
    LaneStatusChip* m_statusChip;
    ReviewStatusOverlay* m_review;
    std::unique_ptr<ModeResultWatchers> m_watchers;
    std::optional<QPointF> m_dragFrom;
    bool m_dragged = false;
};

} // namespace tarvex::lane_display
