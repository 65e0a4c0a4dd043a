/*
 * Holds the state of one solo match and derives counts, pages and phases from it and the session
 * preset. Starting a match picks the phase and clock by mode and builds empty series; clearing
 * keeps those series but empties them and resets the totals. Changes reach listeners through a
 * signal that can be held back, so that several requests made under a hold end in one emission.
 */
#include "solo/screen/solo_match.h"

#include "platform/app_logger.h"
#include "solo/screen/match_setup.h"
#include "training/event_rules.h"

#include <QUuid>

namespace tarvex::solo
{

using training::MatchMode;
using training::MatchPhase;
using namespace std::chrono_literals;

SoloMatch::SoloMatch(training::SessionTimingPreset preset, QObject* parent)
    : QObject(parent)
    , m_preset(std::move(preset))
{
    state.selectedPlayer = presetPlayer();
}

void SoloMatch::requestUpdate()
{
    if (m_holds > 0) {
        m_updatePending = true;
        return;
    }
    Q_EMIT changed();
}

void SoloMatch::releaseUpdates()
{
    // Holds nest. With two holds and a pending request, the first release lowers the count to 1
    // and returns, and the second reaches 0 and emits once. A release without a hold is ignored,
    // so the count never goes negative.
    if (m_holds == 0 || --m_holds > 0 || !m_updatePending) {
        return;
    }
    // Cleared before the signal, so a listener that takes and releases a hold of its own does not
    // emit this same update again.
    m_updatePending = false;
    Q_EMIT changed();
}

std::optional<players::Player> SoloMatch::presetPlayer() const
{
    if (!m_preset.player) {
        return std::nullopt;
    }
    return *m_preset.player;
}

std::optional<training::EventType> SoloMatch::event() const
{
    // An event set in the preset wins over the player's primary event.
    if (m_preset.eventType) {
        return m_preset.eventType;
    }
    return playerEvent();
}

std::optional<training::EventType> SoloMatch::playerEvent() const
{
    if (!m_preset.player) {
        return std::nullopt;
    }
    return players::primaryEventType(*m_preset.player);
}

bool SoloMatch::isMatchTypeMode() const
{
    return m_preset.mode == MatchMode::match40 || m_preset.mode == MatchMode::match60
        || training::isFinalsMode(m_preset.mode);
}

int matchShotCountOf(const QList<training::Series>& series)
{
    int shots = 0;
    for (const training::Series& one : series) {
        shots += static_cast<int>(one.shots.size());
    }
    return shots;
}

int SoloMatch::matchShotCount() const
{
    return matchShotCountOf(state.series);
}

int SoloMatch::allShotCount() const
{
    int shots = 0;
    for (const training::Series& series : state.series) {
        shots += static_cast<int>(series.shots.size() + series.sightingShots.size());
    }
    return shots;
}

int SoloMatch::initialSeriesPage() const
{
    bool hasSighting = false;
    for (const training::Series& series : state.series) {
        if (!series.sightingShots.isEmpty()) {
            hasSighting = true;
            break;
        }
    }
    // Shown sighting shots take one page in front of the series, whichever series holds them:
    // series index 2 is then page 3, otherwise page 2.
    return state.currentSeriesIndex + ((state.showSightingShots && hasSighting) ? 1 : 0);
}

void SoloMatch::setCurrentSeriesIndex(int index)
{
    state.currentSeriesIndex = index;
    Q_EMIT currentSeriesChanged(index);
}

void SoloMatch::startNewMatch(const std::function<std::chrono::seconds(MatchPhase)>& firstPhaseTime)
{
    const MatchMode mode = m_preset.mode;
    if (training::isFinalsMode(mode)) {
        state.phase = MatchPhase::match;
        state.timeLeft = 0s;
    } else if (mode == MatchMode::practice) {
        state.phase = MatchPhase::match;
        state.timeLeft = 0s;
        state.isPaused = false;
    } else {
        state.phase = m_preset.includeSighting ? MatchPhase::sighting : MatchPhase::match;
        // The callback is asked only in this branch; finals and practice start with zero time left
        // and never call it.
        state.timeLeft = firstPhaseTime(state.phase);
    }
    state.startTime = QDateTime::currentDateTime();
    state.elapsed = 0s;
    state.shotsRemaining = m_preset.shotCount;

    const int seriesCount = seriesCountFor(m_preset, event());
    state.series.clear();
    for (int i = 0; i < seriesCount; ++i) {
        training::Series series;
        series.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        series.sessionId = state.sessionId;
        series.index = i;
        state.series.append(series);
    }
    // Assigned directly, so unlike setCurrentSeriesIndex this start emits no currentSeriesChanged.
    state.currentSeriesIndex = 0;
}

void SoloMatch::createSessionMetadata(const std::optional<training::Session>& resume)
{
    training::SessionMetadata metadata;
    metadata.id = training::SessionMetadata::idForSession(state.sessionId);
    metadata.sessionId = state.sessionId;
    metadata.seriesCompleted = 0;
    metadata.shotsFired = 0;
    metadata.timeElapsed = 0;
    // A resumed session supplies its own remaining time, cut down to whole seconds; a new one
    // takes the clock as it stands, so the match must be started before this runs.
    metadata.timeRemaining = static_cast<int>(resume
            ? std::chrono::duration_cast<std::chrono::seconds>(resume->remainingTime).count()
            : static_cast<qint64>(state.timeLeft.count()));
    state.sessionMetadata = metadata;
}

void SoloMatch::clearShots(std::chrono::seconds phaseTime)
{
    state.timeLeft = phaseTime;
    state.elapsed = 0s;
    state.shotsRemaining = m_preset.shotCount;
    state.totalScore = 0.0;
    state.totalDecimalScore = 0.0;
    for (training::Series& series : state.series) {
        // The series objects stay, with their ids and indexes; only shots and totals go.
        series.shots.clear();
        series.sightingShots.clear();
        series.totalScore = 0;
        series.decimalTotalScore = 0.0;
    }
    setCurrentSeriesIndex(0);
    // Only a running match goes back, to the earliest phase the preset includes; a match cleared
    // during preparation or sighting stays in that phase.
    if (state.phase == MatchPhase::match) {
        state.phase = m_preset.includePreparation ? MatchPhase::preparation
            : m_preset.includeSighting            ? MatchPhase::sighting
                                                  : MatchPhase::match;
    }
    state.announcedCallouts.clear();
    // The cleared session replaces the stored one at the next save.
    state.needsSave = true;
}

} // namespace tarvex::solo

#include "moc_solo_match.cpp"
