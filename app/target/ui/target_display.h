#pragma once

#include "target/stage_type_25m.h"
#include "target/ui/faces/overlay_options.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/series.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace tarvex::shell
{
class AnimatedValue;
class AnimationClock;
class FrameTicker;
} // namespace tarvex::shell

namespace tarvex::target
{

class TargetPageController;
class TargetPageView;

// The solo screen's large target: one page per series, a sighting page in
// front when there are sighting shots, the shot table beside it, double tap
// to switch the face zoom, and the opponent's shots pulsing in the shadow modes.
class TargetDisplay : public QWidget
{
    Q_OBJECT

public:
    // Builds the shot-table panel's content for the shots shown.
    using ShotTableFactory
        = std::function<QWidget*(const QList<training::Shot>& shots, bool spreadMode, bool showFocus)>;

    struct Inputs {
        QList<training::Series> series;
        int currentSeriesIndex = 0;
        double zoom = 1.0;
        training::TargetType targetType = training::TargetType::airPistol;
        std::optional<training::EventType> eventType {};
        bool showGroupOverlay = false;
        bool showSightingPage = false;
        // Absent: the sighting shots of all series.
        std::optional<int> sightingSeriesIndex {};
        QPointer<TargetPageController> pageController {};
        std::function<void(int)> onSeriesChanged {};
        std::function<void(double)> onZoomChanged {};
        bool paperTint = false;
        training::MatchMode matchMode = training::MatchMode::practice;
        training::MatchPhase phase = training::MatchPhase::preparation;
        // In the finals modes: whether the final is in its sighting stage.
        std::optional<bool> finalsSighting {};
        double fallbackSize = 300.0;
        std::optional<StageType25m> courseStage {};
        bool showRings = true;
        std::optional<double> groupSize {};
        std::optional<double> thresholdDiameter {};
        std::optional<double> centreX {};
        std::optional<double> centreY {};
        std::optional<QList<training::Shot>> groupShots {};
        std::optional<QList<QList<training::Shot>>> opponentShotsBySeries {};
        bool panelCollapsed = false;
        // None hides the panel handle.
        std::function<void()> onTogglePanel {};
        bool hideHeader = false;
        // The headband reports itself connected: the shot table shows focus.
        bool headbandConnected = false;
        ShotTableFactory shotTable {};
        // What the factory's table takes from its owner besides the shots and the two flags (the
        // screen's size class and scale): a change builds the table again.
        QString shotTableLook {};
    };

    // Animations and delays run on ticker (a real-time one when none is given).
    explicit TargetDisplay(Inputs inputs, shell::FrameTicker* ticker = nullptr, QWidget* parent = nullptr);
    ~TargetDisplay() override;

    // The owner's rebuild with fresh inputs: pages whose shots and look are the same keep their
    // painters, and the shot table adds a new shot's row in place.
    void setInputs(Inputs inputs);

    double displayedZoom() const { return m_displayedZoom; }
    int pageCount() const;
    bool hasSightingPage() const { return m_hasSightingPage; }
    QString title() const;
    TargetPageView* page(int index) const;
    bool isPulsing() const { return m_pulse != nullptr; }
    double panelOpenness() const;

    // The pager area's double tap.
    void doubleTap();
    // A horizontal fling on the panel handle (units per second, negative leftwards).
    void flingHandle(double velocity);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void rebuildPages();
    void rebuildPanel();
    void layoutPages();
    void layoutPanel();
    void onPageChanged(int page);
    void followPager(TargetPageController* pager);
    void onSlideStarted(int from, int to);
    void onSlideMoved();
    bool isSlidingPages() const;
    void setDisplayedZoom(double zoom);
    void startPulse();
    double emphasis() const;
    bool onSightingPage() const;
    bool isSightingPhase() const;
    bool seriesSightingMark() const;
    // The focus column: the band is linked, or a shot of the page carries a focus level.
    bool showFocus(const QList<training::Shot>& shots) const;
    int currentPageIndex() const;
    QList<training::Shot> sightingList() const;

    Inputs m_inputs;
    QPointer<shell::FrameTicker> m_ticker;
    double m_displayedZoom;
    QList<training::Shot> m_sighting;
    bool m_hasSightingPage = false;

    QWidget* m_panel;
    QWidget* m_panelContent = nullptr;
    QList<training::Shot> m_panelShots;
    std::optional<std::pair<bool, bool>> m_panelFlags;
    QString m_panelLook;
    QWidget* m_handle;
    QLabel* m_chevron;
    QWidget* m_header;
    QLabel* m_title;
    QWidget* m_pager;
    QList<TargetPageView*> m_pages;
    // What each page's painters were built from.
    struct PageSource {
        QList<training::Shot> shots;
        bool sightingMark = false;
        TenMetreOverlayOptions options {};
        double zoom = 1.0;
        std::optional<training::EventType> eventType {};
        training::TargetType targetType = training::TargetType::airPistol;
        bool paperTint = false;
        std::optional<StageType25m> courseStage {};
        bool groupOverlay = false;

        bool operator==(const PageSource&) const = default;
    };
    std::vector<std::optional<PageSource>> m_pageSources;
    shell::AnimatedValue* m_panelAnimation;
    // An owner's animated page move: the page left behind and the one arriving share the pager,
    // offset by the slide's progress, until it comes to rest.
    shell::AnimatedValue* m_slide;
    int m_slideFrom = -1;
    int m_slideTo = -1;
    shell::AnimationClock* m_pulse = nullptr;
    QPointF m_handlePressAt;
    qint64 m_handlePressMs = 0;
};

} // namespace tarvex::target
