#include "target/connection/training_connection_actions.h"

#include "target/connection/connection_labels.h"
#include "target/connection/secret_masking.h"
#include "target/connection/training_connection_host.h"
#include "target/connection_handler.h"
#include "target/connection_preferences.h"

#include "platform/preference_store.h"

#include <QPointer>

namespace tarvex::target
{

namespace
{

const QString kApAddress = QString::fromLatin1(kDirectApAddress);

void saveConnectionEndpoint(PreferenceStore& preferences, const QString& address, int port)
{
    preferences.setString(QString::fromLatin1(connection_preferences::kAddressKey), address);
    preferences.setInt(QString::fromLatin1(connection_preferences::kPortKey), port);
    preferences.sync();
}

// Waits for the user disconnect; false when the host went away meanwhile.
QCoro::Task<bool> disconnectLink(TrainingConnectionHost* host)
{
    QPointer<QObject> alive(host->lifetime());
    QPointer<ConnectionHandler> handler(host->connectionHandler());
    if (handler) {
        co_await handler->disconnect();
    }
    co_return !alive.isNull();
}

} // namespace

QCoro::Task<> setConnectionMode(TrainingConnectionHost* host, NetworkMode mode)
{
    QPointer<QObject> alive(host->lifetime());
    if (mode == host->mode()) {
        co_return;
    }
    host->setMode(mode);
    if (mode == NetworkMode::direct && !host->host().startsWith(QLatin1String("192.168.109."))) {
        host->setEndpoint(kApAddress, kDirectApPort);
    }
    connection_preferences::saveConnectionMode(host->preferences(), mode);
    host->appendTargetLog(connectionModeLogLine(mode));
    host->cancelBackgroundScanTimer();
    host->cancelRecoveryTimers();
    if (host->isConnected()) {
        if (!co_await disconnectLink(host) || !alive || !host->isShown()) {
            co_return;
        }
        host->markNotConnected();
    }
    host->setStayDisconnected(false);
    if (host->autoConnect()) {
        co_await host->connectByMode();
    }
}

QCoro::Task<> updateConnectionSettings(TrainingConnectionHost* host, QString address, int port)
{
    QPointer<QObject> alive(host->lifetime());
    host->setEndpoint(address, port);
    saveConnectionEndpoint(host->preferences(), address, port);
    host->appendTargetLog(QStringLiteral("Connection settings updated to ") + address + QLatin1Char(':')
        + QString::number(port));
    if (host->isConnected()) {
        if (!co_await disconnectLink(host) || !alive || !host->isShown()) {
            co_return;
        }
        host->markNotConnected();
    }
    if (host->autoConnect()) {
        co_await host->connectByMode();
    }
}

QCoro::Task<> connectDirectAp(TrainingConnectionHost* host)
{
    co_await selectTargetEndpoint(host, kApAddress, kDirectApPort);
}

QCoro::Task<> selectTargetEndpoint(TrainingConnectionHost* host, QString address, int port)
{
    host->setEndpoint(address, port);
    host->setActiveTarget(address, port);
    host->setStayDisconnected(false);
    co_await host->connectToTarget();
}

void sendRawTargetCommand(TrainingConnectionHost* host, const QString& text)
{
    if (ConnectionHandler* handler = host->connectionHandler()) {
        handler->sendCommand(text);
    }
    host->appendTargetLog(QStringLiteral("Sent: ") + maskSecretValues(text));
}

} // namespace tarvex::target
