#pragma once

#include "players/player.h"
#include "solo/screen/home_screen_state.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/session.h"
#include "training/session_timing_preset.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvex::solo
{

// The match shots held in the series.
int matchShotCountOf(const QList<training::Series>& series);

// The match the solo screen runs: its preset, the state every flow of the screen shares, and the
// one update signal they report their changes through.
class SoloMatch : public QObject
{
    Q_OBJECT

public:
    explicit SoloMatch(training::SessionTimingPreset preset, QObject* parent = nullptr);

    HomeScreenState state;

    const training::SessionTimingPreset& preset() const { return m_preset; }
    training::MatchMode mode() const { return m_preset.mode; }
    // QObject's event handler stays reachable beside the accessor below.
    using QObject::event;
    // The preset's event, else the preset player's primary event.
    std::optional<training::EventType> event() const;
    // The event of the preset's player, for the rules that go by the player's event.
    std::optional<training::EventType> playerEvent() const;
    std::optional<players::Player> presetPlayer() const;
    // match40, match60 or a finals-type mode.
    bool isMatchTypeMode() const;

    // False once the screen is disposed; every flow checks it after each wait.
    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }

    // Match shots of all series.
    int matchShotCount() const;
    // Match and sighting shots of all series.
    int allShotCount() const;
    // The pager's first page: the current series, after the sighting page when one leads.
    int initialSeriesPage() const;
    void setCurrentSeriesIndex(int index);

    // A new session: its phase and clock, the series it starts with. firstPhaseTime gives the
    // time of a phase when it begins.
    void startNewMatch(const std::function<std::chrono::seconds(training::MatchPhase)>& firstPhaseTime);
    // The session's metadata row, fresh; a resumed session keeps its remaining time.
    void createSessionMetadata(const std::optional<training::Session>& resume);
    // Every shot and score cleared; the session goes back to its first phase.
    void clearShots(std::chrono::seconds phaseTime);

    // One changed() after a group of field changes; while updates are held, one when they are let go.
    void requestUpdate();
    // Holds every update until the matching releaseUpdates(), which sends one changed() if any was
    // asked for: a shot's processing redraws the screen once. Never held across a wait.
    void holdUpdates() { ++m_holds; }
    void releaseUpdates();
    bool updatesHeld() const { return m_holds > 0; }

Q_SIGNALS:
    void changed();
    void currentSeriesChanged(int index);

private:
    training::SessionTimingPreset m_preset;
    bool m_shown = true;
    int m_holds = 0;
    bool m_updatePending = false;
};

} // namespace tarvex::solo
