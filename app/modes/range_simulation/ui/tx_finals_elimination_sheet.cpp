/*
 * Raises a bottom sheet that tells a shooter of their elimination and offers two ways on. The
 * static open builds the overlay, puts the sheet in it and returns the overlay, while the
 * constructor ties each button to a result code with which that overlay closes. The sheet keeps no
 * state, so the answer reaches the caller only through the overlay.
 */
#include "modes/range_simulation/ui/tx_finals_elimination_sheet.h"

#include "modes/range_simulation/range_officer_script.h"
#include "range/dashboard/ui/relay_dialog_style.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::simulation
{

QString TxFinalsEliminationSheet::headline(const QString& name, int finalRank)
{
    return QStringLiteral("ELIMINATED — %1 finished %2").arg(name, ordinalSuffix(finalRank));
}

TxFinalsEliminationSheet::TxFinalsEliminationSheet(
    const QString& name, int finalRank, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("txFinalsEliminationSheet"));
    // A QWidget subclass does not paint a style sheet background without this attribute. The rule
    // below names the sheet by its id, so the child labels and buttons do not inherit the dark
    // fill.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#txFinalsEliminationSheet { background: #161b22; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);
    column->addWidget(range::relayLabel(headline(name, finalRank),
        QStringLiteral("txFinalsEliminationHeadline"), range::relayColours::red, 20, true, this));
    column->addWidget(
        range::relayLabel(QStringLiteral("You can keep watching the rest of the final live, or jump "
                                         "straight to your own final report."),
            QStringLiteral("txFinalsEliminationText"), range::relayColours::text, 14, false, this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* watch = range::relayButton(
        QStringLiteral("Continue watching"), QStringLiteral("txFinalsContinueWatching"), {}, this);
    QPushButton* skip = range::relayButton(QStringLiteral("Skip to final report"),
        QStringLiteral("txFinalsSkipToReport"), range::relayColours::orange, this);
    // The overlay is not stored in the sheet; these two connections are its only use here. The
    // codes are part of the class's public interface, so whoever handles the close can compare
    // against them.
    range::closeOverlayWith(watch, overlay, kContinueWatching);
    range::closeOverlayWith(skip, overlay, kSkipToReport);
    buttons->addWidget(watch);
    buttons->addWidget(skip);
    column->addLayout(buttons);
}

// Returns null when there is no context to show the sheet over, so callers must check before using
// the result.
shell::ModalOverlay* TxFinalsEliminationSheet::open(QWidget* context, const QString& name, int finalRank)
{
    if (context == nullptr) {
        return nullptr;
    }
    auto* overlay = new shell::ModalOverlay(context, shell::ModalOverlay::Kind::bottomSheet);
    // Set before opening, so that a tap beside the sheet cannot close it without one of the two
    // codes.
    overlay->setBarrierDismissible(false);
    // The sheet draws its own dark face, and its texts are the dark theme's: the light theme would
    // put them on a light face where they cannot be read.
    overlay->setContent(new TxFinalsEliminationSheet(name, finalRank, overlay));
    overlay->open();
    return overlay;
}

// QWidget's own handler ignores a press, which sends it on to the parent; accepting it ends it
// here. Clicks on the two buttons are handled by the buttons and do not depend on this.
void TxFinalsEliminationSheet::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

// Moves and releases are accepted as well as presses, so no part of a drag that starts on the
// sheet's face is passed up to the overlay.
void TxFinalsEliminationSheet::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void TxFinalsEliminationSheet::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace tarvex::simulation

#include "moc_tx_finals_elimination_sheet.cpp"
