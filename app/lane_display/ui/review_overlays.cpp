/*
 * Draws two full-size layers over the lane screen: the review state of a shot, and a test shot
 * with its countdown. The review layer is driven by setInputs(), which picks between a veiled hold
 * and a banner near the top, starts the banner's timer and lays both out again; when the time is
 * up it calls the owner's callback rather than hiding itself. The test shot layer runs on its own
 * repeating timer, whose ticks lower the remaining time until the callback is called once. Both
 * layers paint their veil in paintEvent(), underneath their child widgets.
 */
#include "lane_display/ui/review_overlays.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/shooting_rules.h"
#include "solo/views/panel_style.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::lane_display
{

namespace
{

const QColor kReviewAmber { 0xFF, 0xB3, 0x00 };
const QColor kVeil { 0, 0, 0, 138 };

} // namespace

ReviewStatusOverlay::ReviewStatusOverlay(
    std::function<void()> clearOutcome, QWidget* parent, int reshootBannerMs)
    : QWidget(parent)
    , m_clearOutcome(std::move(clearOutcome))
{
    setObjectName(QStringLiteral("reviewStatusOverlay"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(reshootBannerMs);
    // A timeout only asks the owner to clear the decision; the banner goes when setInputs() next
    // arrives without "reshoot". While the overlay or one of its parents is hidden, or with an
    // empty callback, a timeout does nothing.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (isVisible() && m_clearOutcome) {
            m_clearOutcome();
        }
    });

    m_hold = new QWidget(this);
    m_hold->setObjectName(QStringLiteral("reviewHold"));
    auto* column = new QVBoxLayout(m_hold);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(10);
    column->addWidget(
        kitSignLabel(shell::KitIcon::hand, kReviewAmber, 56, m_hold, QStringLiteral("reviewHandSign")), 0,
        Qt::AlignHCenter);
    auto* raise = solo::styledLabel(QStringLiteral("RAISE YOUR HAND"), 40, 900, QColor(0xF5, 0xF5, 0xF5),
        m_hold, QStringLiteral("reviewRaiseHand"));
    raise->setAlignment(Qt::AlignCenter);
    column->addWidget(raise);
    m_holdShot = solo::styledLabel({}, 16, 500, laneSurface::muted, m_hold, QStringLiteral("reviewHoldShot"));
    m_holdShot->setAlignment(Qt::AlignCenter);
    column->addWidget(m_holdShot);
    auto* doNotFire = solo::styledLabel(QStringLiteral("DO NOT FIRE \u2014 wait for the Range Officer"), 16,
        700, kReviewAmber, m_hold, QStringLiteral("reviewDoNotFire"));
    doNotFire->setAlignment(Qt::AlignCenter);
    doNotFire->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border: 1px solid %1; border-radius: 8px; "
                       "padding: 10px 16px; font-size: 16px; font-weight: 700;")
            .arg(laneCss(kReviewAmber), laneCss(kReviewAmber, 0.08)));
    column->addWidget(doNotFire, 0, Qt::AlignCenter);

    m_banner = new QWidget(this);
    m_banner->setObjectName(QStringLiteral("reshootBanner"));
    m_banner->setAttribute(Qt::WA_StyledBackground);
    // The selector names the widget, so the fill and rounding stay off the label inside it. It has
    // to match the object name set above.
    m_banner->setStyleSheet(QStringLiteral("#reshootBanner { background: %1; border-radius: 12px; }")
                                .arg(laneCss(QColor(0x2E, 0x7D, 0x32))));
    auto* bannerRow = new QVBoxLayout(m_banner);
    bannerRow->setContentsMargins(16, 10, 16, 10);
    m_bannerText = solo::styledLabel({}, 15, 700, Qt::white, m_banner, QStringLiteral("reshootBannerText"));
    m_bannerText->setAlignment(Qt::AlignCenter);
    bannerRow->addWidget(m_bannerText);
    // Has to come last, because setInputs() uses the labels and containers created above. The
    // default inputs leave the overlay explicitly hidden, so showing the parent does not bring it
    // up.
    setInputs({});
}

// Takes the whole state each time. A running review wins over a decision: with underReview set and
// "reshoot" present, the hold shows and the banner does not. With neither, the overlay hides.
void ReviewStatusOverlay::setInputs(const Inputs& inputs)
{
    const bool reshoot = !inputs.underReview && inputs.decision == QStringLiteral("reshoot");
    const bool wasReshoot = m_inputs.decision == QStringLiteral("reshoot");
    // The time starts only when the decision changes to "reshoot". Passing the same decision again
    // leaves the timer alone, so repeated updates do not keep the banner up longer. An empty
    // decision compares unequal to the text.
    if (inputs.decision == QStringLiteral("reshoot") && (m_first || !wasReshoot)) {
        m_timer.start();
    }
    // The previous decision was read from m_inputs above, so the overwrite must not move ahead of
    // that comparison.
    m_first = false;
    m_inputs = inputs;

    m_hold->setVisible(inputs.underReview);
    m_holdShot->setText(inputs.shotNumber ? QStringLiteral("Shot ") + QString::number(*inputs.shotNumber)
                + QStringLiteral(" under Range Officer review")
                                          : QStringLiteral("Shot under Range Officer review"));
    m_banner->setVisible(reshoot);
    m_bannerText->setText(QStringLiteral("\u21BB ")
        + (inputs.shotNumber ? QStringLiteral("RESHOOT GRANTED \u2014 shot ")
                    + QString::number(*inputs.shotNumber) + QStringLiteral(", continue when instructed")
                             : QStringLiteral("RESHOOT GRANTED \u2014 continue when instructed")));
    // Only a hold takes the taps: the banner leaves the screen below usable.
    setAttribute(Qt::WA_TransparentForMouseEvents, !inputs.underReview);
    setVisible(inputs.underReview || reshoot);
    place();
    update();
}

// Asks isHidden() rather than isVisible(), so the answer follows what setInputs() chose even while
// the parent window is not on screen.
bool ReviewStatusOverlay::showsHold() const
{
    return !isHidden() && !m_hold->isHidden();
}

bool ReviewStatusOverlay::showsReshootBanner() const
{
    return !isHidden() && !m_banner->isHidden();
}

QString ReviewStatusOverlay::holdShotText() const
{
    return m_holdShot->text();
}

// Drops the arrow sign and the space after it, two UTF-16 units that setInputs() puts before both
// wordings.
QString ReviewStatusOverlay::bannerText() const
{
    return m_bannerText->text().mid(2);
}

void ReviewStatusOverlay::place()
{
    m_hold->setGeometry(rect());
    // One line where the screen is wide enough; on a narrow tablet the banner takes the width it
    // has and wraps, so the shooter still reads the whole instruction.
    m_bannerText->setWordWrap(false);
    // Measured with wrapping switched off, so the hint is the width of the full line even if an
    // earlier, narrower layout had wrapped the text. The 16 leaves 8 px on each side: at width 400
    // the room is 384, so a 500 px line wraps and starts at x = 8.
    const QSize hint = m_banner->sizeHint();
    const int room = std::max(0, width() - 16);
    if (hint.width() <= room) {
        m_banner->setGeometry((width() - hint.width()) / 2, 24, hint.width(), hint.height());
        return;
    }
    m_bannerText->setWordWrap(true);
    m_banner->setGeometry((width() - room) / 2, 24, room, m_banner->heightForWidth(room));
}

void ReviewStatusOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// The veil belongs to the hold alone; under the banner the screen keeps its full brightness.
void ReviewStatusOverlay::paintEvent(QPaintEvent*)
{
    if (m_inputs.underReview) {
        QPainter(this).fillRect(rect(), kVeil);
    }
}

// ---- test shot ----

TestShotOverlay::TestShotOverlay(
    double decimalScore, int timeToLiveMs, std::function<void()> onDone, QWidget* parent, int tickMs)
    : QWidget(parent)
    , m_timeToLive(std::max(0, timeToLiveMs))
    , m_remaining(std::max(0, timeToLiveMs))
    , m_onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("testShotOverlay"));
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("testShotBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The lane's deep warning red: on the bright red the white score read at 3.4 : 1 and the lighter
    // countdown at 2.6 : 1, too faint for a shooter reading it from the firing point.
    box->setStyleSheet(QStringLiteral("#testShotBox { background: %1; border-radius: 16px; }")
                           .arg(laneCss(laneColours::warningRed)));
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(28, 20, 28, 20);
    m_score = solo::styledLabel(QStringLiteral("TEST SHOT \u2014 ") + QString::number(decimalScore, 'f', 1),
        34, 900, Qt::white, box, QStringLiteral("testShotScore"));
    m_score->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_score);
    m_countdown = solo::styledLabel(
        {}, 15, 500, QColor(255, 255, 255, 200), box, QStringLiteral("testShotCountdown"));
    m_countdown->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_countdown);
    column->addWidget(box, 0, Qt::AlignCenter);
    m_countdown->setText(countdownText());
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &TestShotOverlay::tick);
    m_timer.start();
}

QString TestShotOverlay::scoreText() const
{
    return m_score->text();
}

// Rounds up to whole seconds: 3000 and 2900 ms both read 3s, 2000 reads 2s, 1 still reads 1s, and
// 0s appears only when the time is used up.
QString TestShotOverlay::countdownText() const
{
    return QStringLiteral("Auto-clearing in ") + QString::number((m_remaining + 999) / 1000)
        + QLatin1Char('s');
}

// Time passes only while the overlay is visible; ticks that arrive while it is hidden change
// nothing, so the countdown resumes where it stopped.
void TestShotOverlay::tick()
{
    if (!isVisible()) {
        return;
    }
    // The step is 100 ms whatever interval the timer was given, so another tickMs changes the pace
    // and not the number of steps. Starting from 250 the values are 150, 50 and 0, ending on the
    // third tick; a start of 0 ends on the first.
    m_remaining = std::clamp(m_remaining - 100, 0, m_timeToLive);
    m_countdown->setText(countdownText());
    if (m_remaining >= 1 || m_done) {
        return;
    }
    // Set before the callback, so that done() is already true inside it and a further tick cannot
    // call it a second time.
    m_done = true;
    m_timer.stop();
    if (m_onDone) {
        m_onDone();
    }
}

void TestShotOverlay::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), kVeil);
}

} // namespace tarvex::lane_display

#include "moc_review_overlays.cpp"
