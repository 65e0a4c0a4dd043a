#pragma once

#include "modes/mode_work_queue.h"
#include "modes/records/shadow_finals_result.h"
#include "modes/shadow/shadow_finals.h"
#include "modes/shadow/shadow_reveal_clock.h"
#include "modes/solo_finals_mode.h"

#include <QCoroTask>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::shadow
{

// Files a finished lane race: session id, player id, event code and the result.
using ShadowFinalsHistoryWriter = std::function<QCoro::Task<>(
    QString sessionId, QString playerId, QString eventCode, mode_records::ShadowFinalsResult result)>;

// Where the result of a stopped session goes: the lane has let go of the mode by then, so the
// result cannot wait in the mode's notifier for the screen. Given the verdict line and player id.
using ShadowFinalsStoppedSink = std::function<void(
    const mode_records::ShadowFinalsResult& result, const QString& verdict, std::optional<QString> playerId)>;

// The Rizuro Vorize race on a lane display, over the lane's solo final: the user's match shots and
// the final's unfired zeros into the engine, the medalist's reveals, the verdict announced and
// published at the end (or at a stop), and the race filed when the final completes.
class SoloShadowFinals : public modes::SoloFinalsMode
{
public:
    SoloShadowFinals(historical::HistoricalAthleteEntry medalist, ShadowFinalsHistoryWriter writer,
        modes::ModeTimerSource& timers = modes::loopTimerSource());
    ~SoloShadowFinals() override;

    QString soloModeKey() const override { return QStringLiteral("shadowFinals"); }
    void attach(lane_display::SoloModeHost* host) override;
    void start(const lane_display::SoloModeStartContext& context) override;
    void onShot(const training::Shot& shot, bool isSighting) override;
    bool listensToShots() const override { return true; }
    void stop(lane_display::SoloModeStopReason reason) override;
    void dispose() override;
    QList<lane_display::ModeResultNotifier*> resultNotifiers() override { return { &m_published }; }

    void setStoppedSink(ShadowFinalsStoppedSink sink) { m_stoppedSink = std::move(sink); }

    ShadowFinals& race() { return m_engine; }
    const std::optional<QString>& playerId() const { return m_playerId; }
    const QString& shooterName() const { return m_shooterName; }
    // The published result, while the notifier holds it.
    const std::optional<mode_records::ShadowFinalsResult>& result() const { return m_result; }
    bool started() const { return m_started; }

    // "Final tied with X.", "You beat X by 1.3 points.", "X beat you by 0.4 points."
    static QString verdictLine(const mode_records::ShadowFinalsResult& result);

private:
    void count(const training::Shot& shot);
    void reveal();
    void onFinalsState();
    void finish(mode_records::ShadowFinalsResult result);
    QCoro::Task<> startJob();
    QCoro::Task<> completionJob();

    historical::HistoricalAthleteEntry m_medalist;
    ShadowFinalsHistoryWriter m_writer;
    ShadowFinals m_engine;
    ShadowRevealClock m_clock;
    lane_display::SoloModeHost* m_host = nullptr;
    training::EventType m_event = training::EventType::airPistol10m;
    QString m_shooterName;
    std::optional<QString> m_playerId;
    QString m_tier = QStringLiteral("international");
    QString m_eventCode;
    QString m_nation;
    std::optional<QString> m_sessionId;
    bool m_started = false;
    bool m_completed = false;
    bool m_completionScheduled = false;
    bool m_disposed = false;
    QList<QMetaObject::Connection> m_finalsConnections;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    ShadowFinalsStoppedSink m_stoppedSink;
    lane_display::ModeResultNotifier m_published;
    // Last, so that it goes first: no queued job outlives the members it reads.
    modes::ModeWorkQueue m_work;
    std::optional<mode_records::ShadowFinalsResult> m_result;
};

} // namespace tarvex::shadow
