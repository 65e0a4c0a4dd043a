/*
 * Asks for one line of text in a modal dialog and hands it back to the waiting coroutine. The
 * builder lays out the dialog and wires its controls to the overlay; closing the overlay with a
 * value or dismissing it resumes askClubText(), which turns the outcome into an optional string.
 */
#include "accounts/clubs/ui/club_text_dialog.h"

#include "accounts/clubs/ui/club_title.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::clubs
{

QCoro::Task<std::optional<QString>> askClubText(QWidget* context, ClubTextDialog dialog)
{
    // The description is captured by value, so the builder owns all the texts it needs whenever
    // the overlay runs it.
    shell::ModalBuilder builder = [dialog](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(dialog.objectName);
        content->setMinimumWidth(360);
        QVBoxLayout* layout = shell::appDialogColumn(content);
        auto* title = new QLabel(dialog.title, content);
        styleClubTitle(title);
        layout->addWidget(title);
        if (!dialog.fieldLabel.isEmpty()) {
            layout->addWidget(new QLabel(dialog.fieldLabel, content));
        }
        auto* field = new QLineEdit(content);
        field->setObjectName(dialog.objectName + QStringLiteral("Field"));
        field->setPlaceholderText(dialog.hint);
        field->setText(dialog.initialText);
        layout->addWidget(field);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
        cancel->setObjectName(dialog.objectName + QStringLiteral("Cancel"));
        cancel->setFlat(true);
        auto* action = new QPushButton(dialog.actionText, content);
        action->setObjectName(dialog.objectName + QStringLiteral("Action"));
        action->setFlat(!dialog.filledAction);
        buttons->addWidget(cancel);
        buttons->addWidget(action);
        layout->addLayout(buttons);
        // Shared by the button and the Enter key. "  Ana " comes back as "Ana"; a blank field
        // comes back as an empty string, which differs from the nullopt of a cancelled dialog, so
        // callers have to test for both.
        const auto submit = [overlay, field] { overlay->close(field->text().trimmed()); };
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        QObject::connect(action, &QPushButton::clicked, overlay, submit);
        QObject::connect(field, &QLineEdit::returnPressed, overlay, submit);
        field->setFocus();
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer) {
        co_return std::nullopt;
    }
    co_return answer->toString();
}

} // namespace tarvex::clubs
