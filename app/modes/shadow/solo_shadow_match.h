#pragma once

#include "lane_display/lane_mode_adapter.h"
#include "modes/mode_timers.h"
#include "modes/mode_work_queue.h"
#include "modes/records/shadow_match_result.h"
#include "modes/shadow/shadow_match.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::shadow
{

// Where the result of a stopped session goes: the lane has let go of the mode by then, so the
// result cannot wait in the mode's notifier for the screen.
using ShadowMatchStoppedSink = std::function<void(const mode_records::ShadowMatchResult& result)>;
// Where a finished race of a kept athlete goes, with the lane's recorded session.
using ShadowMatchHistorySink
    = std::function<void(const mode_records::ShadowMatchResult& result, const QString& sessionId)>;

// Vidovu Rizod on a lane display, over the lane's 60-shot match: the user's match shots into the
// engine through one serial queue, the athlete's reveals (the first at the start of match time, then
// two seconds after each shot), and the verdict spoken and published at the last shot or a stop.
class SoloShadowMatch : public lane_display::LaneModeAdapter
{
public:
    explicit SoloShadowMatch(
        historical::HistoricalAthleteEntry opponent, modes::ModeTimerSource& timers = modes::loopTimerSource());
    ~SoloShadowMatch() override;

    QString soloModeKey() const override { return QStringLiteral("shadowMatch"); }
    void attach(lane_display::SoloModeHost* host) override;
    void start(const lane_display::SoloModeStartContext& context) override;
    bool listensToShots() const override { return true; }
    void onShot(const training::Shot& shot, bool isSighting) override;
    void stop(lane_display::SoloModeStopReason reason) override;
    void dispose() override;
    bool isDisposed() const override { return m_disposed; }
    QList<lane_display::ModeResultNotifier*> resultNotifiers() override { return { &m_resultNotifier }; }

    void setStoppedSink(ShadowMatchStoppedSink sink) { m_stoppedSink = std::move(sink); }
    // The race is kept: its result goes to `sink` once made, at the last shot or at a stop.
    void setHistorySink(ShadowMatchHistorySink sink) { m_historySink = std::move(sink); }
    // Called by the lane screen once its result page has closed.
    void clearPublishedResult() { m_resultNotifier.clear(); }

    ShadowMatch& engine() { return m_engine; }
    const ShadowMatch& engine() const { return m_engine; }
    bool active() const { return m_active; }
    bool finished() const { return m_finished; }
    int shotLimit() const { return m_shotLimit; }
    const mode_records::SeriesShots& opponentSeriesShots() const { return m_opponentSeries; }
    const std::optional<mode_records::ShadowMatchResult>& result() const { return m_result; }

    // The spoken verdict: "Match tied with X.", "You beat X by 2 points.", "X beat you by 0.4 points."
    static QString shadowMatchResultText(const mode_records::ShadowMatchResult& result);

private:
    QCoro::Task<> startShadowMatchOnLane();
    QCoro::Task<> countLaneShot(training::Shot shot);
    void tick();
    void revealOpponentShot();
    mode_records::ShadowMatchResult enrichLaneResult(mode_records::ShadowMatchResult result) const;
    void deliverShadowMatchResult(const mode_records::ShadowMatchResult& result, bool finish);

    historical::HistoricalAthleteEntry m_opponent;
    modes::ModeTimerSource& m_timers;
    ShadowMatch m_engine;
    lane_display::SoloModeHost* m_host = nullptr;
    lane_display::ModeResultNotifier m_resultNotifier;
    bool m_active = false;
    mode_records::SeriesShots m_opponentSeries;
    int m_revealCount = 0;
    training::EventType m_event = training::EventType::airPistol10m;
    int m_shotLimit = 60;
    QString m_shooterName;
    QString m_nation;
    bool m_finished = false;
    bool m_firstRevealDone = false;
    bool m_disposed = false;
    QList<training::Shot> m_userShots;
    std::unique_ptr<modes::ModeTimer> m_revealTimer;
    std::unique_ptr<modes::ModeTimer> m_ticker;
    ShadowMatchStoppedSink m_stoppedSink;
    ShadowMatchHistorySink m_historySink;
    // The lane's recorded session, read once it is recorded: a stopped lane no longer tells it.
    QString m_sessionId;
    std::optional<mode_records::ShadowMatchResult> m_result;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Last, so that it goes first: no queued job outlives the members it reads.
    modes::ModeWorkQueue m_work;
};

} // namespace tarvex::shadow
