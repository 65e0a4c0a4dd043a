/*
 * Builds the modal dialogs of the stored-session browsers and turns the way they close into typed
 * answers. In the awaited dialogs a builder lambda makes the content, showAppDialog suspends the
 * coroutine, and a button closes the overlay with a QVariant or dismisses it. A dismissal arrives
 * as an empty optional and becomes false or no value. The blocking progress overlay stands apart:
 * it opens at once and is handed to the caller, who has to close it.
 */
#include "analysis/sessions/stored_session_dialogs.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

namespace
{

// The test is on validity, not truth: the No button's false and an event value of 0 still close
// with an answer, while a default-constructed QVariant, passed as {}, leads to dismiss.
QPushButton* closingButton(const QString& text, const QString& name, const QVariant& value,
    shell::ModalOverlay* overlay, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    // The overlay is the connection's context object, so the handler is dropped when the overlay
    // is destroyed. value is captured by copy because the click comes after this call has
    // returned.
    QObject::connect(button, &QPushButton::clicked, overlay, [overlay, value] {
        if (value.isValid()) {
            overlay->close(value);
        } else {
            overlay->dismiss();
        }
    });
    return button;
}

QLabel* storedDialogTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setProperty("role", QStringLiteral("title"));
    return title;
}

} // namespace

// Not a coroutine itself: it hands back the task of the overload below, where an empty note adds
// no label. texts is moved into that coroutine's own parameter.
QCoro::Task<bool> askToConfirm(QWidget* context, ConfirmTexts texts)
{
    return askToConfirm(context, std::move(texts), QString());
}

QCoro::Task<bool> askToConfirm(QWidget* context, ConfirmTexts texts, QString note)
{
    shell::ModalBuilder builder = [texts, note](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("confirmDialog"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 24, 24, 16);
        layout->addWidget(storedDialogTitle(texts.title, content));
        auto* text = new QLabel(texts.text, content);
        text->setObjectName(QStringLiteral("dialogText"));
        text->setWordWrap(true);
        layout->addWidget(text);
        if (!note.isEmpty()) {
            auto* noteLabel = new QLabel(note, content);
            noteLabel->setObjectName(QStringLiteral("dialogNote"));
            noteLabel->setWordWrap(true);
            layout->addWidget(noteLabel);
        }
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(
            closingButton(texts.noLabel, QStringLiteral("confirmNo"), false, overlay, content));
        QPushButton* yes
            = closingButton(texts.yesLabel, QStringLiteral("confirmYes"), true, overlay, content);
        if (texts.yesIsDestructive) {
            yes->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::error.name()));
        }
        buttons->addWidget(yes);
        layout->addLayout(buttons);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // Both conditions matter: a dismissal leaves the optional empty, while the No button fills it
    // with false. Testing only for a value would take No for consent.
    co_return answer && answer->toBool();
}

// Returns without waiting and does not go through showAppDialog, so the dialog palette and style
// sheet are put on the surface here. The caller needs the returned pointer to close the overlay.
shell::ModalOverlay* openBlockingProgress(QWidget* context, const QString& text)
{
    auto* overlay = new shell::ModalOverlay(context, shell::ModalOverlay::Kind::dialog);
    overlay->surface()->setAttribute(Qt::WA_StyledBackground, true);
    overlay->surface()->setPalette(shell::appDialogPalette());
    overlay->surface()->setStyleSheet(shell::appDialogStyleSheet());
    // A click beside the box must not end the overlay while the caller's work is still running.
    overlay->setBarrierDismissible(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("blockingProgress"));
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* spinner = new QProgressBar(content);
    // A range of 0 to 0 switches QProgressBar to its busy animation, which needs no known amount
    // of progress.
    spinner->setRange(0, 0);
    spinner->setFixedWidth(48);
    layout->addWidget(spinner);
    auto* label = new QLabel(text, content);
    label->setObjectName(QStringLiteral("blockingProgressText"));
    layout->addWidget(label);
    overlay->setContent(content);
    overlay->open();
    return overlay;
}

// Sorts its own copy first and filters afterwards, so matches keep the sorted order. QString's <
// compares character codes, which puts Zoe before adam. Players with equal names stay in their
// incoming order because the sort is stable. The search may match anywhere in a name: EE finds
// Meera.
QList<players::Player> pickablePlayers(QList<players::Player> players, const QString& search)
{
    std::stable_sort(players.begin(), players.end(),
        [](const players::Player& a, const players::Player& b) { return a.name < b.name; });
    if (search.isEmpty()) {
        return players;
    }
    QList<players::Player> matching;
    for (const players::Player& player : players) {
        if (player.name.contains(search, Qt::CaseInsensitive)) {
            matching.append(player);
        }
    }
    return matching;
}

QCoro::Task<std::optional<players::Player>> pickPlayer(QWidget* context, QList<players::Player> players)
{
    // players is copied into the builder and not moved, because the coroutine searches the same
    // list again once an id comes back.
    shell::ModalBuilder builder = [players](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("pickPlayerDialog"));
        content->setFixedSize(360, 420);
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(storedDialogTitle(QStringLiteral("Pick player"), content));
        auto* search = new QLineEdit(content);
        search->setObjectName(QStringLiteral("pickPlayerSearch"));
        search->setPlaceholderText(QStringLiteral("Search"));
        layout->addWidget(search);
        auto* list = new QListWidget(content);
        list->setObjectName(QStringLiteral("pickPlayerList"));
        layout->addWidget(list, 1);
        // Rebuilds the list for each search text. A row shows the name but carries the id, so
        // players sharing a name remain distinct choices. The captures are copies, which lets the
        // textChanged connection run after the builder has returned.
        const auto fill = [list, players](const QString& text) {
            list->clear();
            for (const players::Player& player : pickablePlayers(players, text)) {
                auto* item = new QListWidgetItem(player.name, list);
                item->setData(Qt::UserRole, player.id);
            }
        };
        fill(QString());
        QObject::connect(search, &QLineEdit::textChanged, list, fill);
        QObject::connect(list, &QListWidget::itemClicked, overlay,
            [overlay](QListWidgetItem* item) { overlay->close(item->data(Qt::UserRole)); });
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(closingButton(
            QStringLiteral("Cancel"), QStringLiteral("pickPlayerCancel"), {}, overlay, content));
        layout->addLayout(buttons);
        return content;
    };
    const std::optional<QVariant> picked = co_await shell::showAppDialog(context, std::move(builder));
    if (!picked) {
        co_return std::nullopt;
    }
    const QString id = picked->toString();
    // The dialog answers with an id only, so the full record is looked up here. An unmatched id
    // gives the same empty result as a dismissal.
    for (const players::Player& player : players) {
        if (player.id == id) {
            co_return player;
        }
    }
    co_return std::nullopt;
}

// Each row carries its event's integer value, which is cast back after the wait. No Cancel button
// is made, so leaving without a choice means dismissing the overlay.
QCoro::Task<std::optional<training::EventType>> pickEvent(QWidget* context)
{
    shell::ModalBuilder builder = [](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("pickEventDialog"));
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(storedDialogTitle(QStringLiteral("Pick event"), content));
        for (training::EventType event : training::allValues<training::EventType>()) {
            QPushButton* row = closingButton(training::eventFullName(event),
                QStringLiteral("pickEvent_") + training::valueName(event), static_cast<int>(event), overlay, content);
            layout->addWidget(row);
        }
        return content;
    };
    const std::optional<QVariant> picked = co_await shell::showAppDialog(context, std::move(builder));
    if (!picked) {
        co_return std::nullopt;
    }
    co_return static_cast<training::EventType>(picked->toInt());
}

std::optional<double> minimumScoreOf(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QCoro::Task<std::optional<double>> askMinimumScore(QWidget* context, std::optional<double> current)
{
    shell::ModalBuilder builder = [current](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("minScoreDialog"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 24, 24, 16);
        layout->addWidget(storedDialogTitle(QStringLiteral("Minimum total score"), content));
        auto* field = new QLineEdit(content);
        field->setObjectName(QStringLiteral("minScoreField"));
        field->setPlaceholderText(QStringLiteral("e.g., 540"));
        if (current) {
            field->setText(QString::number(std::llround(*current)));
        }
        layout->addWidget(field);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(
            closingButton(QStringLiteral("Cancel"), QStringLiteral("minScoreCancel"), {}, overlay, content));
        auto* apply = new QPushButton(QStringLiteral("Apply"), content);
        apply->setObjectName(QStringLiteral("minScoreApply"));
        apply->setFlat(true);
        // Written out because closingButton fixes its value when the button is made, while this
        // text must be read at the click. A leading = is added: 540 travels as =540, an empty
        // field as a lone =.
        QObject::connect(apply, &QPushButton::clicked, overlay,
            [overlay, field] { overlay->close(QVariant(QStringLiteral("=") + field->text())); });
        buttons->addWidget(apply);
        layout->addLayout(buttons);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer) {
        co_return std::nullopt;
    }
    // mid(1) takes off the = added by Apply, so the prefix and its removal have to change
    // together.
    co_return minimumScoreOf(answer->toString().mid(1));
}

} // namespace tarvex::analysis
