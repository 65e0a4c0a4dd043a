#pragma once

#include "lane_display/lane_mode_adapter.h"
#include "modes/field/field_details.h"
#include "modes/mode_work_queue.h"

#include <QCoroTask>

#include <functional>

#include <memory>

namespace tarvex::field
{

// The 60-shot totals of a lane session: shots in groups of ten (the last may be shorter), integer
// scores for 10 m air pistol. Every fired group keeps its column, a group of misses included.
struct SeriesStats {
    double total = 0.0;
    int innerTens = 0;
    QList<double> seriesTotals;
};
SeriesStats seriesStatsFromShots(const QList<training::Shot>& shots, bool isIntegerScoring);

// Where the result of a stopped session goes: the lane has let go of the mode by then, so the
// result cannot wait in the mode's notifier for the screen.
using FieldStoppedSink = std::function<void(const Json& published)>;
// Where a finished run's mode-history row goes: the athlete the run is kept for and the row.
using FieldHistorySink = std::function<void(Json row)>;

// The mode-history row of a field-ranking run: the common columns, the mode's own and the details.
Json fieldSessionRow(training::MatchMode mode, const QString& eventCode, const QString& playerId,
    const QString& sessionId, const FieldRowColumns& columns, const Json& detail);

// What Zive Da and Championship Sim share on a lane: the start once the session is recorded, one
// serial queue of shot checks over the lane's match shots, completion once at the shot target or
// on an early stop, and the result published once.
class SoloFieldMode : public lane_display::LaneModeAdapter
{
public:
    explicit SoloFieldMode(QString logTag);
    ~SoloFieldMode() override;

    void attach(lane_display::SoloModeHost* host) override { m_host = host; }
    void start(const lane_display::SoloModeStartContext& context) override;
    bool listensToShots() const override { return true; }
    void onShot(const training::Shot& shot, bool isSighting) override;
    void stop(lane_display::SoloModeStopReason reason) override;
    void dispose() override;
    bool isDisposed() const override { return m_disposed; }
    QList<lane_display::ModeResultNotifier*> resultNotifiers() override { return { &m_resultNotifier }; }

    bool started() const { return m_started; }
    bool completed() const { return m_completed; }
    int shotTarget() const { return m_shotTarget; }
    bool isIntegerScoring() const { return m_isIntegerScoring; }
    int finishCount() const { return m_finishes; }
    void setStoppedSink(FieldStoppedSink sink) { m_stoppedSink = std::move(sink); }
    // The run is kept for `athleteId`: its row goes to `sink` once the result is made, whether the
    // run reached its last shot or was stopped early.
    void setHistorySink(QString athleteId, FieldHistorySink sink)
    {
        m_historyAthlete = std::move(athleteId);
        m_historySink = std::move(sink);
    }

protected:
    // The engine started with the chooser's field; false leaves the session plain.
    virtual bool startEngine() = 0;
    virtual void logInert() = 0;
    virtual bool engineActive() const = 0;
    // A handled match shot, before the target is checked.
    virtual void onChecked(const SeriesStats& stats, int matchShots) { (void)stats, (void)matchShots; }
    // The result as published ("result" member) and the spoken line.
    virtual Json completeWith(const SeriesStats& stats, const QString& name, QString& spoken) = 0;
    // The key of the shooter's nation in the session metadata.
    virtual const char* nationKey() const = 0;
    // The made result's columns of the mode-history row, with the mode and its event code.
    virtual training::MatchMode historyMode() const = 0;
    virtual QString historyEventCode() const = 0;
    virtual std::optional<FieldRowColumns> historyColumns() const = 0;

    lane_display::SoloModeHost* host() const { return m_host; }
    training::EventType eventType() const { return m_eventType; }
    const QString& userNation() const { return m_userNation; }
    void line(const QString& text) const;

private:
    QCoro::Task<> startOnLane();
    QCoro::Task<> checkShots();
    QList<training::Shot> laneMatchShots() const;
    void complete(std::optional<SeriesStats> stats, bool finish);

    QString m_logTag;
    lane_display::SoloModeHost* m_host = nullptr;
    lane_display::ModeResultNotifier m_resultNotifier;
    training::EventType m_eventType = training::EventType::airPistol10m;
    bool m_isIntegerScoring = true;
    int m_shotTarget = 60;
    QString m_userName;
    QString m_userNation;
    bool m_started = false;
    bool m_completed = false;
    bool m_disposed = false;
    int m_finishes = 0;
    FieldStoppedSink m_stoppedSink;
    QString m_historyAthlete;
    FieldHistorySink m_historySink;
    // The lane's recorded session, read once it is recorded: a stopped lane no longer tells it.
    QString m_sessionId;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Last, so that it goes first: no queued job outlives the members it reads.
    modes::ModeWorkQueue m_work;
};

} // namespace tarvex::field
