#pragma once

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class QWidget;

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::clubs
{

// An invite or claim code in a dialog around the code panel, with "Done".
// The panel's copy goes through the actions; none: the desktop's own.
QCoro::Task<> showCodeDialog(QWidget* context, std::shared_ptr<shell::SystemActions> actions, QString title,
    QString code, std::optional<QString> explanation = std::nullopt);

} // namespace tarvex::clubs
