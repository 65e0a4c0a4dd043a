#pragma once

#include "shell/ui/door_definition.h"
#include "shell/ui/shot_sound_player.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

class QToolButton;

namespace tarvex::shell
{

class DoorChooser;
class FrameTicker;
class VersionFooter;
struct RoleScreens;

// The first-launch choice between the athlete space and range operations.
class ModeSelectionScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kAccountInset = 12;

    struct Options {
        // Null: the door chooser's own wall clock.
        FrameTicker* ticker = nullptr;
        // Empty: the shot sound of the screens it is built from.
        std::function<std::unique_ptr<ShotSoundPlayer>()> shotSound;
    };

    // The account chip comes from screens while the screen is built; screens need not outlive it.
    explicit ModeSelectionScreen(const RoleScreens& screens, QWidget* parent = nullptr);
    ModeSelectionScreen(const RoleScreens& screens, Options options, QWidget* parent = nullptr);

    // The athlete door and the range door; their actions open the next
    // screen on top of context's navigator.
    static std::pair<DoorSpec, DoorSpec> doors(QWidget* context);

    DoorChooser* doorChooser() const { return m_doors; }
    QToolButton* accountButton() const { return m_account; }
    // The account chip in the plain button's place, when the account module gives one.
    QWidget* accountChip() const { return m_accountChip; }
    VersionFooter* footer() const { return m_footer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeAccountButton();

    DoorChooser* m_doors;
    VersionFooter* m_footer;
    QToolButton* m_account;
    QWidget* m_accountChip = nullptr;
};

} // namespace tarvex::shell
