/*
 * Builds the modal questions asked about relays and hands each answer back to an awaiting
 * coroutine. An ask function packs its widgets into a builder, gives that to showAppDialog and
 * suspends until the overlay ends. Cancel buttons call dismiss, while accepting widgets call close
 * with a value, which comes back as an optional QVariant. An empty answer turns into nullopt, so a
 * caller can tell "nothing chosen" from a number. Answers that are more than one int or list index
 * travel through a shared_ptr held by both the coroutine and the click handler.
 */
#include "range/scheduling/ui/relay_group_dialogs.h"

#include "competition/competition_labels.h"
#include "range/scheduling/ui/schedule_dialogs.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/own_font.h"
#include "shell/ui/search_sign.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace tarvex::range::contest
{

namespace
{

QLineEdit* relayDialogField(const QString& text, const QString& name, QWidget* parent, bool large)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    if (large) {
        field->setAlignment(Qt::AlignCenter);
        // The field hands out its font read-only, so a copy is enlarged and then set back.
        QFont font = field->font();
        font.setPointSizeF(font.pointSizeF() * 1.6);
        shell::setOwnFont(field, font);
    }
    return field;
}

// The builder calls this before it has returned its content, so the focus is asked for on the next
// turn of the event loop. The field is also the timer's context, which drops the call if the field
// is destroyed first.
void focusRelayDialogField(QLineEdit* field)
{
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

// Word wrap lets long sentences, such as the shuffle explanation, break into lines instead of
// widening the dialog.
QLabel* relayDialogLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The BIB is compared as decimal text and may match anywhere in the number: "1" finds 12, 21 and
// 101. A player without a BIB can be found by name alone. Since the text is not trimmed, "12 "
// with a trailing space does not find BIB 12.
bool relayCandidateMatches(const competition::CompPlayer& player, const QString& text)
{
    const QString query = text.toLower();
    // An empty search lists all candidates, which is how the player list is first filled.
    if (query.isEmpty()) {
        return true;
    }
    return player.name.toLower().contains(query)
        || (player.bibNumber && QString::number(*player.bibNumber).contains(query));
}

// The current number is filled in, and Save closes the dialog only for a value of 1 or more. The
// returned number is therefore at least 1, but whether another relay already has it is not tested
// here.
QCoro::Task<std::optional<int>> askRelayNumber(QWidget* context, int current)
{
    shell::ModalBuilder builder = [current](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(
            QStringLiteral("relayNumberDialog"), QStringLiteral("Relay Number"), layout);
        QLineEdit* field
            = relayDialogField(QString::number(current), QStringLiteral("relayNumberField"), content, true);
        field->setPlaceholderText(QStringLiteral("Enter number"));
        layout->addWidget(field);
        const ScheduleDialogButtons buttons = scheduleDialogButtons(layout, QStringLiteral("Cancel"),
            QStringLiteral("cancelButton"), QStringLiteral("Save"), QStringLiteral("saveButton"));
        QObject::connect(buttons.first, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        QObject::connect(buttons.second, &QPushButton::clicked, overlay, [overlay, field] {
            // The fallback 0 lies below the limit, so text that falls back to it leaves the dialog
            // open and the input in place.
            const int value = wholeNumberOr(field->text(), 0);
            if (value >= 1) {
                overlay->close(value);
            }
        });
        focusRelayDialogField(field);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    co_return answer ? std::optional<int>(answer->toInt()) : std::nullopt;
}

// There is no Save button: picking an entry closes the dialog at once. The result has three cases
// the caller must keep apart: nullopt for no answer, 0 for "No day assigned" and 1 to dayCount for
// a day.
QCoro::Task<std::optional<int>> askRelayScheduleDay(
    QWidget* context, int relayNumber, std::optional<int> current, int dayCount)
{
    shell::ModalBuilder builder = [relayNumber, current, dayCount](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(QStringLiteral("scheduleDayDialog"),
            QStringLiteral("Relay %1 \u2014 Schedule Day").arg(relayNumber), layout);
        auto* none = new QPushButton(QStringLiteral("No day assigned"), content);
        none->setObjectName(QStringLiteral("noDayChoice"));
        none->setFlat(true);
        QObject::connect(none, &QPushButton::clicked, overlay, [overlay] { overlay->close(0); });
        layout->addWidget(none);
        // Days count from 1, which leaves 0 free to mean no day. With a dayCount of 0 the loop
        // adds nothing and "No day assigned" is the sole choice.
        for (int day = 1; day <= dayCount; ++day) {
            auto* choice = new QRadioButton(QStringLiteral("Day %1").arg(day), content);
            choice->setObjectName(QStringLiteral("dayChoice%1").arg(day));
            // An empty optional equals no int, so a relay without a day shows no radio button
            // checked.
            choice->setChecked(current == day);
            if (current == day) {
                choice->setStyleSheet(QStringLiteral("color: #F0883E;"));
            }
            // Uses clicked and not toggled, so clicking the day that is already checked still
            // closes the dialog with that day.
            QObject::connect(
                choice, &QRadioButton::clicked, overlay, [overlay, day] { overlay->close(day); });
            layout->addWidget(choice);
        }
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    co_return answer ? std::optional<int>(answer->toInt()) : std::nullopt;
}

// The list and the name are taken by value because the coroutine frame must own them while it is
// suspended. The buttons send back a position in eventTypes, which is turned into the event type
// after the dialog has closed.
QCoro::Task<std::optional<training::EventType>> askWhichEvent(
    QWidget* context, QString playerName, QList<training::EventType> eventTypes)
{
    shell::ModalBuilder builder = [playerName, eventTypes](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(
            QStringLiteral("whichEventDialog"), playerName + QStringLiteral(" \u2014 which event?"), layout);
        auto* grid = new QGridLayout;
        constexpr int kPerLine = 3;
        for (qsizetype i = 0; i < eventTypes.size(); ++i) {
            auto* button = new QPushButton(competition::eventTypeShortCode(eventTypes[i]), content);
            button->setObjectName(QStringLiteral("eventChoice"));
            // The index is captured by value, as the loop variable has moved on by the time a
            // button is clicked.
            QObject::connect(button, &QPushButton::clicked, overlay,
                [overlay, i] { overlay->close(static_cast<int>(i)); });
            // Fills the grid row by row, three to a line: index 4 lands in row 1, column 1,
            // counted from 0.
            grid->addWidget(button, static_cast<int>(i / kPerLine), static_cast<int>(i % kPerLine));
        }
        layout->addLayout(grid);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer) {
        co_return std::nullopt;
    }
    // The buttons send indexes of this same list, so the lookup finds its entry. For an index out
    // of range, value() would give a default event type instead of failing.
    co_return eventTypes.value(answer->toInt());
}

// The candidates are copied into the coroutine and the builder, so a reload of the caller's data
// cannot shift the indexes while the dialog is open. The answer is a position in that copy, which
// also keeps players with equal names apart.
QCoro::Task<std::optional<competition::CompPlayer>> askSelectPlayer(QWidget* context, QList<competition::CompPlayer> candidates)
{
    shell::ModalBuilder builder = [candidates](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(
            QStringLiteral("selectPlayerDialog"), QStringLiteral("Select Player"), layout);
        auto* area = new QWidget(content);
        area->setFixedSize(400, 400);
        auto* areaLayout = new QVBoxLayout(area);
        areaLayout->setContentsMargins(0, 0, 0, 0);
        auto* search = new QLineEdit(area);
        search->setObjectName(QStringLiteral("playerSearchField"));
        search->setPlaceholderText(QStringLiteral("Search by name or BIB..."));
        shell::addSearchSign(search);
        areaLayout->addWidget(search);
        auto* list = new QListWidget(area);
        list->setObjectName(QStringLiteral("playerList"));
        auto* empty
            = relayDialogLabel(QStringLiteral("No players found"), QStringLiteral("noPlayersFound"), area);
        empty->setAlignment(Qt::AlignCenter);
        areaLayout->addWidget(list, 1);
        areaLayout->addWidget(empty, 1);
        // Runs once for the first fill and again at each change of the search text, building the
        // rows anew. It holds its own copy of the candidates because it stays connected after the
        // builder has returned.
        const auto fill = [list, empty, candidates](const QString& text) {
            list->clear();
            for (qsizetype i = 0; i < candidates.size(); ++i) {
                const competition::CompPlayer& player = candidates[i];
                if (!relayCandidateMatches(player, text)) {
                    continue;
                }
                const QString bib
                    = player.bibNumber ? QStringLiteral("(%1)  ").arg(*player.bibNumber) : QString();
                auto* item = new QListWidgetItem(
                    bib + player.name + QLatin1Char('\n') + player.club.value_or(QString()));
                // Stores the position in the full candidate list, not the row: if the search
                // leaves only candidate 5, it stands in row 0 but still answers 5.
                item->setData(Qt::UserRole, static_cast<int>(i));
                list->addItem(item);
            }
            // Exactly one of the two is visible, so "No players found" takes the place of the
            // empty list.
            list->setVisible(list->count() > 0);
            empty->setVisible(list->count() == 0);
        };
        // textChanged has not fired yet, so the first fill is called by hand. Without it the list
        // would stay empty until something is typed.
        fill(QString());
        QObject::connect(search, &QLineEdit::textChanged, list, fill);
        QObject::connect(list, &QListWidget::itemClicked, overlay,
            [overlay](QListWidgetItem* item) { overlay->close(item->data(Qt::UserRole)); });
        layout->addWidget(area);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        cancel->setFlat(true);
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        row->addWidget(cancel);
        layout->addLayout(row);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // Indexing a QList outside its range is not allowed, so the answer is checked against the list
    // before it is used.
    if (!answer || answer->toInt() < 0 || answer->toInt() >= candidates.size()) {
        co_return std::nullopt;
    }
    co_return candidates[answer->toInt()];
}

// Asks for the lanes per relay and shows, while the user types, how many relays that makes. The
// function changes no relays; hasRelays only decides whether the replacement warning is shown.
QCoro::Task<std::optional<int>> askAutoAssignPlayers(
    QWidget* context, int playerCount, QString groupName, bool hasRelays)
{
    shell::ModalBuilder builder = [playerCount, groupName, hasRelays](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(
            QStringLiteral("autoAssignDialog"), QStringLiteral("Auto-Assign Players"), layout);
        layout->addWidget(
            relayDialogLabel(QStringLiteral("%1 players for %2").arg(playerCount).arg(groupName),
                QStringLiteral("autoAssignPlayers"), content));
        layout->addWidget(new QLabel(QStringLiteral("Number of lanes (targets)"), content));
        QLineEdit* field
            = relayDialogField(QStringLiteral("10"), QStringLiteral("lanesField"), content, false);
        layout->addWidget(field);
        QLabel* info = relayDialogLabel(QString(), QStringLiteral("autoAssignInfo"), content);
        layout->addWidget(info);
        if (hasRelays) {
            QLabel* warning = relayDialogLabel(QStringLiteral("Existing relays will be replaced"),
                QStringLiteral("replaceWarning"), content);
            warning->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::error.name()));
            layout->addWidget(warning);
        }
        const ScheduleDialogButtons buttons
            = scheduleDialogButtons(layout, QStringLiteral("Cancel"), QStringLiteral("cancelButton"),
                QStringLiteral("Create & Assign"), QStringLiteral("createButton"));
        QPushButton* create = buttons.second;
        const auto redraw = [field, info, create, playerCount] {
            const int lanes = wholeNumberOr(field->text(), 10);
            // Rounds up so that the last relay takes the rest: 23 players on 10 lanes give (23 +
            // 9) / 10 = 3 relays, and 20 players give 29 / 10 = 2. Below one lane the division is
            // skipped, which also avoids dividing by zero.
            const int relays = lanes >= 1 ? (playerCount + lanes - 1) / lanes : playerCount;
            // The second placeholder is just the plural ending: "Will create 3 relays with up to
            // 10 shooters each", but "1 relay" without the s.
            info->setText(QStringLiteral("Will create %1 relay%2 with up to %3 shooters each")
                              .arg(relays)
                              .arg(relays == 1 ? QString() : QStringLiteral("s"))
                              .arg(lanes));
            create->setEnabled(lanes >= 1);
        };
        // The label was created without text, so it is filled once before the first edit. This
        // also sets the starting state of the button.
        redraw();
        QObject::connect(field, &QLineEdit::textChanged, info, redraw);
        QObject::connect(buttons.first, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        QObject::connect(create, &QPushButton::clicked, overlay, [overlay, field] {
            // Reads the field with the same fallback as the preview, so the number handed back is
            // the one the text announced.
            const int lanes = wholeNumberOr(field->text(), 10);
            if (lanes >= 1) {
                overlay->close(lanes);
            }
        });
        focusRelayDialogField(field);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    co_return answer ? std::optional<int>(answer->toInt()) : std::nullopt;
}

// Two values have to come back, so the overlay answers just true and the choice itself travels in
// a shared object. The click handler writes it and the coroutine reads it once the dialog has
// closed.
QCoro::Task<std::optional<AddRelayChoice>> askAddRelay(QWidget* context, int dayCount)
{
    auto chosen = std::make_shared<AddRelayChoice>();
    shell::ModalBuilder builder = [dayCount, chosen](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content
            = scheduleDialogContent(QStringLiteral("addRelayDialog"), QStringLiteral("Add Relay"), layout);
        layout->addWidget(new QLabel(QStringLiteral("Number of lanes"), content));
        QLineEdit* field
            = relayDialogField(QStringLiteral("10"), QStringLiteral("lanesField"), content, false);
        layout->addWidget(field);
        layout->addWidget(new QLabel(QStringLiteral("Scheduled day"), content));
        auto* days = new QComboBox(content);
        days->setObjectName(QStringLiteral("dayChoice"));
        // Each entry carries its day as item data, with 0 for "Not assigned". The handler reads
        // that data, so the wording of the entries can change freely.
        days->addItem(QStringLiteral("Not assigned"), 0);
        for (int day = 1; day <= dayCount; ++day) {
            days->addItem(QStringLiteral("Day %1").arg(day), day);
        }
        layout->addWidget(days);
        const ScheduleDialogButtons buttons = scheduleDialogButtons(layout, QStringLiteral("Cancel"),
            QStringLiteral("cancelButton"), QStringLiteral("Add"), QStringLiteral("addButton"));
        QObject::connect(buttons.first, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        QObject::connect(buttons.second, &QPushButton::clicked, overlay, [overlay, field, days, chosen] {
            // Nothing is written to the shared choice until the lanes pass the test, and the
            // dialog stays open if they do not.
            const int lanes = wholeNumberOr(field->text(), 0);
            if (lanes < 1) {
                return;
            }
            chosen->targetCount = lanes;
            const int day = days->currentData().toInt();
            chosen->day = day >= 1 ? std::optional<int>(day) : std::nullopt;
            // Closing comes last: the awaiting coroutine may go on from here and must find both
            // fields set.
            overlay->close(true);
        });
        focusRelayDialogField(field);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    co_return answer ? std::optional<AddRelayChoice>(*chosen) : std::nullopt;
}

// The way of distributing is kept in a shared value that the radio buttons overwrite and the
// coroutine reads after SHUFFLE. After a cancel, the value is ignored and nullopt returned.
QCoro::Task<std::optional<DistributeBy>> askShufflePlayers(QWidget* context)
{
    auto chosen = std::make_shared<DistributeBy>(DistributeBy::district);
    shell::ModalBuilder builder = [chosen](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(QStringLiteral("shufflePlayersDialog"),
            QStringLiteral("Shuffle Players"), layout, shell::KitIcon::shuffle);
        layout->addWidget(relayDialogLabel(
            QStringLiteral(
                "Redistribute players across pending relays so no clustering from the same district/club."),
            QStringLiteral("shuffleText"), content));
        layout->addWidget(new QLabel(QStringLiteral("Distribute by:"), content));
        auto* group = new QButtonGroup(content);
        const QList<std::pair<QString, DistributeBy>> ways { { QStringLiteral("District"),
                                                                 DistributeBy::district },
            { QStringLiteral("Club"), DistributeBy::club }, { QStringLiteral("State"), DistributeBy::state },
            { QStringLiteral("Country"), DistributeBy::country } };
        for (const auto& [label, way] : ways) {
            auto* choice = new QRadioButton(label, content);
            choice->setObjectName(QStringLiteral("distribute") + label);
            // Checking a button in code does not emit clicked, so the initial value of chosen must
            // name the same way as the button checked here. If the default changes, change both.
            choice->setChecked(way == DistributeBy::district);
            group->addButton(choice);
            // way is a structured binding to an element of the local list, so its value is copied
            // into the lambda under the same name.
            QObject::connect(choice, &QRadioButton::clicked, content, [chosen, way = way] { *chosen = way; });
            layout->addWidget(choice);
        }
        const ScheduleDialogButtons buttons = scheduleDialogButtons(layout, QStringLiteral("Cancel"),
            QStringLiteral("cancelButton"), QStringLiteral("SHUFFLE"), QStringLiteral("shuffleButton"));
        showScheduleTextButtonSign(buttons.second, shell::KitIcon::shuffle);
        QObject::connect(buttons.first, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        QObject::connect(buttons.second, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    co_return answer && answer->toBool() ? std::optional<DistributeBy>(*chosen) : std::nullopt;
}

// Asks for the first number and previews the resulting range. Starting 12 relays at 5 shows R5 to
// R16, as the last number is 5 + 12 - 1.
QCoro::Task<std::optional<int>> askRenumberRelays(QWidget* context, int relayCount)
{
    shell::ModalBuilder builder = [relayCount](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(
            QStringLiteral("renumberDialog"), QStringLiteral("Renumber All Relays"), layout);
        layout->addWidget(new QLabel(QStringLiteral("Renumber sequentially starting from:"), content));
        QLineEdit* field = relayDialogField(QStringLiteral("1"), QStringLiteral("startField"), content, true);
        field->setPlaceholderText(QStringLiteral("Start number"));
        layout->addWidget(field);
        QLabel* preview = relayDialogLabel(QString(), QStringLiteral("renumberPreview"), content);
        preview->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::textMuted.name()));
        layout->addWidget(preview);
        const auto redraw = [field, preview, relayCount] {
            const int start = wholeNumberOr(field->text(), 1);
            preview->setText(QStringLiteral("%1 relays \u2192 R%2 to R%3")
                                 .arg(relayCount)
                                 .arg(start)
                                 .arg(start + relayCount - 1));
        };
        redraw();
        QObject::connect(field, &QLineEdit::textChanged, preview, redraw);
        const ScheduleDialogButtons buttons = scheduleDialogButtons(layout, QStringLiteral("Cancel"),
            QStringLiteral("cancelButton"), QStringLiteral("Renumber"), QStringLiteral("renumberButton"));
        QObject::connect(buttons.first, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        QObject::connect(buttons.second, &QPushButton::clicked, overlay, [overlay, field] {
            // The fallback 0 fails the test below, so the dialog closes only with a start of 1 or
            // more.
            const int start = wholeNumberOr(field->text(), 0);
            if (start >= 1) {
                overlay->close(start);
            }
        });
        focusRelayDialogField(field);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    co_return answer ? std::optional<int>(answer->toInt()) : std::nullopt;
}

} // namespace tarvex::range::contest
