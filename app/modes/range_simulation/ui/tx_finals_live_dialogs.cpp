/*
 * Builds the modal questions of a running final and the wording used for a tie that needs a real
 * shoot-off. Each opener hands shell::openAppDialog a builder that makes a frame with
 * txDialogFrame, adds its own buttons and returns the frame's content. A button that carries an
 * answer closes the overlay with a value, a Cancel button dismisses it, and the caller picks up
 * the outcome from the overlay's finished signal. Nothing here changes the final: the seconds,
 * lane, confirmation or score is only handed back.
 */
#include "modes/range_simulation/ui/tx_finals_live_dialogs.h"

#include "range/dashboard/ui/action_dialog_frame.h"
#include "range/dashboard/ui/relay_dialog_style.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::simulation
{

namespace
{

// Adds the title first, then the text if there is one, then the button row. openCorrectionDialog
// counts on this order when it inserts its field by index, so a widget added earlier here would
// move that field. The labels take the dialog's name plus "Title" or "Text" as object names.
range::ActionDialogFrame txDialogFrame(const QString& name, const QString& title, const QString& text)
{
    range::ActionDialogFrame frame = range::actionDialogFrame(name, 380);
    frame.layout->addWidget(
        range::relayLabel(title, name + QStringLiteral("Title"), range::relayColours::text, 20, true, frame.content));
    if (!text.isEmpty()) {
        frame.layout->addWidget(range::relayLabel(
            text, name + QStringLiteral("Text"), range::relayColours::text, 14, false, frame.content));
    }
    range::addActionDialogButtons(frame);
    return frame;
}

// Joins the lanes in the order given, so 3 and 7 become "3, 7"; an empty list gives an empty
// string.
QString laneList(const QList<int>& lanes)
{
    QStringList numbers;
    for (int lane : lanes) {
        numbers.append(QString::number(lane));
    }
    return numbers.join(QStringLiteral(", "));
}

} // namespace

// The first placeholder is only the plural ending: lane 4 alone reads "Lane 4 tied", lanes 4 and 7
// read "Lanes 4, 7 tied".
QString realShootOffText(const QList<int>& lanes)
{
    return QStringLiteral("Lane%1 %2 tied for the line. Have them fire one extra shot on the line, then pick who "
                          "lost the shoot-off.")
        .arg(lanes.size() > 1 ? QStringLiteral("s") : QString(), laneList(lanes));
}

// Shares its plural rule with realShootOffText, so the banner and the dialog name the same lanes
// in the same way.
QString shootOffBannerText(const QList<int>& lanes)
{
    return QStringLiteral("Real shoot-off pending — lane%1 %2 tied. Resolve from the dialog to continue.")
        .arg(lanes.size() > 1 ? QStringLiteral("s") : QString(), laneList(lanes));
}

shell::ModalOverlay* openTimeExpiredDialog(QWidget* context)
{
    return shell::openAppDialog(
        context,
        [](shell::ModalOverlay* overlay) {
            range::ActionDialogFrame frame = txDialogFrame(QStringLiteral("txFinalsExpiryDialog"),
                QStringLiteral("Time expired — shots missing"),
                QStringLiteral("The window is held: a shooter has not fired all shots for this window. Extend the "
                               "time, or close it — the missing shot counts as 0."));
            // Each button's number serves three times: in its label, in its object name and as the
            // value the overlay closes with. The +30 s button, for example, closes with 30.
            for (int seconds : { 15, 30, 60 }) {
                QPushButton* add = range::relayButton(QStringLiteral("+%1 s").arg(seconds),
                    QStringLiteral("txFinalsExpiryAdd_%1").arg(seconds), range::relayColours::blue, frame.content);
                range::closeOverlayWith(add, overlay, seconds);
                frame.buttons->addWidget(add);
            }
            // A row of its own: beside the three extensions it would be cut at both ends.
            QPushButton* close = range::relayButton(QStringLiteral("Close window (miss = 0)"),
                QStringLiteral("txFinalsCloseHeld"), range::relayColours::red, frame.content);
            // Zero is a real answer here and differs from a dismissal, which brings no value. The
            // screen extends the window for a value above zero and closes it for zero.
            range::closeOverlayWith(close, overlay, 0);
            frame.layout->addWidget(close);
            return frame.content;
        },
        false);
}

// Needs at least one lane, because the lane buttons are the only answers offered; the screen
// checks that the tie list is not empty before it calls this.
shell::ModalOverlay* openRealShootOffDialog(QWidget* context, const QList<int>& lanes)
{
    // The builder captures its own copy of the list, so it does not depend on the caller's
    // reference while the overlay is being built.
    return shell::openAppDialog(
        context,
        [lanes](shell::ModalOverlay* overlay) {
            range::ActionDialogFrame frame = txDialogFrame(
                QStringLiteral("txFinalsShootOffDialog"), QStringLiteral("Real shoot-off"), realShootOffText(lanes));
            for (int lane : lanes) {
                QPushButton* loser = range::relayButton(QStringLiteral("Eliminated: Lane %1").arg(lane),
                    QStringLiteral("txFinalsShootOffLoser_%1").arg(lane), range::relayColours::red, frame.content);
                // The answer is the lane number itself, not its position in the list: with lanes 4
                // and 7 tied, the second button closes with 7.
                range::closeOverlayWith(loser, overlay, lane);
                frame.buttons->addWidget(loser);
            }
            return frame.content;
        },
        false);
}

shell::ModalOverlay* openEndFinalDialog(QWidget* context)
{
    return shell::openAppDialog(
        context,
        [](shell::ModalOverlay* overlay) {
            range::ActionDialogFrame frame = txDialogFrame(QStringLiteral("txFinalsEndFinalDialog"), QStringLiteral("End final now?"),
                // What fastForwardStandings does: the ghost field's own order first, the totals after.
                QStringLiteral("Skips straight to final standings — the ghosts still in go out in the order of "
                               "their real final, then the lowest totals, and the last two take gold and silver "
                               "by total. This cannot be undone."));
            QPushButton* cancel
                = range::relayButton(QStringLiteral("Cancel"), QStringLiteral("txFinalsEndCancel"), {}, frame.content);
            QPushButton* end = range::relayButton(
                QStringLiteral("End Now"), QStringLiteral("txFinalsEndConfirm"), range::relayColours::red, frame.content);
            // The QPointer turns null once the overlay is destroyed, so a late click on Cancel
            // does nothing instead of reaching a deleted object.
            QPointer<shell::ModalOverlay> guard(overlay);
            QObject::connect(cancel, &QPushButton::clicked, cancel, [guard] {
                if (guard) {
                    guard->dismiss();
                }
            });
            // Only this button brings a value. The screen fast-forwards the final on true alone,
            // so cancelling leaves it running.
            range::closeOverlayWith(end, overlay, true);
            frame.buttons->addWidget(cancel);
            frame.buttons->addWidget(end);
            return frame.content;
        },
        true);
}

// Reads the entry as a number but does not check its range; that is left to applyCorrection in the
// live screen, which also refuses values that are not finite.
shell::ModalOverlay* openCorrectionDialog(QWidget* context, int lane)
{
    shell::ModalOverlay* shown = shell::openAppDialog(
        context,
        [lane](shell::ModalOverlay* overlay) {
            range::ActionDialogFrame frame = txDialogFrame(
                QStringLiteral("txFinalsCorrectionDialog"), QStringLiteral("Lane %1 — corrected score").arg(lane), {});
            auto* field = new QLineEdit(frame.content);
            field->setObjectName(QStringLiteral("txFinalsCorrectionField"));
            field->setPlaceholderText(QStringLiteral("e.g. 10.4"));
            field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            // With an empty text the frame holds no text label, so index 1 puts the field right
            // below the title and above the buttons.
            frame.layout->insertWidget(1, field);
            // Focus given to the content passes on to the field, which lets the
            // focusAppDialogContent call at the end put the cursor where the score is typed.
            frame.content->setFocusProxy(field);
            QPushButton* cancel = range::relayButton(
                QStringLiteral("Cancel"), QStringLiteral("txFinalsCorrectionCancel"), {}, frame.content);
            QPushButton* apply = range::relayButton(QStringLiteral("Apply"), QStringLiteral("txFinalsCorrectionApply"),
                range::relayColours::orange, frame.content);
            QPointer<shell::ModalOverlay> guard(overlay);
            QObject::connect(cancel, &QPushButton::clicked, cancel, [guard] {
                if (guard) {
                    guard->dismiss();
                }
            });
            QObject::connect(apply, &QPushButton::clicked, apply, [guard, field] {
                if (!guard) {
                    return;
                }
                bool number = false;
                const double value = field->text().trimmed().toDouble(&number);
                if (number) {
                    guard->close(value);
                } else {
                    guard->dismiss();
                }
            });
            frame.buttons->addWidget(cancel);
            frame.buttons->addWidget(apply);
            return frame.content;
        },
        true);
    shell::focusAppDialogContent(shown);
    return shown;
}

} // namespace tarvex::simulation
