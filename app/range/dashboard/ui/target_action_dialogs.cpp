#include "range/dashboard/ui/target_action_dialogs.h"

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

namespace colours = target::connection_colours;

struct DialogFrame {
    QWidget* content = nullptr;
    QVBoxLayout* layout = nullptr;
    QHBoxLayout* buttons = nullptr;
};

DialogFrame dialogFrame(const QString& objectName)
{
    DialogFrame frame;
    frame.content = new QWidget;
    frame.content->setObjectName(objectName);
    frame.content->setMinimumWidth(360);
    frame.layout = new QVBoxLayout(frame.content);
    frame.layout->setContentsMargins(24, 22, 24, 14);
    frame.layout->setSpacing(12);
    return frame;
}

void addButtonRow(DialogFrame& frame)
{
    frame.buttons = new QHBoxLayout;
    frame.buttons->addStretch(1);
    frame.layout->addLayout(frame.buttons);
}

QLabel* bodyText(const QString& text, QWidget* parent, const QString& objectName)
{
    QLabel* label = target::makeLabel(text, parent, colours::text, 14, 400, objectName);
    label->setWordWrap(true);
    return label;
}

// Closes the overlay with the value when the button is pressed.
void closeWith(QPushButton* button, shell::ModalOverlay* overlay, const QVariant& value)
{
    QPointer<shell::ModalOverlay> guard(overlay);
    QObject::connect(button, &QPushButton::clicked, button, [guard, value] {
        if (guard) {
            guard->close(value);
        }
    });
}

} // namespace

QCoro::Task<bool> showClearSavedShotsDialog(QWidget* context)
{
    const std::optional<QVariant> answer
        = co_await shell::showAppDialog(context, [](shell::ModalOverlay* overlay) {
              DialogFrame frame = dialogFrame(QStringLiteral("clearSavedShotsDialog"));
              frame.layout->addWidget(
                  target::makeLabel(QStringLiteral("Clear Saved Shots"), frame.content, Qt::white, 20, 600));
              frame.layout->addWidget(
                  bodyText(QStringLiteral("This will delete ALL saved shots and session data from "
                                          "every connected target.\n\nThis cannot be undone."),
                      frame.content, QStringLiteral("clearSavedShotsText")));
              addButtonRow(frame);
              QPushButton* cancel = target::makeTextButton(QStringLiteral("Cancel"), frame.content,
                  colours::textDim, QStringLiteral("clearSavedShotsCancel"));
              QPushButton* clear = target::makeFilledButton(QStringLiteral("Clear All"), frame.content,
                  colours::red, QStringLiteral("clearSavedShotsConfirm"));
              closeWith(cancel, overlay, false);
              closeWith(clear, overlay, true);
              frame.buttons->addWidget(cancel);
              frame.buttons->addWidget(clear);
              return frame.content;
          });
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

QCoro::Task<> showConnectionFailedDialog(QWidget* context, QString text)
{
    co_await shell::showAppDialog(context, [&text](shell::ModalOverlay* overlay) {
        DialogFrame frame = dialogFrame(QStringLiteral("connectionFailedDialog"));
        auto* title = new QHBoxLayout;
        title->addWidget(
            new target::ConnectionIconView(target::ConnectionIcon::error, colours::red, 22, frame.content));
        title->addWidget(
            target::makeLabel(QStringLiteral("Connection Failed"), frame.content, Qt::white, 20, 600), 1);
        frame.layout->addLayout(title);
        frame.layout->addWidget(bodyText(text, frame.content, QStringLiteral("connectionFailedText")));
        addButtonRow(frame);
        QPushButton* ok = target::makeTextButton(QStringLiteral("OK"), frame.content,
            shell::appDialogColours::textButton, QStringLiteral("connectionFailedOk"));
        closeWith(ok, overlay, true);
        frame.buttons->addWidget(ok);
        return frame.content;
    });
}

QCoro::Task<bool> showLiveSessionDialog(QWidget* context, LiveSessionPrompt prompt)
{
    const std::optional<QVariant> answer = co_await shell::showAppDialog(
        context, [&prompt](shell::ModalOverlay* overlay) {
            DialogFrame frame = dialogFrame(QStringLiteral("liveSessionDialog"));
            frame.layout->addWidget(target::makeLabel(
                prompt.title, frame.content, Qt::white, 20, 600, QStringLiteral("liveSessionTitle")));
            frame.layout->addWidget(bodyText(prompt.text, frame.content, QStringLiteral("liveSessionText")));
            addButtonRow(frame);
            QPushButton* cancel = target::makeTextButton(QStringLiteral("CANCEL"), frame.content,
                colours::textDim, QStringLiteral("liveSessionCancel"));
            QPushButton* run = target::makeFilledButton(prompt.runLabel, frame.content,
                shell::appDialogColours::primary, QStringLiteral("liveSessionRun"));
            closeWith(cancel, overlay, false);
            closeWith(run, overlay, true);
            frame.buttons->addWidget(cancel);
            frame.buttons->addWidget(run);
            return frame.content;
        });
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

} // namespace tarvex::range
