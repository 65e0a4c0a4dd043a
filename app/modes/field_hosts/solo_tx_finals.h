#pragma once

#include "modes/field/tx_finals.h"
#include "modes/field/tx_finals_snapshot.h"
#include "modes/field_hosts/solo_field_mode.h"
#include "modes/mode_work_queue.h"
#include "modes/solo_finals_mode.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace tarvex::field
{

// A solo TX Finals on a lane display: the lane's solo final with seven historical finalists beside
// it, their shots heard during the firing windows, the standings at every break and the user out
// at once when a round eliminates them. Notifier 0 carries the result, notifier 1 the standings.
class SoloTxFinals : public modes::SoloFinalsMode
{
public:
    using SoundSink = std::function<void(const QString& kind)>;

    SoloTxFinals(QList<historical::HistoricalFinalist> finalists, SoundSink playShotSound,
        modes::ModeTimerSource& timers = modes::loopTimerSource());
    ~SoloTxFinals() override;

    QString soloModeKey() const override { return QStringLiteral("txFinals"); }
    void start(const lane_display::SoloModeStartContext& context) override;
    QString ignoresShot(bool isSighting) const override;
    bool listensToShots() const override;
    void onShot(const training::Shot& shot, bool isSighting) override;
    void stop(lane_display::SoloModeStopReason reason) override;
    void dispose() override;
    QList<lane_display::ModeResultNotifier*> resultNotifiers() override
    {
        return { &m_resultNotifier, &m_snapshotNotifier };
    }

    // Where the result goes when the operator stops the session: "result" holds its detail form.
    void setStoppedSink(FieldStoppedSink sink) { m_stoppedSink = std::move(sink); }
    // The final is kept for `athleteId` under the event group `eventCode`: its mode-history row goes
    // to `sink` once the result is made, whether the final ran to its end or was stopped.
    void setHistorySink(QString athleteId, QString eventCode, FieldHistorySink sink)
    {
        m_historyAthlete = std::move(athleteId);
        m_historyEventCode = std::move(eventCode);
        m_historySink = std::move(sink);
    }
    // The lane screen's standings dialog has closed.
    void dismissTxFinalsStandings();
    // Tests draw the same delays every run.
    void seedSoundRandom(std::uint32_t seed) { m_random.seed(seed); }

    TXFinals& txFinals() { return m_engine; }
    bool started() const { return m_started; }
    bool finished() const { return m_finished; }
    bool userEliminated() const { return m_userEliminated; }
    int pendingSoundCount() const { return static_cast<int>(m_pendingSounds.size()); }
    // The delays of the latest window's sounds, in milliseconds after its opening.
    const QList<int>& scheduledSoundDelays() const { return m_scheduledDelays; }
    int playedSoundCount() const { return m_playedSounds; }
    const std::optional<TXFinalsStandingsSnapshot>& snapshot() const { return m_snapshot; }
    const std::optional<SoloTxFinalsResult>& result() const { return m_result; }

private:
    QCoro::Task<> startSoloTxFinals();
    void onFinalsStateChanged();
    void onLaneUserShot(double decimal);
    double laneUserTotal() const;
    void scheduleFinalistShotSounds();
    void cancelFinalistShotSounds();
    void onTxFinalsSeriesEnd();
    void endSoloFinalsClock();
    void queueFinish();
    void finishSoloTxFinals();
    void deliverTxFinalsResult(SoloTxFinalsResult result);
    void publishSnapshot(std::optional<TXFinalsStandingsSnapshot> snapshot);
    void line(const QString& text) const;

    struct PendingSound {
        int id = 0;
        std::unique_ptr<modes::ModeTimer> timer;
    };

    QList<historical::HistoricalFinalist> m_finalists;
    SoundSink m_playShotSound;
    modes::ModeTimerSource& m_timers;
    TXFinals m_engine;
    lane_display::ModeResultNotifier m_resultNotifier;
    lane_display::ModeResultNotifier m_snapshotNotifier;
    std::optional<TXFinalsStandingsSnapshot> m_snapshot;
    std::optional<SoloTxFinalsResult> m_result;
    FieldStoppedSink m_stoppedSink;
    QString m_historyAthlete;
    QString m_historyEventCode;
    FieldHistorySink m_historySink;
    // The lane's recorded session, read once it is recorded: a stopped lane no longer tells it.
    QString m_sessionId;
    training::EventType m_eventType = training::EventType::airPistol10m;
    QString m_shooterName;
    QString m_shooterNation;
    bool m_started = false;
    bool m_userEliminated = false;
    bool m_windowOpen = false;
    bool m_seriesEndDone = false;
    int m_seriesEnds = 0;
    bool m_finished = false;
    bool m_completionQueued = false;
    bool m_eliminationPending = false;
    bool m_disposed = false;
    std::vector<PendingSound> m_pendingSounds;
    int m_nextSoundId = 0;
    QList<int> m_scheduledDelays;
    int m_playedSounds = 0;
    std::mt19937 m_random { std::random_device {}() };
    QList<QMetaObject::Connection> m_connections;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Last, so that it goes first: no queued job outlives the members it reads.
    modes::ModeWorkQueue m_work;
};

} // namespace tarvex::field
