/*
 * Draws the live row shared by the stage challenges and redraws it whenever the ladder service
 * reports a change in progress or active session. The base builds the badge and streak counter,
 * while the subclass supplies the ladder position and its own measure through virtual calls. Those
 * calls are why setup is split: the subclass constructor adds its parts and then calls
 * finishRow().
 */
#include "modes/ui/tx_challenge_status_panel.h"

#include "modes/challenges/ladder_service.h"
#include "modes/ui/challenge_result_dialog.h"
#include "modes/ui/streak_counter.h"

#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::modes
{

TxChallengeStatusPanel::TxChallengeStatusPanel(LadderService& service, const QString& key, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_key(key)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_row = new QWidget(this);
    m_row->setObjectName(m_key + QStringLiteral("_status"));
    m_inner = new QHBoxLayout(m_row);
    m_badge = new QLabel(m_row);
    m_badge->setObjectName(m_key + QStringLiteral("_stage_badge"));
    m_streak = new StreakCounter(m_row);
    m_streak->setObjectName(m_key + QStringLiteral("_streak"));
    m_inner->addWidget(m_badge);
    m_inner->addWidget(m_streak);
    row->addWidget(m_row);
}

void TxChallengeStatusPanel::finishRow()
{
    m_inner->addSpacing(12);
    connect(&m_service, &LadderService::progressChanged, this, &TxChallengeStatusPanel::refresh);
    connect(&m_service, &LadderService::activeSessionChanged, this, &TxChallengeStatusPanel::refresh);
    // Reaches the subclass's pure virtual overrides, which the base constructor could not do.
    refresh();
}

QColor TxChallengeStatusPanel::inkOnRow(const QColor& ink) const
{
    // The face is invalid until the first refresh that finds a ladder; until then the ink comes
    // back unchanged.
    return m_face.isValid() ? shell::readableInkOn(ink, m_face) : ink;
}

void TxChallengeStatusPanel::refresh()
{
    const std::optional<LadderNow> ladder = ladderNow();
    m_row->setVisible(ladder.has_value());
    if (!ladder) {
        return;
    }
    const QColor colour = challengeStageColour(ladder->stage);
    // A factor of 300 divides the colour's brightness by three, so a value of 240 becomes 80. This
    // must precede the inkOnRow() calls, which measure against m_face.
    m_face = colour.darker(300);
    m_row->setStyleSheet(QStringLiteral("QWidget#%1_status { background: %2; border-radius: 8px; }")
                             .arg(m_key, m_face.name()));
    m_badge->setText(challengeStageLabelAt(ladder->stage).toUpper());
    // Every word of the row on the stage's tint: the stage, flame, green and red hues there read
    // below 4.5 : 1 (the red count at 3.6 : 1 on Beginner green, the Champion badge at 4.0 : 1).
    m_badge->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(inkOnRow(colour).name()));
    m_streak->setFace(m_face);
    m_streak->setStreak(ladder->streak, challengeRequiredWinsAt(ladder->stage));
    refreshMeasure();
}

} // namespace tarvex::modes

#include "moc_tx_challenge_status_panel.cpp"
