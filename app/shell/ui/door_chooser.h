#pragma once

#include "shell/ui/door_definition.h"
#include "shell/ui/shot_sound_player.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

namespace tarvex::shell
{

class AnimatedValue;
class AnimationClock;
class DoorPanel;
class FocusableDoor;
class FrameTicker;
class RealTimeTicker;

// The animated two-door view of the first-launch choice. The doors slide and
// fade in, react to pointer, keyboard and presses, and choosing one zooms it
// to full screen (or, for a first door with a launch sequence, plays that
// sequence with its shot sound) before the door's action runs.
class DoorChooser : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 kAmbientMs = 14000;
    static constexpr qint64 kIntroMs = 450;
    static constexpr qint64 kZoomMs = 320;
    static constexpr qint64 kLaunchMs = 2200;
    static constexpr qint64 kHoverMs = 180;
    static constexpr qint64 kZoomPauseMs = 400;
    static constexpr qint64 kLaunchResetMs = 900;
    static constexpr qint64 kSoundAtMs = 750;
    static constexpr qint64 kActionAtMs = 1900;
    static constexpr double kHoverScale = 1.015;
    static constexpr double kDimmedOpacity = 0.55;
    static constexpr const char* kShotSound = "sounds/shots/ap_shot_v1.mp3";
    static constexpr double kShotVolume = 0.6;

    struct Environment {
        // Drives every clock; null: the view's own wall-clock ticker.
        FrameTicker* ticker = nullptr;
        // Null: the launch sequence runs without its sound.
        std::unique_ptr<ShotSoundPlayer> shotSound;
    };

    DoorChooser(DoorSpec first, DoorSpec second, QWidget* parent = nullptr);
    DoorChooser(DoorSpec first, DoorSpec second, Environment environment, QWidget* parent = nullptr);
    ~DoorChooser() override;

    void chooseDoor(int index);
    void skipLaunch();

    // Doors stack (first on top) in a narrow portrait space, else sit side by side.
    static bool stacksDoors(const QSizeF& size);
    bool isStacked() const;

    std::optional<int> hovered() const { return m_hovered; }
    std::optional<int> expanding() const { return m_expanding; }
    bool isLaunching() const { return m_launching; }
    bool soundPlayed() const { return m_soundPlayed; }
    bool actionFired() const { return m_actionFired; }
    // Position of the launch sequence in milliseconds.
    double launchTimeMs() const;

    FocusableDoor* door(int index) const;
    DoorPanel* panel(int index) const;
    DoorPanel* zoomPanel() const;
    QWidget* launchPicture() const;
    QRectF doorArea(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class LaunchPicture;
    friend class LaunchPicture;

    int indexOf(const QObject* door) const;
    void setHovered(std::optional<int> index);
    void refreshPresentation();
    void layoutDoors();
    void onZoomTick(double value);
    void onZoomCompleted(int index);
    QCoro::Task<void> runZoomAction(int index);
    void onLaunchTick(double value);
    void fireLaunchAction();
    void scheduleLaunchReset();
    bool launchesWith(int index) const;

    std::array<DoorSpec, 2> m_specs;
    QPointer<FrameTicker> m_ticker;
    RealTimeTicker* m_ownTicker = nullptr;
    std::unique_ptr<ShotSoundPlayer> m_sound;

    AnimationClock* m_ambient;
    AnimationClock* m_intro;
    AnimationClock* m_zoom;
    AnimationClock* m_launch;
    std::array<AnimatedValue*, 2> m_scale {};
    std::array<AnimatedValue*, 2> m_dim {};

    std::array<FocusableDoor*, 2> m_doors {};
    std::array<DoorPanel*, 2> m_panels {};
    QWidget* m_divider;
    QPointer<DoorPanel> m_zoomPanel;
    LaunchPicture* m_launchPicture;

    std::optional<int> m_hovered;
    std::optional<int> m_expanding;
    std::optional<int> m_pressed;
    bool m_launching = false;
    bool m_soundPlayed = false;
    bool m_actionFired = false;
    quint64 m_resetGeneration = 0;
};

} // namespace tarvex::shell
