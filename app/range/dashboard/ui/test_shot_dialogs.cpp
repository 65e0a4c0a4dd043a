/*
 * Runs the test shot flow as one coroutine: a confirm dialog, the send, a pause of 16 ms, then a
 * results dialog that follows the tracker while it is open. Both content builders only lay out
 * widgets and close their overlay with a bool, which the coroutine awaits. Everything that must
 * outlive a suspension is held in a QPointer and tested again after it, since the dashboard or
 * tracker can be destroyed meanwhile.
 */
#include "range/dashboard/ui/test_shot_dialogs.h"

#include "range/dashboard/test_shot_tracker.h"
#include "range/display_link/lane_display_registry.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoroTimer>

namespace tarvex::range
{

namespace
{

// The frame after which the results open.
constexpr int kTestShotFrameMs = 16;

QWidget* testShotConfirmContent(shell::ModalOverlay* overlay)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("testShotConfirmDialog"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    auto* title = new QLabel(QStringLiteral("Send a Test Shot"), content);
    title->setObjectName(QStringLiteral("testShotConfirmTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    column->addWidget(title);
    const QStringList lines { QStringLiteral("Test shot will:"),
        QStringLiteral("  • Render at center of target (10.9 / X)"),
        QStringLiteral("  • Show TEST SHOT badge (red, unmissable)"),
        QStringLiteral("  • Auto-clear from all tablets after 5 sec"),
        QStringLiteral("  • NOT count in any score / series / database") };
    auto* body = new QLabel(lines.join(u'\n'), content);
    body->setObjectName(QStringLiteral("testShotConfirmBody"));
    column->addWidget(body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
    cancel->setObjectName(QStringLiteral("testShotCancel"));
    cancel->setFlat(true);
    auto* send = new QPushButton(QStringLiteral("Send Test"), content);
    send->setObjectName(QStringLiteral("testShotSend"));
    buttons->addWidget(cancel);
    buttons->addWidget(send);
    column->addLayout(buttons);
    // The bool passed to close is the answer runTestShot reads: false ends the flow, true sends
    // the shot.
    QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
    QObject::connect(send, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
    return content;
}

QWidget* testShotResultsContent(shell::ModalOverlay* overlay, QPointer<TestShotTracker> tracker)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("testShotResultsDialog"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    auto* title = new QLabel(content);
    title->setObjectName(QStringLiteral("testShotResultsTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    column->addWidget(title);
    auto* lines = new QLabel(content);
    lines->setObjectName(QStringLiteral("testShotResultsLines"));
    column->addWidget(lines);
    auto* done = new QPushButton(QStringLiteral("Done"), content);
    done->setObjectName(QStringLiteral("testShotDone"));
    column->addWidget(done, 0, Qt::AlignRight);
    QObject::connect(done, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
    // Captures the labels as plain pointers, which is sound only because the connection below uses
    // their parent, content, as its context and so ends with it. The tracker can go first, in
    // which case the last text stays.
    const auto redraw = [title, lines, tracker] {
        if (!tracker) {
            return;
        }
        // The first line becomes the title and the rest the body, so testShotResultLines must
        // return at least one line: takeFirst may not be called on an empty list.
        QStringList text = testShotResultLines(*tracker);
        title->setText(text.takeFirst());
        lines->setText(text.join(u'\n'));
    };
    // Fills the labels once by hand, as changed only reports later updates.
    redraw();
    if (tracker) {
        QObject::connect(tracker, &TestShotTracker::changed, content, redraw);
    }
    return content;
}

} // namespace

QCoro::Task<> runTestShot(
    QWidget* context, QPointer<LaneDisplayRegistry> registry, QPointer<TestShotTracker> tracker)
{
    if (context == nullptr || !tracker) {
        co_return;
    }
    // The raw context pointer may dangle after the first co_await, so later steps use this guarded
    // copy.
    QPointer<QWidget> where(context);
    QPointer<shell::ModalOverlay> confirm = shell::openAppDialog(
        context, [](shell::ModalOverlay* overlay) { return testShotConfirmContent(overlay); }, true);
    if (!confirm) {
        co_return;
    }
    const std::optional<QVariant> answer = co_await confirm->result();
    // A dialog that ends without a value counts as a cancel, just like false.
    if (!answer || !answer->toBool() || !where || !tracker) {
        co_return;
    }
    // Only the tracker is required; a registry that is gone reaches sendTestShot as null.
    tracker->sendTestShot(registry.data());
    co_await QCoro::sleepFor(std::chrono::milliseconds(kTestShotFrameMs));
    if (!where || !tracker) {
        co_return;
    }
    QPointer<shell::ModalOverlay> results = shell::openAppDialog(
        where, [tracker](shell::ModalOverlay* overlay) { return testShotResultsContent(overlay, tracker); },
        true);
    if (results) {
        // Keeps the task unfinished until the results are closed; the answer itself is ignored.
        co_await results->result();
    }
}

} // namespace tarvex::range
