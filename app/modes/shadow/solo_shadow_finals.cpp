/*
 * Runs a race against a medalist on top of a solo final on a lane. start() launches the final,
 * listens to it and queues startJob(), which starts the race engine once the session is recorded.
 * Shots reach count() from the lane or from the final's zero stream, and m_clock decides when
 * reveal() runs. A completed final queues completionJob(), while stop() judges an interrupted race
 * itself. m_started and m_completed mark the span in which shots and reveals count.
 */
#include "modes/shadow/solo_shadow_finals.h"

#include "platform/debug_log.h"

#include <QDateTime>

#include <cmath>

namespace tarvex::shadow
{

namespace
{

void laneLine(const QString& text)
{
    debugPrint(QStringLiteral("[SoloShadowFinals] ") + text);
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// A missing key and a value that is not a string both give an empty string, which start() treats
// as not provided.
QString metadataText(const Json& metadata, const char* key)
{
    const auto found = metadata.find(key);
    return found != metadata.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                         : QString();
}

} // namespace

SoloShadowFinals::SoloShadowFinals(historical::HistoricalAthleteEntry medalist,
    ShadowFinalsHistoryWriter writer, modes::ModeTimerSource& timers)
    : modes::SoloFinalsMode(timers)
    , m_medalist(std::move(medalist))
    , m_writer(std::move(writer))
    , m_engine([](const QString& text, LogLevel) { debugPrint(QStringLiteral("[ShadowFinals] ") + text); })
    , m_clock(timers,
          [this] {
              // The final can show LOAD before startJob() has started the engine; such a trigger
              // reveals nothing.
              if (m_engine.isActive()) {
                  reveal();
              }
          })
    , m_work([](const QString& error) {
        laneLine(QStringLiteral("queued work failed: ") + error + QLatin1Char('\n'));
    })
{
}

// Suspended jobs hold their own reference to the flag, so they can still read it once this object
// is gone. The connections are cut because their handlers capture this object, while their context
// is the final, which would not end them on our destruction.
SoloShadowFinals::~SoloShadowFinals()
{
    *m_alive = false;
    for (const QMetaObject::Connection& connection : m_finalsConnections) {
        QObject::disconnect(connection);
    }
}

void SoloShadowFinals::attach(lane_display::SoloModeHost* host)
{
    // The host may be null, and each use below checks for that.
    m_host = host;
    modes::SoloFinalsMode::attach(host);
}

void SoloShadowFinals::start(const lane_display::SoloModeStartContext& context)
{
    m_event = context.event;
    m_shooterName = context.shooterName;
    m_playerId = context.playerId;
    // Without a tier in the metadata, m_tier keeps the value it already had.
    if (const QString tier = metadataText(context.metadata, "shadowFinalsTier"); !tier.isEmpty()) {
        m_tier = tier;
    }
    m_eventCode = metadataText(context.metadata, "shadowFinalsEventCode");
    m_nation = metadataText(context.metadata, "shadowFinalsNation");
    // The base class starts first, because the connections below need the final that engine()
    // returns.
    modes::SoloFinalsMode::start(context);
    if (modes::SoloFinals* finals = engine()) {
        m_finalsConnections << QObject::connect(
            finals, &modes::SoloFinals::stateChanged, finals, [this] { onFinalsState(); });
        m_finalsConnections << QObject::connect(
            finals, &modes::SoloFinals::zeroShot, finals, [this](const Json& map) {
                if (!m_started || m_completed) {
                    return;
                }
                // The final reports a zero as JSON, so a match shot is rebuilt from it. Missing
                // scores count as 0, and a missing or unreadable timestamp becomes the current
                // time.
                training::Shot zero;
                zero.score = map.value("score", 0);
                zero.decimalScore = map.value("decimalScore", 0.0);
                QDateTime at;
                if (const auto stamp = map.find("timestamp"); stamp != map.end() && stamp->is_string()) {
                    at = QDateTime::fromString(
                        QString::fromStdString(stamp->get<std::string>()), Qt::ISODateWithMs);
                }
                zero.timestamp = at.isValid() ? at : QDateTime::currentDateTime();
                zero.type = training::ShotType::match;
                count(zero);
            });
    }
    m_work.enqueue([this] { return startJob(); });
}

QCoro::Task<> SoloShadowFinals::startJob()
{
    // Copied before the await, since the object may be destroyed while the job is suspended.
    const std::shared_ptr<bool> alive = m_alive;
    if (m_host == nullptr) {
        co_return;
    }
    co_await m_host->awaitSessionRecorded();
    // The flag has to be tested first: m_disposed and m_host are members and may be read only if
    // the object still exists.
    if (!*alive || m_disposed || m_host == nullptr) {
        co_return;
    }
    m_sessionId = m_host->currentSessionIdOf();
    // Shots fired before this point are not counted in the race. If the engine refuses, m_started
    // stays false and count(), reveal() and completionJob() return early, while the final itself
    // goes on.
    m_started = m_engine.start(shadowFinalsTitle(m_event), m_event, m_medalist, m_tier,
        m_shooterName.isEmpty() ? QStringLiteral("YOU") : m_shooterName, m_nation);
    if (m_started) {
        m_host->notifyChanged();
    } else {
        laneLine(QStringLiteral("opponent ") + m_medalist.name
            + QStringLiteral(" does not carry 24 shots — the race is inert for this session"));
    }
}

void SoloShadowFinals::onShot(const training::Shot& shot, bool isSighting)
{
    // The final's zeros reach the race through its own stream only; the lane does not hand
    // injected shots back, so a zero is counted once.
    if (!isSighting) {
        count(shot);
    }
    // The final gets the shot after the race has counted it, so a state change caused by this shot
    // finds the race up to date.
    modes::SoloFinalsMode::onShot(shot, isSighting);
}

void SoloShadowFinals::count(const training::Shot& shot)
{
    if (!m_started || m_completed || !m_engine.isActive()) {
        return;
    }
    const std::optional<ShadowFinalsShotOutcome> outcome = m_engine.processUserShot(shot);
    if (m_host != nullptr) {
        m_host->notifyChanged();
    }
    if (!outcome) {
        return;
    }
    laneLine(QStringLiteral("shot %1: user %2 | opp %3 | gap %4")
                 .arg(outcome->shotNumber)
                 .arg(oneDecimal(outcome->userScore), oneDecimal(outcome->opponentScore),
                     oneDecimal(outcome->gap)));
    // Reached only for a shot the engine accepted, so a rejected one never arms a reveal.
    m_clock.afterShot(*outcome);
}

void SoloShadowFinals::reveal()
{
    if (!m_started || m_completed) {
        return;
    }
    // Read before the reveal, so n + 1 is the 1-based number of the shot about to show.
    const int n = m_engine.opponentShotsRevealed();
    const std::optional<historical::HistoricalShot> shot = m_engine.revealNextOpponentShot();
    if (!shot) {
        return;
    }
    if (m_host != nullptr) {
        m_host->notifyChanged();
    }
    laneLine(QStringLiteral("opponent shot %1 revealed (stage %2, score %3)")
                 .arg(n + 1)
                 .arg(mode_records::stageIndexOfShot(n + 1) + 1)
                 .arg(shot->score));
}

void SoloShadowFinals::onFinalsState()
{
    modes::SoloFinals* finals = engine();
    if (finals == nullptr) {
        return;
    }
    m_clock.onFinalsState(finals->state());
    // The final may report further changes in its completed phase, and m_completed is set only
    // once the job has run. The second flag keeps the job from being queued twice in between.
    if (finals->phase() == modes::SoloFinalsPhase::completed && !m_completed && !m_completionScheduled) {
        m_completionScheduled = true;
        m_work.enqueue([this] { return completionJob(); });
    }
}

QCoro::Task<> SoloShadowFinals::completionJob()
{
    // Checked again because stop() or dispose() may have come between queueing and running.
    if (m_completed || m_disposed || !m_started) {
        co_return;
    }
    int revealed = 0;
    // Reveals without waiting for the clock until the recorded shots run out: after 22 reveals of
    // 24, two more follow and the host is notified once.
    while (m_engine.revealNextOpponentShot()) {
        ++revealed;
    }
    if (revealed > 0) {
        laneLine(QStringLiteral(
            "completion: revealed the medalist's remaining %1 shot(s) so the head-to-head covers all 24")
                     .arg(revealed));
        if (m_host != nullptr) {
            m_host->notifyChanged();
        }
    }
    std::optional<mode_records::ShadowFinalsResult> result = m_engine.computeResult();
    if (!result) {
        co_return;
    }
    // The verdict is announced and published before the write, so a slow or failed write does not
    // hold it back.
    finish(*result);
    if (m_playerId && m_sessionId && !m_sessionId->isEmpty() && m_writer) {
        const std::shared_ptr<bool> alive = m_alive;
        // Past the await only the coroutine's own variables are used, since the object may be gone
        // by then. Keep member access out of that part.
        const QString session = *m_sessionId;
        try {
            co_await m_writer(session, *m_playerId, m_eventCode, *result);
            laneLine(QStringLiteral("match filed against session ") + session);
        } catch (const std::exception& e) {
            laneLine(QStringLiteral("history write failed: ") + QString::fromUtf8(e.what()));
        }
    }
}

void SoloShadowFinals::stop(lane_display::SoloModeStopReason reason)
{
    // Cancelled first, so that no timed reveal follows the verdict.
    m_clock.cancel();
    // Other stop reasons, and a race in which the shooter has not fired, end without a verdict.
    if (reason == lane_display::SoloModeStopReason::stopped && m_started && !m_completed
        && m_engine.userShotCount() > 0) {
        // A stopped race is judged shot for shot: the medalist's shots a reveal had not reached yet
        // (the one after a quick pair, the one waiting for the next LOAD) up to as many as the
        // shooter fired; the later ones stay unrevealed.
        while (m_engine.opponentShotsRevealed() < m_engine.userShotCount()
            && m_engine.revealNextOpponentShot()) { }
        if (std::optional<mode_records::ShadowFinalsResult> result = m_engine.computeResult()) {
            // When the host is no longer valid, the result goes to the sink instead of being
            // announced. finish() is bypassed on this path, so the completed flag and m_result are
            // set here.
            if (m_host != nullptr && !m_host->valid() && m_stoppedSink) {
                m_completed = true;
                m_result = *result;
                m_stoppedSink(*result, verdictLine(*result), m_playerId);
            } else {
                finish(*result);
            }
        }
    }
    // A judged race is already marked completed here, so a state change raised by the base class
    // queues no completion job.
    modes::SoloFinalsMode::stop(reason);
}

void SoloShadowFinals::finish(mode_records::ShadowFinalsResult result)
{
    // The first verdict stands; a later call changes nothing.
    if (m_completed || m_disposed) {
        return;
    }
    // Set before the host and the listeners are called, so a shot or reveal they trigger is
    // ignored.
    m_completed = true;
    m_clock.cancel();
    if (m_host != nullptr) {
        m_host->announce(verdictLine(result));
    }
    // Stored before publishing, so a listener that reads m_result finds the new one.
    m_result = result;
    Json published = Json::object();
    published["result"] = result.toJson();
    published["playerId"] = m_playerId ? Json(*m_playerId) : Json(nullptr);
    m_published.set(published);
}

void SoloShadowFinals::dispose()
{
    // Set first, so that jobs still queued return early and finish() accepts no further result.
    m_disposed = true;
    m_clock.cancel();
    for (const QMetaObject::Connection& connection : m_finalsConnections) {
        QObject::disconnect(connection);
    }
    m_finalsConnections.clear();
    modes::SoloFinalsMode::dispose();
}

QString SoloShadowFinals::verdictLine(const mode_records::ShadowFinalsResult& result)
{
    // The margin is signed and the sentence itself names the winner, so the sign is dropped. A
    // lost race with margin -1.3 reads as the opponent beating you by 1.3 points.
    const QString margin = oneDecimal(std::abs(result.margin));
    if (result.isTied) {
        return QStringLiteral("Final tied with ") + result.opponent.name + QLatin1Char('.');
    }
    if (result.isWin) {
        return QStringLiteral("You beat ") + result.opponent.name + QStringLiteral(" by ") + margin
            + QStringLiteral(" points.");
    }
    return result.opponent.name + QStringLiteral(" beat you by ") + margin + QStringLiteral(" points.");
}

} // namespace tarvex::shadow
