/*
 * A coroutine that holds its lists and services by value, so they outlive the caller's copies
 * while the dialog waits.
 */
#include "range/lane_tools/ui/session_complete_flow.h"

#include "range/dashboard/lane_session_commands.h"
#include "range/lane_tools/ui/post_session_pdf_dialog.h"
#include "reports/ui/status_snack.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"

#include <QPointer>

namespace tarvex::range
{

QCoro::Task<> runSessionCompleteFlow(QWidget* screen, QList<LaneState> finished,
    QList<PersonalRecordEntry> records, std::optional<shell::RangeType> range,
    SessionSummaryScreen::Services summary)
{
    // The screen can be destroyed while the dialog waits; this pointer then turns null, where the
    // raw one would dangle.
    QPointer<QWidget> self(screen);
    const PostSessionPdfChoice choice = co_await PostSessionPdfDialog::ask(
        screen, static_cast<int>(finished.size()), records, QTime::currentTime());
    if (!self || !self->isVisible()) {
        co_return;
    }
    // One reading gives both the PDF time and the date in the range name, so the two agree around
    // midnight.
    const QDateTime moment = summary.clock ? summary.clock() : QDateTime::currentDateTime();
    if (choice != PostSessionPdfChoice::later) {
        const std::shared_ptr<shell::SystemActions> actions = shell::orDesktopSystemActions(summary.actions);
        makePostSessionPdfs(choice, finished, moment, practiceRangeName(range, moment.date()), *actions,
            [self](const QString& failure) { reports::showStatusSnack(self, failure, true); });
    }
    if (shell::Navigator* nav = shell::Navigator::of(self)) {
        // Moved last, after the clock and actions have been read.
        nav->push(new SessionSummaryScreen(std::move(summary)));
    }
}

} // namespace tarvex::range
