/*
 * Builds the lane's modal questions and turns their outcome into a plain answer. The question
 * functions only fill a LaneConfirm with names, wording and colour; askLaneConfirm builds the
 * dialog from it and suspends until the overlay is finished. A held zero shot takes another path:
 * its prompt is converted to the details of the shared zero-score dialog, and that dialog's
 * decision is mapped back to the lane's own type. Both coroutines treat a dialog that ends without
 * an answer as the default: not confirmed, or zero accepted.
 */
#include "lane_display/ui/shooting_dialogs.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/shooting_rules.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/button_text.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace tarvex::lane_display
{

// Context and question outlive the caller's statement differently: question is a by-value
// parameter and so lives in the coroutine frame, while context is a bare pointer. A null context
// answers false at once, without showing a dialog.
QCoro::Task<bool> askLaneConfirm(QWidget* context, LaneConfirm question)
{
    if (context == nullptr) {
        co_return false;
    }
    // The builder holds its own copy of the question because it is moved into showAppDialog and
    // may not lean on this function's variables.
    shell::ModalBuilder builder = [question](shell::ModalOverlay* overlay) {
        overlay->setObjectName(question.name);
        auto* content = new QWidget;
        content->setObjectName(question.name + QStringLiteral("Content"));
        content->setMinimumWidth(340);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 22, 24, 14);
        column->setSpacing(12);
        auto* title = solo::styledLabel(question.title, 19, 800, shell::appDialogColours::onSurface, content,
            question.name + QStringLiteral("Title"));
        // A title that names someone can outgrow a narrow tablet's dialog: it wraps rather than cut.
        title->setWordWrap(true);
        column->addWidget(title);
        auto* text = solo::styledLabel(question.text, 14, 400, shell::appDialogColours::onSurfaceVariant,
            content, question.name + QStringLiteral("Text"));
        text->setWordWrap(true);
        column->addWidget(text);
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        // Qt reads an ampersand in a button caption as a shortcut mark, and "STOP & SAVE" contains
        // one, so captions go through literalButtonText instead of being passed raw.
        auto* cancel = new QPushButton(shell::literalButtonText(question.cancel), content);
        cancel->setObjectName(question.name + QStringLiteral("Cancel"));
        // This sets QPushButton's own flat property, the same as setFlat(true), so cancel is drawn
        // without a raised frame beside the filled confirm button.
        cancel->setProperty("flat", true);
        auto* confirm = new QPushButton(shell::literalButtonText(question.confirm), content);
        confirm->setObjectName(question.name + QStringLiteral("Confirm"));
        // The answer's colour with the words that read on it: white read at 3.4 : 1 on the red.
        confirm->setStyleSheet(shell::filledButtonStyle(question.confirmColour)
            + QStringLiteral("QPushButton { border-radius: 8px; padding: 8px 16px; font-weight: 700; }"));
        actions->addWidget(cancel);
        actions->addWidget(confirm);
        column->addLayout(actions);
        // The click handlers watch the overlay through a QPointer, which turns null when it is
        // destroyed. The isFinished check lets just the first answer count: a second click, while
        // the overlay still exists, does not close it again.
        QPointer<shell::ModalOverlay> open(overlay);
        QObject::connect(cancel, &QPushButton::clicked, content, [open] {
            if (open && !open->isFinished()) {
                open->close(false);
            }
        });
        QObject::connect(confirm, &QPushButton::clicked, content, [open] {
            if (open && !open->isFinished()) {
                open->close(true);
            }
        });
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // An empty answer means the dialog went away without either button, and it counts as a
    // refusal, as does the false from cancel.
    co_return answer.has_value() && answer->toBool();
}

// Both variants share the name stopDialog, so the buttons are stopDialogCancel and
// stopDialogConfirm whichever one is shown. Code that finds them by name need not know about
// practice.
LaneConfirm stopSessionQuestion(bool practice)
{
    if (practice) {
        return { QStringLiteral("stopDialog"), QStringLiteral("Stop Practice?"),
            QStringLiteral("We'll save a target snapshot + PDF to Practice Snapshots, then return to the "
                           "waiting screen."),
            QStringLiteral("CANCEL"), QStringLiteral("STOP & SAVE"), laneColours::red };
    }
    return { QStringLiteral("stopDialog"), QStringLiteral("Stop Session?"),
        QStringLiteral(
            "Are you sure you want to stop the current session?\n\nYou will see the session results."),
        QStringLiteral("CANCEL"), QStringLiteral("STOP SESSION"), laneColours::red };
}

LaneConfirm disconnectQuestion()
{
    return { QStringLiteral("disconnectDialog"), QStringLiteral("Disconnect?"),
        QStringLiteral(
            "Are you sure you want to disconnect from the target?\n\nThis will end the current session."),
        QStringLiteral("CANCEL"), QStringLiteral("DISCONNECT"), laneColours::red };
}

// Uses the dialogs' primary colour for the confirm button, where the stop and disconnect questions
// use red.
LaneConfirm exitToHomeQuestion()
{
    return { QStringLiteral("exitToHomeDialog"), QStringLiteral("Exit to Home?"),
        QStringLiteral("This disconnects this lane and returns to the home screen."),
        QStringLiteral("Cancel"), QStringLiteral("Exit"), shell::appDialogColours::primary };
}

solo::ZeroShotDetails zeroShotDetailsOf(const ZeroReviewPrompt& prompt)
{
    // A missing sensor reading stays missing and does not become 0. A present one is clamped
    // before the narrowing cast, so 3000000000 becomes 2147483647 instead of wrapping to a
    // negative number.
    const auto reading = [](const std::optional<qint64>& value) -> std::optional<int> {
        if (!value) {
            return std::nullopt;
        }
        return static_cast<int>(std::clamp<qint64>(*value, INT_MIN, INT_MAX));
    };
    solo::ZeroShotDetails details;
    details.shotNumber = prompt.shotNumber;
    details.sighting = prompt.isSighting;
    details.x = prompt.x;
    details.y = prompt.y;
    details.north = reading(prompt.sensors.n);
    details.east = reading(prompt.sensors.e);
    details.south = reading(prompt.sensors.s);
    details.west = reading(prompt.sensors.w);
    if (prompt.paper) {
        // The first paper mode is the Alder's timed advance; the second the Birch's steps.
        details.paper = solo::ZeroPaperSetting { !prompt.paper->paperModeV1,
            static_cast<int>(prompt.paper->paperTimeMs), static_cast<int>(prompt.paper->stepTime),
            static_cast<int>(prompt.paper->stepCount) };
    }
    return details;
}

QCoro::Task<ZeroShotDecision> askLaneZeroDecision(QWidget* context, ZeroReviewPrompt prompt)
{
    solo::ZeroShotDetails details = zeroShotDetailsOf(prompt);
    // The optional is compared directly with reshoot. An empty optional equals no value, so a
    // closed dialog falls to acceptZero, and the shot is repeated just on an explicit reshoot.
    const std::optional<solo::ZeroReviewDecision> decision = co_await solo::askZeroScore(context, details);
    co_return decision == solo::ZeroReviewDecision::reshoot ? ZeroShotDecision::reshoot
                                                            : ZeroShotDecision::acceptZero;
}

} // namespace tarvex::lane_display
