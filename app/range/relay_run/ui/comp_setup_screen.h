#pragma once

#include "range/competition_ui/competition_ui_support.h"
#include "range/relay_run/comp_setup_flow.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::range::usb_backup
{
class UsbBackupService;
}

namespace tarvex::range::contest
{

class CompetitionTitleBar;

// The relay run wizard's screen (log tag CompSetup): the four steps over the wizard's flow, its
// dialogs, and the hand-over to the range dashboard.
class CompSetupScreen : public QWidget
{
    Q_OBJECT

public:
    // The competition screens' services come from competitionUi when the screen needs them.
    CompSetupScreen(CompSetupServices services, std::function<CompetitionUiServices()> competitionUi,
        CompSetupInputs inputs = {}, QWidget* parent = nullptr);
    ~CompSetupScreen() override;

    CompSetupFlow& flow() { return *m_flow; }
    CompetitionTitleBar* titleBar() const { return m_bar; }
    QString stepLabelText() const;

    // The registry's services for a wizard.
    static CompSetupServices registeredServices(shell::ServiceLocator& locator);

private:
    void redraw();
    void drawBody();
    QWidget* buildCompetitionStep();
    QWidget* buildRelayStep();
    QWidget* buildRelayCard(const competition::RelayGroup& group, const competition::Relay& relay, int laneCount);
    QWidget* buildRelayDetails(const competition::RelayGroup& group, const competition::Relay& relay);
    QWidget* buildGroupList();
    QWidget* buildTargetStep();
    QWidget* buildReviewStep();
    QWidget* buildRosterCard(const competition::Relay& relay, int index);
    QWidget* buildRecoveringView();
    CompSetupPrompts prompts();
    void openDashboard();
    bool usbBackupActive() const;
    QCoro::Task<> toggleUsbBackup();
    QCoro::Task<> offerUsbBackup();

    std::unique_ptr<CompSetupFlow> m_flow;
    CompetitionTitleBar* m_bar = nullptr;
    std::function<CompetitionUiServices()> m_competitionUi;
    std::shared_ptr<range::usb_backup::UsbBackupService> m_usbBackup;
    QToolButton* m_usbButton = nullptr;
    QLabel* m_stepLabel = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_body = nullptr;
    QHash<QString, int> m_laneCounts;
    QHash<QString, QString> m_groupSummaries;
    bool m_handedOver = false;
    // A step's loaders may answer while the step is still being built (the database answers at
    // once): their redraw waits for the one under way, so only one body is ever in the layout.
    bool m_drawing = false;
    bool m_redrawAgain = false;
};

// The wizard with the registry's services, opening the competition pages of screens.
QWidget* buildCompSetupScreen(
    shell::ServiceLocator& locator, const CompetitionScreens* screens, CompSetupInputs inputs = {});

} // namespace tarvex::range::contest
