/*
 * Lays out a centred column of a sign, three lines of text and START, all worked out once from
 * Inputs at construction. There is no setter, so changed scores need a new overlay. START only
 * emits startPressed; hiding the overlay and going on with the session are left to the receiver.
 */
#include "solo/views/challenge_set_overlay.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/readable_text.h"
#include "solo/views/overlay_texts.h"
#include "solo/views/panel_style.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <numeric>

namespace tarvex::solo
{

ChallengeSetOverlay::ChallengeSetOverlay(Inputs inputs, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("challengeSetOverlay"));
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);

    // The kit's painted flag in its orange ring: the range machine's fonts draw a flag character in
    // colour or as an empty box.
    auto* flag = new QLabel(this);
    flag->setObjectName(QStringLiteral("challengeSetSign"));
    flag->setPixmap(shell::kitIcon(shell::KitIcon::flag, soloColours::orange, 44).pixmap(44, 44));
    flag->setAlignment(Qt::AlignCenter);
    flag->setFixedSize(80, 80);
    // The radius is half of the fixed 80 px side, which turns the square into a circle. The 44 px
    // sign leaves 18 px around it.
    flag->setStyleSheet(QStringLiteral("background: rgba(255, 152, 0, 40); border-radius: 40px;"));
    column->addWidget(flag, 0, Qt::AlignHCenter);

    // The start value 0.0 keeps the sum a double: 10.4 and 9.8 give 20.2, while an int start would
    // cut each step and give 19. An empty list gives 0.
    const double virtualTotal
        = std::accumulate(inputs.virtualScores.cbegin(), inputs.virtualScores.cend(), 0.0);
    const int shots = static_cast<int>(inputs.virtualScores.size());
    // The list order is the order on screen, from top to bottom.
    for (QLabel* label : { styledLabel(QStringLiteral("Challenge Set!"), 32, 800, soloColours::text, this,
                               QStringLiteral("challengeSetTitle")),
             styledLabel(challengeSetTotalsText(virtualTotal, inputs.targetTotal, inputs.event), 22, 700,
                 soloColours::orange, this, QStringLiteral("challengeSetTotals")),
             styledLabel(catchUpText(catchUpShots(shots)), 16, 500, QColor(255, 255, 255, 204), this,
                 QStringLiteral("challengeSetCatchUp")) }) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }

    auto* start = new QPushButton(QStringLiteral("START"), this);
    start->setObjectName(QStringLiteral("challengeStartButton"));
    start->setFixedSize(qRound(inputs.buttonWidth), qRound(inputs.buttonHeight));
    // White reads at 2.5 : 1 on the green.
    start->setStyleSheet(QStringLiteral("QPushButton { background: #3FB950; color: %1; font-weight: 700; "
                                        "font-size: 16px; letter-spacing: 2px; border-radius: 10px; }")
                             .arg(shell::readableTextOn(shell::palette::success).name()));
    connect(start, &QPushButton::clicked, this, &ChallengeSetOverlay::startPressed);
    column->addWidget(start, 0, Qt::AlignHCenter);
}

void ChallengeSetOverlay::paintEvent(QPaintEvent*)
{
    // Alpha 204 of 255 is 80 % black. Child widgets paint after their parent, so the texts and the
    // button are not dimmed.
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 204));
}

} // namespace tarvex::solo

#include "moc_challenge_set_overlay.cpp"
