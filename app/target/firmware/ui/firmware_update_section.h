#pragma once

#include "target/device_info.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QVBoxLayout;

namespace tarvex::target
{
class ConnectionHandler;
}

namespace tarvex::target::firmware
{

class OtaService;

// The firmware line shown for a target: "Tarvex <line> — V2.4.0", or its cleaned version text.
QString firmwareLabelOf(const DeviceInfo* info);
std::optional<QString> lineNameOf(const DeviceInfo& info);
std::optional<QString> cleanVersionText(const std::optional<QString>& text);

// "Firmware Update" at the end of the target admin sheet: what the target runs, the offer of the
// application's image when it fits and is newer, and the running update's progress or result.
// It draws from the link's device information and the service's manifest and status.
class FirmwareUpdateSection : public QWidget
{
    Q_OBJECT

public:
    FirmwareUpdateSection(OtaService& service, QPointer<ConnectionHandler> connection, bool connected,
        QWidget* parent = nullptr);

    bool updateOffered() const;
    QCoro::Task<> showFirmwareUpdateConfirm();
    QCoro::Task<> startFirmwareUpdate();

private:
    // fromStatus: the update's status changed; otherwise only the link did, and the elapsed line
    // keeps the time it showed.
    void redraw(bool fromStatus = true);
    void buildOverview(QVBoxLayout* column, QWidget* parent);

    QPointer<OtaService> m_service;
    QPointer<ConnectionHandler> m_connection;
    bool m_connected;
    QWidget* m_body = nullptr;
    QString m_elapsedText;
};

} // namespace tarvex::target::firmware
