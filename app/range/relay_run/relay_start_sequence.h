#pragma once

#include "range/relay_run/comp_setup_flow.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::range::contest
{

// START of the relay run: the refusals that come before anything changes (a running or finished
// relay, no shooters, no event, lanes without a Lane Display unless the operator loads anyway), then
// the controller reset, each shooter's lane configured, the event and competition made active, the
// relay loaded onto the targets, the USB backup's prompt and the dashboard.
class RelayStartSequence : public QObject
{
    Q_OBJECT

public:
    struct Parts {
        CompSetupServices services;
        CompSetupPrompts prompts;
        // The relay START loads, as the wizard's state holds it now.
        std::function<std::optional<competition::Relay>()> focusRelay;
        // "Relay n of count": the relays the results count for this relay.
        std::function<int(const competition::Relay&)> relayCount;
        // True once the wizard's screen went away.
        std::function<bool()> closed;
        std::function<void(const QString& text, SetupMessageKind kind)> message;
    };

    RelayStartSequence(Parts parts, const CompSetupState& state, QObject* parent = nullptr);

    QCoro::Task<> run();
    // "Lane 4 — no Lane Display connected" for each shooter's lane no Lane Display was seen on for 30 s.
    QStringList missingLaneDisplayLines(const QList<competition::Assignment>& shooters) const;

private:
    Parts m_parts;
    const CompSetupState& m_state;
};

} // namespace tarvex::range::contest
