#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>
#include <utility>

class QWidget;

namespace tarvex::clubs
{

// The two fields of a new coach: a name and a four-digit PIN; objectName names the dialog, and
// with "Name", "Pin", "Cancel" and "Create" its parts.
struct CoachProfileDialog {
    QString title;
    QString nameLabel;
    QString pinLabel;
    bool maskPin = false;
    QString objectName;
};

// The two texts as typed once "CREATE" was pressed, whatever they hold; none when cancelled.
QCoro::Task<std::optional<std::pair<QString, QString>>> askCoachProfile(QWidget* context, CoachProfileDialog dialog);

} // namespace tarvex::clubs
