#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

namespace tarvex::clubs
{

// What one of the club's one-line dialogs shows; objectName names its field and buttons.
struct ClubTextDialog {
    QString title;
    QString fieldLabel;
    QString hint;
    QString actionText;
    QString objectName;
    // What the field holds when the dialog opens.
    QString initialText {};
    // The confirming button drawn filled, for a dialog whose answer is the one way on.
    bool filledAction = false;
};

// The field's text trimmed of surrounding spaces, none when cancelled or dismissed.
QCoro::Task<std::optional<QString>> askClubText(QWidget* context, ClubTextDialog dialog);

} // namespace tarvex::clubs
