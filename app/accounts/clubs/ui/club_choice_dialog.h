#pragma once

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class QWidget;

namespace tarvex::clubs
{

// A titled dialog of options, one button each; objectName names the dialog and, with the index,
// its options.
struct ClubChoiceDialog {
    QString title;
    QString text;
    QStringList options;
    QString objectName;
};

// The index of the chosen option, none when dismissed.
QCoro::Task<std::optional<int>> askClubChoice(QWidget* context, ClubChoiceDialog dialog);

} // namespace tarvex::clubs
