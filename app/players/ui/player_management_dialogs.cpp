#include "players/ui/player_management_dialogs.h"

#include "players/ui/player_dialog_frame.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace tarvex::players
{

namespace
{

const QString kDialogRed = QStringLiteral("#F85149");
const QString kDialogGreen = QStringLiteral("#3FB950");

QLabel* dialogTitle(const QString& text, const QString& name, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(name);
    title->setProperty("role", QStringLiteral("title"));
    title->setWordWrap(true);
    return title;
}

QVBoxLayout* dialogColumn(QWidget* content)
{
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    return layout;
}

// The button row along the bottom; each button closes the overlay with its value.
void closingButtons(QVBoxLayout* layout, shell::ModalOverlay* overlay, QWidget* content,
    const QList<std::tuple<QString, QString, QVariant, bool>>& buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPointer<shell::ModalOverlay> where(overlay);
    for (const auto& [text, name, value, flat] : buttons) {
        QPushButton* button = playerDialogButton(text, name, flat, content);
        const QVariant result = value;
        QObject::connect(button, &QPushButton::clicked, content, [where, result] {
            if (where) {
                where->close(result);
            }
        });
        row->addWidget(button);
    }
    layout->addLayout(row);
}

// The row's outcome as the kit's tick or cross in its colour: the text glyphs came from a fallback
// face whose thin strokes read at 1.7 : 1.
QLabel* resultMark(bool failed, QWidget* parent)
{
    auto* mark = new QLabel(parent);
    mark->setObjectName(failed ? QStringLiteral("resultErrorMark") : QStringLiteral("resultOkMark"));
    constexpr int kMarkSize = 20;
    mark->setPixmap(shell::kitIcon(failed ? shell::KitIcon::close : shell::KitIcon::check,
        QColor(failed ? kDialogRed : kDialogGreen), kMarkSize)
                        .pixmap(kMarkSize, kMarkSize));
    mark->setFixedSize(kMarkSize, kMarkSize);
    return mark;
}

QWidget* resultList(QWidget* content, QVBoxLayout*& rows)
{
    auto* scroll = new QScrollArea(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    scroll->setWidget(inner);
    scroll->setMinimumHeight(160);
    return scroll;
}

QCoro::Task<std::optional<QVariant>> resultOf(shell::ModalOverlay* overlay)
{
    if (overlay == nullptr) {
        co_return std::nullopt;
    }
    co_return co_await overlay->result();
}

} // namespace

QCoro::Task<bool> showDeletePlayerDialog(QWidget* context, QString message)
{
    shell::ModalOverlay* overlay = openPlayerDialog(
        context,
        [message](shell::ModalOverlay* where) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("deletePlayerDialog"));
            QVBoxLayout* layout = dialogColumn(content);
            layout->addWidget(dialogTitle(QStringLiteral("Delete Player"), QStringLiteral("deletePlayerTitle"), content));
            auto* text = new QLabel(message, content);
            text->setObjectName(QStringLiteral("deletePlayerMessage"));
            text->setWordWrap(true);
            layout->addWidget(text);
            closingButtons(layout, where, content,
                { { QStringLiteral("Cancel"), QStringLiteral("deletePlayerCancel"), false, true },
                    { QStringLiteral("Delete"), QStringLiteral("deletePlayerConfirm"), true, false } });
            content->findChild<QPushButton*>(QStringLiteral("deletePlayerConfirm"))
                ->setStyleSheet(shell::filledButtonStyle(QColor(kDialogRed)));
            return content;
        },
        true);
    const std::optional<QVariant> answer = co_await resultOf(overlay);
    co_return answer && answer->toBool();
}

QCoro::Task<bool> showExportSuccessDialog(QWidget* context, QString path)
{
    shell::ModalOverlay* overlay = openPlayerDialog(
        context,
        [path](shell::ModalOverlay* where) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("exportSuccessDialog"));
            QVBoxLayout* layout = dialogColumn(content);
            layout->addWidget(
                dialogTitle(QStringLiteral("Export Successful"), QStringLiteral("exportSuccessTitle"), content));
            layout->addWidget(new QLabel(QStringLiteral("Player data exported successfully."), content));
            auto* file = new QLabel(QStringLiteral("File: ") + path, content);
            file->setObjectName(QStringLiteral("exportSuccessFile"));
            file->setWordWrap(true);
            file->setProperty("muted", true);
            layout->addWidget(file);
            closingButtons(layout, where, content,
                { { QStringLiteral("OK"), QStringLiteral("exportSuccessOk"), false, true },
                    { QStringLiteral("Share"), QStringLiteral("exportSuccessShare"), true, false } });
            return content;
        },
        true);
    const std::optional<QVariant> answer = co_await resultOf(overlay);
    co_return answer && answer->toBool();
}

bool isFailedImportMessage(const QString& message)
{
    return message.startsWith(QLatin1String("Error")) || message.contains(QLatin1String("already exists"))
        || message.startsWith(QLatin1String("Invalid file type"));
}

shell::ModalOverlay* openImportResultsDialog(QWidget* context, const ResultRows& results)
{
    return openPlayerDialog(
        context,
        [results](shell::ModalOverlay* where) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("importResultsDialog"));
            QVBoxLayout* layout = dialogColumn(content);
            layout->addWidget(
                dialogTitle(QStringLiteral("Import Results"), QStringLiteral("importResultsTitle"), content));
            QVBoxLayout* rows = nullptr;
            layout->addWidget(resultList(content, rows), 1);
            for (const auto& [file, message] : results) {
                const bool failed = isFailedImportMessage(message);
                auto* row = new QWidget(content);
                row->setObjectName(failed ? QStringLiteral("importRowFailed") : QStringLiteral("importRowOk"));
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                line->addWidget(resultMark(failed, row));
                auto* texts = new QVBoxLayout;
                auto* title = new QLabel(file, row);
                title->setObjectName(QStringLiteral("importRowTitle"));
                auto* subtitle = new QLabel(message, row);
                subtitle->setObjectName(QStringLiteral("importRowMessage"));
                subtitle->setWordWrap(true);
                subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(failed ? kDialogRed : kDialogGreen));
                texts->addWidget(title);
                texts->addWidget(subtitle);
                line->addLayout(texts, 1);
                rows->addWidget(row);
            }
            rows->addStretch(1);
            closingButtons(
                layout, where, content, { { QStringLiteral("Close"), QStringLiteral("importResultsClose"), {}, true } });
            return content;
        },
        true);
}

QCoro::Task<std::optional<QString>> showExportResultsDialog(
    QWidget* context, ResultRows results, QList<Player> players)
{
    shell::ModalOverlay* overlay = openPlayerDialog(
        context,
        [results, players](shell::ModalOverlay* where) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("exportResultsDialog"));
            QVBoxLayout* layout = dialogColumn(content);
            layout->addWidget(
                dialogTitle(QStringLiteral("Export Results"), QStringLiteral("exportResultsTitle"), content));
            QVBoxLayout* rows = nullptr;
            layout->addWidget(resultList(content, rows), 1);
            QPointer<shell::ModalOverlay> closer(where);
            for (const auto& [id, value] : results) {
                QString name = QStringLiteral("Unknown");
                for (const Player& player : players) {
                    if (player.id == id) {
                        name = player.name;
                        break;
                    }
                }
                const bool failed = value.startsWith(QLatin1String("Error"));
                auto* row = new QWidget(content);
                row->setObjectName(
                    (failed ? QStringLiteral("exportRowFailed_") : QStringLiteral("exportRowOk_")) + id);
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                line->addWidget(resultMark(failed, row));
                auto* texts = new QVBoxLayout;
                auto* title = new QLabel(name, row);
                title->setObjectName(QStringLiteral("exportRowName"));
                auto* subtitle = new QLabel(failed ? value : QStringLiteral("Exported successfully"), row);
                subtitle->setObjectName(QStringLiteral("exportRowMessage"));
                subtitle->setWordWrap(true);
                subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(failed ? kDialogRed : kDialogGreen));
                texts->addWidget(title);
                texts->addWidget(subtitle);
                line->addLayout(texts, 1);
                if (!failed) {
                    QPushButton* share
                        = playerDialogButton(QStringLiteral("Share"), QStringLiteral("exportRowShare"), true, row);
                    const QString path = value;
                    QObject::connect(share, &QPushButton::clicked, row, [closer, path] {
                        if (closer) {
                            closer->close(path);
                        }
                    });
                    line->addWidget(share);
                }
                rows->addWidget(row);
            }
            rows->addStretch(1);
            closingButtons(
                layout, where, content, { { QStringLiteral("Close"), QStringLiteral("exportResultsClose"), {}, true } });
            return content;
        },
        true);
    const std::optional<QVariant> answer = co_await resultOf(overlay);
    if (!answer || answer->typeId() != QMetaType::QString) {
        co_return std::nullopt;
    }
    co_return answer->toString();
}

QCoro::Task<bool> showExitTrainingDialog(QWidget* context)
{
    shell::ModalOverlay* overlay = openPlayerDialog(
        context,
        [](shell::ModalOverlay* where) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("exitTrainingDialog"));
            QVBoxLayout* layout = dialogColumn(content);
            layout->addWidget(dialogTitle(QStringLiteral("Exit Training"), QStringLiteral("exitTrainingTitle"), content));
            layout->addWidget(new QLabel(QStringLiteral("Return to the Tarvex home screen?"), content));
            closingButtons(layout, where, content,
                { { QStringLiteral("Cancel"), QStringLiteral("exitTrainingCancel"), false, true },
                    { QStringLiteral("Exit"), QStringLiteral("exitTrainingConfirm"), true, false } });
            return content;
        },
        false);
    const std::optional<QVariant> answer = co_await resultOf(overlay);
    co_return answer && answer->toBool();
}

shell::ModalOverlay* openImportProgress(QWidget* context)
{
    return openPlayerDialog(
        context,
        [](shell::ModalOverlay*) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("importProgress"));
            auto* layout = new QVBoxLayout(content);
            layout->setContentsMargins(32, 32, 32, 32);
            auto* bar = new QProgressBar(content);
            bar->setRange(0, 0);
            bar->setTextVisible(false);
            layout->addWidget(bar);
            return content;
        },
        false);
}

} // namespace tarvex::players
