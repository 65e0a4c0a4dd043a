#pragma once

#include "shell/ui/icon_kit.h"
#include "training/match_mode.h"

#include <QList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::solo
{

// Where the "Change Match Mode" dialog leads: home, or match selection with a mode or none.
struct ModeChangeChoice {
    bool goHome = false;
    std::optional<training::MatchMode> targetMode {};

    bool operator==(const ModeChangeChoice&) const = default;
};

// The kit's sign on an offered mode's tile.
shell::KitIcon modeTileSign(training::MatchMode mode);

// The content of the "Change Match Mode" dialog: the running mode, one tile per offered mode,
// Home, Match selection, the note and Cancel.
class ChangeMatchModeDialog : public QWidget
{
    Q_OBJECT

public:
    ChangeMatchModeDialog(shell::ModalOverlay* overlay, training::MatchMode current,
        const QList<training::MatchMode>& offered, QWidget* parent = nullptr);
};

// Opens the dialog over context's window (a tap outside closes it); none on Cancel or dismissal.
QCoro::Task<std::optional<ModeChangeChoice>> askModeChange(
    QWidget* context, training::MatchMode current, QList<training::MatchMode> offered);

} // namespace tarvex::solo
