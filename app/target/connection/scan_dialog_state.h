#pragma once

#include "target/discovered_device.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <optional>

namespace tarvex::target
{

class ConnectionHandler;

// How a message to the user is coloured.
enum class NoticeKind { success, removal, failure };

// The network scan dialog's waits, in milliseconds. Tests shorten them.
struct ScanDialogTiming {
    // The only target found is taken after this while the scan runs...
    int autoSelectWhileScanningMs = 1500;
    // ...and after this once it has ended.
    int autoSelectAfterScanMs = 800;
    // The "Reconnected!" banner shows this long before the dialog closes.
    int reconnectedBannerMs = 1500;
    // Open at least this long and touched: a returning link leaves it open.
    int reconnectKeepOpenMs = 3000;
};

// What the network scan dialog shows and decides, apart from drawing: one
// scan started once, the saved and default marks of the found targets, the
// default toggle, and in recovery mode the pick of a single found target and
// the close when the lost link comes back. The dialog closes when finished
// is emitted; the scan never outlives the dialog.
class ScanDialogState : public QObject
{
    Q_OBJECT

public:
    // link: the training screen's link whose return ends a recovery scan; may be null.
    ScanDialogState(NetworkScan& scan, SavedDeviceRepo& savedDevices, bool recoveryMode,
        std::optional<QString> message, ConnectionHandler* link, ScanDialogTiming timing = {},
        QObject* parent = nullptr);
    ~ScanDialogState() override;

    // Loads the saved marks and, in recovery mode, starts listening.
    void open();
    // Right after the first frame: the link check once, then the scan.
    void afterFirstFrame();
    // The scan again from "Rescan" or "Retry".
    void rescan();
    // "Stop": ends the shared scan.
    void stopScan();
    // A pointer went down on the device list: no automatic pick from now on.
    void touchList();
    // The star: the device becomes or stops being a default.
    QCoro::Task<> toggleDefault(DiscoveredDevice device);
    // The user picked a device, or closed the dialog (none).
    void finish(std::optional<DiscoveredDevice> device);

    bool recoveryMode() const { return m_recoveryMode; }
    std::optional<QString> message() const { return m_message; }
    ScanStatus status() const;
    QList<DiscoveredDevice> devices() const;
    std::optional<QString> lastError() const;
    bool isDefault(const DiscoveredDevice& device) const { return m_defaultAddresses.contains(device.ip); }
    QHash<QString, SavedDevice> savedByAddress() const { return m_savedByAddress; }
    QSet<QString> defaultAddresses() const { return m_defaultAddresses; }
    bool showReconnected() const { return m_showReconnected; }
    bool scanStarted() const { return m_scanStarted; }
    bool userTouchedList() const { return m_userTouchedList; }
    bool autoSelectPending() const { return m_autoSelectTimer.isActive(); }
    // The wait of the pending pick; 0 when none is pending.
    int autoSelectDelayMs() const { return m_autoSelectTimer.isActive() ? m_autoSelectTimer.interval() : 0; }
    bool isFinished() const { return m_finished; }

    // "Ready to scan", "Scanning for devices...", "Found 3 devices" and the like.
    static QString statusLine(ScanStatus status, int deviceCount);

Q_SIGNALS:
    void changed();
    void notice(const QString& text, tarvex::target::NoticeKind kind);
    void finished(std::optional<tarvex::target::DiscoveredDevice> device);

private:
    QCoro::Task<> loadSavedDevicesInfo();
    void startScanOnce();
    void applyAutoSelect();
    void autoSelectFired();
    void applyReconnectRule();
    // Timers, listeners and a running scan end with the dialog.
    void release();

    QPointer<NetworkScan> m_scan;
    QPointer<SavedDeviceRepo> m_savedDevices;
    bool m_recoveryMode;
    std::optional<QString> m_message;
    QPointer<ConnectionHandler> m_link;
    ScanDialogTiming m_timing;

    bool m_scanStarted = false;
    QHash<QString, SavedDevice> m_savedByAddress;
    QSet<QString> m_defaultAddresses;
    bool m_reconnectHandled = false;
    bool m_showReconnected = false;
    QElapsedTimer m_openedAt;
    bool m_userTouchedList = false;
    bool m_autoSelected = false;
    bool m_finished = false;
    QTimer m_autoSelectTimer;
    QTimer m_reconnectTimer;
    QList<QMetaObject::Connection> m_subscriptions;
};

} // namespace tarvex::target
