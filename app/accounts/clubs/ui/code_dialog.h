#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

namespace tarvex::clubs
{

// An invite or claim code in a dialog around the code panel, with "Done".
QCoro::Task<> showCodeDialog(
    QWidget* context, QString title, QString code, std::optional<QString> explanation = std::nullopt);

} // namespace tarvex::clubs
