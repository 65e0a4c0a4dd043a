/*
 * Runs a solo final on a lane by standing between the lane's host and the SoloFinals engine that
 * start creates. The engine's signals become host calls for phase, clock badge, sighting display
 * and zeros. Shots come in through ignoresShot, transformShot and onShot, which go by the engine's
 * phase, step and late flag. attach must set the host before start; without an engine the shot
 * methods refuse and change nothing.
 */
#include "modes/solo_finals_mode.h"

#include "lane_display/display_state.h"
#include "platform/debug_log.h"

#include <QDateTime>

namespace tarvex::modes
{

SoloFinalsMode::SoloFinalsMode(ModeTimerSource& timers)
    : m_timers(timers)
{
}

SoloFinalsMode::~SoloFinalsMode()
{
    release();
}

// Does nothing without a host or after dispose. After a plain stop it can run again, since release
// leaves the host and m_disposed alone.
void SoloFinalsMode::start(const lane_display::SoloModeStartContext& context)
{
    if (m_host == nullptr || m_disposed) {
        return;
    }
    lane_display::SoloModeHost* host = m_host;
    m_engine = std::make_unique<SoloFinals>([host](const QString& text) { host->announce(text); }, m_timers);
    // With no last phase, the new engine's first state counts as a phase change.
    m_lastPhase.reset();
    SoloFinals* engine = m_engine.get();
    m_connections << QObject::connect(engine, &SoloFinals::stateChanged, engine, [this] { onEngineState(); });
    m_connections << QObject::connect(
        engine, &SoloFinals::remainingChanged, engine, [this] { publishBadge(); });
    m_connections << QObject::connect(engine, &SoloFinals::showSightingShotsChanged, engine,
        [host](bool show) { host->setShowSightingShots(show); });
    m_connections << QObject::connect(
        engine, &SoloFinals::seriesAdvanced, engine, [this] { publishBadge(); });
    m_connections << QObject::connect(
        engine, &SoloFinals::zeroShot, engine, [this](const Json& map) { injectZero(map); });
    // Comes after the connections, so that the changes of this first phase already reach the host.
    engine->updatePhase(context.startsInSighting ? SoloFinalsPhase::sighting : SoloFinalsPhase::firstStage);
}

void SoloFinalsMode::onEngineState()
{
    if (!m_engine || m_host == nullptr) {
        return;
    }
    const SoloFinalsPhase phase = m_engine->phase();
    // A new step within a phase also signals stateChanged, so the host is told of a phase only on
    // entry.
    if (m_lastPhase != phase) {
        m_lastPhase = phase;
        if (phase == SoloFinalsPhase::completed) {
            m_host->finishSession();
        } else if (phase == SoloFinalsPhase::firstStage || phase == SoloFinalsPhase::secondStage) {
            if (m_host->displayStateOf().phase != training::MatchPhase::match) {
                m_host->changePhase(training::MatchPhase::match, qint64(m_host->matchDurationOf()) * 1000);
            }
        }
    }
    // If finishSession has ended the mode, m_engine is null by now and publishBadge returns early.
    publishBadge();
}

void SoloFinalsMode::publishBadge()
{
    if (!m_engine || m_host == nullptr) {
        return;
    }
    const FinalsBadge badge = m_engine->badge();
    m_host->publishClockBadge(badge.text, badge.seconds);
}

void SoloFinalsMode::injectZero(const Json& map)
{
    if (m_host == nullptr) {
        return;
    }
    training::Shot shot;
    shot.x = 0.0;
    shot.y = 0.0;
    const auto score = map.find("score");
    shot.score = score != map.end() && score->is_number() ? score->get<int>() : 0;
    const auto decimal = map.find("decimalScore");
    shot.decimalScore = decimal != map.end() && decimal->is_number() ? decimal->get<double>() : 0.0;
    shot.isInnerTen = false;
    QDateTime at;
    if (const auto stamp = map.find("timestamp"); stamp != map.end() && stamp->is_string()) {
        at = QDateTime::fromString(QString::fromStdString(stamp->get<std::string>()), Qt::ISODateWithMs);
    }
    // An absent or unreadable timestamp falls back to the current time.
    shot.timestamp = at.isValid() ? at : QDateTime::currentDateTime();
    shot.type = training::ShotType::match;
    // Indexes count from 0: with 12 match shots on the host, the zero gets index 12.
    shot.index = static_cast<int>(m_host->displayStateOf().matchShots.size());
    shot.radius = 0.0;
    shot.angle = 0.0;
    shot.miss = true;
    shot.wasUndone = false;
    m_host->injectShot(shot);
}

// An empty string means the shot is not refused. The break is tested before the firing window,
// which a break closes too, so that each gets its own wording.
QString SoloFinalsMode::ignoresShot(bool isSighting) const
{
    if (!m_engine || isSighting || m_engine->phase() == SoloFinalsPhase::sighting) {
        return {};
    }
    // The same words the solo shooting screen logs for the shots its final does not take.
    if (m_engine->phase() == SoloFinalsPhase::completed) {
        return QStringLiteral("Shot ignored - match is already complete");
    }
    if (m_engine->isBreak()) {
        return QStringLiteral("Shot ignored - break period active");
    }
    if (!m_engine->firingWindowOpen()) {
        return QStringLiteral("Shot ignored - load command active");
    }
    return {};
}

std::optional<training::Shot> SoloFinalsMode::transformShot(const training::Shot& shot, bool isSighting)
{
    if (!m_engine || isSighting || m_engine->phase() == SoloFinalsPhase::sighting || !m_engine->lateFlag()) {
        return std::nullopt;
    }
    // The copy keeps position and time: a late 9.8 stays where it hit but scores 0.
    training::Shot late = shot;
    late.score = 0;
    late.decimalScore = 0.0;
    late.isInnerTen = false;
    late.miss = false;
    debugLog("SoloFinalsMode",
        QStringLiteral("late shot scored as zero (%1, %2)").arg(shot.x, 0, 'f', 1).arg(shot.y, 0, 'f', 1));
    return late;
}

bool SoloFinalsMode::listensToShots() const
{
    return m_engine && m_engine->firingWindowOpen();
}

void SoloFinalsMode::onShot(const training::Shot& shot, bool isSighting)
{
    Q_UNUSED(shot);
    if (m_engine && !isSighting) {
        m_engine->onFinalsShotCompleted();
    }
}

void SoloFinalsMode::onShowSightingShotsChanged(bool show)
{
    // Setting the value can signal the host, so an equal value stops here and the two cannot call
    // each other in circles.
    if (m_engine && m_engine->showSightingShots() != show) {
        m_engine->setShowSightingShots(show);
    }
}

void SoloFinalsMode::skipModePhase()
{
    if (m_engine) {
        m_engine->skipPhaseManually();
    }
}

void SoloFinalsMode::stop(lane_display::SoloModeStopReason reason)
{
    Q_UNUSED(reason);
    release();
}

void SoloFinalsMode::dispose()
{
    m_disposed = true;
    release();
}

// Connections go first, so that nothing the engine emits during dispose reaches the host. A second
// call finds no connections and no engine, so the destructor may follow dispose.
void SoloFinalsMode::release()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections)) {
        QObject::disconnect(connection);
    }
    m_connections.clear();
    if (m_engine) {
        m_engine->dispose();
        // It may be the engine's own signal that ends the mode.
        m_engine.release()->deleteLater();
    }
}

} // namespace tarvex::modes
