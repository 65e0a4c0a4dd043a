#pragma once

#include "modes/academy/academy_modes.h"
#include "modes/academy/ui/academy_ui_services.h"
#include "players/player.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class QWidget;

namespace tarvex::academy
{

class AcademyDialogFrame;

// The frame with the mode's tour page (the intro page for a key without one); its open action,
// offered only when the page names a mode, closes the frame and runs openMode.
AcademyDialogFrame* openAcademyModeDetailFrame(QWidget* context, const QString& modeKey, AcademyHost host,
    const AcademyStats& stats, const std::optional<QString>& eventGroup,
    std::function<void(QString)> openMode);

// Desktop "What is this?": matches the tour's figures to the player, marks the mode seen and shows
// the page. Completes with the stored player record.
QCoro::Task<players::Player> showAcademyModeDetail(
    QWidget* hub, AcademyUiServicesPtr services, players::Player player, QString modeKey);

} // namespace tarvex::academy
