/*
 * Runs the two lane dialogs that end in a change, correcting a shot and moving a shooter to
 * another lane, each as a coroutine. A correction waits first for the picker, then for the void or
 * override form, and then calls ShotCorrections; a transfer waits for one form and then calls
 * LaneTransfer. Builder lambdas fill the overlay, and the buttons write into a form held by shared
 * pointer, which the coroutine reads once the overlay has closed with true. Panel and services can
 * be destroyed during any wait, so they are held in QPointers and checked afterwards. The result
 * goes to a snack bar over the panel, if that is still visible.
 */
#include "range/lane_tools/ui/lane_competition_dialogs.h"

#include "range/controller/lane_manager.h"
#include "range/lane_tools/lane_transfer.h"
#include "range/lane_tools/shot_corrections.h"
#include "shell/shared_formatters.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/button_text.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/kit_icon_button.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace tarvex::range
{

namespace
{

// Each colour marks both the button that starts an action and the snack bar that reports it. Red
// also serves for a correction that was not stored and for a transfer that failed or has no lane
// to go to.
const QColor kCorrectionRed { 0xF8, 0x51, 0x49 };
const QColor kCorrectionOrange { 0xFF, 0x98, 0x00 };
const QColor kTransferGreen { 0x3F, 0xB9, 0x50 };

// Both scores go to the shared formatter along with the flag, so the picker row and the correction
// form word the same shot alike.
QString correctionScoreLabel(const training::Shot& shot, bool useDecimal)
{
    return shell::formatScoreLabel(shot.score, useDecimal, shot.decimalScore);
}

// Returns a widget without a parent and hands its layout back through the reference, so the caller
// can go on adding rows under the heading. The builder returns this widget to the overlay; what
// layout held before is overwritten.
QWidget* laneDialogContent(const QString& name, const QString& title, QVBoxLayout*& layout)
{
    auto* content = new QWidget;
    content->setObjectName(name);
    layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 16);
    auto* heading = new QLabel(title, content);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    layout->addWidget(heading);
    return content;
}

// The default colour is an invalid QColor, which leaves the button to the theme, as for Cancel.
// The object name is set as given, so a stylesheet or a lookup can find the button by it.
QPushButton* laneDialogButton(
    const QString& text, const QString& name, QWidget* parent, const QColor& colour = {})
{
    // QPushButton reads an ampersand in its text as a shortcut mark, and "Void & Allow Re-fire"
    // contains one, so the text passes through the literal form first.
    auto* button = new QPushButton(shell::literalButtonText(text), parent);
    button->setObjectName(name);
    button->setFlat(true);
    if (colour.isValid()) {
        // Its own colour only while it can be pressed: a disabled one reads muted, as the theme's do.
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: bold; } "
                                             "QPushButton:disabled { color: %2; }")
                                  .arg(colour.name(), shell::appDialogColours::onSurfaceVariant.name()));
    }
    return button;
}

// Takes the QPointer rather than a bare pointer because the callers reach it after a wait: a
// destroyed panel reads as null and the message is dropped. A hidden panel or an empty text shows
// nothing either.
void laneSnack(const QPointer<QWidget>& panel, const QString& text, const QColor& colour)
{
    if (panel && panel->isVisible() && !text.isEmpty()) {
        shell::SnackBarMessenger::of(panel)->showSnackBar(text, colour, 4000);
    }
}

// Tells "no number" from zero: " 10.4 " gives 10.4 and "0" gives 0.0, while an empty field or
// "abc" gives nullopt.
std::optional<double> parsedNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// What the confirm button collects. For a void, values stays as constructed, since that dialog has
// no number fields.
struct CorrectionForm {
    QString reason;
    QString authorizedBy;
    OverrideValues values;
};

// The void or override dialog; closes only once the correction can be made.
QCoro::Task<std::optional<CorrectionForm>> askCorrection(QWidget* context, ShotCorrections& corrections,
    int lane, training::Shot shot, int shotNumber, bool useDecimal, CorrectionChoice choice)
{
    // Shared between the button handler, which fills it, and this coroutine, which reads it after
    // the overlay has closed; the handler's copy of the pointer keeps it alive whichever of the
    // two ends first.
    auto form = std::make_shared<CorrectionForm>();
    // Made before the first wait, while the reference is known to be good. The handler must go
    // through this pointer: the builder captures by value, so naming the reference inside it would
    // ask for a copy of the QObject itself.
    QPointer<ShotCorrections> guard(&corrections);
    shell::ModalBuilder builder = [=](shell::ModalOverlay* overlay) {
        const bool isVoid = choice == CorrectionChoice::voidShot;
        QVBoxLayout* layout = nullptr;
        QWidget* content = laneDialogContent(
            isVoid ? QStringLiteral("voidShotDialog") : QStringLiteral("overrideShotDialog"),
            (isVoid ? QStringLiteral("Void Shot #%1") : QStringLiteral("Override Shot #%1")).arg(shotNumber),
            layout);
        layout->addWidget(new QLabel((isVoid ? QStringLiteral("Score: ") : QStringLiteral("Current: "))
                + correctionScoreLabel(shot, useDecimal),
            content));
        // These stay null in the void dialog, so the confirm handler may touch them only when
        // isVoid is false. They must also be set before that handler is connected, because it
        // copies the pointers as they are then.
        QLineEdit* decimal = nullptr;
        QLineEdit* x = nullptr;
        QLineEdit* y = nullptr;
        if (isVoid) {
            auto* note = new QLabel(
                QStringLiteral("This will remove the shot and allow the shooter to fire a replacement."),
                content);
            note->setWordWrap(true);
            layout->addWidget(note);
        } else {
            layout->addWidget(new QLabel(QStringLiteral("New Decimal Score"), content));
            decimal = new QLineEdit(QString::number(shot.decimalScore, 'f', 1), content);
            decimal->setObjectName(QStringLiteral("newDecimalField"));
            // The lower bound of zero keeps a minus sign out, and standard notation keeps out
            // exponents such as 1e2. X and Y have no validator, since a position may lie left of
            // or below the centre and so be negative.
            auto* unsignedNumbers = new QDoubleValidator(0.0, 1000.0, 3, decimal);
            unsignedNumbers->setNotation(QDoubleValidator::StandardNotation);
            decimal->setValidator(unsignedNumbers);
            layout->addWidget(decimal);
            auto* position = new QHBoxLayout;
            auto* xColumn = new QVBoxLayout;
            xColumn->addWidget(new QLabel(QStringLiteral("X (mm)"), content));
            // The field starts from the rounded figure and confirm reads the text back, so an
            // untouched field yields what is displayed: an x of 1.2345 is shown, and returned, as
            // 1.23.
            x = new QLineEdit(QString::number(shot.x, 'f', 2), content);
            x->setObjectName(QStringLiteral("newXField"));
            xColumn->addWidget(x);
            auto* yColumn = new QVBoxLayout;
            yColumn->addWidget(new QLabel(QStringLiteral("Y (mm)"), content));
            y = new QLineEdit(QString::number(shot.y, 'f', 2), content);
            y->setObjectName(QStringLiteral("newYField"));
            yColumn->addWidget(y);
            position->addLayout(xColumn);
            position->addLayout(yColumn);
            layout->addLayout(position);
        }
        layout->addWidget(new QLabel(QStringLiteral("Reason"), content));
        auto* reasons = new QComboBox(content);
        reasons->setObjectName(QStringLiteral("reasonChoice"));
        reasons->addItems(isVoid ? voidShotReasons() : overrideShotReasons());
        reasons->setCurrentIndex(0);
        layout->addWidget(reasons);
        auto* authoriser = new QLineEdit(content);
        authoriser->setObjectName(QStringLiteral("authorizedByField"));
        authoriser->setPlaceholderText(QStringLiteral("Authorized By (name)"));
        layout->addWidget(authoriser);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        QPushButton* cancel
            = laneDialogButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), content);
        QPushButton* confirm = isVoid ? laneDialogButton(QStringLiteral("Void & Allow Re-fire"),
                                   QStringLiteral("confirmCorrection"), content, kCorrectionRed)
                                      : laneDialogButton(QStringLiteral("Apply Correction"),
                                          QStringLiteral("confirmCorrection"), content, kCorrectionOrange);
        row->addWidget(cancel);
        row->addWidget(confirm);
        layout->addLayout(row);
        // The overlay is the context object, so the connection ends with it and the handler cannot
        // run on a closed and deleted dialog.
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
        QObject::connect(confirm, &QPushButton::clicked, overlay, [=] {
            // Asked at the click and not when the dialog opens, because the lane can change and
            // the name is typed in between. On a refusal the dialog stays open with its entries,
            // so the user can complete them and press again.
            if (!guard || !guard->canCorrect(lane, authoriser->text())) {
                return;
            }
            // The widgets must be read before close(), as the coroutine sees nothing but the form.
            // The name is stored trimmed, so spaces around it do not reach the correction.
            form->reason = reasons->currentText();
            form->authorizedBy = authoriser->text().trimmed();
            if (!isVoid) {
                // A field that is empty or holds no number becomes nullopt rather than zero, so
                // overrideShot() can tell a value not given from a score or position of 0.
                form->values.decimalScore = parsedNumber(decimal->text());
                form->values.x = parsedNumber(x->text());
                form->values.y = parsedNumber(y->text());
            }
            overlay->close(true);
        });
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // An overlay that ends without an answer and one closed with false by Cancel both count as no
    // correction; the form is handed on only after close(true).
    if (!answer || !answer->toBool()) {
        co_return std::nullopt;
    }
    co_return *form;
}

} // namespace

// Builds one row per shot with an override and a void button, and either of them closes the
// overlay at once. The list comes by value, so the rows and their numbers belong to one snapshot
// even if the lane takes more shots meanwhile.
QCoro::Task<std::optional<CorrectionPick>> askCorrectionPick(
    QWidget* context, ShotList matchShots, bool useDecimal)
{
    auto picked = std::make_shared<CorrectionPick>();
    shell::ModalBuilder builder = [matchShots, useDecimal, picked](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = laneDialogContent(
            QStringLiteral("correctionPicker"), QStringLiteral("Select Shot to Correct"), layout);
        auto* scroll = new QScrollArea(content);
        scroll->setFixedSize(400, 400);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        // Counts down so that the newest shot is on top while the badge keeps the firing order:
        // three shots give rows 3, 2, 1, read from indexes 2, 1, 0. An empty list gives no rows
        // and leaves just Cancel.
        for (int number = static_cast<int>(matchShots.size()); number >= 1; --number) {
            const training::Shot& shot = matchShots.at(number - 1);
            auto* row = new QFrame(list);
            row->setObjectName(QStringLiteral("correctionRow"));
            auto* rowLayout = new QHBoxLayout(row);
            auto* badge = new QLabel(QString::number(number), row);
            badge->setObjectName(QStringLiteral("correctionNumber"));
            badge->setFixedSize(28, 28);
            badge->setAlignment(Qt::AlignCenter);
            badge->setStyleSheet(QStringLiteral("border: 1px solid grey; border-radius: 14px;"));
            rowLayout->addWidget(badge);
            auto* texts = new QVBoxLayout;
            texts->addWidget(
                new QLabel(QStringLiteral("Score: ") + correctionScoreLabel(shot, useDecimal), row));
            // Both numbers go into one arg() call, which fills the two places together.
            texts->addWidget(
                new QLabel(QStringLiteral("x: %1, y: %2")
                               .arg(QString::number(shot.x, 'f', 2), QString::number(shot.y, 'f', 2)),
                    row));
            rowLayout->addLayout(texts, 1);
            auto* edit = shell::kitIconButton(QStringLiteral("overrideShotButton"), shell::KitIcon::pencil,
                QStringLiteral("Override Score"), row, shell::palette::text);
            auto* remove = shell::kitIconButton(QStringLiteral("voidShotButton"), shell::KitIcon::bin,
                QStringLiteral("Void Shot"), row, kCorrectionRed);
            // Captures the number and not the shot, whose reference is meant for this pass of the
            // loop. The pick is written before close(), since the coroutine reads it once the
            // answer arrives.
            QObject::connect(edit, &QPushButton::clicked, overlay, [overlay, picked, number] {
                *picked = CorrectionPick { number, CorrectionChoice::overrideShot };
                overlay->close(true);
            });
            QObject::connect(remove, &QPushButton::clicked, overlay, [overlay, picked, number] {
                *picked = CorrectionPick { number, CorrectionChoice::voidShot };
                overlay->close(true);
            });
            rowLayout->addWidget(edit);
            rowLayout->addWidget(remove);
            rows->addWidget(row);
        }
        rows->addStretch(1);
        // The list has no parent until here, where the scroll area takes ownership; its layout is
        // already in place, as QScrollArea needs in order to show it.
        scroll->setWidget(list);
        layout->addWidget(scroll);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        QPushButton* cancel
            = laneDialogButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), content);
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer || !answer->toBool()) {
        co_return std::nullopt;
    }
    co_return *picked;
}

// Each step depends on the one before, and a cancelled dialog ends the run without a message. The
// same copied list serves the picker and the lookup after it, so the number picked still means the
// shot that was shown.
QCoro::Task<> runShotCorrection(
    QWidget* panel, ShotCorrections& corrections, int lane, ShotList matchShots, bool useDecimal)
{
    QPointer<QWidget> shown(panel);
    QPointer<ShotCorrections> guard(&corrections);
    const std::optional<CorrectionPick> pick = co_await askCorrectionPick(panel, matchShots, useDecimal);
    // After the wait the panel must exist to carry the second dialog, and the service to check it.
    // The range check keeps at() within bounds: of 12 shots, numbers 1 to 12 pass and become
    // indexes 0 to 11.
    if (!pick || !shown || !guard || pick->shotNumber < 1
        || pick->shotNumber > static_cast<int>(matchShots.size())) {
        co_return;
    }
    const training::Shot shot = matchShots.at(pick->shotNumber - 1);
    const int shotNumber = pick->shotNumber;
    const CorrectionChoice choice = pick->choice;
    const std::optional<CorrectionForm> form
        = co_await askCorrection(panel, corrections, lane, shot, shotNumber, useDecimal, choice);
    // The panel is not tested here: once the form is confirmed the correction goes ahead even if
    // the panel has gone, and laneSnack() then drops the message.
    if (!form || !guard) {
        co_return;
    }
    const QString reason = form->reason;
    const QString by = form->authorizedBy;
    CorrectionResult result;
    if (choice == CorrectionChoice::voidShot) {
        result = co_await guard->voidShot(lane, shotNumber, reason, by);
    } else {
        const OverrideValues values = form->values;
        result = co_await guard->overrideShot(lane, shotNumber, values, reason, by);
    }
    // A correction that was made is reported in the colour of the button that confirmed it, so a
    // void and a failed store are both red and the message tells them apart. A refusal shows
    // nothing.
    switch (result.outcome) {
    case CorrectionResult::Outcome::corrected:
        laneSnack(
            shown, result.message, choice == CorrectionChoice::voidShot ? kCorrectionRed : kCorrectionOrange);
        break;
    case CorrectionResult::Outcome::notStored:
        laneSnack(shown, result.message, kCorrectionRed);
        break;
    case CorrectionResult::Outcome::refused:
        break;
    }
}

// Finds the candidate lanes, asks for one with a reason and a name, then runs the transfer. The
// lane manager is used just before the first wait, so unlike the panel and the transfer service it
// needs no QPointer.
QCoro::Task<> runLaneTransfer(QWidget* panel, LaneTransfer& transfer, LaneManager& lanes, int lane)
{
    QPointer<QWidget> shown(panel);
    QPointer<LaneTransfer> guard(&transfer);
    // Taken once, so the chips show the lanes that were available when the dialog opened; the
    // transfer, run later, reports through its own result whether the move worked.
    const QList<int> candidates = transferCandidateLanes(lanes, lane);
    if (candidates.isEmpty()) {
        laneSnack(shown, QStringLiteral("No empty connected lanes available for transfer"), kCorrectionRed);
        co_return;
    }
    // A copy of the lane's state, which the builder captures, so the name, shot count and points
    // shown do not depend on the lane during the wait.
    const std::optional<LaneState> source = lanes.getLane(lane);
    if (!source) {
        co_return;
    }
    // A target of 0 means that no lane is chosen; the chips, the Transfer button and the check
    // after the dialog all rely on that.
    struct TransferForm {
        int target = 0;
        QString reason;
        QString authorizedBy;
    };
    auto form = std::make_shared<TransferForm>();
    shell::ModalBuilder builder = [candidates, source, lane, form](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = laneDialogContent(
            QStringLiteral("transferShooterDialog"), QStringLiteral("Transfer Shooter"), layout);
        // The name is filled in last, so a percent sign followed by a digit in it is not taken for
        // another place to fill.
        auto* from = new QLabel(QStringLiteral("From: Lane %1 \u2014 %2")
                                    .arg(lane)
                                    .arg(source->shooter ? source->shooter->name : QStringLiteral("Unknown")),
            content);
        from->setObjectName(QStringLiteral("transferFrom"));
        layout->addWidget(from);
        auto* fired = new QLabel(QStringLiteral("%1 shots fired \u00B7 %2 pts")
                                     .arg(source->matchShots.size())
                                     .arg(source->totalScoreInt),
            content);
        fired->setObjectName(QStringLiteral("transferFired"));
        layout->addWidget(fired);
        layout->addWidget(new QLabel(QStringLiteral("Transfer to:"), content));
        auto* chips = new QHBoxLayout;
        QList<QPushButton*> chipButtons;
        QPushButton* confirm = nullptr;
        for (const int candidate : candidates) {
            auto* chip = new QPushButton(QStringLiteral("Lane %1").arg(candidate), content);
            chip->setObjectName(QStringLiteral("transferLaneChip"));
            chip->setCheckable(true);
            chipButtons.append(chip);
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        layout->addLayout(chips);
        layout->addWidget(new QLabel(QStringLiteral("Reason"), content));
        auto* reasons = new QComboBox(content);
        reasons->setObjectName(QStringLiteral("transferReason"));
        reasons->addItems(laneTransferReasons());
        layout->addWidget(reasons);
        auto* authoriser = new QLineEdit(content);
        authoriser->setObjectName(QStringLiteral("authorizedByField"));
        authoriser->setPlaceholderText(QStringLiteral("Authorized By"));
        layout->addWidget(authoriser);
        auto* info = new QLabel(
            QStringLiteral("After transfer:\n\u2022 5 min sighting on new lane\n\u2022 Balance match "
                           "shots + timer continue\n\u2022 All existing shots preserved"),
            content);
        info->setObjectName(QStringLiteral("transferInfo"));
        info->setFrameShape(QFrame::StyledPanel);
        layout->addWidget(info);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        QPushButton* cancel
            = laneDialogButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), content);
        // Must exist before the chips are connected below, as their handlers copy this pointer. It
        // starts disabled because no chip is checked yet.
        confirm = laneDialogButton(
            QStringLiteral("Transfer"), QStringLiteral("transferButton"), content, kTransferGreen);
        confirm->setEnabled(false);
        row->addWidget(cancel);
        row->addWidget(confirm);
        layout->addLayout(row);
        for (qsizetype i = 0; i < chipButtons.size(); ++i) {
            QPushButton* chip = chipButtons[i];
            const int candidate = candidates[i];
            // Makes the chips act as a group that can also be empty. With lane 3 checked, clicking
            // 5 sets the target to 5 and unchecks 3; clicking 5 again clears the target to 0 and
            // disables Transfer. The target is set before the others are unchecked, and blocking
            // their signals spares a nested run of this handler for each.
            QObject::connect(
                chip, &QPushButton::toggled, overlay, [chipButtons, chip, candidate, form, confirm](bool on) {
                    if (on) {
                        form->target = candidate;
                        for (QPushButton* other : chipButtons) {
                            if (other != chip && other->isChecked()) {
                                const QSignalBlocker block(other);
                                other->setChecked(false);
                            }
                        }
                    } else if (form->target == candidate) {
                        form->target = 0;
                    }
                    confirm->setEnabled(form->target != 0);
                });
        }
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
        QObject::connect(confirm, &QPushButton::clicked, overlay, [overlay, form, reasons, authoriser] {
            if (form->target == 0) {
                return;
            }
            form->reason = reasons->currentText();
            form->authorizedBy = authoriser->text().trimmed();
            overlay->close(true);
        });
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(panel, std::move(builder));
    if (!answer || !answer->toBool() || !guard || form->target == 0) {
        co_return;
    }
    // The name is optional for a transfer: an empty one is passed on as nullopt, where the
    // correction form has canCorrect() judge the name before it will close.
    const std::optional<QString> by
        = form->authorizedBy.isEmpty() ? std::nullopt : std::optional<QString>(form->authorizedBy);
    const QString reason = form->reason;
    const int target = form->target;
    const LaneTransferResult result = co_await guard->executeLaneTransfer(by, lane, reason, target);
    laneSnack(shown, result.message, result.ok ? kTransferGreen : kCorrectionRed);
}

} // namespace tarvex::range
