/*
 * Puts a saved session back into the HomeScreenState it shares with the screen, in two stages.
 * restore copies the session's own fields and announces them, gives the event loop one turn, then
 * has restoreStoredParts load what the store keeps beside the session and hand it to the finals or
 * three-positions controller. The pause flag and the start of the clock come last, after the
 * stored parts are in place. After each wait the coroutines check that the object and the screen
 * are still there before they touch a member.
 */
#include "solo/screen/session_restore.h"

#include "platform/app_logger.h"
#include "platform/error_text.h"
#include "solo/screen/home_screen_state.h"
#include "solo/screen/match_setup.h"
#include "solo/screen/solo_finals_controller.h"
#include "solo/screen/solo_match.h"
#include "solo/screen/solo_rifle3p_controller.h"
#include "solo/screen/solo_rifle3p_finals_controller.h"
#include "solo/screen/solo_store.h"

#include <QPointer>

#include <QCoroTimer>

#include <algorithm>
#include <exception>

namespace tarvex::solo
{

using training::MatchPhase;
using namespace std::chrono_literals;

namespace
{

const QString kSessionRestoreTag = QStringLiteral("HomeScreen");

} // namespace

SessionRestore::SessionRestore(HomeScreenState& state, const training::SessionTimingPreset& preset,
    std::shared_ptr<SoloStore> store, Screen screen, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_preset(preset)
    , m_store(std::move(store))
    , m_screen(std::move(screen))
{
}

QCoro::Task<> SessionRestore::restore(training::Session session)
{
    QPointer<SessionRestore> self(this);
    try {
        m_state.sessionId = session.id;
        m_state.needsSave = true;
        m_state.phase = session.currentPhase;
        m_state.timeLeft = std::chrono::duration_cast<std::chrono::seconds>(session.remainingTime);
        m_state.shotsRemaining = session.shotsRemaining;
        m_state.startTime = session.startTime;
        // Fractions of a second are cut off: a stored duration of 90 500 ms comes back as 90 s.
        m_state.elapsed = std::chrono::duration_cast<std::chrono::seconds>(session.duration);
        m_state.targetType = session.targetType;
        m_state.series = session.series;

        const int index = restoredSeriesIndex(m_state.series, session.matchType);
        if (m_state.phase == MatchPhase::match || m_state.phase == MatchPhase::complete) {
            m_state.showSightingShots = false;
        }
        m_state.currentSeriesIndex = index;
        m_state.seriesPageIndex = index;
        m_state.totalScore = session.totalScore;
        m_state.totalDecimalScore = session.totalDecimalScore;
        // Has to follow the copied totals, which it may replace, and come before the signals, so
        // that listeners read the corrected values.
        leavePlaceholdersOutOfTotals();
        Q_EMIT currentSeriesChanged(index);
        Q_EMIT changed();

        // The rest of the start-up (controllers, three-positions flags) comes first.
        co_await QCoro::sleepFor(0ms);
        if (!self || !m_screen.isShown()) {
            co_return;
        }
        if (m_store) {
            co_await restoreStoredParts(session);
            if (!self || !m_screen.isShown()) {
                co_return;
            }
        }

        AppLogger::log(QStringLiteral("Session initialized: phase=%1, time=%2s, shotsRemaining=%3")
                           .arg(training::valueName(m_state.phase))
                           .arg(m_state.timeLeft.count())
                           .arg(m_state.shotsRemaining),
            kSessionRestoreTag);

        m_state.isPaused = session.isPaused;
        if (!session.isPaused) {
            m_screen.startClock();
        }
        Q_EMIT changed();
    } catch (const std::exception& e) {
        // What was copied before the failure stays in the state; nothing is rolled back.
        if (self) {
            AppLogger::log(
                QStringLiteral("Error initializing from session: ") + errorText(e), kSessionRestoreTag, LogLevel::error);
        }
    }
}

QCoro::Task<> SessionRestore::restoreStoredParts(training::Session session)
{
    QPointer<SessionRestore> self(this);
    // A local share of ownership keeps the store alive through the waits even if this object, and
    // m_store with it, is destroyed.
    std::shared_ptr<SoloStore> store = m_store;
    const Json row = co_await store->loadSessionMetadataRow(session.id);
    if (!self || !m_screen.isShown()) {
        co_return;
    }
    if (row.is_object() && !row.empty()) {
        m_state.sessionMetadata = training::SessionMetadata::fromMap(row);
    }

    if (training::isFinalsMode(m_preset.mode) && !m_state.isRifle3PFinals) {
        const std::optional<Json> finals = co_await store->loadFinalsState(session.id);
        if (!self || !m_screen.isShown()) {
            co_return;
        }
        // Without a stored object neither the controller nor the time is touched, so the remaining
        // time copied from the session stands. An object with a missing or unknown phase name
        // counts as sighting.
        if (finals && finals->is_object()) {
            FinalsPhase phase = FinalsPhase::sighting;
            const auto name = finals->find("currentPhase");
            if (name != finals->end() && name->is_string()) {
                phase = training::tryFromStoredName<FinalsPhase>(name->get<QString>()).value_or(FinalsPhase::sighting);
            }
            if (SoloFinalsController* controller = m_screen.finalsController()) {
                controller->resumeFromShots(phase, matchShotCountOf(m_state.series));
            }
            const auto limit = finals->find("timeLimit");
            // Set after resumeFromShots, so the stored limit replaces any time the controller put
            // there. A missing or non-numeric limit gives zero, not the session's remaining time.
            m_state.timeLeft
                = (limit != finals->end() && limit->is_number()) ? std::chrono::seconds(limit->get<qint64>()) : 0s;
        }
    }

    // A three-positions final goes on from its recorded match shots rather than from its sighting.
    if (m_state.isRifle3PFinals && m_screen.rifle3PFinalsController) {
        if (SoloRifle3PFinalsController* final3P = m_screen.rifle3PFinalsController()) {
            final3P->resumeFromShots(matchShotCountOf(m_state.series));
        }
    }

    if (m_state.isRifle3PMatch && m_screen.rifle3PController()) {
        const std::optional<Json> threePositions = co_await store->loadThreePositionState(session.id);
        if (!self || !m_screen.isShown()) {
            co_return;
        }
        // Asked for again because the controller seen before the load may have gone during the
        // wait.
        SoloRifle3PController* rifle = m_screen.rifle3PController();
        if (!rifle) {
            co_return;
        }
        if (threePositions) {
            rifle->restoreState(*threePositions);
        } else if (m_state.phase == MatchPhase::match || m_state.phase == MatchPhase::complete) {
            // With no stored state the count comes from the session: 60 shots with 22 remaining
            // hands 38 to the controller. In preparation or sighting the controller is left as it
            // is.
            rifle->reconcileCounts(m_preset.shotCount - session.shotsRemaining, m_screen.shotsPerPosition());
        }
        // Replaces the choice restore made from the phase alone, since the controller can be in a
        // position sighting while the session's phase is match.
        m_state.showSightingShots = rifle->isInitialSighting() || rifle->isSightingPhase();
    }
}

// A recovered session's stored totals may count the stand-ins of its lost shots; its totals are
// then those of its real match shots.
void SessionRestore::leavePlaceholdersOutOfTotals()
{
    const auto hasPlaceholder = [](const training::Series& series) {
        return std::any_of(series.shots.begin(), series.shots.end(),
            [](const training::Shot& shot) { return shot.isPlaceholder(); });
    };
    if (std::none_of(m_state.series.begin(), m_state.series.end(), hasPlaceholder)) {
        return;
    }
    m_state.totalScore = 0.0;
    m_state.totalDecimalScore = 0.0;
    for (training::Series& series : m_state.series) {
        series.totalScore = 0;
        series.decimalTotalScore = 0.0;
        for (const training::Shot& shot : series.shots) {
            if (!shot.isPlaceholder()) {
                series.totalScore += shot.score;
                series.decimalTotalScore += shot.decimalScore;
            }
        }
        m_state.totalScore += series.totalScore;
        m_state.totalDecimalScore += series.decimalTotalScore;
    }
}

} // namespace tarvex::solo

#include "moc_session_restore.cpp"
