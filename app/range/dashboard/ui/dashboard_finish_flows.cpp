/*
 * Ends a range session from the dashboard through two confirmation dialogs, and opens the practice
 * summary and finals. The dialogs run as coroutines: a button closes the overlay with a bool, and
 * the coroutine wakes with that answer, checks that its object still exists, then changes the page
 * and ends the session. The order of these last two steps differs: going home changes the page
 * first, while leaving competition mode ends the session first. Both rely on the parts given at
 * construction, whose shown callback has to be set.
 */
#include "range/dashboard/ui/dashboard_finish_flows.h"

#include "platform/debug_log.h"
#include "players/ui/player_dialog_frame.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/dashboard_layout.h"
#include "range/dashboard/range_dashboard_presenter.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/lane_tools/ui/session_complete_flow.h"
#include "range/lane_tools/ui/session_summary_screen.h"
#include "shell/system_actions.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_chooser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

QLabel* finishDialogHeading(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    return title;
}

QPushButton* finishDialogButton(const QString& text, const QString& name, bool flat, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(flat);
    return button;
}

} // namespace

// As a child of the screen this object is deleted with it, possibly while a dialog is still
// awaited, so the coroutines below reach their members through a guarded pointer after waking.
DashboardFinishFlows::DashboardFinishFlows(Parts parts, QWidget* screen)
    : QObject(screen)
    , m_parts(std::move(parts))
    , m_screen(screen)
{
}

void DashboardFinishFlows::openPracticeFinals()
{
    if (m_parts.pages && m_parts.pages->practiceFinals) {
        m_parts.pages->practiceFinals(m_screen);
    } else {
        m_parts.notAvailable(QStringLiteral("Practice finals"));
    }
}

QCoro::Task<> DashboardFinishFlows::runHomeFlow()
{
    // Taken before the first suspension: once the coroutine waits, this object may be deleted, and
    // the guarded pointer then reads null instead of dangling.
    QPointer<DashboardFinishFlows> self(this);
    shell::ModalOverlay* overlay = players::openPlayerDialog(
        m_screen->window(),
        [](shell::ModalOverlay* where) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("returnHomeDialog"));
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(24, 24, 24, 16);
            column->addWidget(finishDialogHeading(QStringLiteral("Return to home?"), content));
            auto* text = new QLabel(
                QStringLiteral(
                    "This ends the current range session and returns to the mode selection screen."),
                content);
            text->setWordWrap(true);
            column->addWidget(text);
            auto* row = new QHBoxLayout;
            row->addStretch(1);
            QPushButton* cancel
                = finishDialogButton(QStringLiteral("CANCEL"), QStringLiteral("homeCancel"), true, content);
            QPushButton* home
                = finishDialogButton(QStringLiteral("HOME"), QStringLiteral("homeConfirm"), false, content);
            row->addWidget(cancel);
            row->addWidget(home);
            column->addLayout(row);
            QObject::connect(cancel, &QPushButton::clicked, where, [where] { where->close(false); });
            QObject::connect(home, &QPushButton::clicked, where, [where] { where->close(true); });
            return content;
        },
        true);
    if (overlay == nullptr) {
        co_return;
    }
    const std::optional<QVariant> answer = co_await overlay->result();
    // An answer without a value counts as a cancel, just like false. The test of self has to come
    // first, since the shown callback is read through it.
    if (!self || !self->m_parts.shown() || !answer || !answer->toBool()) {
        co_return;
    }
    // The screen goes with the replace below, and this object with it: what is left is held here.
    const std::function<QCoro::Task<>()> leave = self->m_parts.leaveCompetitionMode;
    // Without a navigator the page stays, but the session is still ended below.
    if (shell::Navigator* nav = shell::Navigator::of(self->m_screen)) {
        nav->replace(new shell::RangeUseChooser);
    }
    // From here on the coroutine uses its local copy and no member, so it can finish after the
    // object is gone.
    if (leave) {
        co_await leave();
    }
}

QCoro::Task<> DashboardFinishFlows::runExitCompetitionFlow()
{
    QPointer<DashboardFinishFlows> self(this);
    shell::ModalOverlay* overlay = players::openPlayerDialog(
        m_screen->window(),
        [](shell::ModalOverlay* where) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("exitCompetitionDialog"));
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(24, 24, 24, 16);
            column->addWidget(finishDialogHeading(QStringLiteral("Exit Competition Mode"), content));
            auto* text
                = new QLabel(QStringLiteral("This will end the active relay and exit competition mode. All "
                                            "saved scores will be preserved."),
                    content);
            text->setWordWrap(true);
            column->addWidget(text);
            column->addWidget(new QLabel(QStringLiteral("Type EXIT to confirm:"), content));
            auto* field = new QLineEdit(content);
            field->setObjectName(QStringLiteral("exitConfirmField"));
            column->addWidget(field);
            auto* row = new QHBoxLayout;
            row->addStretch(1);
            QPushButton* cancel
                = finishDialogButton(QStringLiteral("CANCEL"), QStringLiteral("exitCancel"), true, content);
            QPushButton* confirm = finishDialogButton(
                QStringLiteral("CONFIRM"), QStringLiteral("exitConfirm"), false, content);
            row->addWidget(cancel);
            row->addWidget(confirm);
            column->addLayout(row);
            QObject::connect(cancel, &QPushButton::clicked, where, [where] { where->close(false); });
            // A text that does not match leaves the dialog open, so the user can correct it or
            // cancel.
            QObject::connect(confirm, &QPushButton::clicked, where, [where, field] {
                if (exitConfirmationMatches(field->text())) {
                    where->close(true);
                }
            });
            return content;
        },
        false);
    if (overlay == nullptr) {
        co_return;
    }
    const std::optional<QVariant> answer = co_await overlay->result();
    // Unlike the way home, shown is not asked yet: a confirmed exit ends the competition even if
    // the dashboard is no longer shown.
    if (!self || !answer || !answer->toBool()) {
        co_return;
    }
    // The copy sits in the coroutine frame, so the function object and whatever it captured
    // outlive this object if the screen is deleted while leave() is suspended.
    const std::function<QCoro::Task<>()> leave = self->m_parts.leaveCompetitionMode;
    if (leave) {
        co_await leave();
    }
    // The screen may have gone during the wait above, so the earlier check no longer holds; the
    // page is changed only while the dashboard is still shown.
    if (!self || !self->m_parts.shown()) {
        co_return;
    }
    if (shell::Navigator* nav = shell::Navigator::of(self->m_screen)) {
        nav->replaceAll(new shell::RangeUseChooser);
    }
}

void DashboardFinishFlows::showPracticeFinish(
    const QList<LaneState>& finished, const QList<PersonalRecordEntry>& records)
{
    // A practice range that finishes while the dashboard is not shown opens no summary; both lists
    // are dropped here.
    if (!m_parts.shown()) {
        return;
    }
    debugPrint(QStringLiteral("[Dashboard] Practice range finished: %1 lanes").arg(finished.size()));
    // The summary gets its own copies of these parts, so it does not have to come back to this
    // object for them.
    SessionSummaryScreen::Services summary;
    summary.controller = m_parts.controller;
    summary.lanes = m_parts.lanes;
    summary.actions = m_parts.actions;
    summary.leaveCompetitionMode = m_parts.leaveCompetitionMode;
    runSessionCompleteFlow(m_screen, finished, records, m_parts.presenter->rangeType(), std::move(summary));
}

} // namespace tarvex::range

#include "moc_dashboard_finish_flows.cpp"
