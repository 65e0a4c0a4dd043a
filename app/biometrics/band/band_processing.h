#pragma once

#include "biometrics/band/blink_detector.h"
#include "biometrics/band/ecg_processor.h"
#include "biometrics/band/eeg_chain.h"
#include "biometrics/band/emg_processor.h"
#include "biometrics/band/focus_metrics.h"
#include "biometrics/band/heart_session_stats.h"
#include "biometrics/band/shot_window_recorder.h"
#include "biometrics/band/shot_windows.h"
#include "biometrics/band/signal_readability.h"
#include "biometrics/band/trigger_activation.h"
#include "platform/json.h"
#include "platform/observable_value.h"

#include <QByteArray>
#include <QList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::biometrics
{

// The live row buffers, drained together by the recorders.
struct LiveRows {
    Json focusRows = Json::array();
    Json blinkTimes = Json::array();
    Json rrRows = Json::array();
    Json bpmRows = Json::array();
    Json emgRows = Json::array();

    bool empty() const;
};

// Sets an observable value only when it changes, so listeners hear changes only.
template <typename T> void changeValue(ObservableValue<T>& holder, T value)
{
    if (!(holder.value() == value)) {
        holder.set(std::move(value));
    }
}

// Everything the headband's samples become: the record decoding, the EEG,
// ECG and EMG chains, the per-shot windows, the focus session and the five
// capped live row buffers, with the biometric values as observable values.
// All on the UI thread, run to completion per notification.
class BandProcessing
{
public:
    using Clock = std::function<qint64()>;

    static constexpr int kRowCap = 600;
    static constexpr int kBlinkCap = 200;

    explicit BandProcessing(Clock nowMs);

    // Fresh EEG chain objects, at every connect.
    void setupBandProcessors();
    // One notification of the data characteristic.
    void onBandPacket(const QByteArray& bytes);

    bool ecgEnabled = false;
    bool emgEnabled = false;
    void resetEcgChain();
    void resetEmgChain();
    // The link ended: gates closed, open windows dropped, recorders cleared; the rows are emptied only when
    // asked.
    void linkEnded(bool emptyRows);

    void resetFocusSession();
    bool blinkWithin(qint64 ms) const;
    void setFocusAlertSuppressed(bool suppressed);
    bool focusAlertSuppressed() const { return m_alertSuppressed; }

    void openShotWindows(qint64 shotTimeMs);
    std::function<void(qint64)> shotCallback;

    LiveRows drainLiveRows();
    const LiveRows& liveRows() const { return m_rows; }

    ObservableValue<double> focus { 0.0 };
    ObservableValue<double> distraction { 0.0 };
    ObservableValue<double> alpha { 0.0 };
    ObservableValue<int> blinkCount { 0 };
    ObservableValue<FocusSessionMetrics> focusSessionMetrics {};
    ObservableValue<double> bpm { 0.0 };
    ObservableValue<double> ecgQuality { 0.0 };
    ObservableValue<double> emgEnvelope { 0.0 };
    ObservableValue<double> emgQuality { 0.0 };
    ObservableValue<std::optional<EmgShotWindow>> lastEmgShotWindow {};
    ObservableValue<HeartSessionStats> heartStats {};
    ObservableValue<TriggerSummary> triggerSummary {};
    ObservableValue<std::optional<EcgShotWindow>> lastEcgShotWindow {};
    ObservableValue<std::optional<FocusShotWindow>> lastFocusShotWindow {};
    ObservableValue<bool> lowFocusAlert { false };
    // False while the samples are out of any physical range: no blink, beat, heart rate or focus is taken
    // from them, and the recorders store the time as unreadable.
    ObservableValue<bool> signalReadable { true };
    // Records taken while unreadable since the band connected.
    qint64 unreadableRecords() const { return m_readability.unreadableRecords(); }

    // For the panels: the newest filtered ECG values (2 s) and EMG envelope values (3 s).
    const std::deque<double>& ecgDisplay() const { return m_ecgDisplay; }
    const std::deque<double>& emgRecent() const { return m_emgRecent; }
    // Raised on every change of the matching display buffer, so a panel can tell a moved trace
    // from one that would be drawn the same again.
    const quint64& ecgDisplayRevision() const { return m_ecgDisplayRevision; }
    const quint64& emgRecentRevision() const { return m_emgRecentRevision; }
    QList<qint64> recentBeatTimes() const { return { m_beatTimes.begin(), m_beatTimes.end() }; }
    const QList<TriggerActivation>& triggerActivations() const { return m_triggers; }

private:
    struct OpenEmgWindow {
        EmgShotWindow window;
        int remaining = 0;
    };

    void processRecord(const QByteArray& bytes, int offset);
    void processEegSample(double filtered, bool readable);
    void processEcgSample(double filtered, bool readable);
    void signalTurnedUnreadable();
    void processEmgSample(double x, bool readable);
    void onBlink(qint64 nowMs);
    void onFocus(const FocusMetrics& metrics);
    void updateFocusSession(double f);
    void updateHeartStats();
    void completeEmgWindow(OpenEmgWindow&& open);
    void completeFocusWindow(const RecordedWindow& focusWindow);
    void clearRecorders();
    void pushRow(Json& buffer, Json row, int cap);
    qint64 now() const;
    bool blinkWithin(qint64 ms, qint64 at) const;
    // The time the record being processed was taken (see m_recordClock).
    qint64 takeRecordTime();

    Clock m_now;
    // When the records were taken. The band takes one every 2 ms; the time one is processed is only
    // a bound: what a busy event loop did not take in time waits in the radio's queue and comes all
    // at once, and stamping those records with the time they were processed would put a second of
    // samples into one millisecond, after a gap the band never had. So each record is taken 2 ms
    // after the one before, never later than it is processed, and at every record the clock closes
    // a small share of its lag, so that a queue is worked off within about a second of records and
    // a band a little slower than its rate (or a lost notification) leaves no lasting lag. A lag
    // longer than the band's silence allows is data that never came: the clock starts again.
    std::optional<double> m_recordClock;
    qint64 m_recordMs = 0;
    static constexpr double kRecordMs = 2.0;
    static constexpr double kLagPull = 1.0 / 500.0;
    static constexpr double kLongestBacklogMs = 3000.0;
    std::unique_ptr<EegChain> m_eeg;
    std::unique_ptr<BlinkDetector> m_blink;
    EcgProcessor m_ecg;
    EmgProcessor m_emg;
    SignalReadability m_readability;
    ShotWindowRecorder m_ecgWindows { 500, 250, 900 };
    ShotWindowRecorder m_focusWindows { 100, 50, 180 };
    ShotWindowRecorder m_alphaWindows { 100, 50, 180 };
    std::deque<double> m_emgHistory;
    QList<OpenEmgWindow> m_openEmg;
    std::deque<double> m_ecgDisplay;
    std::deque<double> m_emgRecent;
    quint64 m_ecgDisplayRevision = 0;
    quint64 m_emgRecentRevision = 0;
    std::deque<qint64> m_beatTimes;
    std::deque<qint64> m_recentBlinks;
    QList<TriggerActivation> m_triggers;
    int m_ecgSamples = 0;
    // A blink this few records before a fault showed is taken as the fault's start.
    static constexpr qint64 kFaultLeadSamples = 100;
    qint64 m_eegSamples = 0;
    std::optional<qint64> m_lastBlinkSample;
    int m_emgDecimation = 0;
    int m_emgPublish = 0;
    // The focus session.
    std::vector<double> m_focusHistory;
    double m_high = 0.0;
    double m_low = 100.0;
    double m_highFocusSeconds = 0.0;
    std::optional<qint64> m_sessionStart;
    // The heart-rate accumulators.
    int m_heartReadings = 0;
    double m_heartSum = 0.0;
    double m_heartMin = 0.0;
    double m_heartMax = 0.0;
    bool m_alertSuppressed = false;
    LiveRows m_rows;
};

} // namespace tarvex::biometrics
