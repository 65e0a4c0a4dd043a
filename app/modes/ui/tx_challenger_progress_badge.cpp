/*
 * Shows the trainer's current stage as a coloured chip beside a flame and a streak count, and
 * hides itself while there is no progress. After follow() is called, the service's change signal
 * drives setProgress(), which rebuilds the texts, colours and visibility from the record it is
 * given. The badge keeps no copy of the record; its text getters read back from the labels.
 */
#include "modes/ui/tx_challenger_progress_badge.h"

#include "modes/challenges/challenge_ladder.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "modes/ui/challenge_result_dialog.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::modes
{

TxChallengerProgressBadge::TxChallengerProgressBadge(QWidget* parent)
    : QWidget(parent)
    , m_stage(new QLabel(this))
    , m_flame(
          historical::LaneChooserFrame::addSign(nullptr, shell::KitIcon::flame, 16, QColor(0x8B, 0x94, 0x9E)))
    , m_streak(new QLabel(this))
{
    setObjectName(QStringLiteral("txChallengerProgressBadge"));
    // A plain QWidget subclass does not paint a style sheet background unless this attribute is
    // set.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral(
        "#txChallengerProgressBadge { background: rgba(48, 54, 61, 0.25); border: 1px solid rgba(48, 54, 61, "
        "0.6); border-radius: 8px; }"));
    m_stage->setObjectName(QStringLiteral("txChallengerBadgeStage"));
    m_streak->setObjectName(QStringLiteral("txChallengerBadgeStreak"));
    // The streak's flame is the kit's painted one: the range machine's fonts draw the flame
    // character in colour or as an empty box.
    m_flame->setObjectName(QStringLiteral("txChallengerBadgeFlame"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    row->addWidget(m_stage);
    row->addWidget(m_flame);
    row->addWidget(m_streak);
    row->addStretch(1);
    // Stays hidden until a record arrives, so an empty frame is not shown before follow() or
    // setProgress().
    setVisible(false);
}

void TxChallengerProgressBadge::follow(TXTrainerService& service)
{
    connect(&service, &TXTrainerService::progressChanged, this,
        [this, &service] { setProgress(service.progress()); });
    // The signal covers later changes only, so progress that is already loaded has to be shown
    // here.
    setProgress(service.progress());
}

void TxChallengerProgressBadge::setProgress(const std::optional<TXTrainerProgress>& progress)
{
    setVisible(progress.has_value());
    if (!progress) {
        m_stage->clear();
        m_streak->clear();
        return;
    }
    const QColor colour = challengeStageColour(static_cast<std::size_t>(progress->currentStage));
    m_stage->setText(challengeStageLabel(progress->currentStage).toUpper());
    // The first arg() fills both places marked %1, the text and the border; the next three give
    // the same colour as the chip's faint background at 0.15 opacity.
    m_stage->setStyleSheet(QStringLiteral("color: %1; background: rgba(%2, %3, %4, 0.15); border: 1px solid %1; "
                                          "border-radius: 6px; padding: 2px 6px; font-weight: bold;")
                               .arg(colour.name())
                               .arg(colour.red())
                               .arg(colour.green())
                               .arg(colour.blue()));
    // Champion counts towards a fixed 10, so a streak of 3 reads "3/10"; the other stages take
    // their count from the ladder rules.
    const int required
        = progress->currentStage == TXTrainerStage::champion ? 10 : challengeRequiredWins(progress->currentStage);
    m_streakLit = progress->currentStreak >= 1;
    m_streak->setText(QStringLiteral("%1/%2").arg(progress->currentStreak).arg(required));
    // One win is enough to light the counter: a streak of 0 is grey, 1 or more is orange. The
    // flame is repainted in the same ink so that the two match.
    const QColor ink = m_streakLit ? QColor(0xFF, 0x98, 0x00) : QColor(0x8B, 0x94, 0x9E);
    m_streak->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(ink.name()));
    m_flame->setPixmap(shell::kitIcon(shell::KitIcon::flame, ink, 16).pixmap(16, 16));
}

QString TxChallengerProgressBadge::stageText() const
{
    return m_stage->text();
}

QString TxChallengerProgressBadge::streakText() const
{
    return m_streak->text();
}

} // namespace tarvex::modes

#include "moc_tx_challenger_progress_badge.cpp"
