/*
 * Moves a stamina progression on by one cycle for each accepted target event carrying TABATA_OFF,
 * sends the resulting settings and logs the change. A progression runs from startProgression until
 * it is cleared or a STAMINA_ENABLE of 0 is noted; without one, events do nothing. The state
 * advances before the settings are built, so they describe the new cycle.
 */
#include "target/training_event_handler.h"

namespace tarvex::target
{

TrainingEventHandler::TrainingEventHandler(TrainingEventHooks hooks)
    : m_hooks(std::move(hooks))
{
}

void TrainingEventHandler::startProgression(const StaminaProgressionConfig& config)
{
    m_progression = StaminaProgression::start(config);
}

void TrainingEventHandler::noteSettingsSent(const Json& settings)
{
    if (!settings.is_object()) {
        return;
    }
    // Just a numeric 0 ends the progression; a missing key or a value of another type leaves it
    // running.
    const auto enable = settings.find("STAMINA_ENABLE");
    if (enable != settings.end() && enable->is_number() && enable->get<double>() == 0.0) {
        m_progression.reset();
    }
}

void TrainingEventHandler::handleTrainingEvent(const Json& event)
{
    // An empty isShown counts as shown. While the screen is hidden the event is dropped, so the
    // hold time stays where it was.
    if (m_hooks.isShown && !m_hooks.isShown()) {
        return;
    }
    if (!event.is_object() || !event.contains("TABATA_OFF") || !m_progression) {
        return;
    }
    // Read before the next line replaces the state, since the log shows both values, as in "Hold
    // 10s -> 15s".
    const int oldHold = m_progression->holdTime;
    m_progression = nextStaminaCycle(*m_progression);
    if (m_hooks.sendSettings) {
        m_hooks.sendSettings(staminaSettingsCommand(*m_progression));
    }
    if (m_hooks.log) {
        m_hooks.log(QStringLiteral(">> ")
            + (m_progression->config.pyramid ? QStringLiteral("Pyramid") : QStringLiteral("Progressive"))
            + QStringLiteral(" Cycle ") + QString::number(m_progression->cycle) + QStringLiteral(": Hold ")
            + QString::number(oldHold) + QStringLiteral("s -> ") + QString::number(m_progression->holdTime)
            + QLatin1Char('s'));
    }
}

} // namespace tarvex::target
