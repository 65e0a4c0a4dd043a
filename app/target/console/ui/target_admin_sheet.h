#pragma once

#include "platform/json.h"
#include "shell/error_report.h"
#include "target/device_info.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace tarvex
{
class SecretStore;
}

namespace tarvex::target
{
class ConnectionHandler;
}

namespace tarvex::target::console
{

// The solo screen's system panel for its target: paper and LED tests, the admin entries behind
// the target admin password (target name, factory reset, command console), the shot odometer and
// the error report.
class TargetAdminSheet : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        bool connected = false;
        // Hands one settings object to the link and notes it in the target log.
        std::function<void(const Json&)> send;
        std::function<void(const QString&)> log;
        QPointer<ConnectionHandler> connection;
        std::function<void()> openConsole;
        std::shared_ptr<SecretStore> secrets;
        // The deployment's guard number of the factory reset; none: not configured.
        std::optional<int> factoryResetGuard;
        shell::ErrorReportSources errorReport;
        std::chrono::milliseconds ledStep { 1000 };
        // The firmware update section at the sheet's end; none leaves the place empty.
        std::function<QWidget*()> firmwareSection;
    };

    explicit TargetAdminSheet(Inputs inputs, QWidget* parent = nullptr);

    void sendAdminCommand(const QString& label, const Json& settings);
    QCoro::Task<> runLedTest();
    QString odometerText() const;

Q_SIGNALS:
    void closeClicked();

private:
    QPushButton* addButton(const QString& name, const QString& text, const QString& tip);
    void showDeviceInfo(const DeviceInfoPtr& info);
    void showSnack(const QString& text, bool error);
    QCoro::Task<> authorizeAdminAction(QString action);
    QCoro::Task<> showSetTargetNameDialog();
    QCoro::Task<> showFactoryResetConfirmation();
    QCoro::Task<> exportErrorReport();

    Inputs m_inputs;
    bool m_ledTesting = false;
    QPushButton* m_ledButton = nullptr;
    QLabel* m_odometer = nullptr;
};

} // namespace tarvex::target::console
