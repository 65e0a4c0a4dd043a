#pragma once

#include "range/scheduling/day_planner.h"
#include "range/scheduling/schedule_planner.h"
#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QCoroTask>
#include <QFrame>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace tarvex::range::contest
{

// A card or row the user taps as a whole.
class ScheduleTappableFrame : public QFrame
{
public:
    using QFrame::QFrame;
    std::function<void()> tapped;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A dialog's content: the named widget with its margins and title; layout is set to its column.
// With a sign, the kit's sign in the dialog's gold (dialogTitleSign) leads the title.
QWidget* scheduleDialogContent(const QString& name, const QString& title, QVBoxLayout*& layout,
    std::optional<shell::KitIcon> sign = std::nullopt);
// The dialog's title, led by the kit's sign in the dialog's gold when one is given.
QHBoxLayout* scheduleDialogHeading(
    const QString& title, std::optional<shell::KitIcon> sign, QWidget* content);
// The kit's sign on a button, 18 pixels square, in ink and, while the button is closed, in
// closedInk: the range machine's fonts draw picture characters in colour or as empty boxes.
void showScheduleButtonSign(
    QPushButton* button, shell::KitIcon sign, const QColor& ink, const QColor& closedInk);
// The kit's sign on one of the dialog's flat text buttons, in the gold of its words and their grey
// while it is closed: the range machine's fonts draw picture characters in colour or as empty boxes.
void showScheduleTextButtonSign(QPushButton* button, shell::KitIcon sign);
struct ScheduleDialogButtons {
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
};
// Two flat buttons at the right end of a new row of the dialog's column.
ScheduleDialogButtons scheduleDialogButtons(QVBoxLayout* layout, const QString& firstText,
    const QString& firstName, const QString& secondText, const QString& secondName);

// The action's message as a 4-second snack bar, coloured by its tone; nothing for an empty text.
void showScheduleNotice(QWidget* screen, const ScheduleNotice& notice);

// The frame every scheduling screen shares: an app bar with a back button and the title, and a
// body that shows a spinner (page 0) or a scrolling column (page 1).
struct ScheduleScreenFrame {
    QHBoxLayout* bar = nullptr;
    QStackedWidget* body = nullptr;
    QWidget* column = nullptr;
    QVBoxLayout* columnLayout = nullptr;
};
ScheduleScreenFrame buildScheduleScreenFrame(QWidget* screen, const QString& title, const QString& titleName);
// Puts a screen's floating action (Add shooter, Add Relay) under its body at the right, clear of the
// window's corner.
void addScheduleFloatingButton(QWidget* screen, QPushButton* button);
// Empties the column for a redraw; the old rows go once the event loop runs.
void clearScheduleColumn(QVBoxLayout* columnLayout);

// A field read as a whole number, blanks around it ignored; fallback when it is not one.
int wholeNumberOr(const QString& text, int fallback);

// The options the Quick Schedule fields give.
QuickScheduleOptions readScheduleOptions(const QString& lanes, const QString& relaysPerDay,
    const QString& startTime, const QString& gap, ScheduleMode mode, bool continuous, int dayCount);

// "Quick Schedule": previews plans over the planner's groups and days; GENERATE answers the last preview.
QCoro::Task<std::optional<SchedulePlan>> askQuickSchedule(QWidget* context, const DayPlanner& planner);
// "Schedule Settings": the settings on Apply.
QCoro::Task<std::optional<DayPlanner::Settings>> askScheduleSettings(
    QWidget* context, DayPlanner::Settings current);
// "Add Relay Slots": a count above 0.
QCoro::Task<std::optional<int>> askRelaySlotCount(QWidget* context);
struct TeamScheduleChoice {
    // "district", "club" or "state".
    QString grouping = QStringLiteral("district");
    // None: all teams.
    std::optional<QString> team;
};
// "Team Schedule PDF": how teams are formed and which to print; none when cancelled.
QCoro::Task<std::optional<TeamScheduleChoice>> askTeamSchedule(QWidget* context, QStringList teamNames);

// "Release Schedule?": true to release, false to hide, none when closed.
QCoro::Task<std::optional<bool>> askReleaseSchedule(QWidget* context);

} // namespace tarvex::range::contest
