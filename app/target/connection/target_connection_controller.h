#pragma once

#include "target/connection/display_target.h"
#include "target/discovered_device.h"
#include "target/network_mode.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::target
{

class ManualEntryPassword;
class NetworkScan;
class TabletTargetLink;

// The lane tablet's connection screen without its drawing: the mode, the
// saved direct target, the lane scan, the automatic connection (once per
// mode, to the saved target or the only one found), the connection attempt
// and the password-guarded manual entry. The screen redraws on changed().
class TargetConnectionController : public QObject
{
    Q_OBJECT

public:
    // Everything passed in must outlive the controller.
    TargetConnectionController(TabletTargetLink& link, NetworkScan& scan, PreferenceStore& preferences,
        ManualEntryPassword& manualEntry, QObject* parent = nullptr);
    ~TargetConnectionController() override;

    // Runs once when the screen is first shown.
    QCoro::Task<> restoreSavedTarget();
    QCoro::Task<> connectByMode();
    QCoro::Task<> connectDirect();
    QCoro::Task<> scanForLanes();
    void autoConnectToFound(const QList<DiscoveredDevice>& found);
    QCoro::Task<> connectTarget(QString address, int port, QString label, std::optional<QString> detail);
    QCoro::Task<> changeConnectionMode(NetworkMode mode);
    // A lane tile.
    QCoro::Task<> connectLane(DiscoveredDevice device);
    // The Advanced Connection card's CONNECT.
    QCoro::Task<> connectManual(QString addressText, QString portText);
    // False while no operator has set the manual entry password: no answer could open the card.
    QCoro::Task<bool> manualEntryPasswordIsSet();
    // True when the password opened the Advanced Connection card.
    QCoro::Task<bool> unlockAdvanced(QString typed);
    void closeAdvanced();
    void dismissError();
    // The Advanced Connection card's access point: a valid IPv4 address becomes the one the Direct
    // card and the recovery dial, is kept in the settings and is dialled at once (unless a link is
    // up); anything else is refused with an error and changes nothing.
    bool setAccessPoint(const QString& addressText);
    const QString& accessPoint() const { return m_accessPoint; }
    // The screen is gone: listeners removed, nothing changes from now on. A
    // running scan is left to finish.
    void close();

    NetworkMode mode() const { return m_mode; }
    bool isInitialised() const { return m_initialised; }
    std::optional<DisplayTarget> savedTarget() const { return m_savedTarget; }
    bool isScanning() const { return m_isScanning; }
    QList<DiscoveredDevice> lanes() const { return m_lanes; }
    bool isConnecting() const { return m_isConnecting; }
    std::optional<QString> connectingLabel() const { return m_connectingLabel; }
    std::optional<QString> connectingDetail() const { return m_connectingDetail; }
    std::optional<QString> errorText() const { return m_errorText; }
    bool errorDismissed() const { return m_errorDismissed; }
    bool autoConnectDone() const { return m_autoConnectDone; }
    bool advancedUnlocked() const { return m_advancedUnlocked; }
    bool isOpen() const { return m_open; }
    // The error card's text: the screen's own, else the link's until dismissed.
    std::optional<QString> shownError() const;
    // Where the Direct card connects to.
    DisplayTarget directEndpoint() const { return directApEndpoint(m_savedTarget, m_accessPoint); }

Q_SIGNALS:
    void changed();
    // A connection attempt succeeded.
    void connected();

private:
    void setError(std::optional<QString> text);
    void removeScanListener();

    QPointer<TabletTargetLink> m_link;
    QPointer<NetworkScan> m_scan;
    PreferenceStore& m_preferences;
    ManualEntryPassword& m_manualEntry;

    NetworkMode m_mode = NetworkMode::direct;
    bool m_initialised = false;
    std::optional<DisplayTarget> m_savedTarget;
    QString m_accessPoint;
    bool m_isScanning = false;
    QList<DiscoveredDevice> m_lanes;
    QMetaObject::Connection m_scanListener;
    bool m_isConnecting = false;
    std::optional<QString> m_connectingLabel;
    std::optional<QString> m_connectingDetail;
    std::optional<QString> m_errorText;
    bool m_errorDismissed = false;
    bool m_autoConnectDone = false;
    bool m_advancedUnlocked = false;
    bool m_open = true;
};

} // namespace tarvex::target
