/*
 * Wraps a code panel in an app dialog with a heading above it and a Done button below, and resumes
 * the caller's coroutine when that dialog is over.
 */
#include "accounts/clubs/ui/code_dialog.h"

#include "accounts/clubs/ui/club_title.h"
#include "accounts/clubs/ui/code_panel.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::clubs
{

QCoro::Task<> showCodeDialog(QWidget* context, std::shared_ptr<shell::SystemActions> actions, QString title,
    QString code, std::optional<QString> explanation)
{
    // The builder copies the texts and the shared actions, so it needs nothing from the caller's
    // own variables when the dialog runs it.
    shell::ModalBuilder builder = [actions, title, code, explanation](shell::ModalOverlay* overlay) -> QWidget* {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("codeDialog"));
        QVBoxLayout* layout = shell::appDialogColumn(content);
        auto* heading = new QLabel(title, content);
        heading->setObjectName(QStringLiteral("codeDialogTitle"));
        styleClubTitle(heading);
        layout->addWidget(heading);
        layout->addWidget(new CodePanel(code, explanation, actions, content));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        auto* done = new QPushButton(QStringLiteral("Done"), content);
        done->setObjectName(QStringLiteral("codeDialogDone"));
        done->setFlat(true);
        // With the overlay as context object, the connection ends with the overlay its handler
        // calls.
        QObject::connect(done, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
        buttons->addWidget(done);
        layout->addLayout(buttons);
        return content;
    };
    // The result that Done passes to close is dropped here, as the caller gets no answer.
    co_await shell::showAppDialog(context, std::move(builder));
}

} // namespace tarvex::clubs
