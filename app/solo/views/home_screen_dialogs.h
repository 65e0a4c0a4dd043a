#pragma once

#include "target/device_info.h"
#include "target/discovered_device.h"
#include "training/event_type.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::solo
{

class HomeScreenController;

// The dialogs the solo screen's controller asks for: change of mode, reset,
// the choice of a target, the recovery scan, the connection issue and the
// saving notice. Each answer goes back to the controller.
class HomeScreenDialogs : public QObject
{
    Q_OBJECT

public:
    HomeScreenDialogs(HomeScreenController& controller, QWidget* screen);

    // The title bar's exit: on "yes" the session is saved in the background and the start screen
    // replaces the stack. Only from the top page, and never over another modal.
    void showExitDialog();

private:
    QCoro::Task<> runChangeMatchModeDialog();
    QCoro::Task<> runResetConfirmation();
    QCoro::Task<> runSelectTargetDialog(QList<target::DiscoveredDevice> devices);
    QCoro::Task<> runRecoveryScanDialog(QString notice);
    QCoro::Task<> runConnectionIssueDialog();
    // connected: the screen's own check found the mismatch on a live link, which goes down once the
    // user has chosen; the link's check has dropped it already.
    QCoro::Task<> runIncompatibleTargetDialog(
        target::DeviceInfo info, training::EventType event, bool connected);
    void showSavingDialog();
    void dismissSavingDialog();

    HomeScreenController& m_controller;
    QPointer<QWidget> m_screen;
    bool m_modeDialogOpen = false;
    bool m_resetDialogOpen = false;
    bool m_exitDialogOpen = false;
    QPointer<shell::ModalOverlay> m_savingDialog;
};

} // namespace tarvex::solo
