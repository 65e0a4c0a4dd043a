#pragma once

#include <QIcon>
#include <QList>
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
    // A sign leading each option, by index; an option past the list, or with a null icon, has none.
    QList<QIcon> signs {};
};

// The index of the chosen option, none when dismissed.
QCoro::Task<std::optional<int>> askClubChoice(QWidget* context, ClubChoiceDialog dialog);

} // namespace tarvex::clubs
