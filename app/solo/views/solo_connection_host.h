#pragma once

#include "target/connection/training_connection_host.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::solo
{

class SoloMatch;
class SoloTargetLink;

// The solo screen's link as the connection panels and the Wi-Fi setup use it:
// the match's target fields, the target link and its recovery.
class SoloConnectionHost : public QObject, public target::TrainingConnectionHost
{
    Q_OBJECT

public:
    // preferences may be null: the host then keeps its own.
    SoloConnectionHost(SoloMatch& match, SoloTargetLink& link, PreferenceStore* preferences, QObject* parent = nullptr);
    ~SoloConnectionHost() override;

    QObject* lifetime() override { return this; }
    bool isShown() const override;

    QString host() const override;
    int port() const override;
    void setEndpoint(const QString& host, int port) override;
    void setActiveTarget(const QString& host, int port) override;
    target::NetworkMode mode() const override;
    void setMode(target::NetworkMode mode) override;
    bool isConnected() const override;
    void markNotConnected() override;
    bool autoConnect() const override;
    void setStayDisconnected(bool stay) override;

    target::ConnectionHandler* connectionHandler() override;
    PreferenceStore& preferences() override;
    void appendTargetLog(const QString& line) override;

    void cancelBackgroundScanTimer() override;
    void cancelRecoveryTimers() override;
    QCoro::Task<> connectToTarget() override;
    QCoro::Task<> connectByMode() override;

    // The panels' Disconnect: recovery stopped, the link dropped and waited for.
    QCoro::Task<> disconnectTarget();

private:
    SoloMatch& m_match;
    SoloTargetLink& m_link;
    PreferenceStore* m_preferences;
    // Used only when the screen was built without a preference store.
    std::unique_ptr<PreferenceStore> m_ownPreferences;
};

} // namespace tarvex::solo
