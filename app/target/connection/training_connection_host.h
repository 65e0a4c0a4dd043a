#pragma once

#include "target/network_mode.h"

#include <QString>

#include <QCoroTask>

class QObject;

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::target
{

class ConnectionHandler;

// The training screen's side of its one target link, as the connection
// panels, the status bar and the Wi-Fi setup need it. The training screen
// implements it; the flows here hold it by pointer and check lifetime() after
// every wait.
class TrainingConnectionHost
{
public:
    virtual ~TrainingConnectionHost() = default;

    // Destroyed together with the host; flows stop when it is gone.
    virtual QObject* lifetime() = 0;
    virtual bool isShown() const = 0;

    virtual QString host() const = 0;
    virtual int port() const = 0;
    virtual void setEndpoint(const QString& host, int port) = 0;
    // The endpoint the connection recovery retries.
    virtual void setActiveTarget(const QString& host, int port) = 0;
    virtual NetworkMode mode() const = 0;
    virtual void setMode(NetworkMode mode) = 0;
    virtual bool isConnected() const = 0;
    virtual void markNotConnected() = 0;
    virtual bool autoConnect() const = 0;
    virtual void setStayDisconnected(bool stay) = 0;

    virtual ConnectionHandler* connectionHandler() = 0;
    virtual PreferenceStore& preferences() = 0;
    // Adds one line to the visible target log (addresses masked there).
    virtual void appendTargetLog(const QString& line) = 0;

    virtual void cancelBackgroundScanTimer() = 0;
    virtual void cancelRecoveryTimers() = 0;
    // Connects when the link is down; disconnects when it is up.
    virtual QCoro::Task<> connectToTarget() = 0;
    virtual QCoro::Task<> connectByMode() = 0;
};

} // namespace tarvex::target
