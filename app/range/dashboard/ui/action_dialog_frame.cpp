/*
 * Builds a dialog's content in two steps, sharing the widget and layouts through
 * ActionDialogFrame. Rows meant to sit above the buttons go into the layout between the two calls,
 * and frame.buttons stays null until the second.
 */
#include "range/dashboard/ui/action_dialog_frame.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace tarvex::range
{

ActionDialogFrame actionDialogFrame(const QString& objectName, int minimumWidth)
{
    ActionDialogFrame frame;
    // Created without a parent, so the caller has to hand it to an owner.
    frame.content = new QWidget;
    frame.content->setObjectName(objectName);
    frame.content->setMinimumWidth(minimumWidth);
    frame.layout = new QVBoxLayout(frame.content);
    frame.layout->setContentsMargins(24, 22, 24, 14);
    frame.layout->setSpacing(12);
    return frame;
}

void addActionDialogButtons(ActionDialogFrame& frame)
{
    frame.buttons = new QHBoxLayout;
    // The stretch comes first and pushes buttons added later to the right edge.
    frame.buttons->addStretch(1);
    frame.layout->addLayout(frame.buttons);
}

} // namespace tarvex::range
