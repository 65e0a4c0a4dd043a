/*
 * Builds the end-of-relay panel from one RelayEndSummary and runs it as a modal.
 * showRelayCompleteDialog reads the clock once, gives the panel a callback that closes the
 * overlay, then waits for the overlay's result. The constructor settles the texts, the report rows
 * and the set of buttons in one pass, and nothing updates them later. The file actions walk the
 * same m_summary.reports that the rows were made from, so they follow the order on screen.
 */
#include "range/dashboard/ui/relay_complete_dialog.h"

#include "range/dashboard/relay_run_texts.h"
#include "range/dashboard/ui/relay_dialog_style.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::range
{

// The summary and actions parameters are moved from in the initialiser list, so the body must read
// m_summary and m_actions.
RelayCompleteDialog::RelayCompleteDialog(RelayEndSummary summary,
    std::shared_ptr<shell::SystemActions> actions, std::function<void()> done, const QDateTime& now,
    QWidget* parent)
    : QWidget(parent)
    , m_summary(std::move(summary))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("relayCompleteDialog"));
    setMinimumWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 14);
    column->setSpacing(10);

    auto* title = new QHBoxLayout;
    QLabel* check = relaySign(
        shell::KitIcon::check, QStringLiteral("relayCompleteCheck"), relayColours::green, 22, this);
    check->setAlignment(Qt::AlignCenter);
    check->setFixedSize(36, 36);
    check->setStyleSheet(QStringLiteral("background: rgba(63, 185, 80, 40); border-radius: 8px;"));
    title->addWidget(check);
    title->addWidget(relayLabel(relaySummaryTitle(m_summary.relayNumber, m_summary.inProgress),
                         QStringLiteral("relayCompleteTitle"), relayColours::text, 20, true, this),
        1);
    column->addLayout(title);
    column->addWidget(relayLabel(relayShooterLine(m_summary.assignmentCount, m_summary.groupName),
        QStringLiteral("relayCompleteShooters"), relayColours::dim, 14, false, this));
    // A relay still in progress shows now, even if completedAt is set; a finished one shows
    // completedAt and falls back to now. Finished at 14:05 with the dialog opened at 14:07, it
    // hands 14:05 to the text.
    column->addWidget(
        relayLabel(relaySummaryTimeLine(m_summary.inProgress ? now : m_summary.completedAt.value_or(now),
                       m_summary.inProgress),
            QStringLiteral("relayCompleteTime"), relayColours::dim, 14, false, this));
    column->addWidget(relayLabel(relayReportsHeading(m_summary.reports),
        QStringLiteral("relayCompleteHeading"), relayColours::text, 15, true, this));
    for (const RelayReportEntry& entry : std::as_const(m_summary.reports)) {
        // Each entry lands in one of three states, and a file wins over the unavailable flag: with
        // a file it is a green check, without one and not unavailable a red close sign, without
        // one and unavailable a dim dash that does not count as failed.
        const bool saved = entry.file.has_value();
        const bool failed = !saved && !entry.unavailable;
        const QString line = relayReportLine(entry);
        m_lines.append(line);
        const shell::KitIcon mark = saved ? shell::KitIcon::check
            : failed                      ? shell::KitIcon::close
                                          : shell::KitIcon::dash;
        const QColor colour = saved ? relayColours::green : failed ? relayColours::red : relayColours::dim;
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(
            relaySign(mark, QStringLiteral("relayCompleteReportSign"), colour, 14, this), 0, Qt::AlignTop);
        QLabel* label = relayLabel(line, QStringLiteral("relayCompleteReport"), colour, 14, false, this);
        // The property keeps failed apart from unavailable on the label itself, so nobody has to
        // compare colours or parse the line.
        label->setProperty("failed", failed);
        row->addWidget(label, 1);
        column->addLayout(row);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // With no file in any report only Done is offered, as both other actions would loop over the
    // reports and do nothing.
    if (anyReportHasFile(m_summary.reports)) {
        QPushButton* folder
            = relayButton(QStringLiteral("Open Folder"), QStringLiteral("relayCompleteOpenFolder"), {}, this);
        QPushButton* shareButton
            = relayButton(QStringLiteral("Share"), QStringLiteral("relayCompleteShare"), {}, this);
        connect(folder, &QPushButton::clicked, this, &RelayCompleteDialog::openFolder);
        connect(shareButton, &QPushButton::clicked, this, &RelayCompleteDialog::share);
        buttons->addWidget(folder);
        buttons->addWidget(shareButton);
    }
    QPushButton* doneButton
        = relayButton(QStringLiteral("Done"), QStringLiteral("relayCompleteDone"), relayColours::green, this);
    // Calling an empty std::function throws, so without a callback the button does nothing.
    connect(doneButton, &QPushButton::clicked, this, [done = std::move(done)] {
        if (done) {
            done();
        }
    });
    buttons->addWidget(doneButton);
    column->addLayout(buttons);
}

// Stops at the first entry that has a file. With reports of no file, A and B it reveals A only, so
// at most one reveal follows a tap.
void RelayCompleteDialog::openFolder()
{
    for (const RelayReportEntry& entry : std::as_const(m_summary.reports)) {
        if (entry.file) {
            m_actions->revealFile(*entry.file);
            return;
        }
    }
}

// Makes a separate share call for each file, in report order, under one subject. Relay 3 with two
// files gives two calls, both titled "Relay 3 PDFs".
void RelayCompleteDialog::share()
{
    const QString subject = QStringLiteral("Relay %1 PDFs").arg(m_summary.relayNumber);
    for (const RelayReportEntry& entry : std::as_const(m_summary.reports)) {
        if (entry.file) {
            m_actions->share(*entry.file, subject);
        }
    }
}

// The summary and actions are taken by value so that they live in the coroutine's frame across the
// wait. The raw context pointer is used only before it.
QCoro::Task<> showRelayCompleteDialog(
    QWidget* context, RelayEndSummary summary, std::shared_ptr<shell::SystemActions> actions)
{
    // This must come before the dialog is built, because openFolder and share call through
    // m_actions without a null test.
    actions = shell::orDesktopSystemActions(std::move(actions));
    const QDateTime now = QDateTime::currentDateTime();
    shell::ModalOverlay* overlay = shell::openAppDialog(
        context,
        [&summary, &actions, &now](shell::ModalOverlay* where) -> QWidget* {
            // The guard turns null once the overlay is destroyed, so a late Done finds nothing to
            // close instead of using a dangling pointer.
            QPointer<shell::ModalOverlay> guard(where);
            return new RelayCompleteDialog(
                summary, actions,
                [guard] {
                    if (guard) {
                        guard->close(true);
                    }
                },
                now);
        },
        false);
    // Without an overlay there is no result to wait for, and the task completes at once.
    if (overlay != nullptr) {
        co_await overlay->result();
    }
}

} // namespace tarvex::range

#include "moc_relay_complete_dialog.cpp"
