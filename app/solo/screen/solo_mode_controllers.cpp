/*
 * Holds the controllers of the finals and three-positions sessions and answers the screen's
 * questions about them. The hooks make the controllers, so a pointer here can be null even in a
 * finals mode, and the methods that read one check it first. Phase times and saved state combine
 * the preset's mode, the flags in the shared screen state and whichever controller exists. State
 * and preset are held by reference, so both must outlive this object.
 */
#include "solo/screen/solo_mode_controllers.h"

#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "solo/screen/finals_completion.h"
#include "solo/screen/home_screen_state.h"
#include "solo/screen/match_setup.h"
#include "solo/screen/solo_finals_controller.h"
#include "solo/screen/solo_mode_hooks.h"
#include "solo/screen/solo_rifle3p_controller.h"
#include "solo/screen/solo_rifle3p_finals_controller.h"
#include "storage/built_in_players.h"

#include <algorithm>
#include <exception>

namespace tarvex::solo
{

namespace
{

const QString kSoloModeControllersTag = QStringLiteral("HomeScreen");

} // namespace

SoloModeControllers::SoloModeControllers(HomeScreenState& state, const training::SessionTimingPreset& preset)
    : m_state(state)
    , m_preset(preset)
{
}

// Defaulted here rather than in the header, where the controller types are just forward-declared:
// deleting through unique_ptr needs the complete types included above.
SoloModeControllers::~SoloModeControllers() = default;

void SoloModeControllers::createFinals(SoloModeHooks& hooks, HomeScreenController& screen)
{
    if (training::isFinalsMode(m_preset.mode)) {
        m_finals = hooks.createFinalsController(screen);
    }
}

void SoloModeControllers::createThreePositions(
    SoloModeHooks& hooks, HomeScreenController& screen, std::optional<training::EventType> playerEvent)
{
    // An empty playerEvent compares unequal, so a session without a player event is no
    // three-positions match.
    const bool rifle3P = playerEvent == training::EventType::rifle3P50m;
    m_state.isRifle3PMatch
        = rifle3P && m_preset.mode != training::MatchMode::practice && !training::isFinalsMode(m_preset.mode);
    try {
        if (m_state.isRifle3PMatch) {
            debugPrint(QStringLiteral("50m Rifle 3-Position event detected"));
            m_threePositions.rifle3P = hooks.createRifle3PController(screen, shotsPerPosition());
        }
        // isRifle3PFinals is read here and not set, so it must already hold its value when this
        // method is called.
        if (m_state.isRifle3PFinals) {
            debugPrint(QStringLiteral("50m Rifle 3-Position FINALS detected"));
            m_threePositions.finals3P = hooks.createRifle3PFinalsController(screen);
        }
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("Error creating the three-positions controller: ") + errorText(e),
            kSoloModeControllersTag, LogLevel::error);
    }
}

int SoloModeControllers::shotsPerPosition() const
{
    // Integer division, then limits: 60 shots give 20 per position, 40 give 13, 20 give 6 raised
    // to 10, and 120 give 40 lowered to 20.
    return std::clamp(m_preset.shotCount / 3, 10, 20);
}

std::optional<std::chrono::seconds> SoloModeControllers::finalsPhaseTime() const
{
    if (!training::isFinalsMode(m_preset.mode)) {
        return std::nullopt;
    }
    if (m_state.isRifle3PFinals && rifle3PFinals()) {
        return rifle3PFinals()->phaseTime();
    }
    if (m_finals) {
        return m_finals->phaseTime();
    }
    // A finals mode without a controller reports zero, not an empty value, so matchTimeFor()
    // returns 0 seconds there instead of falling back to the preset's time.
    return std::chrono::seconds(0);
}

std::optional<Json> SoloModeControllers::finalsStateForSave() const
{
    if (!training::isFinalsMode(m_preset.mode) || m_state.isRifle3PFinals || !m_finals) {
        return std::nullopt;
    }
    Json finals = Json::object();
    finals["currentPhase"] = training::toStoredName(m_finals->phase());
    // The remaining time comes from the shared screen state, while the phase comes from the
    // controller.
    finals["timeLimit"] = static_cast<qint64>(m_state.timeLeft.count());
    finals[kFinalsCompleteKey] = isComplete(m_finals->phase());
    finals["playerId"] = m_state.selectedPlayer ? m_state.selectedPlayer->id : QString::fromLatin1(storage::kGuestPlayerId);
    return finals;
}

std::optional<Json> SoloModeControllers::threePositionStateForSave() const
{
    if (m_state.isRifle3PMatch && rifle3P()) {
        return rifle3P()->stateToMap();
    }
    return std::nullopt;
}

void SoloModeControllers::disposeFinals()
{
    // Outside the finals modes nothing is disposed here; a three-positions match controller goes
    // through release().
    if (!training::isFinalsMode(m_preset.mode)) {
        return;
    }
    if (!m_state.isRifle3PFinals) {
        try {
            if (m_finals) {
                // Detached before it is disposed. The pointer is not reset, so finals() stays
                // non-null until this object is destroyed.
                m_finals->detach();
                m_finals->dispose();
            }
        } catch (const std::exception& e) {
            AppLogger::log(QStringLiteral("Error disposing finals controller: ") + errorText(e),
                kSoloModeControllersTag, LogLevel::error);
        }
        return;
    }
    try {
        if (m_finals) {
            m_finals->dispose();
        }
        // The three-positions final goes the one way every three-positions controller goes.
        release();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Warning: finalsController dispose failed: ") + errorText(e));
    }
}

void SoloModeControllers::release()
{
    disposeRifle3PControllers(m_threePositions);
}

std::chrono::seconds SoloModeControllers::matchTimeFor(training::MatchPhase phase) const
{
    return finalsPhaseTime().value_or(phaseTimeFor(m_preset, phase));
}

} // namespace tarvex::solo
