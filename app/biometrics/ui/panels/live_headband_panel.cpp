/*
 * Shows live figures and traces from a headband service in a floating panel: focus bars and a
 * blink count, with heart and trigger cards while the service has them enabled. Values arrive
 * through listeners; focus, distraction and alpha only set targets, the others act at once. A
 * timer that runs while the panel is visible eases the shown values towards the targets, repaints
 * traces whose buffers changed, and adds or removes cards. The widgets are built before the first
 * listener is attached, because the update methods write straight into them.
 */
#include "biometrics/ui/panels/live_headband_panel.h"

#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/panels/panel_icons.h"

#include "shell/responsive_metrics.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/own_font.h"
#include "shell/ui/readable_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::biometrics
{

namespace
{

const QColor kLiveRedAccent(0xFF, 0x52, 0x52);
const QColor kLiveTealAccent(0x64, 0xFF, 0xDA);
const QColor kLiveBlueAccent(0x44, 0x8A, 0xFF);
const QColor kLiveAmber(0xFF, 0xC1, 0x07);
// The alpha of 77, about 30 percent black, is used again in updateBlinkChip() to work out the
// colour of the card, so the two have to stay equal.
const QString kLiveCardStyle = QStringLiteral("background: rgba(0, 0, 0, 77); border-radius: 8px;");
// The smoothing factor is also the step below which a displayed value stays put.
constexpr double kLiveSmoothing = 0.1;

// The panel lies on the dark page: each figure keeps its colour, lifted where it would not read.
QString colourCss(const QColor& colour)
{
    return QStringLiteral("color: %1; background: transparent;")
        .arg(shell::readableInkOn(colour, shell::palette::background).name(QColor::HexArgb));
}

QLabel* liveText(const QString& text, double size, const QColor& colour, bool bold, QWidget* parent,
    const QString& family = {})
{
    auto* label = new QLabel(text, parent);
    QFont font = family.isEmpty() ? label->font() : QFont(family);
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setBold(bold);
    label->setStyleSheet(colourCss(colour));
    shell::setOwnFont(label, font);
    return label;
}

QLabel* liveIcon(PanelIcon icon, const QColor& colour, int side, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(panelIcon(icon, colour, side).pixmap(side, side));
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

// Expects a value already on the 0 to 100 scale; callers holding a fraction multiply by 100 first.
// 82.5 becomes 83%.
QString wholePercent(double value)
{
    return QString::number(std::lround(value)) + QLatin1Char('%');
}

} // namespace

// The service is held by reference and is used again when the destructor removes the listeners, so
// it must outlive the panel.
LiveHeadbandPanel::LiveHeadbandPanel(
    VelorinBandService& service, QPointF position, QSizeF size, QWidget* host)
    : FloatingPanelFrame(PanelIcon::head, QStringLiteral("Velorin"), position, size, host)
    , m_service(service)
{
    setObjectName(QStringLiteral("liveHeadbandPanel"));
    m_ticker.setInterval(kTickMs);
    connect(&m_ticker, &QTimer::timeout, this, &LiveHeadbandPanel::tick);
    // Starting a running timer begins its interval anew, so blinks in quick succession stretch one
    // flash instead of ending it early.
    m_flashTimer.setSingleShot(true);
    m_flashTimer.setInterval(kBlinkFlashMs);
    connect(&m_flashTimer, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            m_flash = false;
            updateBlinkChip();
        }
    });
    buildContent();

    // Attaches an action and stores the matching removal, so whatever is listened to here is also
    // released in the destructor. The removal refers to the value itself, not to a copy.
    const auto listen = [this](auto& value, auto action) {
        const int id = value.addListener(action);
        m_unsubscribe.append([&value, id] { value.removeListener(id); });
    };
    // Index 0 is focus, 1 distraction and 2 alpha, alike in m_target, m_displayed and the
    // arguments of the bars' painter. These three store the aim only; tick() does the moving.
    listen(m_service.focus, [this](double v) { m_target[0] = v; });
    listen(m_service.distraction, [this](double v) { m_target[1] = v; });
    listen(m_service.alpha, [this](double v) { m_target[2] = v; });
    listen(m_service.blinkCount, [this](int count) { onBlinkCount(count); });
    listen(m_service.lowFocusAlert, [this](bool on) { setAlertOutline(on); });
    listen(m_service.focusSessionMetrics, [this](const FocusSessionMetrics&) { updateFocusStats(); });
    // The heart figure depends on both the rate and the signal quality, so a change of either runs
    // the same update.
    listen(m_service.bpm, [this](double) { updateBpm(); });
    listen(m_service.ecgQuality, [this](double) { updateBpm(); });
    listen(m_service.emgQuality, [this](double) { updateTrigger(); });
    listen(m_service.heartStats, [this](const HeartSessionStats&) { updateHeartStats(); });
    listen(m_service.triggerSummary, [this](const TriggerSummary&) { updateTriggerStats(); });
    // Blinks counted before the panel opened become the baseline, so they do not set off a flash.
    m_lastBlinkCount = m_service.blinkCount.value();
    setAlertOutline(m_service.lowFocusAlert.value());

    // With both marked as hidden, applySections() adds the height of each enabled card to the size
    // passed in, which therefore counts as the size without them. It also hides the disabled
    // cards, which would otherwise appear with the panel.
    m_heartShown = false;
    m_triggerShown = false;
    applySections(m_service.ecgEnabled(), m_service.emgEnabled());
    // Listeners bring the later changes; these calls fill in what the service holds now.
    // updateTrigger() also gives the trigger trace its first painter.
    rebuildBars();
    updateBpm();
    updateTrigger();
    updateFocusStats();
    updateHeartStats();
    updateTriggerStats();
    updateBlinkChip();
    setCollapsedText(wholePercent(m_displayed[0]));
    connect(this, &FloatingPanelFrame::shownChanged, this, &LiveHeadbandPanel::updateTicker);
    connect(this, &FloatingPanelFrame::collapsedChanged, this, &LiveHeadbandPanel::updateTicker);
}

LiveHeadbandPanel::~LiveHeadbandPanel()
{
    m_ticker.stop();
    // The stored actions call into this panel, so they are removed before its members are
    // destroyed.
    for (const auto& unsubscribe : m_unsubscribe) {
        unsubscribe();
    }
    m_flashTimer.stop();
}

void LiveHeadbandPanel::updateTicker()
{
    // The folded bar still shows the smoothed focus, so only hiding stops the frames.
    if (isVisible()) {
        // Starting an active timer would restart its interval and put off the next tick.
        if (!m_ticker.isActive()) {
            m_ticker.start();
        }
    } else {
        m_ticker.stop();
    }
}

// Sizes and fonts are taken from the screen as it is during construction; a later resize redoes
// the bars alone, through screenChanged().
void LiveHeadbandPanel::buildContent()
{
    const auto metrics = shell::ResponsiveMetrics::of(screenSize());
    const int iconSide = int(std::lround(metrics.iconSize() * 0.8));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* column = new QWidget(scroll);
    column->setObjectName(QStringLiteral("liveColumn"));
    column->setStyleSheet(QStringLiteral("#liveColumn { background: transparent; }"));
    // Together with the clear style sheets this lets the frame's rounded box show through the
    // scroll area.
    scroll->viewport()->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(int(std::lround(metrics.spacing() / 2)));
    scroll->setWidget(column);
    contentLayout()->addWidget(scroll);

    // Adds one card to the column, so cards stack in the order they are made. The name doubles as
    // the style sheet's selector, which keeps the dark rounded background on the card and off the
    // labels inside it.
    const auto card = [&](const QString& name) {
        auto* box = new QWidget(column);
        box->setObjectName(name);
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(name, kLiveCardStyle));
        rows->addWidget(box);
        return box;
    };
    const auto cardHeader = [&](QWidget* box, PanelIcon icon, const QColor& colour, const QString& title) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(liveIcon(icon, colour, iconSide, box));
        row->addWidget(liveText(title, metrics.labelSize(), Qt::white, true, box));
        row->addStretch(1);
        return row;
    };

    // Focus card: the bars over the whole card, the blink chip at its top right.
    QWidget* focusCard = card(QStringLiteral("liveFocusCard"));
    focusCard->setFixedHeight(180);
    auto* focusLayout = new QGridLayout(focusCard);
    focusLayout->setContentsMargins(0, 0, 0, 0);
    m_bars = new PainterView<FocusLevelBarsPainter>(focusCard);
    m_bars->setObjectName(QStringLiteral("liveFocusBars"));
    focusLayout->addWidget(m_bars, 0, 0);
    m_blinkChipBox = new QWidget(focusCard);
    m_blinkChipBox->setObjectName(QStringLiteral("liveBlinkChip"));
    m_blinkChipBox->setAttribute(Qt::WA_StyledBackground);
    auto* chipRow = new QHBoxLayout(m_blinkChipBox);
    chipRow->setContentsMargins(6, 2, 6, 2);
    chipRow->setSpacing(4);
    m_blinkEye = new QLabel(m_blinkChipBox);
    // Fixed at the larger of the two eye sizes, 16 and 21, so a flash does not push the count
    // aside.
    m_blinkEye->setFixedSize(21, 21);
    m_blinkEye->setAlignment(Qt::AlignCenter);
    m_blinkEye->setStyleSheet(QStringLiteral("background: transparent;"));
    chipRow->addWidget(m_blinkEye);
    m_blinkChip = liveText({}, metrics.captionFontSize(), kLiveAmber, true, m_blinkChipBox);
    m_blinkChip->setObjectName(QStringLiteral("liveBlinkCount"));
    chipRow->addWidget(m_blinkChip);
    focusLayout->addWidget(m_blinkChipBox, 0, 0, Qt::AlignTop | Qt::AlignRight);

    m_heartCard = card(QStringLiteral("liveHeartCard"));
    auto* heartColumn = new QVBoxLayout(m_heartCard);
    heartColumn->addLayout(
        cardHeader(m_heartCard, PanelIcon::heart, kLiveRedAccent, QStringLiteral("Heart")));
    auto* heartRow = new QHBoxLayout;
    auto* bpmColumn = new QVBoxLayout;
    bpmColumn->setSpacing(0);
    m_bpmValue = liveText(QStringLiteral("--"), metrics.displaySize(), QColor(0x75, 0x75, 0x75), true,
        m_heartCard, shell::kDisplayFamily);
    m_bpmValue->setObjectName(QStringLiteral("liveBpm"));
    m_bpmCaption = liveText(QStringLiteral("calibrating"), 0.9 * metrics.captionFontSize(),
        QColor(0x9E, 0x9E, 0x9E), false, m_heartCard);
    m_bpmCaption->setObjectName(QStringLiteral("liveBpmCaption"));
    bpmColumn->addWidget(m_bpmValue);
    bpmColumn->addWidget(m_bpmCaption);
    heartRow->addLayout(bpmColumn);
    // Its painter is set once below; after that tick() only asks for a repaint.
    m_ecg = new PainterView<EcgTracePainter>(m_heartCard);
    m_ecg->setObjectName(QStringLiteral("liveEcgTrace"));
    m_ecg->setFixedHeight(46);
    // Kept as a picture that moves on by the new values: the whole 1,000-value trace stroked with
    // round joins at every frame cost more than the rest of the panel.
    m_ecg->setPainter(
        EcgTracePainter(m_service.processing().ecgDisplay(), m_service.processing().ecgDisplayRevision()));
    heartRow->addWidget(m_ecg, 1);
    heartColumn->addLayout(heartRow);

    m_triggerCard = card(QStringLiteral("liveTriggerCard"));
    auto* triggerColumn = new QVBoxLayout(m_triggerCard);
    triggerColumn->addLayout(
        cardHeader(m_triggerCard, PanelIcon::touch, kLiveTealAccent, QStringLiteral("Trigger")));
    auto* traceStack = new QGridLayout;
    m_emg = new PainterView<EmgTracePainter>(m_triggerCard);
    m_emg->setObjectName(QStringLiteral("liveEmgTrace"));
    m_emg->setFixedHeight(40);
    traceStack->addWidget(m_emg, 0, 0);
    m_emgCalibrating = liveText(QStringLiteral("calibrating"), 0.9 * metrics.captionFontSize(),
        QColor(0x9E, 0x9E, 0x9E), false, m_triggerCard);
    m_emgCalibrating->setObjectName(QStringLiteral("liveEmgCalibrating"));
    traceStack->addWidget(m_emgCalibrating, 0, 0, Qt::AlignCenter);
    triggerColumn->addLayout(traceStack);

    // Statistics.
    QWidget* stats = card(QStringLiteral("liveStats"));
    auto* statsColumn = new QVBoxLayout(stats);
    auto* summary = new QHBoxLayout;
    summary->addWidget(
        liveText(QStringLiteral("Session Summary"), metrics.labelSize(), Qt::white, true, stats));
    summary->addStretch(1);
    m_duration = liveText({}, metrics.captionFontSize(), QColor(0x00, 0xBC, 0xD4), true, stats);
    m_duration->setObjectName(QStringLiteral("liveDuration"));
    summary->addWidget(m_duration);
    m_reset = new QToolButton(stats);
    m_reset->setObjectName(QStringLiteral("liveResetButton"));
    m_reset->setAutoRaise(true);
    m_reset->setIcon(panelIcon(PanelIcon::refresh, QColor(0x9E, 0x9E, 0x9E), iconSide));
    m_reset->setIconSize(QSize(iconSide, iconSide));
    m_reset->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(m_reset, &QToolButton::clicked, this, &LiveHeadbandPanel::resetSession);
    summary->addWidget(m_reset);
    statsColumn->addLayout(summary);

    const auto section = [&](QWidget* parent, PanelIcon icon, const QColor& colour, const QString& title) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(liveIcon(icon, colour, int(std::lround(metrics.captionFontSize())), parent));
        QColor dim(Qt::white);
        dim.setAlphaF(0.7F);
        row->addWidget(liveText(title, metrics.captionFontSize(), dim, true, parent));
        row->addStretch(1);
        return row;
    };
    // Builds a grid of titled figures, filled left to right and then down: with 3 columns the
    // fourth entry goes to row 1, column 0. Each value label is filed in m_cells under its title,
    // so titles have to be unique across all sections and spelled just as the update methods look
    // them up.
    const auto cells = [&](QWidget* parent, const QList<std::pair<QString, QColor>>& row, int columns) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(4);
        for (int i = 0; i < row.size(); ++i) {
            auto* cell = new QVBoxLayout;
            cell->setSpacing(2);
            cell->addWidget(
                liveText(row[i].first, metrics.captionFontSize(), QColor(0x9E, 0x9E, 0x9E), false, parent));
            QLabel* value = liveText({}, metrics.bodyFontSize(), row[i].second, true, parent);
            value->setObjectName(QStringLiteral("liveStat_") + row[i].first);
            m_cells.insert(row[i].first, value);
            cell->addWidget(value);
            grid->addLayout(cell, i / columns, i % columns);
        }
        for (int c = 0; c < columns; ++c) {
            grid->setColumnStretch(c, 1);
        }
        return grid;
    };
    const auto placeholder = [&](QWidget* parent, const QString& text) {
        return liveText(text, metrics.captionFontSize(), QColor(0x9E, 0x9E, 0x9E), false, parent);
    };

    statsColumn->addLayout(section(stats, PanelIcon::head, kLiveBlueAccent, QStringLiteral("Focus")));
    statsColumn->addLayout(cells(stats,
        { { QStringLiteral("Highest"), QColor(0x4C, 0xAF, 0x50) },
            { QStringLiteral("Lowest"), QColor(0xF4, 0x43, 0x36) },
            { QStringLiteral("Average"), QColor(0x21, 0x96, 0xF3) },
            { QStringLiteral("Stability"), QColor(0x9C, 0x27, 0xB0) },
            { QStringLiteral("High Focus"), kLiveAmber }, { QStringLiteral("Blinks"), kLiveAmber } },
        3));

    m_heartStats = new QWidget(stats);
    auto* heartStats = new QVBoxLayout(m_heartStats);
    heartStats->setContentsMargins(0, 0, 0, 0);
    heartStats->addLayout(section(m_heartStats, PanelIcon::heart, kLiveRedAccent, QStringLiteral("Heart")));
    m_heartWarmup = placeholder(m_heartStats, QStringLiteral("warming up\u2026"));
    heartStats->addWidget(m_heartWarmup);
    // The hint and the figures take turns: updateHeartStats() shows one and hides the other, which
    // is why the figures have a widget of their own.
    m_heartCells = new QWidget(m_heartStats);
    m_heartCells->setLayout(cells(m_heartCells,
        { { QStringLiteral("Avg"), kLiveRedAccent }, { QStringLiteral("Min"), QColor(0x4C, 0xAF, 0x50) },
            { QStringLiteral("Max"), QColor(0xFF, 0x98, 0x00) },
            { QStringLiteral("HRV"), QColor(0x00, 0xBC, 0xD4) } },
        3));
    m_heartCells->layout()->setContentsMargins(0, 0, 0, 0);
    heartStats->addWidget(m_heartCells);
    statsColumn->addWidget(m_heartStats);

    m_triggerStats = new QWidget(stats);
    auto* triggerStats = new QVBoxLayout(m_triggerStats);
    triggerStats->setContentsMargins(0, 0, 0, 0);
    triggerStats->addLayout(
        section(m_triggerStats, PanelIcon::touch, kLiveTealAccent, QStringLiteral("Trigger")));
    m_triggerAwaiting = placeholder(m_triggerStats, QStringLiteral("awaiting shots\u2026"));
    triggerStats->addWidget(m_triggerAwaiting);
    m_triggerCells = new QWidget(m_triggerStats);
    m_triggerCells->setLayout(cells(m_triggerCells,
        { { QStringLiteral("Shots"), kLiveTealAccent },
            { QStringLiteral("Smoothness"), QColor(0x4C, 0xAF, 0x50) },
            { QStringLiteral("Time-to-peak"), QColor(0x21, 0x96, 0xF3) },
            { QStringLiteral("Consistency"), QColor(0x9C, 0x27, 0xB0) } },
        2));
    m_triggerCells->layout()->setContentsMargins(0, 0, 0, 0);
    triggerStats->addWidget(m_triggerCells);
    statsColumn->addWidget(m_triggerStats);
    // Takes up the spare height, so the cards stay at the top when the panel is taller than they
    // are.
    rows->addStretch(1);
}

void LiveHeadbandPanel::screenChanged()
{
    if (m_bars != nullptr) {
        rebuildBars();
    }
}

// The painter takes its values and text sizes as arguments, so a change of either means a new one.
// It is given the smoothed values, not the raw targets.
void LiveHeadbandPanel::rebuildBars()
{
    const auto metrics = shell::ResponsiveMetrics::of(screenSize());
    m_bars->setPainter(FocusLevelBarsPainter(m_displayed[0], m_displayed[1], m_displayed[2],
        metrics.captionFontSize(), metrics.bodyFontSize(), metrics.labelSize()));
}

// Smoothing comes first, then the cards, then the traces. The first two go on while the panel is
// folded, since the bar shows the focus and the height has to be right when it unfolds.
void LiveHeadbandPanel::tick()
{
    std::array<double, 3> next {};
    bool moved = false;
    for (int i = 0; i < 3; ++i) {
        // Covers a tenth of the remaining gap at each tick: from 0 towards 80 it gives 8, then
        // 15.2. A step of 0.1 or less does not count as movement, so the values come to rest
        // within about 1 of their targets and the redraws stop.
        next[i] = m_displayed[i] + (m_target[i] - m_displayed[i]) * kLiveSmoothing;
        moved = moved || std::abs(next[i] - m_displayed[i]) > kLiveSmoothing;
    }
    if (moved) {
        m_displayed = next;
        ++m_smoothingRedraws;
        rebuildBars();
        setCollapsedText(wholePercent(m_displayed[0]));
    }
    // Asked at each tick instead of through a listener, so a change made while the panel is hidden
    // is picked up at the first tick after it is shown.
    const bool heart = m_service.ecgEnabled();
    const bool trigger = m_service.emgEnabled();
    if (heart != m_heartShown || trigger != m_triggerShown) {
        applySections(heart, trigger);
    }
    // The traces are hidden with the expanded view. Their revisions are not noted here either, so
    // new samples are caught up at the first tick after unfolding.
    if (collapsed()) {
        return;
    }
    // A trace whose buffer took no sample since its last frame would be drawn the same again;
    // with the band notifying every 20 ms that is one tick in five for the heart and more for
    // the trigger, each a full stroke of the trace.
    const BandProcessing& processing = m_service.processing();
    if (m_heartShown && processing.ecgDisplayRevision() != m_ecgFrameRevision) {
        m_ecgFrameRevision = processing.ecgDisplayRevision();
        m_ecg->update();
    }
    if (m_triggerShown && processing.emgRecentRevision() != m_emgFrameRevision) {
        m_emgFrameRevision = processing.emgRecentRevision();
        m_emg->update();
    }
}

// Changes the height only by what differs from the cards now shown, so a repeated call with the
// same state leaves it alone. From 400, switching both on asks for 670. The old flags have to be
// compared before they are overwritten.
void LiveHeadbandPanel::applySections(bool heart, bool trigger)
{
    double height = panelSize().height();
    if (heart != m_heartShown) {
        height += heart ? 120 : -120;
    }
    if (trigger != m_triggerShown) {
        height += trigger ? 150 : -150;
    }
    m_heartShown = heart;
    m_triggerShown = trigger;
    m_heartCard->setVisible(heart);
    m_heartStats->setVisible(heart);
    m_triggerCard->setVisible(trigger);
    m_triggerStats->setVisible(trigger);
    // The size is clamped on the way, so a card added near the limit brings less than its full
    // height: with a maximum of 828, 760 plus 120 becomes 828.
    setPanelSize(QSizeF(panelSize().width(), height));
}

// Focus and distraction reach the bars through their listeners and targets, so the bars glide down
// to 0 instead of jumping. Alpha is left as it is.
void LiveHeadbandPanel::resetSession()
{
    m_service.resetFocusSession();
    m_service.focus.set(0);
    m_service.distraction.set(0);
}

void LiveHeadbandPanel::updateBpm()
{
    const double bpm = m_service.bpm.value();
    // Both conditions have to hold: a rate of 72.4 at quality 0.6 shows 72, while the same rate at
    // exactly 0.4 shows dashes and the calibrating caption.
    const bool reading = bpm > 0 && m_service.ecgQuality.value() > 0.4;
    m_bpmValue->setText(reading ? QString::number(std::lround(bpm)) : QStringLiteral("--"));
    // A style sheet set again restyles the label even when it is the same.
    const QString colour = colourCss(reading ? kLiveRedAccent : QColor(0x75, 0x75, 0x75));
    if (m_bpmValue->styleSheet() != colour) {
        m_bpmValue->setStyleSheet(colour);
    }
    m_bpmCaption->setText(reading ? QStringLiteral("BPM") : QStringLiteral("calibrating"));
}

void LiveHeadbandPanel::updateTrigger()
{
    const bool dim = m_service.emgQuality.value() <= 0.4;
    // The quality changes ten times a second; the trace itself moves on the frame tick, so only
    // a change of colour asks for a frame here.
    if (!m_emg->painter() || m_emgDim != dim) {
        m_emgDim = dim;
        // Kept as a picture too, which a new colour draws whole once.
        const BandProcessing& processing = m_service.processing();
        // An existing painter is carried over with the new colour; only the first call has to
        // start from the service's buffer.
        m_emg->setPainter(m_emg->painter()
                ? m_emg->painter()->withDim(dim)
                : EmgTracePainter(processing.emgRecent(), dim, processing.emgRecentRevision()));
    }
    m_emgCalibrating->setVisible(dim);
}

void LiveHeadbandPanel::updateFocusStats()
{
    const FocusSessionMetrics& m = m_service.focusSessionMetrics.value();
    // Whole seconds are split by integer division: 125 gives 2m 5s. There is no hour part, so 3700
    // gives 61m 40s.
    m_duration->setText(QStringLiteral("%1m %2s").arg(m.durationSeconds / 60).arg(m.durationSeconds % 60));
    m_cells[QStringLiteral("Highest")]->setText(wholePercent(m.high));
    m_cells[QStringLiteral("Lowest")]->setText(wholePercent(m.low));
    m_cells[QStringLiteral("Average")]->setText(wholePercent(m.avg));
    m_cells[QStringLiteral("Stability")]->setText(wholePercent(m.stability));
    m_cells[QStringLiteral("High Focus")]->setText(QString::number(m.highFocusSeconds) + QLatin1Char('s'));
    m_cells[QStringLiteral("Blinks")]->setText(QString::number(m.blinks));
}

void LiveHeadbandPanel::updateHeartStats()
{
    const HeartSessionStats& s = m_service.heartStats.value();
    // Negated this way, the test also counts an average that is NaN as still warming up.
    const bool warming = s.readings == 0 || !(s.avgBpm > 0);
    m_heartWarmup->setVisible(warming);
    m_heartCells->setVisible(!warming);
    m_cells[QStringLiteral("Avg")]->setText(QString::number(std::lround(s.avgBpm)));
    m_cells[QStringLiteral("Min")]->setText(QString::number(std::lround(s.minBpm)));
    m_cells[QStringLiteral("Max")]->setText(QString::number(std::lround(s.maxBpm)));
    // HRV has a readiness of its own and can still be collecting, in grey, when the rates are
    // already shown.
    QLabel* hrv = m_cells[QStringLiteral("HRV")];
    hrv->setText(s.hrvReady ? QString::number(std::lround(s.hrvMs)) + QStringLiteral("ms")
                            : QStringLiteral("collecting"));
    hrv->setStyleSheet(colourCss(s.hrvReady ? QColor(0x00, 0xBC, 0xD4) : QColor(0x9E, 0x9E, 0x9E)));
}

void LiveHeadbandPanel::updateTriggerStats()
{
    // Smoothness and consistency come as fractions, so 0.83 becomes 83%. A missing time to peak or
    // an unknown consistency shows a dash, since a zero would read as a measurement.
    const TriggerSummary& s = m_service.triggerSummary.value();
    m_triggerAwaiting->setVisible(s.count == 0);
    m_triggerCells->setVisible(s.count != 0);
    m_cells[QStringLiteral("Shots")]->setText(QString::number(s.count));
    m_cells[QStringLiteral("Smoothness")]->setText(wholePercent(s.meanSmoothness * 100));
    m_cells[QStringLiteral("Time-to-peak")]->setText(s.meanTimeToPeakMs
            ? QString::number(std::lround(*s.meanTimeToPeakMs)) + QStringLiteral("ms")
            : QStringLiteral("\u2014"));
    m_cells[QStringLiteral("Consistency")]->setText(
        s.consistencyKnown ? wholePercent(s.consistency * 100) : QStringLiteral("\u2014"));
}

// Only a rise flashes, and a rise by several gives one flash. The last count is updated in every
// case: after a drop from 12 to 0 the next blink flashes again, and blinks that come while the
// panel is hidden cause no flash later. The final call writes the count when there was no flash.
void LiveHeadbandPanel::onBlinkCount(int count)
{
    if (count > m_lastBlinkCount && isVisible()) {
        m_flash = true;
        m_flashTimer.start();
        updateBlinkChip();
    }
    m_lastBlinkCount = count;
    updateBlinkChip();
}

void LiveHeadbandPanel::updateBlinkChip()
{
    // The flash closes the eye and swells it by 1.3.
    const int side = m_flash ? 21 : 16;
    m_blinkEye->setPixmap(
        panelIcon(m_flash ? PanelIcon::eyeClosed : PanelIcon::eyeOpen, kLiveAmber, side).pixmap(side, side));
    m_blinkChip->setText(QString::number(m_service.blinkCount.value()));
    // Out of 255, so the amber behind the count goes from a fifth at rest to about 45 percent in a
    // flash. The same tint feeds the text colour below, and the two have to agree.
    const int tint = m_flash ? 115 : 51;
    m_blinkChipBox->setStyleSheet(
        QStringLiteral("#liveBlinkChip { background: rgba(255, 193, 7, %1); border-radius: 8px; }")
            .arg(tint));
    // The count in the amber that reads on the chip as it is now: the flash's stronger tint under the
    // amber itself read at 3.8 : 1.
    // The chip's card lies on the panel's own face (the frame's #1E1E1E), no longer on the page.
    const QColor card = shell::shownFace(QColor(0, 0, 0, 77), QColor(0x1E, 0x1E, 0x1E));
    // The ink is chosen for the layers as they lie, the amber tint over the card and the card over
    // the frame's face, so it has to be set again whenever a flash changes the tint.
    m_blinkChip->setStyleSheet(
        colourCss(shell::readableInkOn(kLiveAmber, shell::shownFace(QColor(255, 193, 7, tint), card))));
}

} // namespace tarvex::biometrics

#include "moc_live_headband_panel.cpp"
