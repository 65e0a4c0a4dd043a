#pragma once

#include "target/connection/tablet_target_link.h"

#include <QList>
#include <QPair>

#include <stdexcept>

namespace tarvex::target::test
{

// The tablet's link as the connection screen sees it. It opens no socket: it
// records where it was asked to connect and answers as configured.
class FakeTabletLink : public TabletTargetLink
{
public:
    QList<QPair<QString, int>> attempts;
    bool succeed = false;
    bool throwOnConnect = false;
    bool linked = false;
    std::optional<QString> connectionError;
    std::optional<QString> displayError;
    int resets = 0;

    QCoro::Task<bool> connectDisplay(QString address, int port) override
    {
        attempts.append({ address, port });
        if (throwOnConnect) {
            throw std::runtime_error("socket gone");
        }
        if (!succeed) {
            displayError = connectionError.value_or(QStringLiteral("Connection failed"));
            Q_EMIT changed();
        } else {
            linked = true;
        }
        co_return succeed;
    }
    std::optional<QString> lastConnectionError() const override { return connectionError; }
    std::optional<QString> stateError() const override { return displayError; }
    bool isLinked() const override { return linked; }
    void resetReconnect() override { ++resets; }
};

} // namespace tarvex::target::test
