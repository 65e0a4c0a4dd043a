/*
 * Shows where an export was saved and lets the caller await the end of the dialog.
 * showExportCompleteDialog() settles which system actions to use, hands openAppDialog() a builder
 * for the content and then suspends on the overlay's result. Both buttons close with the same
 * value and the result is dropped, so the caller learns only that the dialog is over.
 */
#include "shell/ui/export_complete_dialog.h"

#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/own_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::shell
{

namespace
{
constexpr int kExportDialogWidth = 380;
} // namespace

QString exportFolderOf(const QString& path)
{
    // In "/home/u/Downloads/a.csv" the last slash is at 17, which gives "/home/u/Downloads".
    // "a.csv" yields -1 and "/a.csv" yields 0; both come back whole, so the folder label is not
    // left blank.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? path : path.left(slash);
}

QCoro::Task<> showExportCompleteDialog(
    QWidget* context, QString path, QString fileName, std::shared_ptr<SystemActions> actions)
{
    // Settled before the closures below copy the pointer, so the click handler can call through it
    // without a check.
    actions = orDesktopSystemActions(std::move(actions));
    ModalOverlay* overlay = openAppDialog(
        context,
        [path, fileName, actions](ModalOverlay* dialog) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("exportCompleteDialog"));
            // Room round the texts, and a width that keeps a Downloads path on one line.
            content->setMinimumWidth(kExportDialogWidth);
            QVBoxLayout* column = appDialogColumn(content);
            column->setSpacing(8);
            auto* title = new QLabel(QStringLiteral("Export complete"), content);
            title->setObjectName(QStringLiteral("exportCompleteTitle"));
            QFont bold = title->font();
            bold.setBold(true);
            bold.setPointSize(bold.pointSize() + 3);
            shell::setOwnFont(title, bold);
            column->addWidget(title);
            auto* file = new QLabel(QStringLiteral("File:  ") + fileName, content);
            file->setObjectName(QStringLiteral("exportCompleteFile"));
            file->setWordWrap(true);
            column->addWidget(file);
            column->addWidget(new QLabel(QStringLiteral("Saved to your Downloads folder:"), content));
            auto* folder = new QLabel(exportFolderOf(path), content);
            folder->setObjectName(QStringLiteral("exportCompleteFolder"));
            folder->setWordWrap(true);
            folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
            column->addWidget(folder);
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto* open = new QPushButton(QStringLiteral("Open Folder"), content);
            open->setObjectName(QStringLiteral("exportCompleteOpenFolder"));
            auto* ok = new QPushButton(QStringLiteral("OK"), content);
            ok->setObjectName(QStringLiteral("exportCompleteOk"));
            buttons->addWidget(open);
            buttons->addWidget(ok);
            column->addLayout(buttons);
            QPointer<ModalOverlay> guard(dialog);
            // The closure holds its own copies of path and actions, so they last as long as the
            // connection. The file is revealed first; the overlay is checked afterwards because it
            // may be gone by then.
            QObject::connect(open, &QPushButton::clicked, content, [guard, path, actions] {
                actions->revealFile(path);
                if (guard) {
                    guard->close(true);
                }
            });
            QObject::connect(ok, &QPushButton::clicked, content, [guard] {
                if (guard) {
                    guard->close(true);
                }
            });
            return content;
        },
        true);
    // Without an overlay there is nothing to wait for and the task completes at once. context is
    // not touched after the suspension.
    if (overlay != nullptr) {
        co_await overlay->result();
    }
}

} // namespace tarvex::shell
