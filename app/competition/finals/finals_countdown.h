#pragma once

#include "competition/finals/finals_clock.h"
#include "competition/finals/finals_engine_state.h"
#include "platform/json.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::finals
{

// Where the countdown's time goes; unset ones are skipped.
struct FinalsCountdownOutputs {
    // One message to every lane display of the lane.
    std::function<void(int lane, const Json& message)> toLaneDisplays;
    // A relay message to the lane's target link.
    std::function<void(int lane, const QString& type, const Json& data)> relayToLane;
};

// The window countdown of a final: its seconds, its label, the seconds kept over a pause, and the
// time as the lane displays and targets are told it.
class FinalsCountdown
{
public:
    enum class Tick { idle, running, expired };

    FinalsCountdown(FinalsClock& clock, std::function<void()> onTick, FinalsCountdownOutputs outputs);
    ~FinalsCountdown();

    // Counts down from `seconds`, one a tick, once run() starts the ticks.
    void set(int seconds);
    void run();
    // Ends the count at 0.
    void stop();
    // Stops the ticks only.
    void halt();
    // One second off; expired when it reached 0.
    Tick step();
    // Forgets every value, as when the final is closed.
    void clear();

    // Tells the finalists still in what is left (-1 once the window is shut).
    void broadcast(const FinalsEngineState& state) const;

    int remaining() const { return m_remaining; }
    void setRemaining(int seconds) { m_remaining = seconds; }
    const QString& label() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }
    std::optional<int> saved() const { return m_saved; }
    void setSaved(std::optional<int> seconds) { m_saved = seconds; }
    bool isRunning() const { return m_ticker->isActive(); }

private:
    std::unique_ptr<FinalsTicker> m_ticker;
    FinalsCountdownOutputs m_outputs;
    int m_remaining = 0;
    QString m_label;
    std::optional<int> m_saved;
};

} // namespace tarvex::finals
