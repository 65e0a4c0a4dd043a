/*
 * Asks or tells the user something about an action on the targets, in a modal dialog over the
 * given widget. Each dialog is a coroutine: it builds its content inside showAppDialog, ties its
 * buttons to a closing value and waits for the overlay to close. The two questions answer true
 * only for their confirming button, so closing a dialog any other way counts as no. A separate
 * function gives the snack bar colour that goes with the outcome of an action.
 */
#include "range/dashboard/ui/target_action_dialogs.h"

#include "range/dashboard/ui/action_dialog_frame.h"
#include "shell/ui/app_dialog.h"
#include "target/ui/connection/connection_icon.h"
#include "target/ui/connection/connection_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

namespace dialogColours = target::connection_colours;

// Word wrap lets long messages, such as a target's refusal text, grow downwards instead of
// widening the dialog.
QLabel* actionDialogText(const QString& text, QWidget* parent, const QString& objectName)
{
    QLabel* label = target::makeLabel(text, parent, dialogColours::text, 14, 400, objectName);
    label->setWordWrap(true);
    return label;
}

// Closes the overlay with the value when the button is pressed.
void closeActionDialogWith(QPushButton* button, shell::ModalOverlay* overlay, const QVariant& value)
{
    QPointer<shell::ModalOverlay> guard(overlay);
    QObject::connect(button, &QPushButton::clicked, button, [guard, value] {
        if (guard) {
            guard->close(value);
        }
    });
}

} // namespace

// A partial result takes the colour of the removal notice. The plain tone leaves the switch and
// gets the dark card colour, as would a value outside the listed tones. With no default case, a
// compiler can warn when a new tone is not handled.
QColor noticeToneColour(NoticeTone tone)
{
    switch (tone) {
    case NoticeTone::success:
        return target::noticeColour(target::NoticeKind::success);
    case NoticeTone::partial:
        return target::noticeColour(target::NoticeKind::removal);
    case NoticeTone::failure:
        return target::noticeColour(target::NoticeKind::failure);
    case NoticeTone::plain:
        break;
    }
    return target::connection_colours::darkCard;
}

// Shows the warning and waits for the choice. The caller does the deleting; nothing is cleared
// here.
QCoro::Task<bool> showClearSavedShotsDialog(QWidget* context)
{
    const std::optional<QVariant> answer
        = co_await shell::showAppDialog(context, [](shell::ModalOverlay* overlay) {
              ActionDialogFrame frame = actionDialogFrame(QStringLiteral("clearSavedShotsDialog"));
              frame.layout->addWidget(
                  target::makeLabel(QStringLiteral("Clear Saved Shots"), frame.content, Qt::white, 20, 600));
              frame.layout->addWidget(
                  actionDialogText(QStringLiteral("This will delete ALL saved shots and session data from "
                                                  "every connected target.\n\nThis cannot be undone."),
                      frame.content, QStringLiteral("clearSavedShotsText")));
              // Called after the texts are in the frame's layout and before frame.buttons is used;
              // the three dialogs keep this order.
              addActionDialogButtons(frame);
              QPushButton* cancel = target::makeTextButton(QStringLiteral("Cancel"), frame.content,
                  dialogColours::textDim, QStringLiteral("clearSavedShotsCancel"));
              QPushButton* clear = target::makeFilledButton(QStringLiteral("Clear All"), frame.content,
                  dialogColours::red, QStringLiteral("clearSavedShotsConfirm"));
              // The values must stay real booleans, because the answer is tested for the type Bool
              // after the wait.
              closeActionDialogWith(cancel, overlay, false);
              closeActionDialogWith(clear, overlay, true);
              frame.buttons->addWidget(cancel);
              frame.buttons->addWidget(clear);
              return frame.content;
          });
    // No answer gives false, and so does a value of another type. The type test matters because
    // toBool would turn a text such as "1" into true.
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

// The text is taken by value and so lives in the coroutine's frame until the dialog has closed;
// the builder can then refer to it. What the overlay closed with is ignored, as OK and a dismissal
// mean the same here.
QCoro::Task<> showConnectionFailedDialog(QWidget* context, QString text)
{
    co_await shell::showAppDialog(context, [&text](shell::ModalOverlay* overlay) {
        ActionDialogFrame frame = actionDialogFrame(QStringLiteral("connectionFailedDialog"));
        auto* title = new QHBoxLayout;
        title->addWidget(new target::ConnectionIconView(
            target::ConnectionIcon::error, dialogColours::red, 22, frame.content));
        // The stretch of 1 gives the title the remaining width and keeps the icon at the left.
        title->addWidget(
            target::makeLabel(QStringLiteral("Connection Failed"), frame.content, Qt::white, 20, 600), 1);
        frame.layout->addLayout(title);
        frame.layout->addWidget(
            actionDialogText(text, frame.content, QStringLiteral("connectionFailedText")));
        addActionDialogButtons(frame);
        QPushButton* ok = target::makeTextButton(QStringLiteral("OK"), frame.content,
            shell::appDialogColours::textButton, QStringLiteral("connectionFailedOk"));
        closeActionDialogWith(ok, overlay, true);
        frame.buttons->addWidget(ok);
        return frame.content;
    });
}

// Title, text and the label of the confirming button come from the prompt, so the same dialog
// serves different tests. The prompt is held by value for the length of the wait, as the builder
// refers to it.
QCoro::Task<bool> showLiveSessionDialog(QWidget* context, LiveSessionPrompt prompt)
{
    const std::optional<QVariant> answer
        = co_await shell::showAppDialog(context, [&prompt](shell::ModalOverlay* overlay) {
              ActionDialogFrame frame = actionDialogFrame(QStringLiteral("liveSessionDialog"));
              frame.layout->addWidget(target::makeLabel(
                  prompt.title, frame.content, Qt::white, 20, 600, QStringLiteral("liveSessionTitle")));
              frame.layout->addWidget(
                  actionDialogText(prompt.text, frame.content, QStringLiteral("liveSessionText")));
              addActionDialogButtons(frame);
              QPushButton* cancel = target::makeTextButton(QStringLiteral("CANCEL"), frame.content,
                  dialogColours::textDim, QStringLiteral("liveSessionCancel"));
              QPushButton* run = target::makeFilledButton(prompt.runLabel, frame.content,
                  shell::appDialogColours::primary, QStringLiteral("liveSessionRun"));
              // Cancel closes with false and the run button with true; closing without a value
              // ends as false too, so a test needs an explicit yes.
              closeActionDialogWith(cancel, overlay, false);
              closeActionDialogWith(run, overlay, true);
              frame.buttons->addWidget(cancel);
              frame.buttons->addWidget(run);
              return frame.content;
          });
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

} // namespace tarvex::range
