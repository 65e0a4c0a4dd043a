/*
 * Builds the widgets that the scheduling screens share and runs their modal dialogs as coroutines.
 * The small helpers make titles, buttons, fields and whole dialog bodies, and the ask functions
 * assemble these inside a builder lambda handed to showAppDialog. Each ask function then suspends
 * until the dialog closes and turns the answer into an optional, where an empty one means that
 * nothing was chosen. Where a result is more than a number or a yes/no, the click handlers write
 * it into a shared object that the coroutine reads after resuming.
 */
#include "range/scheduling/ui/schedule_dialogs.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/button_text.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/own_font.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tarvex::range::contest
{

namespace
{

QLabel* scheduleDialogTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setProperty("role", QStringLiteral("title"));
    return title;
}

QPushButton* scheduleDialogButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(shell::literalButtonText(text), parent);
    button->setObjectName(name);
    button->setFlat(true);
    return button;
}

QLineEdit* scheduleField(const QString& text, const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    return field;
}

const QColor kNoticeOrange { 0xF0, 0x88, 0x3E };
const QColor kNoticeBlue { 0x58, 0xA6, 0xFF };

// The return after the switch covers a value outside the listed tones, which a cast could produce;
// it gets the success colour. No default case is used, so a compiler that warns about unhandled
// enumerators can point here when a tone is added.
QColor noticeColour(ScheduleNotice::Tone tone)
{
    switch (tone) {
    case ScheduleNotice::Tone::success:
        return shell::palette::success;
    case ScheduleNotice::Tone::info:
        return kNoticeBlue;
    case ScheduleNotice::Tone::warning:
        return kNoticeOrange;
    case ScheduleNotice::Tone::error:
        return shell::palette::error;
    case ScheduleNotice::Tone::neutral:
        return shell::palette::textMuted;
    }
    return shell::palette::success;
}

} // namespace

// A tap counts only if the left button is released inside the frame, so pressing and then dragging
// off cancels it. The callback may be unset, hence the last test. The base class gets the event in
// either case.
void ScheduleTappableFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && tapped) {
        tapped();
    }
    QFrame::mouseReleaseEvent(event);
}

// The returned layout has no parent yet, so the caller must add it to the layout of content.
// Without a sign the title stands alone; with one, the title's stretch of 1 keeps the sign at its
// own width on the left.
QHBoxLayout* scheduleDialogHeading(const QString& title, std::optional<shell::KitIcon> sign, QWidget* content)
{
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    if (sign) {
        auto* mark = new QLabel(content);
        mark->setObjectName(QStringLiteral("dialogTitleSign"));
        mark->setPixmap(shell::kitIcon(*sign, shell::appDialogColours::primary, 22).pixmap(22, 22));
        mark->setProperty("sign", static_cast<int>(*sign));
        heading->addWidget(mark);
    }
    heading->addWidget(scheduleDialogTitle(title, content), 1);
    return heading;
}

// One icon carries two pixmaps, and Qt switches between them when the button is enabled or
// disabled, so callers need no extra handling for the closed state. The pixmaps and the icon size
// share one side length, which avoids scaling. The sign's number is kept as a property because it
// can't be read back from a painted icon.
void showScheduleButtonSign(
    QPushButton* button, shell::KitIcon sign, const QColor& ink, const QColor& closedInk)
{
    const int side = 18;
    QIcon icon;
    icon.addPixmap(shell::kitIcon(sign, ink, side).pixmap(side, side), QIcon::Normal);
    icon.addPixmap(shell::kitIcon(sign, closedInk, side).pixmap(side, side), QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(side, side));
    button->setProperty("sign", static_cast<int>(sign));
}

void showScheduleTextButtonSign(QPushButton* button, shell::KitIcon sign)
{
    showScheduleButtonSign(
        button, sign, shell::appDialogColours::textButton, shell::appDialogColours::onSurfaceVariant);
}

// The layout argument is an output: whatever pointer the caller passes is overwritten with the new
// layout, already holding the heading. The widget is created without a parent, and the ask
// functions return it from their builder.
QWidget* scheduleDialogContent(
    const QString& name, const QString& title, QVBoxLayout*& layout, std::optional<shell::KitIcon> sign)
{
    auto* content = new QWidget;
    content->setObjectName(name);
    layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addLayout(scheduleDialogHeading(title, sign, content));
    return content;
}

// Finds the parent for the buttons through the layout, so the layout must already be installed on
// the dialog's widget, as scheduleDialogContent leaves it. The row is appended at the end, so call
// this after the other contents have been added. The stretch pushes both buttons to the right.
ScheduleDialogButtons scheduleDialogButtons(QVBoxLayout* layout, const QString& firstText,
    const QString& firstName, const QString& secondText, const QString& secondName)
{
    QWidget* content = layout->parentWidget();
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    ScheduleDialogButtons buttons { scheduleDialogButton(firstText, firstName, content),
        scheduleDialogButton(secondText, secondName, content) };
    row->addWidget(buttons.first);
    row->addWidget(buttons.second);
    layout->addLayout(row);
    return buttons;
}

// A notice with empty text is the way to say nothing, and a null screen is accepted too; both
// return without showing a bar.
void showScheduleNotice(QWidget* screen, const ScheduleNotice& notice)
{
    if (!notice.text.isEmpty() && screen != nullptr) {
        shell::SnackBarMessenger::of(screen)->showSnackBar(notice.text, noticeColour(notice.tone), 4000);
    }
}

// Installs the screen's root layout, so it has to run once, on a screen that has no layout yet: Qt
// refuses a second one. The frame returned holds plain pointers; the widgets belong to the screen
// through Qt's parent chain. The caller can add more to the bar after the title and fills the
// column itself.
ScheduleScreenFrame buildScheduleScreenFrame(QWidget* screen, const QString& title, const QString& titleName)
{
    ScheduleScreenFrame frame;
    auto* root = new QVBoxLayout(screen);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(screen);
    frame.bar = new QHBoxLayout(bar);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setToolTip(QStringLiteral("Back"));
    // The kit's painted arrow in the theme's words as they read on the bar: the style's stock arrow
    // is dark and all but vanishes on its dark face.
    back->setIcon(shell::kitIcon(shell::KitIcon::arrowBack,
        shell::readableInkOn(shell::palette::text, shell::palette::background), 20));
    back->setAutoRaise(true);
    // The navigator is looked up at the click, not while building, so the screen may be built
    // before it is placed under one. With none found the click does nothing.
    QObject::connect(back, &QToolButton::clicked, screen, [screen] {
        if (shell::Navigator* nav = shell::Navigator::of(screen)) {
            nav->pop();
        }
    });
    frame.bar->addWidget(back);
    auto* heading = new QLabel(title, bar);
    heading->setObjectName(titleName);
    heading->setProperty("role", QStringLiteral("title"));
    frame.bar->addWidget(heading, 1);
    root->addWidget(bar);

    frame.body = new QStackedWidget(screen);
    auto* spinnerPage = new QWidget(frame.body);
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    auto* spinner = new QProgressBar(spinnerPage);
    spinner->setObjectName(QStringLiteral("loadingSpinner"));
    // Equal minimum and maximum put the progress bar in its busy mode, which shows movement
    // without a percentage.
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(64);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    // Page 0 of the stack. A QStackedWidget shows the first page added, so the screen opens on the
    // spinner until its owner switches to page 1, the scrolling column. Swapping the two addWidget
    // calls would swap these indexes.
    frame.body->addWidget(spinnerPage);
    auto* scroll = new QScrollArea(frame.body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    frame.column = new QWidget(scroll);
    frame.columnLayout = new QVBoxLayout(frame.column);
    frame.columnLayout->setContentsMargins(16, 16, 16, 16);
    // The column has its layout by now, which QScrollArea requires: a layout added after setWidget
    // would leave the column invisible unless it were shown by hand.
    scroll->setWidget(frame.column);
    frame.body->addWidget(scroll);
    root->addWidget(frame.body, 1);
    return frame;
}

// Needs a screen whose root layout is a QVBoxLayout, as buildScheduleScreenFrame installs, because
// the cast result is used directly. The button gets its own row at the bottom, below the body, so
// it takes height from the stack and doesn't cover its contents.
void addScheduleFloatingButton(QWidget* screen, QPushButton* button)
{
    auto* row = new QHBoxLayout;
    // Flush in the corner it read as cut off at the window's edges.
    row->setContentsMargins(0, 0, 16, 16);
    row->addStretch(1);
    row->addWidget(button);
    qobject_cast<QVBoxLayout*>(screen->layout())->addLayout(row);
}

// Empties the column so it can be filled again. takeAt hands over ownership of the layout item,
// and deleting that item leaves its widget alive, so the two are disposed of separately. Only
// widgets placed directly in the column are removed, so a row of several widgets should go in
// wrapped in a widget of its own, not as a bare nested layout.
void clearScheduleColumn(QVBoxLayout* columnLayout)
{
    while (QLayoutItem* item = columnLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once because deleteLater only acts when control is back in the event loop;
            // until then the old widget would still be painted beside its replacement. The delay
            // matters when the clearing is started by a click on one of these very widgets, which
            // must outlive its own signal.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// Surrounding spaces are ignored, but the rest must be a whole decimal number that fits an int. "
// 12 " gives 12, while an empty text, "12.5" or "12 min" gives the fallback. Zero and negative
// numbers are returned as typed, so callers that need a positive value must test for it.
int wholeNumberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Unreadable numbers fall back to 20 lanes, 8 relays a day and a 15 minute gap, without telling
// the user. The start time is only trimmed here, not checked for being a time.
QuickScheduleOptions readScheduleOptions(const QString& lanes, const QString& relaysPerDay,
    const QString& startTime, const QString& gap, ScheduleMode mode, bool continuous, int dayCount)
{
    QuickScheduleOptions options;
    options.lanesPerRelay = wholeNumberOr(lanes, 20);
    options.relaysPerDay = wholeNumberOr(relaysPerDay, 8);
    options.gapMinutes = wholeNumberOr(gap, 15);
    options.firstRelayTime = startTime.trimmed();
    options.mode = mode;
    options.continuousNumbering = continuous;
    options.dayCount = dayCount;
    return options;
}

// Planning happens in the preview handler, not on GENERATE: that button only confirms the plan
// made by the last preview. The planner is read entirely before the coroutine suspends, so the
// reference isn't needed while the dialog is open.
QCoro::Task<std::optional<SchedulePlan>> askQuickSchedule(QWidget* context, const DayPlanner& planner)
{
    // Shared between this coroutine and the click handlers: the lambdas copy the pointer, not the
    // plan, so what the preview stores is visible here after the dialog has closed.
    auto chosen = std::make_shared<std::optional<SchedulePlan>>();
    const QList<competition::RelayGroup> groups = planner.relayGroups();
    const QHash<QString, int> counts = planner.playerCounts();
    const int dayCount = static_cast<int>(planner.days().size());
    const DayPlanner::Settings settings = planner.settings();
    const int players = planner.totalPlayers();
    shell::ModalBuilder builder = [=](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("quickScheduleDialog"));
        content->setFixedWidth(420);
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 24, 24, 16);
        layout->addLayout(
            scheduleDialogHeading(QStringLiteral("Quick Schedule"), shell::KitIcon::lightning, content));
        auto* summary = new QLabel(QStringLiteral("%1 days, %2 event groups, %3 players")
                                       .arg(dayCount)
                                       .arg(groups.size())
                                       .arg(players),
            content);
        summary->setObjectName(QStringLiteral("quickScheduleSummary"));
        layout->addWidget(summary);
        auto* fields = new QGridLayout;
        auto* lanes
            = scheduleField(QString::number(settings.lanesPerRelay), QStringLiteral("lanesField"), content);
        // The other three fields start from the planner's settings; this one starts at a fixed 8,
        // the same number readScheduleOptions falls back to.
        auto* perDay = scheduleField(QStringLiteral("8"), QStringLiteral("relaysPerDayField"), content);
        auto* start = scheduleField(settings.firstRelayTime, QStringLiteral("startTimeField"), content);
        auto* gap
            = scheduleField(QString::number(settings.changeoverMinutes), QStringLiteral("gapField"), content);
        const QList<std::pair<QString, QLineEdit*>> labelled { { QStringLiteral("Lanes"), lanes },
            { QStringLiteral("Relays/day"), perDay }, { QStringLiteral("Start time"), start },
            { QStringLiteral("Gap (min)"), gap } };
        for (int i = 0; i < labelled.size(); ++i) {
            auto* cell = new QVBoxLayout;
            cell->addWidget(new QLabel(labelled[i].first, content));
            cell->addWidget(labelled[i].second);
            // Fills the grid two to a row: index 2, the start time, lands in row 1, column 0, and
            // index 3 in row 1, column 1.
            fields->addLayout(cell, i / 2, i % 2);
        }
        layout->addLayout(fields);
        layout->addWidget(new QLabel(QStringLiteral("Schedule Mode"), content));
        auto* modes = new QButtonGroup(content);
        for (const ScheduleMode mode :
            { ScheduleMode::mixed, ScheduleMode::grouped, ScheduleMode::byRuleSet }) {
            auto* row = new QRadioButton(scheduleModeText(mode), content);
            row->setObjectName(QStringLiteral("mode%1").arg(int(mode)));
            row->setChecked(mode == ScheduleMode::mixed);
            // The enum value serves as the button id, so checkedId can be cast straight back to a
            // ScheduleMode in the preview handler. One mode is checked from the start and the
            // group is exclusive, so there is always an id to cast.
            modes->addButton(row, int(mode));
            layout->addWidget(row);
        }
        auto* numbering = new QHBoxLayout;
        numbering->addWidget(new QLabel(QStringLiteral("Numbering:"), content));
        auto* continuous = new QPushButton(QStringLiteral("Continuous"), content);
        continuous->setObjectName(QStringLiteral("continuousChip"));
        auto* perDayChip = new QPushButton(QStringLiteral("Per-day"), content);
        perDayChip->setObjectName(QStringLiteral("perDayChip"));
        // A button group is exclusive by default, so checking one chip releases the other. That is
        // why the preview handler reads only the continuous chip: unchecked means per-day.
        auto* chips = new QButtonGroup(content);
        for (QPushButton* chip : { continuous, perDayChip }) {
            chip->setCheckable(true);
            chips->addButton(chip);
            numbering->addWidget(chip);
        }
        (settings.continuousNumbering ? continuous : perDayChip)->setChecked(true);
        numbering->addStretch(1);
        layout->addLayout(numbering);
        auto* preview = new QPushButton(QStringLiteral("PREVIEW"), content);
        preview->setObjectName(QStringLiteral("previewButton"));
        preview->setProperty("outlined", true);
        // A filled button on the dialog's gold face: the eye in its words' ink as it reads there.
        const shell::ColorScheme scheme = shell::appDialogScheme();
        showScheduleButtonSign(preview, shell::KitIcon::eye,
            shell::readableInkOn(scheme.onPrimary, scheme.primary),
            shell::disabledTextOn(scheme.surfaceVariant));
        layout->addWidget(preview);
        auto* box = new QLabel(content);
        box->setObjectName(QStringLiteral("previewBox"));
        box->setTextFormat(Qt::RichText);
        box->setWordWrap(true);
        box->hide();
        layout->addWidget(box);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* cancel
            = scheduleDialogButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), content);
        auto* generate
            = scheduleDialogButton(QStringLiteral("GENERATE"), QStringLiteral("generateButton"), content);
        showScheduleTextButtonSign(generate, shell::KitIcon::lightning);
        // Stays disabled until a preview has stored a plan, which is what guarantees that a
        // confirmed dialog has something to return.
        generate->setEnabled(false);
        buttons->addWidget(cancel);
        buttons->addWidget(generate);
        layout->addLayout(buttons);

        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        // Each click reads the fields afresh and replaces the stored plan, so a later preview
        // overrides an earlier one. The summary is then rebuilt from that stored plan, and the
        // figures shown are those GENERATE will return.
        QObject::connect(preview, &QPushButton::clicked, content, [=] {
            const QuickScheduleOptions options
                = readScheduleOptions(lanes->text(), perDay->text(), start->text(), gap->text(),
                    ScheduleMode(modes->checkedId()), continuous->isChecked(), dayCount);
            *chosen = SchedulePlanner().planQuickSchedule(options, counts, groups);
            const SchedulePlan& plan = **chosen;
            QStringList lines;
            // The box shows rich text, so the message is escaped to keep a "<" or "&" in it from
            // being read as markup. Passing both strings to one arg call also keeps a "%1" inside
            // the message from being replaced.
            if (const QString problem = scheduleOptionsProblem(options); !problem.isEmpty()) {
                lines.append(QStringLiteral("<span style='color:%1'>%2</span>")
                                 .arg(shell::palette::error.name(), problem.toHtmlEscaped()));
            }
            lines.append(
                QStringLiteral("%1 relays across %2 days").arg(plan.relayCount).arg(plan.relaysByDay.size()));
            lines.append(QStringLiteral("<span style='color:%1'>%2 players scheduled</span>")
                             .arg(shell::palette::success.name())
                             .arg(plan.playersScheduled));
            if (plan.playersNeedingSlots >= 1) {
                lines.append(QStringLiteral("<span style='color:orange'>%1 players need more slots</span>")
                                 .arg(plan.playersNeedingSlots));
            }
            // Uses the same fallback of 15 as readScheduleOptions, so the estimated end of each
            // day rests on the same gap as the plan above it. The two have to be changed together.
            const int gapNow = wholeNumberOr(gap->text(), 15);
            for (auto day = plan.relaysByDay.cbegin(); day != plan.relaysByDay.cend(); ++day) {
                lines.append(QStringLiteral("Day %1: %2 relays, last ends ~%3")
                                 .arg(day.key())
                                 .arg(day.value())
                                 .arg(dayEndEstimate(start->text().trimmed(), gapNow, day.value())));
            }
            box->setText(lines.join(QStringLiteral("<br>")));
            box->show();
            generate->setEnabled(true);
        });
        QObject::connect(generate, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // Both no answer and a false one count as cancelled, and a plan left over from a preview is
    // then dropped.
    if (!answer || !answer->toBool()) {
        co_return std::nullopt;
    }
    // Already an optional, and filled at this point, since GENERATE can be clicked only after a
    // preview.
    co_return *chosen;
}

// The dialog works on a copy of the current settings and gives back a new set only on Apply.
// Cancelling leaves the shared result empty and returns nothing, so the caller can tell it from
// applying unchanged values.
QCoro::Task<std::optional<DayPlanner::Settings>> askScheduleSettings(
    QWidget* context, DayPlanner::Settings current)
{
    auto chosen = std::make_shared<std::optional<DayPlanner::Settings>>();
    shell::ModalBuilder builder = [=](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(
            QStringLiteral("scheduleSettingsDialog"), QStringLiteral("Schedule Settings"), layout);
        auto* form = new QFormLayout;
        auto* lanes
            = scheduleField(QString::number(current.lanesPerRelay), QStringLiteral("lanesField"), content);
        auto* first = scheduleField(current.firstRelayTime, QStringLiteral("firstRelayTimeField"), content);
        auto* gap = scheduleField(
            QString::number(current.changeoverMinutes), QStringLiteral("changeoverField"), content);
        form->addRow(QStringLiteral("Lanes per relay"), lanes);
        form->addRow(QStringLiteral("First relay time (HH:MM)"), first);
        form->addRow(QStringLiteral("Changeover (minutes)"), gap);
        layout->addLayout(form);
        auto* numbering = new QCheckBox(QStringLiteral("Continuous numbering"), content);
        numbering->setObjectName(QStringLiteral("continuousSwitch"));
        numbering->setChecked(current.continuousNumbering);
        auto* hint = new QLabel(content);
        hint->setObjectName(QStringLiteral("continuousHint"));
        const auto showHint = [hint](bool on) {
            hint->setText(
                on ? QStringLiteral("R1 \u2192 RN across all days") : QStringLiteral("Restart R1 each day"));
        };
        // Called once by hand because toggled fires only when the state changes, and the box was
        // set before the connection below existed. Without this the hint would be blank until the
        // first click.
        showHint(current.continuousNumbering);
        QObject::connect(numbering, &QCheckBox::toggled, hint, showHint);
        layout->addWidget(numbering);
        layout->addWidget(hint);
        const ScheduleDialogButtons buttons = scheduleDialogButtons(layout, QStringLiteral("Cancel"),
            QStringLiteral("cancelButton"), QStringLiteral("Apply"), QStringLiteral("applyButton"));
        QPushButton* cancel = buttons.first;
        QPushButton* apply = buttons.second;
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        // The values are stored before the overlay closes, so they are in place when the coroutine
        // resumes and reads them. The fallbacks match those of readScheduleOptions: clearing the
        // lanes field gives 20, and clearing the changeover gives 15.
        QObject::connect(apply, &QPushButton::clicked, overlay, [=] {
            DayPlanner::Settings settings;
            settings.lanesPerRelay = wholeNumberOr(lanes->text(), 20);
            settings.firstRelayTime = first->text().trimmed();
            settings.changeoverMinutes = wholeNumberOr(gap->text(), 15);
            settings.continuousNumbering = numbering->isChecked();
            *chosen = settings;
            overlay->close(true);
        });
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer) {
        co_return std::nullopt;
    }
    co_return *chosen;
}

// The count travels as the dialog's answer itself, so no shared object is needed. A value returned
// is at least 1, because the Add handler lets nothing smaller through.
QCoro::Task<std::optional<int>> askRelaySlotCount(QWidget* context)
{
    shell::ModalBuilder builder = [](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(
            QStringLiteral("addRelaySlotsDialog"), QStringLiteral("Add Relay Slots"), layout);
        layout->addWidget(new QLabel(QStringLiteral("How many relay slots?"), content));
        auto* count = scheduleField(QStringLiteral("8"), QStringLiteral("slotCountField"), content);
        count->setAlignment(Qt::AlignCenter);
        QFont large = count->font();
        large.setPointSizeF(large.pointSizeF() * 1.6);
        shell::setOwnFont(count, large);
        layout->addWidget(count);
        const ScheduleDialogButtons buttons = scheduleDialogButtons(layout, QStringLiteral("Cancel"),
            QStringLiteral("cancelButton"), QStringLiteral("Add"), QStringLiteral("addButton"));
        QPushButton* cancel = buttons.first;
        QPushButton* add = buttons.second;
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        QObject::connect(add, &QPushButton::clicked, overlay, [overlay, count] {
            // With 0 as the fallback, unreadable text is treated like a typed zero. "abc" gives 0
            // and "-2" gives -2; neither passes the test below, so the dialog stays open for
            // another try.
            const int value = wholeNumberOr(count->text(), 0);
            if (value > 0) {
                overlay->close(value);
            }
        });
        // Runs on the next pass of the event loop, when the builder has returned its content; at
        // this moment the field isn't part of a shown window yet. Naming the field as context
        // cancels the call if it is destroyed first.
        QTimer::singleShot(0, count, [count] { count->setFocus(); });
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer) {
        co_return std::nullopt;
    }
    co_return answer->toInt();
}

// The choice starts as a default one whose grouping decides which chip is checked, and the
// handlers then edit it in place. EXPORT without touching anything therefore returns that default
// grouping with no team set, which stands for all teams.
QCoro::Task<std::optional<TeamScheduleChoice>> askTeamSchedule(QWidget* context, QStringList teamNames)
{
    auto chosen = std::make_shared<TeamScheduleChoice>();
    shell::ModalBuilder builder = [chosen, teamNames](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(
            QStringLiteral("teamScheduleDialog"), QStringLiteral("Team Schedule PDF"), layout);
        auto* groupRow = new QHBoxLayout;
        groupRow->addWidget(new QLabel(QStringLiteral("Group by:"), content));
        auto* groupings = new QButtonGroup(content);
        const QList<std::pair<QString, QString>> kinds { { QStringLiteral("District"),
                                                             QStringLiteral("district") },
            { QStringLiteral("Club"), QStringLiteral("club") },
            { QStringLiteral("State"), QStringLiteral("state") } };
        // The row goes into the layout here, ahead of the scope buttons, but gets its chips only
        // further down, since their handlers need the "all teams" button to exist. Its place on
        // screen depends on this line, not on when the chips are added.
        layout->addLayout(groupRow);
        layout->addWidget(new QLabel(QStringLiteral("Scope:"), content));
        auto* scopes = new QButtonGroup(content);
        auto* all
            = new QRadioButton(QStringLiteral("All teams (%1 districts)").arg(teamNames.size()), content);
        all->setObjectName(QStringLiteral("allTeams"));
        all->setChecked(true);
        // Passing -1 asks QButtonGroup to pick an id itself, and the ones it picks are negative,
        // starting at -2. Team buttons use their list index, from 0 up, so the sign alone tells
        // the two apart; a test for exactly -1 would fail.
        scopes->addButton(all, -1);
        layout->addWidget(all);
        // Too many names to pick from: only all teams are offered.
        if (teamNames.size() <= 20) {
            for (int i = 0; i < teamNames.size(); ++i) {
                auto* team = new QRadioButton(teamNames[i], content);
                team->setObjectName(QStringLiteral("team"));
                scopes->addButton(team, i);
                layout->addWidget(team);
            }
        }
        for (const auto& [text, value] : kinds) {
            auto* chip = new QPushButton(text, content);
            chip->setObjectName(value + QStringLiteral("Chip"));
            chip->setCheckable(true);
            chip->setChecked(value == chosen->grouping);
            groupings->addButton(chip);
            groupRow->addWidget(chip);
            // Changing the grouping returns the scope to all teams. The team has to be reset
            // explicitly, because setChecked from code doesn't emit idClicked and the handler
            // below would not run.
            QObject::connect(chip, &QPushButton::clicked, content, [chosen, all, grouping = value] {
                chosen->grouping = grouping;
                chosen->team.reset();
                all->setChecked(true);
            });
        }
        // Turns the clicked id into the choice: a negative id clears the team, and id 2 stores the
        // third name in the list.
        QObject::connect(scopes, &QButtonGroup::idClicked, content, [chosen, teamNames](int id) {
            chosen->team = id < 0 ? std::nullopt : std::optional(teamNames.value(id));
        });
        const ScheduleDialogButtons buttons = scheduleDialogButtons(layout, QStringLiteral("Cancel"),
            QStringLiteral("cancelButton"), QStringLiteral("EXPORT"), QStringLiteral("exportButton"));
        QObject::connect(buttons.first, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        QObject::connect(buttons.second, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer) {
        co_return std::nullopt;
    }
    co_return *chosen;
}

// Has three outcomes: true to release, false to hide, and empty when the dialog is left without
// choosing. Callers must test that the optional holds a value before reading it, or leaving the
// dialog would look the same as hiding the schedule.
QCoro::Task<std::optional<bool>> askReleaseSchedule(QWidget* context)
{
    shell::ModalBuilder builder = [](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(
            QStringLiteral("releaseScheduleDialog"), QStringLiteral("Release Schedule?"), layout);
        auto* text
            = new QLabel(QStringLiteral("This will make the relay schedule visible on the public webapp. "
                                        "Coaches and shooters will be able to see their lane assignments."),
                content);
        text->setWordWrap(true);
        layout->addWidget(text);
        const ScheduleDialogButtons buttons
            = scheduleDialogButtons(layout, QStringLiteral("Hide from Public"), QStringLiteral("hideButton"),
                QStringLiteral("Release to Public"), QStringLiteral("releaseButton"));
        QPushButton* hide = buttons.first;
        QPushButton* release = buttons.second;
        // There is no Cancel button here: both buttons close with an answer, and false is a real
        // choice. The check after the await therefore looks only at whether an answer exists,
        // unlike askQuickSchedule, where false counts as cancelled.
        QObject::connect(hide, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
        QObject::connect(release, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer) {
        co_return std::nullopt;
    }
    co_return answer->toBool();
}

} // namespace tarvex::range::contest
