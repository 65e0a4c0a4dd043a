#pragma once

#include "shell/ui/icon_kit.h"

#include "lane_display/display_state.h"
#include "lane_display/lane_practice.h"
#include "lane_display/ui/lane_display_environment.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace tarvex::lane_display
{

class DisplayStateService;

// The status block of the unconfigured card.
struct WaitingStatus {
    shell::KitIcon sign;
    QColor colour;
    QString title;
    QString text;
};
WaitingStatus waitingStatusFor(bool standalone, bool controllerVerified);
// The last part of a target's version text split at " - ".
QString shortTargetVersion(const QString& version);

// What a Direct Mode tablet shows between the target link and the session's start: which lane,
// whether a controller has been found, a practice of its own when none answers, and once the
// controller has configured the session, a preview of it.
class LaneWaitingScreen : public QWidget
{
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> onDisconnect;
        std::function<void(const PracticeShooter&)> onStartPractice;
        std::function<void()> onOpenAcademy;
    };

    LaneWaitingScreen(DisplayStateService& service, LaneDisplayEnvironmentPtr environment, Actions actions,
        QWidget* parent = nullptr);
    ~LaneWaitingScreen() override;

    static bool isConfigured(const DisplayState& state);
    QString titleText() const;
    QString chipText() const;
    bool practiceOffered() const { return m_waitFlag; }
    bool waitTimerRunning() const { return m_waitTimer.isActive(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onServiceChanged();
    void rebuild();
    QString bodyShape() const;
    QWidget* unconfiguredBody();
    QWidget* configuredBody();
    void openPracticePicker();

    DisplayStateService& m_service;
    LaneDisplayEnvironmentPtr m_environment;
    Actions m_actions;
    QTimer m_waitTimer;
    bool m_waitFlag = false;
    bool m_wide = false;
    QLabel* m_title;
    QLabel* m_chipDot;
    QLabel* m_chipText;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_body = nullptr;
    QString m_bodyShape;
};

} // namespace tarvex::lane_display
