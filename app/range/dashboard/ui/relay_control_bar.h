#pragma once

#include "range/dashboard/relay_run_texts.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace tarvex::range
{

class ControllerService;

// What the relay bar reads from and hands to the dashboard; an empty action draws its button
// dimmed and inert.
struct RelayBarHost {
    std::function<QSet<int>()> selectedLanes;
    std::function<void(const QSet<int>& lanes)> setSelectedLanes;
    std::function<void()> start;
    std::function<void()> pause;
    std::function<void()> resume;
    std::function<void()> stop;
    std::function<void()> toMatch;
    std::function<void()> toSight;
    std::function<void()> skipSight;
    std::function<void()> prepareNextRelay;
    std::function<void()> print;
    std::function<void()> endRelay;
    std::function<void()> syncShots;
    // A Tools entry by its value ("sync_shots", "brightness", ...).
    std::function<void(const QString& value)> tool;
    // A backup drive is selected and the backup is not inactive.
    std::function<bool()> usbBackupActive;
};

// The competition relay bar under the relay clock: the relay, its event and its shots on the
// first row with the sync button and the Tools menu; the Select menu and the relay's bulk
// commands on the second. It takes no space while no competition, event and relay are loaded.
class RelayControlBar : public QWidget
{
    Q_OBJECT

public:
    RelayControlBar(ControllerService& controller, RelayBarHost host, QWidget* parent = nullptr);

    // Redraws now; lane and controller changes redraw at most once per event-loop turn.
    void refresh();

    QLabel* relayLabel() const { return m_relay; }
    QLabel* eventChip() const { return m_event; }
    QLabel* progressLabel() const { return m_progress; }
    QToolButton* selectButton() const { return m_select; }
    QMenu* selectMenu() const { return m_selectMenu; }
    QMenu* toolsMenu() const { return m_toolsMenu; }
    // A second-row button by its object name ("relayBarStart", ...).
    QPushButton* button(const QString& name) const { return m_buttons.value(name); }
    // Whether the button shows and acts (a dimmed one does nothing).
    bool isButtonActive(const QString& name) const;

private:
    QPushButton* addButton(const QString& name, std::function<void()> RelayBarHost::*action);
    void setButton(const QString& name, const QString& text, bool shown, bool enabled);
    void scheduleRefresh();
    QSet<int> selected() const;
    void select(const QString& value);

    ControllerService& m_controller;
    RelayBarHost m_host;
    bool m_refreshQueued = false;
    QLabel* m_relay = nullptr;
    QLabel* m_event = nullptr;
    QLabel* m_progress = nullptr;
    QToolButton* m_select = nullptr;
    QMenu* m_selectMenu = nullptr;
    QToolButton* m_tools = nullptr;
    QMenu* m_toolsMenu = nullptr;
    QHash<QString, QPushButton*> m_buttons;
    QHash<QString, bool> m_active;
    QHash<QString, std::function<void()> RelayBarHost::*> m_actions;
};

} // namespace tarvex::range
