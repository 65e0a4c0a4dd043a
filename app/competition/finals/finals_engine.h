#pragma once

#include "competition/finals/finals_engine_state.h"
#include "competition/finals/finals_records.h"

#include <QList>
#include <QString>

#include <variant>

namespace tarvex::finals
{

namespace effect
{
struct OpenWindow {
    int seconds = 0;
    QString label;
    bool operator==(const OpenWindow&) const = default;
};
struct CloseWindow {
    bool operator==(const CloseWindow&) const = default;
};
struct PlayTone {
    FinalsTone tone = FinalsTone::stop;
    bool operator==(const PlayTone&) const = default;
};
struct ArmLanes {
    QList<int> lanes;
    bool operator==(const ArmLanes&) const = default;
};
struct DisarmLanes {
    QList<int> lanes;
    bool operator==(const DisarmLanes&) const = default;
};
struct LaneEliminated {
    int lane = 0;
    int rank = 0;
    bool operator==(const LaneEliminated&) const = default;
};
struct MedalsDecided {
    int goldLane = 0;
    int silverLane = 0;
    bool operator==(const MedalsDecided&) const = default;
};
struct SaveSnapshot {
    bool operator==(const SaveSnapshot&) const = default;
};
} // namespace effect

// What the session does after an engine step, in list order.
using FinalsEffect = std::variant<effect::OpenWindow, effect::CloseWindow, effect::PlayTone, effect::ArmLanes,
    effect::DisarmLanes, effect::LaneEliminated, effect::MedalsDecided, effect::SaveSnapshot>;

// "OpenWindow(250, Series 1)", for logs and test failures.
QString effectText(const FinalsEffect& effect);
QString effectsText(const QList<FinalsEffect>& effects);

struct FinalsShotInput {
    int lane = 0;
    double score = 0.0;
    double x = 0.0;
    double y = 0.0;
};

struct FinalsShotResult {
    bool rejected = false;
    bool counted = false;
    QList<FinalsEffect> effects;
};

// A corrected shot value must be a real score: 0.0 to 10.9 with at most one decimal.
bool isValidShotValue(double value);

// The pure state machine of one final: commands, shots and edits turn one state value into the next
// plus the effects the session carries out. No clock, target, screen or database.
class FinalsEngine
{
public:
    explicit FinalsEngine(FinalsEngineState state);
    // Finalists in start order (as loaded, by start rank).
    static FinalsEngine fromEntries(const QList<FinalsEntry>& entries, FinalsMode mode);

    const FinalsEngineState& state() const { return m_state; }

    // A refused or pointless command gives exactly [SaveSnapshot] and changes nothing.
    QList<FinalsEffect> dispatchFinalsCommand(FinalsCommand command);
    FinalsShotResult applyShot(const FinalsShotInput& shot);

    // The edits answer an empty list when they change nothing.
    QList<FinalsEffect> refireLane(int lane);
    QList<FinalsEffect> correctLastShot(int lane, double value);
    QList<FinalsEffect> voidLastShot(int lane);
    QList<FinalsEffect> remapLane(int fromLane, int toLane);
    QList<FinalsEffect> setMode(FinalsMode mode);

    // Derived values.
    QList<int> activeLanes() const;
    int activeCount() const;
    int expectedShotsForStage() const;
    bool isWindowOpen() const;
    // The armed lanes still short of the window's shots: in a shoot-off the tied lanes without a shot
    // this round, else the armed finalists holding fewer than the expected shots.
    QList<int> lanesMissingShots() const;

private:
    QList<FinalsEffect> start();
    QList<FinalsEffect> beginShooting();
    QList<FinalsEffect> nextStage();
    QList<FinalsEffect> eliminate();
    QList<FinalsEffect> startShootOff();
    QList<FinalsEffect> resolveShootOff();
    QList<FinalsEffect> pause();
    QList<FinalsEffect> resume();
    QList<FinalsEffect> end(FinalsStage stage);
    QList<FinalsEffect> timeExpired();

    QList<FinalsEffect> closeWindow(bool fillDnf, int expected);
    QList<FinalsEffect> settleShotCount();
    int fewestActiveShots() const;
    QList<FinalsEffect> decideMedals();
    QList<FinalsEffect> openShootOff(QList<int> tiedLanes);
    FinalsLaneState* entryOnLane(int lane);
    FinalsLaneState* activeEntryOnLane(int lane);
    bool isShotEditingStage() const;

    FinalsEngineState m_state;
};

} // namespace tarvex::finals
