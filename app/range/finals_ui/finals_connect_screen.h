#pragma once

#include "range/competition_ui/competition_ui_support.h"
#include "target/discovered_device.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tarvex::range
{
class ControllerService;
}

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::target
{
class NetworkScan;
}

namespace tarvex::range::finals_ui
{

// What the connection screen shows for the finalist lanes, the connected lanes and the lanes of
// the discovered targets.
struct FinalsConnectView {
    enum class StartTone { disabled, green, orange };
    int connectedFinalists = 0;
    int finalists = 0;
    QList<int> spares;
    // Discovered targets on a lane of 1 or more that is not connected.
    int connectAll = 0;
    QString startLabel;
    StartTone startTone = StartTone::disabled;
};
FinalsConnectView finalsConnectView(
    const QList<int>& finalistLanes, const QList<int>& connectedLanes, const QList<int>& discoveredLanes);

struct FinalsConnectServices {
    std::shared_ptr<range::ControllerService> controller;
    QPointer<target::NetworkScan> scan;
    int tickMs = 2000;

    static FinalsConnectServices registered(shell::ServiceLocator& locator);
};

// Connects the finalists' targets before a final starts or resumes: the finalist lanes by itself
// as their targets are seen, any other by hand; the connected others are the spares of a transfer.
class FinalsConnectScreen : public range::contest::CompetitionResultScreen
{
    Q_OBJECT

public:
    FinalsConnectScreen(FinalsConnectServices services, QList<int> finalistLanes, const QString& title,
        QWidget* parent = nullptr);
    ~FinalsConnectScreen() override;

    QCoro::Task<> connectTarget(target::DiscoveredDevice device);
    QCoro::Task<> tick();
    QCoro::Task<> connectAll();
    void startScan();

    int ticks() const { return m_ticks; }
    const QSet<QString>& connecting() const { return m_connecting; }
    QList<int> connectedLanes() const;

private:
    void rebuild();
    QList<target::DiscoveredDevice> devices() const;
    QWidget* makeCard(const target::DiscoveredDevice& device, const QList<int>& connected, QWidget* parent);

    FinalsConnectServices m_services;
    QList<int> m_finalists;
    QSet<QString> m_connecting;
    // Lanes with a dial under way: a target the scan heard on both links is dialled once at a time.
    QSet<int> m_connectingLanes;
    int m_ticks = 0;
    QTimer m_timer;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
};

} // namespace tarvex::range::finals_ui
