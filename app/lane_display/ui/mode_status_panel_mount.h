#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace tarvex::lane_display
{

class DisplayStateService;
class LaneModeAdapter;
class LaneModeViews;

// A solo mode's status view in the shooting screen's control bar (its stage, streak and run
// figures), made by the factory of its kind in the lane's `LaneModeViews`.
using ModeStatusPanelFactory
    = std::function<QWidget*(DisplayStateService& service, LaneModeAdapter& adapter, QWidget* parent)>;

// Keeps the status panel of the lane's current mode in the control bar, just before the given
// control with a 12-point gap: made when a mode of a kind with a factory attaches, dropped as soon
// as that mode leaves the lane, so it never reads a gone mode.
class ModeStatusPanelMount : public QObject
{
    Q_OBJECT

public:
    // No views: the bar shows no mode's panel.
    ModeStatusPanelMount(
        QWidget* bar, QWidget* before, DisplayStateService& service, const LaneModeViews* views);
    ~ModeStatusPanelMount() override;

    QWidget* panel() const { return m_panel; }

private:
    void refresh();
    void drop();

    QWidget* m_bar;
    QPointer<QWidget> m_before;
    DisplayStateService& m_service;
    const LaneModeViews* m_views;
    LaneModeAdapter* m_adapter = nullptr;
    // The address alone may name the next mode, made where the one that left was.
    std::weak_ptr<const void> m_life;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_gap;
};

} // namespace tarvex::lane_display
