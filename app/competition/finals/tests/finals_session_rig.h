/*
 * Runs a real FinalsSessionService over the fixture's repository with recorded speech, sound and
 * range hooks. A test calls start or resume, feeds shots through shot or fireAll, and then
 * compares RangeRecord, spoken and tones with what it expects. Range commands of different kinds
 * go into one list, so their order relative to each other can be checked too.
 */
#pragma once

#include "audio/finals_voice_backend.h"
#include "competition/finals/announcer.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_session_service.h"
#include "training/shot.h"

#include <QStringList>

#include <functional>
#include <memory>

#include "finals_fixture.h"
#include "manual_finals_clock.h"
#include "recording_sound_player.h"
#include "recording_speech_engine.h"
#include "tests/support/event_loop.h"

namespace tarvex::finals::test
{

// What the session did on the range, as the hooks saw it.
struct RangeRecord {
    // One text per command in the order they came, such as "arm 1,2,3", "release" or "restore
    // 2->9".
    QStringList calls;
    QList<Json> laneTimers; // lane_finals_timer to lane 3's displays
    QList<int> relayTimers; // FINALS_TIMER values to lane 3
    QStringList logLines;
    // Lanes that startRelayOnTargets reports as live; a test takes a lane out to make its target
    // missing.
    QList<int> live { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    // The answer restoreToNewTarget gives; the call is recorded either way.
    bool restoreWorks = true;
};

// Lane L scores 10.0 + L/10: lane 1 is always lowest, so the ranks come out by lane.
inline double sessionScore(int lane)
{
    return 10.0 + lane / 10.0;
}

// The fixture and the range record are held by reference, so both must outlive the rig.
class SessionRig
{
public:
    explicit SessionRig(FinalsFixture& fx, std::shared_ptr<ManualFinalsClock> clock, RangeRecord& range)
        : m_fx(fx)
        , m_range(range)
        , m_backend([] { return std::make_unique<tarvex::audio::test::RecordingSpeechEngine>(); },
              m_players.factory())
        , m_announcer(m_backend)
    {
        // Connected before the service exists, so whatever it announces from its construction on
        // is recorded.
        QObject::connect(&m_announcer, &Announcer::announced, &m_announcer,
            [this](const QString& text) { spoken.append(text); });
        QObject::connect(&m_announcer, &Announcer::tonePlayed, &m_announcer,
            [this](FinalsTone tone) { tones.append(storedName(tone)); });
        FinalsSessionHooks hooks;
        hooks.onArmLanes = [this](const QList<int>& lanes) { m_range.calls.append(lanesCall("arm", lanes)); };
        hooks.onDisarmLanes
            = [this](const QList<int>& lanes) { m_range.calls.append(lanesCall("disarm", lanes)); };
        hooks.onStartLanes
            = [this](const QList<int>& lanes) { m_range.calls.append(lanesCall("start", lanes)); };
        hooks.onRelease = [this] { m_range.calls.append(QStringLiteral("release")); };
        hooks.onLogLine = [this](const QString& text) { m_range.logLines.append(text); };
        hooks.onViolation = [this](int lane, double score) {
            m_range.calls.append(QStringLiteral("violation %1 %2").arg(lane).arg(score));
        };
        // An absent afterShot is written as -1, so "void 2 match" lines always end in a number.
        // The last two arguments are not recorded.
        hooks.onVoidLaneShot = [this](int lane, bool sighter, const QString& kind,
                                   std::optional<int> afterShot, std::optional<int>, std::optional<double>) {
            m_range.calls.append(QStringLiteral("void %1 %2 %3 %4")
                                     .arg(lane)
                                     .arg(sighter ? "sighter" : "match", kind)
                                     .arg(afterShot.value_or(-1)));
        };
        // Keeps the finalists' order: entries on lanes 1, 2 and 3 with lane 2 not live give 1, 3.
        hooks.startRelayOnTargets = [this](Final, QList<FinalsEntry> entries) -> QCoro::Task<QList<int>> {
            QList<int> live;
            for (const FinalsEntry& e : entries) {
                if (m_range.live.contains(e.lane)) {
                    live.append(e.lane);
                }
            }
            co_return live;
        };
        hooks.competitionNameOf
            = [](QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("Spring Open"); };
        hooks.toLaneDisplays = [this](int lane, const Json& message) {
            // Only lane 3 is kept, so a message sent to eight lanes adds one entry, not eight.
            if (lane == 3) {
                m_range.laneTimers.append(message);
            }
        };
        hooks.relayToLane = [this](int lane, const QString& type, const Json& data) {
            // Other message types to lane 3 are dropped here, which leaves a plain list of
            // remaining values.
            if (lane == 3 && type == QLatin1String("FINALS_TIMER")) {
                m_range.relayTimers.append(data.at("remaining").get<int>());
            }
        };
        hooks.restoreToNewTarget = [this](int from, int to, FinalsEntry) -> QCoro::Task<bool> {
            m_range.calls.append(QStringLiteral("restore %1->%2").arg(from).arg(to));
            co_return m_range.restoreWorks;
        };
        service = std::make_unique<FinalsSessionService>(*m_fx.repo, m_announcer, hooks, clock);
        service->setConfirmGateEnabled(true);
    }

    static QString lanesCall(const char* what, const QList<int>& lanes)
    {
        QStringList parts;
        for (int lane : lanes) {
            parts.append(QString::number(lane));
        }
        return QString::fromLatin1(what) + QLatin1Char(' ') + parts.join(QLatin1Char(','));
    }

    // Runs the service's coroutine to its end and returns its text; an exception inside it reaches
    // the test through await.
    QString start(const QString& id = QStringLiteral("f1")) { return m_fx.await(service->startFinal(id)); }

    QString resume(const QString& id = QStringLiteral("f1")) { return m_fx.await(service->resumeFinal(id)); }

    void shot(int lane, double score, bool sighter = false)
    {
        tarvex::training::Shot s;
        s.x = 1.5;
        s.y = -2.0;
        s.decimalScore = score;
        // Starts from the same value as ManualFinalsClock but does not follow it: the first shot
        // is 1 ms later, the second 2 ms, however far the clock was advanced. No two shots of a
        // rig share a time.
        s.timestamp = QDateTime::fromMSecsSinceEpoch(1767261600000 + (++m_shotTime));
        service->onFinalsShot(lane, s, sighter);
    }

    // Every armed lane fires once.
    void fireAll(const std::function<double(int)>& score = sessionScore)
    {
        // Needs a final that is started or resumed, so that there is an engine. The list is copied
        // because a shot that closes the window empties the engine's own list during the loop.
        const QList<int> lanes = service->engine()->state().armedLanes;
        for (int lane : lanes) {
            shot(lane, score(lane));
        }
    }

    void settle()
    {
        // The condition never holds, so the wait runs to its limit and queued events get their
        // turn.
        tarvex::test::waitUntil([] { return false; }, 5);
    }

    QStringList spoken;
    QStringList tones;
    std::unique_ptr<FinalsSessionService> service;

private:
    FinalsFixture& m_fx;
    RangeRecord& m_range;
    // Declared before m_backend, which takes its factory, and m_backend before m_announcer, which
    // is built on it.
    tarvex::audio::test::RecordingPlayerFactory m_players;
    tarvex::audio::FinalsVoiceBackend m_backend;
    Announcer m_announcer;
    qint64 m_shotTime = 0;
};

} // namespace tarvex::finals::test
