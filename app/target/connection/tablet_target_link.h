#pragma once

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::target
{

// What the lane tablet's connection screen needs of the tablet's own link to
// a target: the connect step, the link's errors and whether it is up. The
// lane display link implements it.
class TabletTargetLink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Marks the link as connecting, connects, and on failure records the
    // reason as the display state's error. True when connected.
    virtual QCoro::Task<bool> connectDisplay(QString address, int port) = 0;
    // The reason the last connection failed, if any.
    virtual std::optional<QString> lastConnectionError() const = 0;
    // The error the tablet's display state shows, if any.
    virtual std::optional<QString> stateError() const = 0;
    virtual bool isLinked() const = 0;
    // Resets and stops the tablet's automatic reconnection (a new mode).
    virtual void resetReconnect() = 0;

Q_SIGNALS:
    // The link state, its errors or the linked flag changed.
    void changed();
};

} // namespace tarvex::target
