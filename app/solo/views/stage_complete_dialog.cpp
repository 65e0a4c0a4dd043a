/*
 * Builds the body shown between two 25 m stages and turns the button pressed there into an answer
 * for a coroutine caller. askStageComplete has the body built inside an overlay and then waits on
 * that overlay's result. The body's two buttons close the same overlay, SIGHTING with true and
 * START with false, and that value is what the coroutine resumes with. The body is laid out once
 * from the constructor's arguments and is not updated afterwards.
 */
#include "solo/views/stage_complete_dialog.h"

#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "solo/views/course_start_dialog.h"
#include "solo/views/panel_style.h"
#include "solo/views/solo_dialog.h"
#include "target/course_25m_commands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::solo
{

using target::StageType25m;

StageCompleteDialog::StageCompleteDialog(
    shell::ModalOverlay* overlay, StageType25m ended, StageType25m next, double stageScore, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stageCompleteContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 12);
    column->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    auto* flag
        = signLabel(shell::KitIcon::flag, 20, soloColours::green, this, QStringLiteral("stageCompleteSign"));
    titleRow->addWidget(flag);
    titleRow->addWidget(styledLabel(target::stageLabel25m(ended) + QStringLiteral(" Stage Complete"), 18, 700,
                            Qt::white, this, QStringLiteral("stageCompleteTitle")),
        1);
    column->addLayout(titleRow);

    auto* scoreRow = new QHBoxLayout;
    scoreRow->addWidget(styledLabel(QStringLiteral("Stage Score:"), 14, 600, soloColours::muted, this));
    // Fixed notation with one decimal, so 287.44 reads "287.4" and a round 180 still reads
    // "180.0".
    scoreRow->addWidget(styledLabel(
        QString::number(stageScore, 'f', 1), 22, 700, Qt::white, this, QStringLiteral("stageCompleteScore")));
    scoreRow->addStretch();
    column->addLayout(scoreRow);

    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("stageCompleteNext"));
    // Has the style sheet's background drawn for this bare container widget. The sheet selects the
    // card by its object name, so the fill and the rounded corners do not spread to the labels
    // inside it.
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(QStringLiteral("#stageCompleteNext { background: #21262D; border-radius: 8px; }"));
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(12, 10, 12, 10);
    lines->addWidget(styledLabel(QStringLiteral("NEXT STAGE"), 12, 700, soloColours::muted, card));
    auto* stageRow = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(stageIcon25m(next).pixmap(18, 18));
    stageRow->addWidget(icon);
    stageRow->addWidget(
        styledLabel(target::stageLabel25m(next), 15, 700, QColor::fromRgba(target::stageColour25m(next)),
            card, QStringLiteral("stageCompleteNextStage")),
        1);
    lines->addLayout(stageRow);
    lines->addWidget(
        styledLabel(QStringLiteral("%1 seconds per series • 5 shots").arg(target::stageTime25m(next)), 13,
            400, soloColours::muted, card, QStringLiteral("stageCompleteNextTiming")));
    column->addWidget(card);

    // The choice depends on the next stage alone: precision240s to rapid3s gives the text about
    // the larger rings, precision150s to timed20s the general one.
    auto* hint = styledLabel(next == StageType25m::rapid3s
            ? QStringLiteral("Take sighting shots on the RAPID FIRE target (larger rings) before starting.")
            : QStringLiteral("You can take sighting shots before starting the next stage."),
        13, 400, soloColours::muted, this, QStringLiteral("stageCompleteHint"));
    // Without wrapping, the long sentence would have to fit on one line and would force the dialog
    // as wide as itself.
    hint->setWordWrap(true);
    column->addWidget(hint);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* sighting
        = dialogAction(QStringLiteral("SIGHTING"), QStringLiteral("stageCompleteSighting"), false, this);
    sighting->setIcon(shell::kitIcon(shell::KitIcon::eye, QColor(0x58, 0xA6, 0xFF)));
    auto* start = dialogAction(QStringLiteral("START ") + target::stageShortLabel25m(next),
        QStringLiteral("stageCompleteStart"), true, this);
    start->setIcon(shell::kitIcon(shell::KitIcon::play, Qt::white));
    actions->addWidget(sighting);
    actions->addWidget(start);
    column->addLayout(actions);

    // Both handlers share a guarded pointer: it turns null when the overlay is destroyed. A body
    // built with a null overlay can still be shown and read, and its buttons then do nothing.
    QPointer<shell::ModalOverlay> open(overlay);
    connect(sighting, &QPushButton::clicked, this, [open] {
        if (open) {
            open->close(true);
        }
    });
    connect(start, &QPushButton::clicked, this, [open] {
        if (open) {
            open->close(false);
        }
    });
}

QCoro::Task<std::optional<bool>> askStageComplete(
    QWidget* context, StageType25m ended, StageType25m next, double stageScore)
{
    if (context == nullptr) {
        co_return std::nullopt;
    }
    // The builder receives the overlay as an argument because the body needs it for its buttons.
    // The stages and the score are captured by value, so they do not depend on this call's
    // parameters.
    QPointer<shell::ModalOverlay> overlay = openSoloDialog(
        context,
        [ended, next, stageScore](
            shell::ModalOverlay* open) { return new StageCompleteDialog(open, ended, next, stageScore); },
        QStringLiteral("stageCompleteDialog"), false);
    // The outer optional is tested before the QVariant is read. Folding an empty result into false
    // would report START although nobody pressed it.
    const std::optional<QVariant> value = co_await overlay->result();
    if (!value) {
        co_return std::nullopt;
    }
    co_return value->toBool();
}

} // namespace tarvex::solo

#include "moc_stage_complete_dialog.cpp"
