#pragma once

#include "platform/json.h"
#include "target/stamina_progression.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarvex::target
{

// What the handler needs of the solo screen; empty ones are skipped.
struct TrainingEventHooks {
    std::function<bool()> isShown;
    // ConnectionHandler::sendSettings of the screen's link.
    std::function<void(const Json&)> sendSettings;
    // One line for the target message log.
    std::function<void(const QString&)> log;
};

// The solo screen's side of the target's training events: in the Progressive
// and Pyramid stamina modes every finished rhythm cycle moves the hold time on
// and gives the target its new settings. The target's events are the only
// clock; nothing here runs on a timer.
class TrainingEventHandler
{
public:
    explicit TrainingEventHandler(TrainingEventHooks hooks);

    // The training controls start a Progressive or Pyramid mode.
    void startProgression(const StaminaProgressionConfig& config);
    // All training modes stopped, or the rhythm and stamina aids switched off.
    void clearProgression() { m_progression.reset(); }
    // Settings the screen sent itself: switching stamina off ends the progression.
    void noteSettingsSent(const Json& settings);
    std::optional<StaminaProgression> progression() const { return m_progression; }

    // The link's onTrainingEvent.
    void handleTrainingEvent(const Json& event);

private:
    TrainingEventHooks m_hooks;
    std::optional<StaminaProgression> m_progression;
};

} // namespace tarvex::target
