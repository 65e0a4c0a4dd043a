#pragma once

#include "target/connection/scan_dialog_state.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QVariantAnimation;

namespace tarvex::target
{

class ScanPicture;

// One found target in the scan dialog's list.
class ScanDeviceRow : public QWidget
{
    Q_OBJECT

public:
    ScanDeviceRow(const DiscoveredDevice& device, bool isDefault, QWidget* parent = nullptr);

    const DiscoveredDevice& device() const { return m_device; }
    bool isDefault() const { return m_default; }
    QString nameText() const;
    QToolButton* starButton() const { return m_star; }

Q_SIGNALS:
    void picked();
    void starPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DiscoveredDevice m_device;
    bool m_default;
    QToolButton* m_star;
};

// The network scan dialog: one scan of the shared network scan, the targets
// as they come in, default marks, and the target the user picks. In recovery
// mode it also shows a message and quick-fix steps, picks the only target by
// itself and closes when the lost link comes back.
class NetworkScanDialog : public QWidget
{
    Q_OBJECT

public:
    NetworkScanDialog(NetworkScan& scan, SavedDeviceRepo& savedDevices, bool recoveryMode,
        std::optional<QString> message, ConnectionHandler* link, ScanDialogTiming timing = {},
        QWidget* parent = nullptr);

    ScanDialogState& state() { return *m_state; }
    QList<ScanDeviceRow*> rows() const { return m_rows; }
    QString statusLineText() const;
    // "searching", "failure", "empty" or "list".
    QString bodyKind() const;
    bool showsQuickFix() const;
    bool showsBanner() const;
    bool showsMessage() const;

    // Fits the dialog to a window of this size.
    void fitTo(const QSize& window);

Q_SIGNALS:
    void closedWith(std::optional<tarvex::target::DiscoveredDevice> device);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void rebuildRows();
    QWidget* buildSearching();
    QWidget* buildFailure();
    QWidget* buildEmpty();

    ScanDialogState* m_state;
    bool m_firstFrameSeen = false;
    QVariantAnimation* m_pulse;
    ScanPicture* m_headerPicture;
    QLabel* m_title;
    QLabel* m_statusLine;
    QToolButton* m_close;
    QWidget* m_message;
    QStackedWidget* m_body;
    QWidget* m_searching;
    ScanPicture* m_radar;
    QWidget* m_failure;
    QLabel* m_failureText;
    QWidget* m_empty;
    QWidget* m_quickFix;
    QScrollArea* m_listArea;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QWidget* m_footer;
    QWidget* m_scanningFooter;
    QWidget* m_idleFooter;
    QWidget* m_banner;
    QList<ScanDeviceRow*> m_rows;
    QStringList m_shownKeys;
    QSet<QString> m_shownDefaults;
};

// Opens the dialog over the window of context; none when it closes without a pick.
QCoro::Task<std::optional<DiscoveredDevice>> showNetworkScanDialog(QWidget* context, NetworkScan& scan,
    SavedDeviceRepo& savedDevices, bool recoveryMode = false, std::optional<QString> message = std::nullopt,
    ConnectionHandler* link = nullptr, ScanDialogTiming timing = {});

} // namespace tarvex::target
