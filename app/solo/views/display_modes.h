#pragma once

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QTimer>

#include <chrono>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::target
{
class TargetPageController;
}

namespace tarvex::solo
{

class SoloMatch;
class SoloProfileSettings;

// Normal, focus and fullscreen display of the solo screen: the transitions, the
// series pagers, the return to focus mode after browsing and the fullscreen
// shot card. The fields live in the screen state; the header animation and the
// widgets follow them.
class DisplayModes : public QObject
{
    Q_OBJECT

public:
    struct Timings {
        std::chrono::milliseconds refocus { 3000 };
        std::chrono::milliseconds fullscreenShotCard { 10000 };
    };

    static inline const QString kTipShownKey = QStringLiteral("immersive_mode_tooltip_shown");

    // preferences may be null: the focus tip is then not remembered.
    DisplayModes(SoloMatch& match, SoloProfileSettings& profile, PreferenceStore* preferences, Timings timings,
        QObject* parent = nullptr);
    ~DisplayModes() override;

    // The display-mode button: normal to focus, focus to fullscreen, fullscreen to normal.
    void cycleDisplayMode(QSizeF window);
    void enterFullscreen(QSizeF window);
    // A double tap on the fullscreen target: back to focus mode.
    void leaveFullscreenToFocus();
    // Leaves focus mode (browsing, swipe on the strip, critical battery).
    void showBars();
    // Focus mode with the one-time tip.
    void enterFocusMode();
    // The main pager's page change, as a series index.
    void onSeriesChanged(int index);
    void refocusAfterSeriesChange();
    // The fullscreen pager's page change, as a series index.
    void syncSeriesFromFullscreen(int index);
    // Moves both pagers for the screen itself, sliding the pages across when animate is set (a
    // jump otherwise); their page events are ignored until the move has ended.
    void movePagers(int page, bool animate = false);

    target::TargetPageController* seriesPager() const;
    target::TargetPageController* fullscreenPager() const;
    bool refocusPending() const { return m_refocus.isActive(); }
    // The link went down: the bars came back without us.
    void cancelRefocus() { m_refocus.stop(); }
    bool fullscreenShotCardVisible() const { return m_cardVisible; }
    // While the shooter drags the last-shot card, its time running out does not take it away.
    void setFullscreenShotCardDragged(bool dragged) { m_cardDragged = dragged; }
    void showFullscreenShotCard();
    bool programmaticPageChange() const { return m_programmatic; }
    // The main pager shows the leading sighting page.
    bool onSightingPage() const;
    // Stops the timers when the screen goes.
    void dispose();

Q_SIGNALS:
    // The header eases to 1 (expanded) or 0 (collapsed).
    void headerAnimationRequested(double target);
    void tipRequested(const QString& text, int durationMs);
    void changed();

private:
    void initSeriesPageController();
    target::TargetPageController* makePager(int page);
    // The screen's own move has ended once neither pager is still sliding.
    void settlePagers();
    void rebuildSeriesPageController();
    void resetFullscreenShotCard(QSizeF window);
    void runHeader(double target);

    SoloMatch& m_match;
    SoloProfileSettings& m_profile;
    PreferenceStore* m_preferences;
    Timings m_timings;
    QPointer<target::TargetPageController> m_seriesPager;
    QPointer<target::TargetPageController> m_fullscreenPager;
    QTimer m_refocus;
    QTimer m_cardTimer;
    bool m_cardVisible = false;
    bool m_cardDragged = false;
    bool m_programmatic = false;
};

} // namespace tarvex::solo
