/*
 * Stacks the fullscreen mode's widgets by hand: the target at the back, then the clock, the zoom
 * panel and the last-shot card. State flows in through setInputs, which fills the widgets and ends
 * in place(); a resize runs place() too, so one function decides the geometry. User actions flow
 * out as signals, and whoever receives them is expected to answer with another setInputs. The
 * target display is created by the first setInputs, so targetDisplay() is null until then and
 * place() checks for it.
 */
#include "solo/views/fullscreen_page.h"

#include "solo/views/display_mode_rules.h"
#include "solo/views/fullscreen_shot_card.h"
#include "solo/views/panel_style.h"
#include "target/ui/target_page_view.h"

#include <QEvent>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvex::solo
{

FullscreenPage::FullscreenPage(shell::FrameTicker* ticker, QWidget* parent)
    : QWidget(parent)
    , m_ticker(ticker)
    , m_clock(styledLabel(QString(), 28, 800, soloColours::text, this, QStringLiteral("fullscreenClock")))
    , m_zoomPanel(new QWidget(this))
    , m_zoomText(new QLabel(m_zoomPanel))
    , m_slider(new QSlider(Qt::Vertical, m_zoomPanel))
    , m_card(new FullscreenShotCard(this))
{
    setObjectName(QStringLiteral("fullscreenPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#fullscreenPage { background: #0D1117; }"));
    m_clock->setStyleSheet(m_clock->styleSheet()
        + QStringLiteral(" background: rgba(22, 27, 34, 200); border-radius: 8px; padding: 4px 10px;"));

    m_zoomPanel->setObjectName(QStringLiteral("fullscreenZoomPanel"));
    m_zoomPanel->setAttribute(Qt::WA_StyledBackground);
    m_zoomPanel->setStyleSheet(QStringLiteral("#fullscreenZoomPanel { background: rgba(22, 27, 34, 200); "
                                              "border-radius: 12px; }"));
    auto* column = new QVBoxLayout(m_zoomPanel);
    column->setContentsMargins(6, 8, 6, 8);
    column->addWidget(
        styledLabel(QStringLiteral("ZOOM"), 10, 700, soloColours::muted, m_zoomPanel), 0, Qt::AlignHCenter);
    m_zoomText->setObjectName(QStringLiteral("fullscreenZoomText"));
    styleLabel(m_zoomText, 12, 700, soloColours::text);
    column->addWidget(m_zoomText, 0, Qt::AlignHCenter);
    // 1 to 8 in 14 steps of 0.5, the minimum at the bottom.
    m_slider->setObjectName(QStringLiteral("fullscreenZoomSlider"));
    styleZoomSlider(m_slider);
    m_slider->setRange(0, 14);
    column->addWidget(m_slider, 1, Qt::AlignHCenter);
    // Fires for setValue() calls from code as well as for the user's hand; m_updating tells the
    // two apart. Step 3 is reported as 1.0 + 3 * 0.5 = 2.5.
    connect(m_slider, &QSlider::valueChanged, this, [this](int step) {
        if (!m_updating) {
            Q_EMIT zoomPicked(1.0 + step * 0.5);
        }
    });
    connect(m_card, &FullscreenShotCard::dragMoved, this, &FullscreenPage::cardDragMoved);
    connect(m_card, &FullscreenShotCard::dragEnded, this, &FullscreenPage::cardDragEnded);
}

void FullscreenPage::setInputs(target::TargetDisplay::Inputs target, const QString& clockText, double zoom,
    const std::optional<Card>& card)
{
    if (m_target == nullptr) {
        m_target = new target::TargetDisplay(std::move(target), m_ticker, this);
        m_target->setObjectName(QStringLiteral("fullscreenTargetDisplay"));
        // A child made later lies above its older siblings, so without this the target would cover
        // the clock, the zoom panel and the card.
        m_target->lower();
        // Made after the page was shown: a child does not show itself then.
        m_target->show();
    } else {
        m_target->setInputs(std::move(target));
    }
    watchPages();
    m_clock->setText(clockText);
    m_clock->adjustSize();
    // Without the guard the slider's rounded value would go back out as a zoom the user picked. A
    // zoom of 2.3 gives (2.3 - 1) / 0.5 = 2.6, so step 3, which would be reported as 2.5. The text
    // below gets the zoom unrounded.
    m_updating = true;
    m_slider->setValue(static_cast<int>(std::lround((std::clamp(zoom, 1.0, 8.0) - 1.0) / 0.5)));
    m_updating = false;
    m_zoomText->setText(zoomText(zoom));
    m_card->setVisible(card.has_value());
    if (card) {
        m_card->setTexts(card->title, card->score);
        // The position goes in as given; place() at the end of this method pulls the card back
        // inside the page.
        m_card->move(card->position.toPoint());
        m_card->raise();
    }
    place();
}

QString FullscreenPage::clockText() const
{
    return m_clock->text();
}

void FullscreenPage::doubleTapTarget()
{
    Q_EMIT doubleTapped();
}

void FullscreenPage::watchPages()
{
    // Repeated on each setInputs, so that pages the display has gained since are watched too. A
    // page holds this filter once however often this runs, so one double click gives one signal.
    for (int i = 0; i < m_target->pageCount(); ++i) {
        if (target::TargetPageView* page = m_target->page(i)) {
            page->removeEventFilter(this);
            page->installEventFilter(this);
        }
    }
}

bool FullscreenPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The target toggles its own zoom too; both handlers run.
        Q_EMIT doubleTapped();
    }
    // The base class does not consume the event, so the page still receives the double click.
    return QWidget::eventFilter(watched, event);
}

void FullscreenPage::resizeEvent(QResizeEvent*)
{
    place();
}

void FullscreenPage::place()
{
    // At a height of 1000 the target starts at 25 and is 950 high. A resize can come before the
    // first setInputs, when there is no target yet.
    if (m_target) {
        m_target->setGeometry(0, qRound(height() * 0.025), width(), qRound(height() * 0.95));
    }
    // The clock stands in the top right corner, above the zoom panel: on the left it covered the
    // shot table's header and first row.
    m_clock->move(std::max(0, width() - 16 - m_clock->width()), 16);
    m_clock->raise();
    // Starts at 15% of the height or just under the clock, whichever is lower. In a low window the
    // panel keeps 80 pixels even if that runs past the 85% mark.
    const int top = std::max(qRound(height() * 0.15), m_clock->geometry().bottom() + 9);
    const int bottom = qRound(height() * 0.85);
    m_zoomPanel->setGeometry(width() - 64, top, 56, std::max(80, bottom - top));
    m_zoomPanel->raise();
    if (m_card->isVisible()) {
        // Kept whole on the page, whatever place it was dragged to on a larger or smaller window.
        const QPoint at = m_card->pos();
        // The inner max keeps the upper bound at 0 or more when the card is larger than the page;
        // std::clamp needs its bounds in order.
        m_card->move(std::clamp(at.x(), 0, std::max(0, width() - m_card->width())),
            std::clamp(at.y(), 0, std::max(0, height() - m_card->height())));
        m_card->raise();
    }
}

} // namespace tarvex::solo

#include "moc_fullscreen_page.cpp"
