#pragma once

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace tarvex::clubs
{

class CoachService;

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

// What a new coach made from the dialog is told and recorded with.
struct NewCoach {
    QString clubId;
    QString actorUid;
    // The audit entry's detail: how the coach came.
    QString auditDetail;
    QString invalidText;
    QString failedText;
    // Makes the coach; asked for once the dialog closed.
    std::function<std::shared_ptr<CoachService>()> coaches;
};

// Asks for the name and PIN, checks them (trimmed, four ASCII digits) and makes the coach; true once
// he is stored. Bad input and a player the store did not make are said in a snack bar.
QCoro::Task<bool> askAndCreateCoach(QWidget* context, CoachProfileDialog dialog, NewCoach coach);

} // namespace tarvex::clubs
