/*
 * Lets a test drive a connection flow without a screen: the test sets public fields such as shown
 * and connected, the flow reads them through the overridden methods, and counters go up as it
 * calls back. connectToTarget() is the one method that dials, using the endpoint last given to
 * setEndpoint(), and the result lands in connected. Lines from the link and from the flow meet in
 * one log, in the order they arrive.
 */
#pragma once

#include "platform/preference_store.h"
#include "target/connection/training_connection_host.h"
#include "target/connection_handler.h"
#include "target/target_message_log.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace tarvex::target::test
{

// The training screen as the connection flows see it: its fields, a real link
// whose message lines go to the visible target log, and a record of what the
// flows asked of it.
class FakeTrainingHost : public QObject, public TrainingConnectionHost
{
public:
    explicit FakeTrainingHost(const QString& preferencesFile, ConnectionTiming timing = fastLinkTiming())
        : m_preferences(preferencesFile)
    {
        ConnectionCallbacks callbacks;
        callbacks.onMessage = [this](const QString& line) { log.append(line); };
        handler = std::make_unique<ConnectionHandler>(callbacks, ConnectionServices {}, timing);
    }

    // Static because it is the constructor's default argument. The waits of 3600000 ms, one hour,
    // do not end within a test's run, so no keep-alive or reconnect mixes into what the test
    // checks.
    static ConnectionTiming fastLinkTiming()
    {
        ConnectionTiming timing;
        timing.connectTimeoutMs = 3000;
        timing.keepAliveMs = 3600000;
        timing.statusDelayMs = 20;
        timing.echoFollowUpMs = 3600000;
        timing.nameFallbackMs = 3600000;
        timing.reconnectWaitMs = 3600000;
        return timing;
    }

    // The host is its own lifetime object, so a flow's QPointer to it clears when a test destroys
    // the host halfway.
    QObject* lifetime() override { return this; }
    bool isShown() const override { return shown; }
    QString host() const override { return m_host; }
    int port() const override { return m_port; }
    void setEndpoint(const QString& host, int port) override
    {
        m_host = host;
        m_port = port;
    }
    void setActiveTarget(const QString& host, int port) override
    {
        activeHost = host;
        activePort = port;
    }
    NetworkMode mode() const override { return m_mode; }
    void setMode(NetworkMode mode) override { m_mode = mode; }
    bool isConnected() const override { return connected; }
    void markNotConnected() override { connected = false; }
    bool autoConnect() const override { return automatic; }
    void setStayDisconnected(bool stay) override { stayDisconnected = stay; }
    ConnectionHandler* connectionHandler() override { return handler.get(); }
    PreferenceStore& preferences() override { return m_preferences; }
    void appendTargetLog(const QString& line) override { log.append(line); }
    void cancelBackgroundScanTimer() override { ++backgroundScanCancels; }
    void cancelRecoveryTimers() override { ++recoveryCancels; }
    // Works as a toggle: with connected set it drops the link and returns, otherwise it dials. The
    // call is counted before either path, so a refused dial raises both connectToTargetCalls and
    // refusedConnects.
    QCoro::Task<> connectToTarget() override
    {
        ++connectToTargetCalls;
        if (connected) {
            co_await handler->disconnect();
            connected = false;
            co_return;
        }
        // These tests only ever reach peers on loopback.
        if (!m_host.startsWith(QLatin1String("127."))) {
            ++refusedConnects;
            co_return;
        }
        const ConnectResult result = co_await handler->connect(
            m_host, static_cast<quint16>(m_port), training::TargetType::airPistol, std::nullopt);
        connected = result.isConnected();
    }
    QCoro::Task<> connectByMode() override
    {
        ++connectByModeCalls;
        co_return;
    }

    // Declared before handler and so destroyed after it: a line the link reports while closing
    // still has a log to go to.
    TargetMessageLog log;
    std::unique_ptr<ConnectionHandler> handler;
    bool shown = true;
    bool connected = false;
    bool automatic = true;
    bool stayDisconnected = true;
    QString activeHost;
    int activePort = 0;
    int backgroundScanCancels = 0;
    int recoveryCancels = 0;
    int connectToTargetCalls = 0;
    int connectByModeCalls = 0;
    int refusedConnects = 0;

private:
    PreferenceStore m_preferences;
    // Not a loopback address, so dialling without an earlier setEndpoint() is counted as refused
    // and opens nothing.
    QString m_host = QStringLiteral("192.168.109.109");
    int m_port = 10901;
    NetworkMode m_mode = NetworkMode::direct;
};

} // namespace tarvex::target::test
