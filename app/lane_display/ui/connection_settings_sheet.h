#pragma once

#include "lane_display/controller_listing.h"
#include "platform/observable_value.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex::shell
{
class ModalOverlay;
} // namespace tarvex::shell

namespace tarvex::lane_display
{

class ControllerPicker;

using ControllerListingList = ObservableValue<QList<ControllerListing>>;

// What the caller gives the connection settings sheet. The lane display opens it in lane mode with
// its current lane; the TV without lane mode and with its own status block.
struct ConnectionSettingsInputs {
    // Builds the status block shown under the title; none shows nothing there.
    std::function<QWidget*(QWidget* parent)> statusBlock;
    // Followed while the sheet is open; when given it must outlive the open sheet.
    ControllerListingList* controllers = nullptr;
    // The host last connected to: its card reads "Last used".
    std::optional<QString> currentHost;
    // Run after the sheet has closed.
    std::function<void()> exitToHome;
    std::function<void()> rescan;
    std::function<void(ControllerChoice choice, std::optional<int> lane)> connect;
    bool laneMode = false;
    std::optional<int> currentLane;
};

// How the sheet was closed, when not dismissed.
struct ConnectionSettingsOutcome {
    enum class Action { connect, exitToHome };
    Action action = Action::connect;
    ControllerChoice choice;
    std::optional<int> lane;
};

// The sheet's content: title, the caller's status block, the controller picker, the chosen
// controller with (in lane mode) its lane field, the connect button and "Exit to Home".
class ConnectionSettingsSheet : public QWidget
{
    Q_OBJECT

public:
    ConnectionSettingsSheet(
        ConnectionSettingsInputs inputs, shell::ModalOverlay* overlay, QWidget* parent = nullptr);
    ~ConnectionSettingsSheet() override;

    const std::optional<ControllerChoice>& choice() const { return m_choice; }
    const std::optional<ConnectionSettingsOutcome>& outcome() const { return m_outcome; }
    ControllerPicker* picker() const { return m_picker; }

    // Marks a controller; nothing connects yet. A second choice replaces the first.
    void choose(ControllerChoice choice);
    // Without a choice nothing; else closes with the choice and the lane field's lane.
    void connectChoice();
    void exitToHome();
    // The screen that holds the controller list is gone (the list with it): the sheet no longer
    // follows it and closes.
    void ownerGone();

private:
    void showChoice();
    void stopFollowingControllers();

    ConnectionSettingsInputs m_inputs;
    QPointer<shell::ModalOverlay> m_overlay;
    int m_listListener = 0;
    ControllerPicker* m_picker = nullptr;
    std::optional<ControllerChoice> m_choice;
    std::optional<ConnectionSettingsOutcome> m_outcome;
    QWidget* m_choiceBox = nullptr;
    QLabel* m_selected = nullptr;
    QLineEdit* m_laneField = nullptr;
    QPushButton* m_connect = nullptr;
};

// Opens the sheet over context's window and completes when it closes, however that happens; the
// connect or exit action runs after it has closed. None when it was dismissed.
QCoro::Task<std::optional<ConnectionSettingsOutcome>> showConnectionSettingsDialog(
    QWidget* context, ConnectionSettingsInputs inputs);

} // namespace tarvex::lane_display
