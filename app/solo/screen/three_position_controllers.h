#pragma once

#include <QMetaObject>
#include <QObject>

#include <memory>

namespace tarvex::solo
{

// The 50 m three-positions controllers of the solo screen with the screen's
// subscriptions to their streams. A match session holds only the match
// controller, a final only the final's; every other session holds neither.
// A subscription that was never made is an unconnected connection.
template <typename MatchController, typename FinalController> struct ThreePositionControllers {
    // The match controller's two position streams and its phase stream.
    QMetaObject::Connection positionSubscription;
    QMetaObject::Connection positionChangeSubscription;
    QMetaObject::Connection phaseSubscription;
    std::unique_ptr<MatchController> rifle3P;

    // The final's phase, series index, shot and position streams, and the
    // listener that copies its remaining time into the screen's clock.
    QMetaObject::Connection finalsPhaseSubscription;
    QMetaObject::Connection seriesIndexSubscription;
    QMetaObject::Connection shotSubscription;
    QMetaObject::Connection finalsPositionSubscription;
    QMetaObject::Connection clockListener;
    std::unique_ptr<FinalController> finals3P;
};

namespace detail
{

template <typename Controller> void disposeController(Controller& controller)
{
    if constexpr (requires { controller.dispose(); }) {
        controller.dispose();
    }
}

} // namespace detail

// The last step of the solo screen's disposal. Subscriptions go before their
// controller; both references end empty. What a controller's dispose() raises
// stops the release at that step and reaches the caller.
template <typename MatchController, typename FinalController>
void disposeRifle3PControllers(ThreePositionControllers<MatchController, FinalController>& held)
{
    QObject::disconnect(held.positionSubscription);
    QObject::disconnect(held.positionChangeSubscription);
    QObject::disconnect(held.phaseSubscription);
    if (held.rifle3P) {
        detail::disposeController(*held.rifle3P);
    }
    held.rifle3P.reset();

    QObject::disconnect(held.finalsPhaseSubscription);
    QObject::disconnect(held.seriesIndexSubscription);
    QObject::disconnect(held.shotSubscription);
    QObject::disconnect(held.finalsPositionSubscription);
    if (held.finals3P) {
        QObject::disconnect(held.clockListener);
        detail::disposeController(*held.finals3P);
    }
    held.finals3P.reset();
}

} // namespace tarvex::solo
