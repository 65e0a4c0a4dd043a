#pragma once

#include <QDialog>
#include <QPointer>
#include <QSet>

#include <chrono>
#include <memory>
#include <optional>

class QVBoxLayout;
class QLabel;

namespace tarvex::range
{
class ControllerService;
class LaneManager;
} // namespace tarvex::range

namespace tarvex::range::stress
{

class StressTestService;

// The stress test's dialog: the setup while idle, the live counts while a test runs, the verdicts
// once it is complete. Closing it changes nothing: a running test keeps running in the service.
class StressTestPanel : public QDialog
{
    Q_OBJECT

public:
    StressTestPanel(std::shared_ptr<StressTestService> service, std::shared_ptr<LaneManager> lanes,
        std::shared_ptr<ControllerService> controller, QWidget* parent = nullptr);
    ~StressTestPanel() override;

    const QSet<int>& selection() const { return m_selection; }
    void setSelection(QSet<int> selection);
    void startTest();
    // The "Stop" question; only its "Stop" ends the test.
    void askStop();

private:
    void rebuild();
    void buildHeader(QVBoxLayout* column);
    void buildSetup(QVBoxLayout* column);
    void buildRunning(QVBoxLayout* column);
    void buildComplete(QVBoxLayout* column);
    bool canStart() const;
    void showError(const QString& text);

    std::shared_ptr<StressTestService> m_service;
    std::shared_ptr<LaneManager> m_lanes;
    std::shared_ptr<ControllerService> m_controller;
    int m_intervalSeconds = 30;
    std::optional<std::chrono::hours> m_maxDuration = std::chrono::hours(12);
    QSet<int> m_selection;
    QWidget* m_body = nullptr;
    QPointer<QDialog> m_stopQuestion;
};

} // namespace tarvex::range::stress
