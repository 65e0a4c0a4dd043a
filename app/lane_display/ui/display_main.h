#pragma once

#include "lane_display/display_state.h"
#include "lane_display/lane_practice.h"
#include "lane_display/ui/lane_display_environment.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <memory>

class QVBoxLayout;

namespace tarvex::audio
{
class SoloAnnouncer;
} // namespace tarvex::audio

namespace tarvex::biometrics
{
class SoloBiometricsWriter;
} // namespace tarvex::biometrics

namespace tarvex::training
{
class SoloSessionRecorder;
class ZeroReviewLog;
} // namespace tarvex::training

namespace tarvex::lane_display
{

class DisplayStateService;
class SoloReconnect;
class ZeroReviewLogWriter;

// Shown while the link to the target is in error: back to the role's start, or dial the lane again.
class ConnectionLostView : public QWidget
{
    Q_OBJECT

public:
    ConnectionLostView(
        std::function<void()> onBack, std::function<void()> onReconnect, QWidget* parent = nullptr);
};

// Which of its five screens DisplayMain shows for a state.
enum class DisplayMainView { connection, waiting, shooting, results, connectionLost };
DisplayMainView displayMainViewFor(const DisplayState& state);

// The root of a tablet in Direct Mode: one state service for its whole life, the services a
// tablet session needs around it, the dial shortly after it opens, and the screen of the lane's
// state. Its child screens call its four actions.
class DisplayMain : public QWidget
{
    Q_OBJECT

public:
    explicit DisplayMain(LaneDisplayEnvironmentPtr environment, QWidget* parent = nullptr);
    ~DisplayMain() override;

    DisplayStateService& service() { return *m_service; }
    DisplayMainView shownView() const { return m_view; }
    QWidget* shownScreen() const { return m_screen; }
    SoloReconnect* reconnect() const { return m_reconnect.get(); }

    QCoro::Task<> disconnectFromScreen();
    void leaveLaneDisplay();
    void startTabletPractice(const PracticeShooter& shooter);
    void openAcademy();
    // The "RECONNECT" of the lost-connection view.
    void reconnectToLane();

private:
    bool isShown() const;
    void rebuild();
    QWidget* buildView(DisplayMainView view);
    QCoro::Task<> autoConnect();
    QCoro::Task<ZeroShotDecision> askZeroDecision(ZeroReviewPrompt prompt);

    LaneDisplayEnvironmentPtr m_environment;
    std::unique_ptr<DisplayStateService> m_service;
    std::unique_ptr<training::SoloSessionRecorder> m_recorder;
    // Stores the headband of the tablet's own sessions; stands down while a networked uplink carries it.
    std::unique_ptr<biometrics::SoloBiometricsWriter> m_soloBiometrics;
    std::unique_ptr<training::ZeroReviewLog> m_zeroLog;
    std::unique_ptr<ZeroReviewLogWriter> m_zeroLogWriter;
    std::unique_ptr<audio::SoloAnnouncer> m_announcer;
    std::unique_ptr<SoloReconnect> m_reconnect;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_screen;
    DisplayMainView m_view = DisplayMainView::connection;
    bool m_built = false;
    bool m_disposed = false;
};

} // namespace tarvex::lane_display
