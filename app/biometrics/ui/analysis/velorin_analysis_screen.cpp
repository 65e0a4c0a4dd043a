/*
 * Shows the headband analysis of one stored session, or a promotion page when the session has no
 * headband data. The constructor builds the header and an empty scroll area, then starts the load
 * on the next turn of the event loop; its result becomes m_state. From that state rebuildBody
 * makes a whole new page body, and the end of the load, the Full and Trimmed buttons and a change
 * of width class all go through it. Sections are not updated in place, so a change of state shows
 * after the next rebuild.
 */
#include "biometrics/ui/analysis/velorin_analysis_screen.h"

#include "biometrics/analysis/pattern_table_cards.h"
#include "biometrics/painters/focus_sample_chart_painter.h"
#include "biometrics/painters/focus_score_chart_painter.h"
#include "biometrics/painters/heart_rate_trend_painter.h"
#include "biometrics/painters/focus_timeline_painter.h"
#include "biometrics/painters/signal_strip_painter.h"
#include "biometrics/painters/window_ghosts_painter.h"
#include "biometrics/data/series_card_values.h"
#include "biometrics/data/velorin_section_values.h"
#include "biometrics/ui/analysis/analysis_page_parts.h"
#include "biometrics/ui/analysis/analysis_section_frame.h"
#include "biometrics/ui/analysis/analysis_tiles.h"
#include "biometrics/ui/analysis/film_frame_view.h"
#include "biometrics/ui/analysis/focus_history_screen.h"
#include "biometrics/ui/analysis/pattern_table_view.h"
#include "shell/responsive_metrics.h"
#include "shell/support_contact.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/text_styles.h"

#include <QCoroTask>

#include <cmath>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::biometrics
{

namespace
{

const QColor kIndigo(0x5C, 0x6B, 0xC0);
const QColor kLightIndigo(0x9F, 0xA8, 0xDA);

// The fixed sample curve in its preview card; it never changes, so it paints from the painter alone.
class SampleChartView : public QWidget
{
public:
    explicit SampleChartView(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("velorinSampleChart"));
        setFixedHeight(160);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kIndigo, 1));
        painter.setBrush(QColor(0x1E, 0x1E, 0x24));
        // The half-pixel inset puts the 1-pixel outline on whole pixels and keeps it inside the
        // widget, where it would otherwise be cut at the edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        FocusSampleChartPainter().paint(painter, QSizeF(size()));
    }
};

// One chart of a section at the card's width and a fixed height.
template <typename Painter> class SectionChartView : public QWidget
{
public:
    // Works with any painter type that has paint(QPainter&, QSizeF). The painter is moved in and
    // kept for the life of the view, so other data needs a new view. The class has no Q_OBJECT,
    // which a class template can't have, and is found by its object name instead.
    SectionChartView(Painter painter, const QString& name, int chartHeight, QWidget* parent)
        : QWidget(parent)
        , m_painter(std::move(painter))
    {
        setObjectName(name);
        setFixedHeight(chartHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_painter.paint(painter, QSizeF(size()));
    }

private:
    Painter m_painter;
};

// Adding the inner widget to the layout makes it a child of the holder, so it may be passed in
// without a parent. Deleting the holder then deletes both.
QWidget* centred(QWidget* inner, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->addStretch();
    layout->addWidget(inner, 0, Qt::AlignCenter);
    layout->addStretch();
    return holder;
}

} // namespace

VelorinAnalysisScreen::VelorinAnalysisScreen(VelorinAnalysisArgs args, QWidget* parent)
    : QWidget(parent)
    , m_args(std::move(args))
{
    setObjectName(QStringLiteral("velorinAnalysisScreen"));
    useAnalysisPageBackground(this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // Placed before the scroll area so that it sits on top. It survives rebuilds, because those
    // replace just the widget inside the scroll area.
    buildHeader(page);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("velorinAnalysisBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->addWidget(m_scroll, 1);

    if (!m_args.hasHeadbandData) {
        // Nothing is read on this path and loaded() is not emitted. The flag is cleared so that
        // the screen doesn't count as waiting.
        m_loading = false;
        buildPromotion();
        return;
    }
    // The load hasn't begun, so this call puts up the progress indicator and leaves the sections
    // for later.
    rebuildBody();
    // The reads start on the next turn of the loop, so the page and its progress are drawn first.
    QTimer::singleShot(0, this, [this] {
        // The load fills this separate object, not m_state, so a rebuild during the load can't see
        // half the results. It is shared between the loader and the callback, which keeps it alive
        // for as long as either needs it.
        auto pending = std::make_shared<VelorinAnalysisState>();
        // Captured by value in the check handed to the loader, which can then tell that the screen
        // is gone without touching it.
        QPointer<VelorinAnalysisScreen> guard(this);
        VelorinAnalysisInput input { m_args.biometricSessionId, m_args.sessionId, m_args.series, m_args.player,
            m_args.helper, m_args.reader };
        QCoro::connect(loadAnalysis(std::move(input), pending, [guard] { return !guard.isNull(); }), this, [this, pending] {
            // The order matters: rebuildBody reads m_state and stops at the progress page while
            // m_loading is set. The signal comes last, so a listener finds the finished sections
            // in place.
            m_state = *pending;
            m_loading = false;
            rebuildBody();
            Q_EMIT loaded();
        });
    });
}

void VelorinAnalysisScreen::buildHeader(QVBoxLayout* page)
{
    // The header is built in the constructor, before the screen has its real size, so it takes its
    // text and padding from a fixed 1280 by 800. It isn't rebuilt, and these sizes hold for any
    // window.
    const shell::ResponsiveMetrics metrics = shell::ResponsiveMetrics::of(QSizeF(1280, 800));
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("velorinAnalysisHeader"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 8, 8);
    addAnalysisBackButton(this, row, QStringLiteral("velorinAnalysisBack"));
    auto* title = new QLabel(m_args.hasHeadbandData ? QStringLiteral("Velorin Analysis") : QStringLiteral("Velorin"), bar);
    title->setObjectName(QStringLiteral("velorinAnalysisTitle"));
    shell::timesBoldStyle(metrics.titleFontSize(), QColor(Qt::white)).applyTo(title);
    row->addWidget(title, 1);
    if (m_args.hasHeadbandData) {
        m_share = new QPushButton(QStringLiteral("PDF"), bar);
        m_share->setObjectName(QStringLiteral("velorinShareButton"));
        m_share->setToolTip(QStringLiteral("Share PDF report"));
        // Stays off until rebuildBody finds release patterns with something to share.
        m_share->setEnabled(false);
        connect(m_share, &QPushButton::clicked, this, &VelorinAnalysisScreen::openShare);
        row->addWidget(m_share);
        // The metrics are captured by reference, which is fine because the lambda runs only within
        // this function. The click handler inside it outlives the function and therefore captures
        // just this and the flag.
        const auto segment = [this, bar, &metrics](const QString& text, const QString& name, bool full) {
            auto* button = new QPushButton(text, bar);
            button->setObjectName(name);
            button->setCheckable(true);
            button->setChecked(full == m_viewFull);
            button->setStyleSheet(QStringLiteral(
                "QPushButton { color: rgba(255,255,255,138); background: transparent; border-radius: 8px;"
                " padding: 4px %1px; font-size: %2px; }"
                "QPushButton:checked { color: white; background: %3; }")
                    .arg(qRound(metrics.cardPadding()))
                    .arg(qRound(metrics.titleSize()))
                    .arg(kIndigo.name()));
            // A checkable button flips itself before this handler runs. setViewFull then sets both
            // buttons outright, so a click on the one already chosen leaves it checked.
            connect(button, &QPushButton::clicked, this, [this, full] { setViewFull(full); });
            return button;
        };
        m_fullSegment = segment(QStringLiteral("Full"), QStringLiteral("velorinViewFull"), true);
        m_trimmedSegment = segment(QStringLiteral("Trimmed"), QStringLiteral("velorinViewTrimmed"), false);
        row->addWidget(m_fullSegment);
        row->addWidget(m_trimmedSegment);
        row->addSpacing(qRound(metrics.cardPadding()));
    }
    page->addWidget(bar);
}

void VelorinAnalysisScreen::buildPromotion()
{
    const shell::ResponsiveMetrics metrics = shell::ResponsiveMetrics::of(this);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("velorinPromotion"));
    auto* column = new QVBoxLayout(body);
    const int pad = qRound(metrics.cardPadding());
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(pad);
    auto* badge = new QLabel(body);
    badge->setObjectName(QStringLiteral("velorinBadge"));
    // The radius of 60 in the style is half of this size, which turns the square into a circle.
    badge->setFixedSize(120, 120);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(shell::kitIcon(shell::KitIcon::psychology, Qt::white, 64).pixmap(64, 64));
    badge->setStyleSheet(
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #5C6BC0, stop:1 #8E24AA);"
                       " border-radius: 60px;"));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto* heading = new QLabel(QStringLiteral("EEG Focus Tracking\nfor Competitive Shooters"), body);
    heading->setObjectName(QStringLiteral("velorinPromotionHeading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: %1px;").arg(qRound(metrics.displaySize())));
    column->addWidget(heading);
    const QList<QPair<shell::KitIcon, QString>> features {
        { shell::KitIcon::speedometer, QStringLiteral("Real-time focus % at every shot") },
        { shell::KitIcon::timeline, QStringLiteral("Full series timeline graphs with shot markers") },
        { shell::KitIcon::search, QStringLiteral("Pre-shot focus buildup analysis (10s window)") },
        { shell::KitIcon::eyeShut, QStringLiteral("Blink detection at critical moments") },
        { shell::KitIcon::stars, QStringLiteral("Focus-score correlation insights") },
    };
    for (const auto& [icon, text] : features) {
        auto* row = new QFrame(body);
        row->setObjectName(QStringLiteral("velorinFeatureRow"));
        // The id selector limits the border to the row. A style without a selector would pass down
        // to the icon and the text and frame them too.
        row->setStyleSheet(QStringLiteral("#velorinFeatureRow { background: #1E1E24; border: 1px solid %1; border-radius: 12px; }")
                               .arg(kIndigo.name()));
        auto* line = new QHBoxLayout(row);
        auto* glyph = new QLabel(row);
        glyph->setObjectName(QStringLiteral("velorinFeatureIcon"));
        glyph->setPixmap(shell::kitIcon(icon, kLightIndigo, 24).pixmap(24, 24));
        glyph->setStyleSheet(QStringLiteral("border: none;"));
        auto* label = new QLabel(text, row);
        label->setObjectName(QStringLiteral("velorinFeatureText"));
        label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,178); border: none; font-size: %1px;")
                                 .arg(qRound(metrics.bodyFontSize())));
        line->addWidget(glyph);
        line->addWidget(label, 1);
        column->addWidget(row);
    }
    column->addWidget(new SampleChartView(body));
    auto* notice = new QFrame(body);
    notice->setObjectName(QStringLiteral("velorinNotice"));
    notice->setStyleSheet(QStringLiteral("#velorinNotice { background: rgba(92,107,192,25); border: 1px solid %1; border-radius: 12px; }")
                              .arg(kIndigo.name()));
    auto* noticeRow = new QHBoxLayout(notice);
    auto* bluetooth = new QLabel(notice);
    bluetooth->setObjectName(QStringLiteral("velorinNoticeIcon"));
    bluetooth->setPixmap(shell::kitIcon(shell::KitIcon::bluetooth, kIndigo, 24).pixmap(24, 24));
    bluetooth->setStyleSheet(QStringLiteral("border: none;"));
    auto* noticeText = new QLabel(QStringLiteral("Connect a Velorin headband to unlock this analysis"), notice);
    noticeText->setObjectName(QStringLiteral("velorinNoticeText"));
    noticeText->setWordWrap(true);
    noticeText->setStyleSheet(QStringLiteral("color: %1; font-weight: 500; border: none; font-size: %2px;")
                                  .arg(kLightIndigo.name())
                                  .arg(qRound(metrics.bodyFontSize())));
    noticeRow->addWidget(bluetooth);
    noticeRow->addWidget(noticeText, 1);
    column->addWidget(notice);
    column->addStretch();
    // The layout is set and filled before the body is handed over, because a scroll area may not
    // show a widget that gets its layout afterwards. The scroll area owns the body from here on.
    m_scroll->setWidget(body);
}

// Builds the page for the current state, view and width. It is safe to repeat, since it makes a
// new body and lets the scroll area delete the old one. With no headband data it returns at once
// and leaves the promotion in place.
void VelorinAnalysisScreen::rebuildBody()
{
    if (!m_args.hasHeadbandData) {
        return;
    }
    const shell::ResponsiveMetrics metrics = shell::ResponsiveMetrics::of(this);
    // There are two classes, split at 600: a width of 599 gives 0 and 600 gives 1. resizeEvent
    // compares against this value to decide whether the body must be built again.
    m_builtWidthClass = width() >= 600 ? 1 : 0;
    if (m_share) {
        // The export flag is part of the test because a switch of view during an export also comes
        // through here and must not turn the button back on.
        m_share->setEnabled(
            !m_exporting && m_state.releasePatterns && hasShareableData(*m_state.releasePatterns));
    }
    if (m_loading) {
        // A second call during the load, for example from the view buttons, keeps the indicator
        // that is already showing.
        if (m_progress == nullptr) {
            m_progress = centred(analysisBusyIndicator(kIndigo, QStringLiteral("velorinAnalysisProgress"), nullptr), nullptr);
            m_scroll->setWidget(m_progress);
        }
        return;
    }
    // setWidget at the end of this method deletes the indicator, so the pointer is dropped here
    // and can't dangle.
    m_progress = nullptr;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("velorinAnalysisSections"));
    auto* column = new QVBoxLayout(body);
    const int pad = qRound(metrics.cardPadding());
    const int gap = qRound(metrics.headlineSize());
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);
    const double caption = metrics.captionFontSize();
    // Each section becomes a frame directly under the body. sectionTitles relies on that, as it
    // looks at direct children alone. The content moves into the frame when it is added, although
    // it was created with the body as its parent.
    const auto addSection = [&](const QString& title, const QString& icon, const QColor& accent, QWidget* content) {
        auto* frame = new AnalysisSectionFrame(title, icon, accent, metrics.cardPadding(), metrics.bodyFontSize(), body);
        frame->content()->addWidget(content);
        column->addWidget(frame);
        column->addSpacing(gap);
    };
    // An empty card means that there is no table for this pattern, and the section is left out
    // together with its heading.
    const auto addPattern = [&](const std::optional<PatternTableCard>& card, const QColor& accent) {
        if (card) {
            addSection(card->title, card->icon, accent, new PatternTableView(*card, caption, body));
        }
    };
    const bool wide = width() >= 600;
    // The tiles share the width inside the body's and the card's padding, beside the page's scroll bar,
    // which the desktop draws beside the page rather than over it.
    const int scrollBar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    // Four pads are the left and right padding of the body plus those of the card. With a width of
    // 1000, a scroll bar of 16 and a pad of 12, 936 pixels remain.
    const double inside = std::max(1, width() - scrollBar - 4 * pad);
    // The gaps between tiles come off first: three for four tiles, one for two. From 936 with a
    // pad of 12 a wide tile gets (936 - 36) / 4 = 225. From 336 a narrow one gets (336 - 12) / 2 =
    // 162.
    const double tileWidth = wide ? (inside - 3 * pad) * 0.25 : (inside - pad) * 0.5;
    const auto tileGrid = [&](const QList<StatTileValue>& tiles) {
        auto* grid = new QWidget(body);
        grid->setObjectName(QStringLiteral("statTileRow"));
        auto* cells = new QGridLayout(grid);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(pad);
        // Tiles fill the grid row by row: the sixth tile, index 5, lands in row 1, column 1 when
        // four fit, and in row 2, column 1 when two fit.
        const int perRow = wide ? 4 : 2;
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            cells->addWidget(new BiometricStatTile(tiles[i].label, tiles[i].value, tiles[i].colour, tileWidth,
                                 metrics.spacing(), metrics.bodyFontSize(), caption, grid),
                int(i) / perRow, int(i) % perRow, Qt::AlignLeft);
        }
        // An empty column after the last tile takes the spare width, which would otherwise be
        // spread between the tiles.
        cells->setColumnStretch(perRow, 1);
        return grid;
    };
    const auto insightList = [&](const QList<BiometricInsight>& insights) {
        auto* list = new QWidget(body);
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(pad / 2);
        for (const BiometricInsight& insight : insights) {
            const QColor colour = insightKindColour(insight.kind);
            // An icon name without a known sign gets the info sign, so the tile still has a
            // picture.
            const shell::KitIcon sign = analysisIconSign(insight.icon).value_or(shell::KitIcon::info);
            rows->addWidget(new InsightTile(InsightTile::signPixmap(sign, colour), insight.title,
                insight.text, colour, metrics.cardPadding(), metrics.bodyFontSize(), caption, list));
        }
        return list;
    };
    column->addWidget(buildSeriesCards(body, metrics.titleSize(), caption, pad));
    column->addSpacing(gap);
    // One point can't show a relation, so the section needs at least two. The test of the optional
    // comes first because the rest reads through it.
    if (m_state.sessionFocus && m_state.sessionFocus->focusScorePoints.size() >= 2) {
        const SessionFocusSummary& focus = *m_state.sessionFocus;
        // A missing correlation becomes a default result, so the chart is still drawn with its
        // points.
        const CorrelationResult correlation = focus.correlation.value_or(CorrelationResult {});
        auto* content = new QWidget(body);
        auto* rows = new QVBoxLayout(content);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->addWidget(new SectionChartView<FocusScoreChartPainter>(FocusScoreChartPainter(focus.focusScorePoints, correlation, wide ? 10 : 9), QStringLiteral("focusScoreChart"), 220, content));
        // There may be no sentence for this number of points and this r; the chart then stands
        // without a line below it.
        if (const std::optional<QString> sentence = correlationSentence(focus.focusScorePoints.size(), correlation.r)) {
            auto* line = new QLabel(*sentence, content);
            line->setObjectName(QStringLiteral("correlationSentence"));
            line->setWordWrap(true);
            line->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: %1px;").arg(qRound(caption)));
            rows->addWidget(line);
        }
        addSection(QStringLiteral("Focus-Score Correlation"), QStringLiteral("chart"), kLightIndigo, content);
    }
    if (m_state.sessionFocus && !m_state.sessionFocus->focusInsights.isEmpty()) {
        addSection(QStringLiteral("Coaching Insights"), QStringLiteral("insight"), QColor(0xFF, 0xC1, 0x07),
            insightList(m_state.sessionFocus->focusInsights));
    }
    const ScoringKind& display = m_state.scoreDisplay;
    // The five pattern cards share one score display, so their averages are written the same way.
    // Their order here is their order on the page.
    addPattern(buildBlinkTimingCard(m_state.blinkTimingTable, display), QColor(0x4D, 0xD0, 0xE1));
    addPattern(buildRecoveryCard(m_state.recoveryTable, display), QColor(0x81, 0xC7, 0x84));
    addPattern(buildFocusConsistencyCard(m_state.focusConsistencyTable, display), QColor(0xBA, 0x68, 0xC8));
    addPattern(buildHeartRateElevationCard(m_state.heartRateElevationTable, display), QColor(0xE5, 0x73, 0x73));
    addPattern(buildReleaseVsHeartbeatCard(m_state.releaseVsHeartbeatTable, display), QColor(0xF0, 0x62, 0x92));
    if (m_state.everyShotRows && !m_state.everyShotRows->isEmpty()) {
        column->addSpacing(pad);
        addSection(QStringLiteral("Every Shot, Every Measure"), QStringLiteral("table"), kLightIndigo,
            new EveryShotTableView(*m_state.everyShotRows, display, caption, body));
    }
    // The latest window bold over the earlier ones, with its caption under the chart.
    const auto ghostCard = [&](const QString& title, const QString& icon, const QColor& colour,
                               const QList<QList<double>>& earlier, const QList<double>& latest, int breakIndex,
                               const QString& text) {
        // Shared by the heart, focus and trigger ghosts. The chart is added before the note, so
        // the text reads as its caption.
        auto* content = new QWidget(body);
        auto* rows = new QVBoxLayout(content);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(pad / 2);
        rows->addWidget(new SectionChartView<WindowGhostsPainter>(WindowGhostsPainter(earlier, latest, breakIndex, colour), QStringLiteral("ghostChart"), 140, content));
        auto* note = new QLabel(text, content);
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: %1px;").arg(qRound(caption)));
        rows->addWidget(note);
        addSection(title, icon, colour, content);
    };
    const auto curveGhosts = [&](const QString& title, const QString& icon, const QColor& colour,
                                 const QList<CurveAroundShot>& ghosts, const QString& text) {
        // The list must not be empty, because last() is read below; both callers ask for at least
        // two curves. Of four curves, 0 to 2 become the earlier ones and 3 is the bold one, so the
        // latest must come last in the list.
        QList<QList<double>> earlier;
        for (qsizetype i = 0; i + 1 < ghosts.size(); ++i) {
            earlier.append(ghosts[i].values);
        }
        ghostCard(title, icon, colour, earlier, ghosts.last().values, ghosts.last().breakIndex, text);
    };
    const std::optional<ReleasePatterns>& patterns = m_state.releasePatterns;
    // Added whenever the data has been loaded, whatever the state holds. The sections after it
    // depend on their own data.
    addSection(QStringLiteral("Session Summary"), QStringLiteral("insights"), kLightIndigo,
        tileGrid(sessionSummaryTiles(m_state)));
    // Curves alone aren't enough: the focus summary must be there too, and there must be two
    // curves, so that the latest has an earlier one to be compared with.
    if (patterns && patterns->focusSummary && m_state.focusGhosts.size() >= 2) {
        curveGhosts(QStringLiteral("Focus Pre-Shot Ghosts"), QStringLiteral("focus"), kIndigo, m_state.focusGhosts,
            QStringLiteral("Faint = earlier shots, bold = most recent — focus from 10s before to 5s after the break."));
    }
    // Fewer than five samples give no trend chart. The shot times go in beside the samples, in
    // milliseconds like the times of the shots themselves.
    if (m_state.heartRateSamples.size() >= 5) {
        QList<qint64> shotTimes;
        for (const AnalysisShot& shot : std::as_const(m_state.shots)) {
            shotTimes.append(shot.timeMs);
        }
        addSection(QStringLiteral("Heart Rate Trend"), QStringLiteral("heartMonitor"), QColor(0xE5, 0x73, 0x73),
            new SectionChartView<HeartRateTrendPainter>(HeartRateTrendPainter(m_state.heartRateSamples, shotTimes, wide ? 10 : 9),
                QStringLiteral("heartRateTrendChart"), 180, body));
    }
    // With no beats counted there is nothing for the tiles to state, so the section is left out.
    if (m_state.hrvStats.beatCount > 0) {
        addSection(QStringLiteral("Heart Rate & HRV"), QStringLiteral("heart"), QColor(0xE5, 0x73, 0x73),
            tileGrid(heartRateTiles(m_state.hrvStats)));
    }
    if (patterns && patterns->heartStatistics && patterns->heartStatistics->beatCount >= 1 && m_state.heartGhosts.size() >= 2) {
        curveGhosts(QStringLiteral("Heart Rate Ghosts"), QStringLiteral("heart"), QColor(0xE5, 0x73, 0x73), m_state.heartGhosts,
            QStringLiteral("Faint = earlier shots, bold = most recent — heart rate from 10s before to 5s after the break."));
    }
    if (patterns && patterns->triggerSummary && patterns->triggerSummary->count > 0) {
        addSection(QStringLiteral("Trigger (EMG)"), QStringLiteral("trigger"), QColor(0xFF, 0xB3, 0x00),
            tileGrid(triggerTiles(*patterns->triggerSummary)));
    }
    // One window is enough here, unlike for the curves above: the earlier list is then empty and
    // the chart gets just the latest press.
    if (!m_state.triggerWindows.isEmpty()) {
        const QList<EmgShotWindow>& windows = m_state.triggerWindows;
        QList<QList<double>> earlier;
        for (qsizetype i = 0; i + 1 < windows.size(); ++i) {
            earlier.append(windows[i].envelope);
        }
        ghostCard(QStringLiteral("Trigger (EMG) Ghosts"), QStringLiteral("touch"), QColor(0xFF, 0xB3, 0x00), earlier,
            windows.last().envelope, windows.last().breakIndex,
            QStringLiteral("Faint = earlier presses, bold = most recent — muscle activation around the break (amplitude is "
                           "relative, not force)."));
    }
    if (!m_state.heartInsights.isEmpty()) {
        addSection(QStringLiteral("Heart Insights"), QStringLiteral("heart"), QColor(0xE5, 0x73, 0x73),
            insightList(m_state.heartInsights));
    }
    if (patterns && !patterns->insights.isEmpty()) {
        auto* list = new QWidget(body);
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(pad / 2);
        for (const ShotReleaseInsight& verdict : patterns->insights) {
            // Teal marks a significant finding and grey one that isn't. Both are listed, so a
            // pattern that was tested without a clear result remains visible.
            const QColor colour = verdict.significant ? QColor(0x26, 0xA6, 0x9A) : QColor(0x9E, 0x9E, 0x9E);
            // Blink timing and cardiac phase have their own icons; any other factor gets the
            // trigger icon.
            const QString icon = verdict.factor == BiometricMetric::blinkTiming ? QStringLiteral("blink")
                : verdict.factor == BiometricMetric::cardiacPhase               ? QStringLiteral("heart")
                                                                                : QStringLiteral("trigger");
            auto* tile = new InsightTile(analysisIconPixmap(icon, colour, 18), QString(), verdict.text,
                colour, metrics.cardPadding(), metrics.bodyFontSize(), caption, list);
            // Carries the verdict as a property of the tile, so it can be read without going by
            // the colour.
            tile->setProperty("holds", verdict.significant);
            rows->addWidget(tile);
        }
        addSection(QStringLiteral("Biometric Verdicts"), QStringLiteral("verdict"), kLightIndigo, list);
    }
    // The player test is also what openFocusTrends depends on, as it reads the player without
    // checking. Fewer than three sessions in the history give no button.
    if (m_args.player && m_state.historySessionCount >= 3) {
        auto* trends = new QPushButton(QStringLiteral("↗  View Focus Trends"), body);
        trends->setObjectName(QStringLiteral("analysis_focus_trends_button"));
        trends->setStyleSheet(QStringLiteral("QPushButton { color: white; border: 1px solid %1; border-radius: 12px;"
                                             " padding: %2px; font-size: %3px; background: transparent; }")
                                  .arg(kIndigo.name())
                                  .arg(pad)
                                  .arg(qRound(metrics.bodyFontSize())));
        connect(trends, &QPushButton::clicked, this, &VelorinAnalysisScreen::openFocusTrends);
        column->addWidget(trends);
    }
    column->addStretch();
    // Deletes the previous body with everything in it. The Full and Trimmed buttons sit in the
    // header, so a rebuild started by their click doesn't delete the button that is still handling
    // it.
    m_scroll->setWidget(body);
}

// Read from the widgets on the page rather than from the state, in the order in which the frames
// were added. The series cards and the trends button aren't section frames and don't appear.
// During the load and on the promotion page the list is empty.
QStringList VelorinAnalysisScreen::sectionTitles() const
{
    QStringList titles;
    if (QWidget* body = m_scroll->widget()) {
        for (AnalysisSectionFrame* frame : body->findChildren<AnalysisSectionFrame*>(Qt::FindDirectChildrenOnly)) {
            titles << frame->title();
        }
    }
    return titles;
}

QWidget* VelorinAnalysisScreen::buildSeriesCards(QWidget* parent, double titleSize, double caption, int pad)
{
    // Computed once and kept for later rebuilds, because it depends on the series alone and those
    // came with the arguments.
    if (!m_seriesWindows) {
        m_seriesWindows = buildSeriesWindows(m_args.series);
    }
    const bool wide = width() >= 600;
    auto* cards = new QWidget(parent);
    cards->setObjectName(QStringLiteral("velorinSeriesCards"));
    auto* stack = new QVBoxLayout(cards);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(pad);
    const auto greyLine = [&](const QString& text, QWidget* owner) {
        auto* line = new QLabel(text, owner);
        line->setObjectName(QStringLiteral("seriesCardMessage"));
        line->setWordWrap(true);
        line->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: %1px;").arg(qRound(caption)));
        return line;
    };
    for (qsizetype index = 0; index < m_args.series.size(); ++index) {
        const training::Series& series = m_args.series.at(index);
        // A series without focus samples yields an empty list here, and the card then shows a
        // message in place of its charts.
        const QList<FocusSample> points = m_state.focusBySeries.value(series.id);
        const SeriesCardHeading heading = seriesCardHeading(
            points, seriesAverageHeartRateText(*m_seriesWindows, m_state.beatIntervals, series.id));

        auto* card = new QFrame(cards);
        card->setObjectName(QStringLiteral("seriesCard"));
        // The dot selector matches plain QWidget holders, such as the grid of review frames, and
        // makes them transparent so that the card's colour shows through. Labels aren't matched by
        // it.
        card->setStyleSheet(QStringLiteral("QFrame#seriesCard { background: #1E1E24; border-radius: 12px; } "
                                           "QFrame#seriesCard .QWidget { background: transparent; }"));
        auto* rows = new QVBoxLayout(card);
        rows->setContentsMargins(pad, pad, pad, pad);
        rows->setSpacing(pad);
        auto* head = new QHBoxLayout;
        auto* icon = new QLabel(card);
        icon->setObjectName(QStringLiteral("seriesCardIcon"));
        icon->setPixmap(analysisIconPixmap(QStringLiteral("focus"), kIndigo, 20));
        // The stored index counts from 0 and the title from 1, so index 0 reads "Series 1". The
        // number comes from the series, not from its place in the list.
        auto* title = new QLabel(QStringLiteral("Series ") + QString::number(series.index + 1), card);
        title->setObjectName(QStringLiteral("seriesCardTitle"));
        title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: %1px;").arg(qRound(titleSize)));
        auto* status = new QLabel(heading.status, card);
        status->setObjectName(QStringLiteral("seriesCardStatus"));
        // The limits belong to the better colour: 70 is green, 69.9 and 50 are amber, 49.9 is red.
        // A missing mean is tested first, because the other cases read the value, and it gives
        // grey.
        const QString colour = !heading.meanFocus ? QStringLiteral("#9E9E9E")
            : *heading.meanFocus >= 70          ? QStringLiteral("#66BB6A")
            : *heading.meanFocus >= 50          ? QStringLiteral("#FFB300")
                                                : QStringLiteral("#EF5350");
        status->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; font-size: %2px;").arg(colour).arg(qRound(titleSize)));
        head->addWidget(icon);
        head->addWidget(title);
        head->addStretch();
        head->addWidget(status);
        rows->addLayout(head);

        if (points.isEmpty()) {
            QLabel* none = greyLine(QStringLiteral("No Velorin data for this series"), card);
            none->setAlignment(Qt::AlignCenter);
            none->setFixedHeight(60);
            rows->addWidget(none);
        } else if (m_viewFull) {
            // The branch above has ruled out an empty list. The points must be in time order,
            // since the first and the last set the range. All three charts of the card use the
            // same start and end, so a moment sits at the same place in each.
            const qint64 start = points.first().timeMs;
            const qint64 end = points.last().timeMs;
            QList<qint64> shotTimes;
            for (const training::Shot& shot : series.shots) {
                shotTimes.append(shot.timestamp.toMSecsSinceEpoch());
            }
            QList<TimeValue> beats;
            // These are the points of the whole session, reshaped for the strip, which gets the
            // start and end of this series beside them.
            for (const HeartRatePoint& point : std::as_const(m_state.heartRatePoints)) {
                beats.append({ point.timeMs, point.bpm });
            }
            const double labelSize = wide ? 10 : 9;
            QList<ShotTick> markers;
            for (const training::Shot& shot : series.shots) {
                // The markers carry the score and the inner ten for the focus chart; the two
                // strips below it get the bare shot times.
                markers.append({ shot.timestamp.toMSecsSinceEpoch(), shot.score, shot.isInnerTen });
            }
            QList<qint64> blinks;
            // Blinks are picked out of the focus samples themselves, so they share the time scale
            // of the curve.
            for (const FocusSample& point : points) {
                if (point.blink) {
                    blinks.append(point.timeMs);
                }
            }
            rows->addWidget(new SectionChartView<FocusTimelinePainter>(
                FocusTimelinePainter(points, markers, blinks, start, end, heading.meanFocus.value_or(0), labelSize),
                QStringLiteral("seriesFocusChart"), 200, card));
            // This is the mean of the session, so the same figure stands on the heart strip of
            // each series. It is rounded to a whole number, 71.6 to "avg 72 bpm", and left empty
            // when there is no mean.
            const QString average = m_state.sessionMeanHeartRate
                ? QStringLiteral("avg ") + QString::number(std::lround(*m_state.sessionMeanHeartRate)) + QStringLiteral(" bpm")
                : QString();
            rows->addWidget(new SectionChartView<SignalStripPainter>(
                SignalStripPainter(QStringLiteral("HEART"), QColor(0xE5, 0x73, 0x73), beats, start, end, labelSize, average,
                    shotTimes, true),
                QStringLiteral("seriesHeartStrip"), 64, card));
            rows->addWidget(new SectionChartView<SignalStripPainter>(
                SignalStripPainter(QStringLiteral("TRIGGER"), QColor(0xFF, 0xB3, 0x00), m_state.emgEnvelope, start, end,
                    labelSize, QString(), shotTimes, false),
                QStringLiteral("seriesTriggerStrip"), 64, card));
        } else {
            // The trimmed view needs both the film data and its list of frames. If either is
            // missing, a line of text says why there is no review.
            if (m_state.filmData && !m_state.filmFrames.isEmpty()) {
                // Takes the position in the list, where the focus samples were looked up by the id
                // of the series. A series without frames gets no grid.
                const QList<FrameSpec> frames = seriesReviewFrames(m_state.filmFrames, m_args.series, index);
                if (!frames.isEmpty()) {
                    auto* grid = new QWidget(card);
                    grid->setObjectName(QStringLiteral("seriesReviewFrames"));
                    auto* cells = new QGridLayout(grid);
                    cells->setContentsMargins(0, 0, 0, 0);
                    cells->setSpacing(pad / 2);
                    const int perRow = wide ? 2 : 1;
                    // The film data is copied once into a shared constant object. The frame
                    // painters of all series, in this and later rebuilds, use that one copy
                    // instead of one each.
                    if (!m_film) {
                        m_film = std::make_shared<const FilmData>(*m_state.filmData);
                    }
                    const QString webAddress = shell::SupportContact::fromBuild().website;
                    // Frames run left to right and then down: with two in a row, frame 3 goes to
                    // row 1, column 1. A frame that belongs to no shot is given the number 0.
                    for (qsizetype i = 0; i < frames.size(); ++i) {
                        auto* cell = new FilmFrameView(FilmFramePainter(m_film, frames.at(i), webAddress),
                            frames.at(i).shot.value_or(0), grid);
                        cells->addWidget(cell, int(i) / perRow, int(i) % perRow);
                    }
                    rows->addWidget(grid);
                }
            } else {
                rows->addWidget(greyLine(perShotReviewUnavailableText(m_args.player), card));
            }
        }
        stack->addWidget(card);
    }
    return cards;
}

// The choice is stored before the rebuild, because buildSeriesCards reads it. During the load the
// rebuild just keeps the progress page, and the choice takes effect when the data arrives.
void VelorinAnalysisScreen::setViewFull(bool full)
{
    m_viewFull = full;
    if (m_fullSegment && m_trimmedSegment) {
        m_fullSegment->setChecked(full);
        m_trimmedSegment->setChecked(!full);
    }
    rebuildBody();
}

void VelorinAnalysisScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rebuilding at each resize step would recreate the whole page while the window is dragged, so
    // it happens only when the width crosses 600, as from 590 to 610. A resize during the load
    // needs nothing, because the rebuild at its end measures the width again.
    const int widthClass = width() >= 600 ? 1 : 0;
    if (m_args.hasHeadbandData && !m_loading && widthClass != m_builtWidthClass) {
        rebuildBody();
    }
}

// Must be called with a player set, which holds because its button is made for such sessions
// alone. Outside a navigator nothing opens.
void VelorinAnalysisScreen::openFocusTrends()
{
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        // The id of this recording goes along as the session to highlight in the history.
        nav->push(new FocusHistoryScreen(m_args.helper, m_args.player->id, m_args.player->name, m_args.player->eventType,
            m_args.biometricSessionId));
    }
}

void VelorinAnalysisScreen::openShare()
{
    const VelorinSessionPdfExport& exporter = m_args.exportPdf;
    if (!exporter) {
        // Without an exporter the button still answers, with a page that names the missing
        // feature, and no export is marked as running.
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            nav->push(new shell::NotAvailablePage(QStringLiteral("Velorin session PDF")));
        }
        return;
    }
    if (m_exporting) {
        return;
    }
    // Two quick taps make one document.
    m_exporting = true;
    // Both the flag and the button are set before the exporter is called, because a coroutine may
    // start its work within that call.
    m_share->setEnabled(false);
    // The exporter gets a guarded pointer, so it can notice that the screen was closed while it
    // waited. With this as the context, the closing step is skipped in that case.
    QCoro::connect(exporter(QPointer<VelorinAnalysisScreen>(this)), this, [this] {
        m_exporting = false;
        // Uses the same data test as rebuildBody instead of simply turning the button on, so the
        // two places must be changed together.
        m_share->setEnabled(m_state.releasePatterns && hasShareableData(*m_state.releasePatterns));
    });
}

} // namespace tarvex::biometrics

#include "moc_velorin_analysis_screen.cpp"
