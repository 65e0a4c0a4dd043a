#pragma once

#include "platform/json.h"
#include "solo/screen/solo_rifle3p_controller.h"
#include "target/rifle_3p_shot_routing.h"
#include "training/discipline_enums.h"

#include <QObject>
#include <QString>

#include <map>

namespace tarvex::modes
{

// Where a 50 m three-positions match stands.
struct Rifle3PState {
    training::RiflePosition position = training::RiflePosition::kneeling;
    training::Position3PPhase phase = training::Position3PPhase::sighting;
    int shotsInPosition = 0;
    int sightingShotsInPosition = 0;
    int totalMatchShots = 0;
    // The shooter just moved to a new position and its sighting runs; never saved.
    bool inChangeover = false;
    bool isInitialSighting = true;
    std::map<training::RiflePosition, double> positionScores { { training::RiflePosition::kneeling, 0.0 },
        { training::RiflePosition::prone, 0.0 }, { training::RiflePosition::standing, 0.0 } };
    std::map<training::RiflePosition, int> positionSightingCounts { { training::RiflePosition::kneeling, 0 },
        { training::RiflePosition::prone, 0 }, { training::RiflePosition::standing, 0 } };
    int targetShotsPerPosition = 20;

    QString toString() const;
    Json toMap() const;
    // The running totals of each position (scores, sighting counts) are left out: two states at
    // the same point of the course are the same state whatever was scored on the way.
    bool operator==(const Rifle3PState& other) const;
};
size_t qHash(const Rifle3PState& state, size_t seed = 0);

// The course of a 50 m three-positions match on the solo screen: the initial kneeling sighting,
// then each position's match shots with a sighting of its own before prone and standing.
class Rifle3PController : public QObject,
                          public solo::SoloRifle3PController,
                          public target::Rifle3PShotRecorder
{
    Q_OBJECT

public:
    // matchShots: the session's match shots; standing takes what the first two positions leave,
    // at most 20, so a 40-shot match counts all 40.
    explicit Rifle3PController(int matchShots = 60, QObject* parent = nullptr);

    void startNewMatch(int shotsPerPosition = 20);
    bool recordRifle3PShot(double decimalScore);
    void endInitialSighting() override;
    void startMatchPhase();
    void clearChangeover();
    void restoreRifle3PState(const Json& map);
    void reconcileRifle3PCounts(int fired, int perPosition);
    Json rifle3PStateToMap() const { return m_state.toMap(); }
    QString describeState() const;
    const Rifle3PState& current() const { return m_state; }
    // The match shots of the position.
    int targetFor(training::RiflePosition position) const;

    // ---- the solo screen ----
    Json stateToMap() const override { return rifle3PStateToMap(); }
    void restoreState(const Json& map) override { restoreRifle3PState(map); }
    void reconcileCounts(int shotsFired, int shotsPerPosition) override
    {
        reconcileRifle3PCounts(shotsFired, shotsPerPosition);
    }
    bool isInitialSighting() const override { return m_state.isInitialSighting; }
    bool isSightingPhase() const override { return m_state.phase == training::Position3PPhase::sighting; }
    solo::Rifle3PState state() const override;
    void acknowledgePositionChange() override { clearChangeover(); }
    void skipPositionSighting() override;
    void startPositionMatch() override { startMatchPhase(); }

    // ---- the shot intake ----
    target::Rifle3PState rifle3PState() const override;
    void recordInitialSightingShot() override;
    void recordPositionSightingShot() override;
    bool recordMatchShot(double score) override;

Q_SIGNALS:
    void changed();
    void positionSightingStarted(tarvex::training::RiflePosition position);
    void phaseChanged(tarvex::training::Position3PPhase phase);
    void positionChanged(tarvex::training::RiflePosition position);
    void matchComplete();

private:
    int m_matchShots;
    Rifle3PState m_state;
};

} // namespace tarvex::modes
