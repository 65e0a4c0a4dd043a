/*
 * Opens the dialogs that a Course25mFlow asks for and passes the start choice back to it. A
 * finished stage leads through its own dialog into the start dialog. The flow is held by reference
 * and must outlive this object.
 */
#include "solo/views/course_25m_dialogs.h"

#include "solo/screen/course_25m_flow.h"
#include "solo/views/course_start_dialog.h"
#include "solo/views/stage_complete_dialog.h"

namespace tarvex::solo
{

Course25mDialogs::Course25mDialogs(Course25mFlow& flow, QWidget* context)
    : QObject(context)
    , m_flow(flow)
    , m_context(context)
{
    connect(&m_flow, &Course25mFlow::timingDialogRequested, this,
        [this](bool sighting) { runStartDialog(sighting); });
    connect(&m_flow, &Course25mFlow::stageCompleteDialogRequested, this,
        [this](target::StageType25m ended, target::StageType25m next, double score) {
            runStageCompleteDialog(ended, next, score);
        });
}

QCoro::Task<> Course25mDialogs::runStartDialog(bool sighting)
{
    // A second request while the start dialog is open is dropped.
    if (m_startOpen || !m_context) {
        co_return;
    }
    m_startOpen = true;
    QPointer<Course25mDialogs> self(this);
    const std::optional<Course25mStartChoice> choice
        = co_await askCourseStart(m_context, courseStartInfo(m_flow, sighting));
    // The context owns this object and may delete it during the wait, so no member is touched
    // before this check.
    if (!self) {
        co_return;
    }
    // Cleared before startFromDialog, so a new request raised during that call is not dropped.
    m_startOpen = false;
    if (choice) {
        m_flow.startFromDialog(sighting, *choice);
    }
}

QCoro::Task<> Course25mDialogs::runStageCompleteDialog(
    target::StageType25m ended, target::StageType25m next, double score)
{
    if (!m_context) {
        co_return;
    }
    QPointer<Course25mDialogs> self(this);
    const std::optional<bool> sighting = co_await askStageComplete(m_context, ended, next, score);
    // This tests whether there was an answer, not its value: a false answer still opens the start
    // dialog.
    if (!self || !sighting) {
        co_return;
    }
    // Both ways lead into the start dialog, which works on the next stage already.
    co_await runStartDialog(*sighting);
}

} // namespace tarvex::solo

#include "moc_course_25m_dialogs.cpp"
