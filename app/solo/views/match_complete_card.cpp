/*
 * Builds the whole overlay in the constructor; after that only the darkness of the backdrop and
 * the label of the certificate button change. Each change of the fade value asks for a repaint,
 * and paintEvent() turns the value into the alpha of the black backdrop. step() rewrites the label
 * and books its own next call. Both run on one ticker, either the caller's or a real-time one that
 * the card makes for itself. The countdown reaching 0 emits nothing here: certificateRequested is
 * wired to the button's clicks alone.
 */
#include "solo/views/match_complete_card.h"

#include "shell/ui/animated_value.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/own_font.h"
#include "shell/ui/real_time_ticker.h"
#include "solo/views/overlay_texts.h"
#include "solo/views/panel_style.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::solo
{

// Members are initialised in the order the class declares them, so m_ticker is set before m_fade
// takes it as its clock. A missing player name becomes "Shooter", while a name that is present but
// empty is shown as it is.
MatchCompleteCard::MatchCompleteCard(const std::optional<QString>& playerName, const QString& scoreText,
    shell::FrameTicker* ticker, QWidget* parent)
    : QWidget(parent)
    , m_ticker(ticker ? ticker : new shell::RealTimeTicker(this))
    , m_fade(new shell::AnimatedValue(m_ticker, 500, shell::curves::easeInOut, 0.0, this))
{
    setObjectName(QStringLiteral("matchCompleteCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);

    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("matchCompleteBox"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the gradient and the rounded corners on this box; a bare rule would
    // also apply to the widgets inside it.
    card->setStyleSheet(
        QStringLiteral("#matchCompleteBox { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 #1F2A3A, stop:1 #0D1117); border-radius: 20px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(40);
    shadow->setOffset(0, 12);
    shadow->setColor(QColor(0, 0, 0, 160));
    card->setGraphicsEffect(shadow);
    outer->addWidget(card);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(36, 28, 36, 28);
    column->setSpacing(12);
    column->setAlignment(Qt::AlignHCenter);

    // The kit's painted star in its ring: the range machine's fonts draw a star character in colour
    // or as an empty box.
    auto* trophy = new QLabel(card);
    trophy->setObjectName(QStringLiteral("matchCompleteTrophy"));
    trophy->setPixmap(shell::kitIcon(shell::KitIcon::star, soloColours::amber, 40).pixmap(40, 40));
    trophy->setAlignment(Qt::AlignCenter);
    // The style sheet's radius of 36 is half of this side, which makes the square a circle; change
    // the two together.
    trophy->setFixedSize(72, 72);
    trophy->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 38); border-radius: 36px;"));
    column->addWidget(trophy, 0, Qt::AlignHCenter);

    auto* title = new QLabel(QStringLiteral("MATCH COMPLETE!"), card);
    title->setObjectName(QStringLiteral("matchCompleteTitle"));
    QFont titleFont(shell::kDisplayFamily);
    titleFont.setPixelSize(30);
    titleFont.setBold(true);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    shell::setOwnFont(title, titleFont);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    m_shooter = styledLabel(playerName.value_or(QStringLiteral("Shooter")), 18, 600, soloColours::text, card,
        QStringLiteral("matchCompleteShooter"));
    m_shooter->setAlignment(Qt::AlignCenter);
    column->addWidget(m_shooter);

    auto* box = new QWidget(card);
    box->setObjectName(QStringLiteral("finalScoreBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#finalScoreBox { background: rgba(255, 255, 255, 38); "
                                      "border: 1px solid rgba(255, 255, 255, 77); border-radius: 12px; }"));
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(24, 12, 24, 12);
    QLabel* caption = styledLabel(QStringLiteral("Final Score"), 14, 500, soloColours::text, box);
    caption->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(caption);
    m_score = styledLabel(scoreText, 44, 800, soloColours::text, box, QStringLiteral("matchCompleteScore"));
    m_score->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(m_score);
    column->addWidget(box);

    m_button = new QPushButton(card);
    m_button->setObjectName(QStringLiteral("certificateButton"));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: #0D1117; font-weight: 700; "
                       "font-size: 15px; border-radius: 10px; padding: 10px 22px; }"));
    connect(m_button, &QPushButton::clicked, this, &MatchCompleteCard::certificateRequested);
    column->addWidget(m_button);

    QLabel* congratulations = styledLabel(QStringLiteral("Congratulations on completing your match!"), 13,
        400, QColor(255, 255, 255, 178), card, QStringLiteral("matchCompleteCongratulations"));
    // styledLabel() has no italic argument, so the same size, weight and colour are applied a
    // second time with italic on.
    styleLabel(congratulations, 13, 400, QColor(255, 255, 255, 178), true);
    congratulations->setAlignment(Qt::AlignCenter);
    column->addWidget(congratulations);

    // Connected before the target is set, so that no step of the fade goes without its repaint.
    connect(m_fade, &shell::AnimatedValue::valueChanged, this, [this] { update(); });
    m_fade->setTarget(1.0);
    // Comes last because step() writes to m_button at once.
    step(kCountdownStart);
}

// Shows value and, while it is above 0, books the next lower one 1000 ms later. From 15 the label
// runs "(15)", "(14)" down to "(1)", then turns plain at 0, where nothing more is booked and the
// chain ends.
void MatchCompleteCard::step(int value)
{
    m_button->setText(QStringLiteral("\u25A4 ") + certificateButtonLabel(value));
    if (value > 0) {
        m_ticker->callAfter(1000, this, [this, value] { step(value - 1); });
    }
}

QString MatchCompleteCard::buttonLabel() const
{
    // Cuts off the sign and the space that step() puts in front, one QChar each; a longer prefix
    // there needs a larger number here.
    return m_button->text().mid(2);
}

QString MatchCompleteCard::scoreText() const
{
    return m_score->text();
}

QString MatchCompleteCard::shooterName() const
{
    return m_shooter->text();
}

double MatchCompleteCard::fade() const
{
    return m_fade->value();
}

void MatchCompleteCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The alpha follows the fade: 0 at 0.0, 102 at 0.5 and 204, which is 80 % black, at 1.0. Only
    // the backdrop fades, as the card is a child widget that paints itself.
    painter.fillRect(rect(), QColor(0, 0, 0, qRound(204 * m_fade->value())));
}

} // namespace tarvex::solo

#include "moc_match_complete_card.cpp"
