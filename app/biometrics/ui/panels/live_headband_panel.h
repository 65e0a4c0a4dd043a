#pragma once

#include "biometrics/painters/ecg_trace_painter.h"
#include "biometrics/painters/emg_trace_painter.h"
#include "biometrics/painters/focus_level_bars_painter.h"
#include "biometrics/ui/panels/floating_panel_frame.h"
#include "biometrics/ui/panels/painter_view.h"

#include <QList>
#include <QTimer>

#include <array>
#include <functional>

class QGridLayout;
class QLabel;
class QToolButton;

namespace tarvex::biometrics
{

class VelorinBandService;

// The live headband values over a shooting screen: focus bars with blinks, heart rate over the ECG,
// the trigger trace and the session statistics. It changes the band only through its reset.
class LiveHeadbandPanel : public FloatingPanelFrame
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 16;
    static constexpr int kBlinkFlashMs = 160;

    LiveHeadbandPanel(VelorinBandService& service, QPointF position, QSizeF size, QWidget* host);
    ~LiveHeadbandPanel() override;

    double displayedFocus() const { return m_displayed[0]; }
    double displayedDistraction() const { return m_displayed[1]; }
    double displayedAlpha() const { return m_displayed[2]; }
    bool heartShown() const { return m_heartShown; }
    bool triggerShown() const { return m_triggerShown; }
    bool blinkFlash() const { return m_flash; }
    bool tickerRunning() const { return m_ticker.isActive(); }
    // How many frames moved a displayed value (and so rebuilt the bars).
    int smoothingRedraws() const { return m_smoothingRedraws; }

    // One display frame; the ticker calls it every 16 ms while the panel is shown.
    void tick();
    void resetSession();

protected:
    void screenChanged() override;

private:
    void buildContent();
    void rebuildBars();
    void updateBpm();
    void updateTrigger();
    void updateFocusStats();
    void updateHeartStats();
    void updateTriggerStats();
    void updateBlinkChip();
    void onBlinkCount(int count);
    void applySections(bool heart, bool trigger);
    void updateTicker();

    VelorinBandService& m_service;
    std::array<double, 3> m_target {};
    std::array<double, 3> m_displayed {};
    bool m_heartShown = false;
    bool m_triggerShown = false;
    int m_lastBlinkCount = 0;
    bool m_flash = false;
    int m_smoothingRedraws = 0;
    quint64 m_ecgFrameRevision = 0;
    quint64 m_emgFrameRevision = 0;
    bool m_emgDim = false;
    QTimer m_ticker;
    QTimer m_flashTimer;
    QList<std::function<void()>> m_unsubscribe;

    PainterView<FocusLevelBarsPainter>* m_bars = nullptr;
    PainterView<EcgTracePainter>* m_ecg = nullptr;
    PainterView<EmgTracePainter>* m_emg = nullptr;
    QWidget* m_blinkChipBox = nullptr;
    QLabel* m_blinkEye = nullptr;
    QLabel* m_blinkChip = nullptr;
    QWidget* m_heartCard = nullptr;
    QWidget* m_triggerCard = nullptr;
    QLabel* m_bpmValue = nullptr;
    QLabel* m_bpmCaption = nullptr;
    QLabel* m_emgCalibrating = nullptr;
    QLabel* m_duration = nullptr;
    QToolButton* m_reset = nullptr;
    QWidget* m_heartStats = nullptr;
    QWidget* m_triggerStats = nullptr;
    QLabel* m_heartWarmup = nullptr;
    QWidget* m_heartCells = nullptr;
    QLabel* m_triggerAwaiting = nullptr;
    QWidget* m_triggerCells = nullptr;
    QHash<QString, QLabel*> m_cells;
};

} // namespace tarvex::biometrics
