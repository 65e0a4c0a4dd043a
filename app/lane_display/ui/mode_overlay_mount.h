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

// A solo mode's own view over the shooting screen (its playback and start controls), made by the
// factory of its kind in the lane's `LaneModeViews`.
using ModeOverlayFactory
    = std::function<QWidget*(DisplayStateService& service, LaneModeAdapter& adapter, QWidget* parent)>;

// Keeps the overlay of the lane's current mode over the screen: made when a mode of a kind with a
// factory attaches, dropped as soon as that mode leaves the lane, so it never reads a gone mode.
class ModeOverlayMount : public QObject
{
    Q_OBJECT

public:
    // No views: the screen shows no mode's overlay.
    ModeOverlayMount(QWidget* screen, DisplayStateService& service, const LaneModeViews* views);
    ~ModeOverlayMount() override;

    QWidget* overlay() const { return m_overlay; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QWidget* m_screen;
    DisplayStateService& m_service;
    const LaneModeViews* m_views;
    LaneModeAdapter* m_adapter = nullptr;
    // The address alone may name the next mode, made where the one that left was.
    std::weak_ptr<const void> m_life;
    QPointer<QWidget> m_overlay;
};

} // namespace tarvex::lane_display
