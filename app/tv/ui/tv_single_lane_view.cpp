/*
 * Shows one lane on a TV screen: its target or score, totals, biometric values and series, or a
 * waiting text while there is no lane data. The constructor builds the widget tree once; later,
 * setInputs passes changed data to m_state, and apply copies m_state into the widgets panel by
 * panel. A resize goes through applySizes, which ends in apply because the curve strips and series
 * rows take their sizes while being filled. The const accessors at the end mostly read back hidden
 * flags, current stack pages and label texts, so the apply methods must keep these true even for
 * panels that are not on screen.
 */
#include "tv/ui/tv_single_lane_view.h"

#include "target/ui/bio_curve_painters.h"
#include "shell/responsive_metrics.h"
#include "target/ui/tv_bio_colours.h"
#include "target/ui/tv_bio_mark.h"
#include "target/ui/tv_shot_bio_row.h"
#include "target/ui/zoomable_target_view.h"
#include "tv/tv_ws_client.h"
#include "tv/ui/tv_bio_chip.h"
#include "tv/ui/tv_bio_curve_strip.h"
#include "tv/ui/tv_link_widgets.h"
#include "tv/ui/tv_ui_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::tv
{

namespace
{

// Stands in for the red of the heart mark and figure when live values arrive without a heart rate.
const QColor kLaneGreyHeart { 0x9E, 0x9E, 0x9E };

// A head over shoulders.
class LanePersonMark final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // All lengths are fractions of the shorter side, so the mark keeps its shape in a box that is
    // not square. With a side of 100, the head reaches from 38 above the centre to 2 below it, and
    // the shoulders start 8 below it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(tv_colours::green);
        const double s = std::min(width(), height());
        const QPointF c = QRectF(rect()).center();
        p.drawEllipse(QPointF(c.x(), c.y() - s * 0.18), s * 0.2, s * 0.2);
        QPainterPath body;
        const QRectF shoulders(c.x() - s * 0.36, c.y() + s * 0.08, s * 0.72, s * 0.6);
        body.moveTo(shoulders.left(), c.y() + s * 0.4);
        // Qt counts angles counter-clockwise from three o'clock, so starting at 180 and sweeping
        // -180 runs over the top from left to right. A positive sweep would draw the lower half
        // and turn the shoulders into a bowl.
        body.arcTo(shoulders, 180, -180);
        body.closeSubpath();
        p.drawPath(body);
    }
};

// The lane's focus trend, drawn again only when the painter says it changed.
class LaneFocusSparkline final : public QWidget
{
public:
    using QWidget::QWidget;

    // Builds a new painter for each history and keeps it in place of the old one. The old painter
    // serves as the comparison that decides whether a repaint is worth scheduling, so it must
    // still be there when shouldRepaint is called.
    void setHistory(const QList<int>& history)
    {
        // A trend line needs two points. With fewer, the painter is dropped and the area cleared
        // once; further short histories find no painter and cause no repaint.
        if (history.size() < 2) {
            if (m_painter) {
                m_painter.reset();
                update();
            }
            return;
        }
        QList<double> values;
        values.reserve(history.size());
        for (int value : history) {
            values.append(value);
        }
        target::FocusSparklinePainter next(std::move(values));
        if (!m_painter || next.shouldRepaint(*m_painter)) {
            update();
        }
        // Replaced even when no repaint was asked for, so the next comparison is against the
        // latest values. Calling update() before this line is fine, because it only queues a paint
        // event, which runs later and finds the new painter.
        m_painter = std::move(next);
    }
    // sparklineShown relies on this: the widget itself stays visible in the live row even when
    // there is nothing to draw.
    bool drawing() const { return m_painter.has_value(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_painter) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_painter->paint(p, QSizeF(size()));
    }

private:
    // Empty until a history of two or more values arrives, and again after a shorter one.
    std::optional<target::FocusSparklinePainter> m_painter;
};

// One series: its label, its shot chips wrapping onto further lines, its total.
class LaneSeriesRow final : public QWidget
{
public:
    static constexpr double kChipGap = 6;
    static constexpr double kLineGap = 4;

    // A fixed vertical policy with height-for-width gives the row just the height its wrapped
    // chips need. Spare height in the list then goes to the stretch after the last row.
    explicit LaneSeriesRow(QWidget* parent)
        : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setRow(TvSingleLaneView::SeriesRow row, double base)
    {
        m_row = std::move(row);
        m_base = base;
        // New chips or a new base size can change the number of lines, so the layout has to ask
        // for the height again; update() alone would repaint within the old height.
        updateGeometry();
        update();
    }
    const TvSingleLaneView::SeriesRow& row() const { return m_row; }

    bool hasHeightForWidth() const override { return true; }
    // The chip rectangles start at y = 0 without padding, so the padding is added here for both
    // top and bottom. Starting from one chip height keeps room for the label and total when a
    // series has no chips.
    int heightForWidth(int width) const override
    {
        const QList<QRectF> chips = chipRects(width);
        double bottom = chipHeight();
        for (const QRectF& chip : chips) {
            bottom = std::max(bottom, chip.bottom());
        }
        return static_cast<int>(std::ceil(bottom + 2 * padding()));
    }
    QSize sizeHint() const override { return QSize(400, heightForWidth(400)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double pad = padding();
        const double lineH = chipHeight();
        // Label and total share the first line with the first chips: they use the same top padding
        // and line height and are centred vertically in it, however many lines the chips take.
        p.setFont(tvFiguresFont(m_base * 1.1));
        p.setPen(tv_colours::blue);
        p.drawText(QRectF(0, pad, labelWidth(), lineH), Qt::AlignLeft | Qt::AlignVCenter, m_row.label);
        p.setPen(Qt::white);
        p.drawText(QRectF(width() - totalWidth(), pad, totalWidth(), lineH),
            Qt::AlignRight | Qt::AlignVCenter, m_row.total);
        const QList<QRectF> chips = chipRects(width());
        p.setFont(chipFont());
        for (int i = 0; i < chips.size(); ++i) {
            const TvSeriesChip& chip = m_row.chips.at(i);
            // chipRects returns one rectangle per chip in the same order, so one index serves both
            // lists. The shift adds the top padding that the rectangles leave out.
            const QRectF box = chips.at(i).translated(0, pad);
            const QColor ink = chip.innerTen ? tv_colours::accent : tvFaded(Qt::white, 0.7);
            const QColor tint = chip.innerTen ? tvFaded(tv_colours::accent, 0.2) : tvFaded(Qt::white, 0.1);
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawRoundedRect(box, 4, 4);
            p.setPen(ink);
            p.drawText(box, Qt::AlignCenter, chip.text);
        }
    }

private:
    QFont chipFont() const { return tvFiguresFont(m_base, false); }
    double padding() const { return m_base * 0.35; }
    double labelWidth() const { return m_base * 3.4; }
    double totalWidth() const { return m_base * 7.5; }
    // Taken from the font's line height and not from the text, so chips are equally tall and the
    // lines stay even.
    double chipHeight() const { return QFontMetricsF(chipFont()).height() + m_base * 0.4; }

    // Places chips from left to right between the label and total columns and starts a new line
    // when the next one would not fit. With a base of 10 and a width of 300, chips may run from x
    // = 34 to 219; chips 40 wide start at 34, 80, 126 and 172, and the fifth, which would end at
    // 258, goes back to 34 on the next line.
    QList<QRectF> chipRects(int width) const
    {
        const QFontMetricsF fm(chipFont());
        const double left = labelWidth();
        // Keeps the chip area at least one pixel wide when the row is narrower than its two side
        // columns, so the right edge never falls left of the chips' starting point.
        const double right = std::max(left + 1, width - totalWidth() - kChipGap);
        const double h = chipHeight();
        QList<QRectF> rects;
        double x = left;
        double y = 0;
        for (const TvSeriesChip& chip : m_row.chips) {
            const double w = fm.horizontalAdvance(chip.text) + m_base * 0.8;
            // The first chip of a line is placed even if it is too wide. Without the x > left
            // test, such a chip would wrap away from a line that is still empty and leave a gap
            // above it.
            if (x > left && x + w > right) {
                x = left;
                y += h + kLineGap;
            }
            rects.append(QRectF(x, y, w, h));
            x += w + kChipGap;
        }
        return rects;
    }

    TvSingleLaneView::SeriesRow m_row;
    // Only used for size queries and painting before the first setRow call; after that, the base
    // follows the view's body font size.
    double m_base = 14;
};

// The object name ties the card to the style sheet rule given to tvViewFrame in the constructor. A
// plain QWidget paints a style sheet background dependably only with WA_StyledBackground set, so
// both are needed for the card look.
QWidget* laneCard(QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("tv_single_card"));
    widget->setAttribute(Qt::WA_StyledBackground);
    return widget;
}

QFont laneSpacedCaption(double size)
{
    QFont font = tvTextFont(size, QFont::Bold);
    // The spacing is in pixels, so it is worked out from the font size to grow with it: a size of
    // 20 gives 3 pixels between letters.
    font.setLetterSpacing(QFont::AbsoluteSpacing, size * 0.15);
    return font;
}

// No text means a hidden badge, not an empty coloured pill. positionText and phaseText read that
// hidden flag to tell an absent value from a present one.
void setLaneBadge(QLabel* badge, const std::optional<QString>& text, const QColor& colour)
{
    badge->setVisible(text.has_value());
    badge->setText(text.value_or(QString()));
    tvSetColour(badge, colour);
    tvSetExtra(badge,
        QStringLiteral("background: %1; border-radius: 6px; padding: 2px 10px;")
            .arg(tvCss(tvFaded(colour, 0.2))));
}

// The defaults serve the constructor, which has neither values nor sizes yet; applyBio passes the
// real ones. The labels must be the same in both places, since curveStrip finds a strip by its
// label.
TvBioCurveStrip::Inputs laneStrip(const QString& label, const QColor& colour, QList<double> values = {},
    double base = 12, int curveHeight = 40)
{
    TvBioCurveStrip::Inputs inputs;
    inputs.label = label;
    inputs.colour = colour;
    inputs.values = std::move(values);
    inputs.base = base;
    inputs.curveHeight = curveHeight;
    return inputs;
}

} // namespace

// Creates each widget the view needs except the series rows, which applySeries adds and removes.
// Texts and fonts start out empty here, because applySizes and apply fill them in at the end.
TvSingleLaneView::TvSingleLaneView(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_state(m_inputs.data)
{
    const QColor dim = tvFaded(Qt::white, tv_shades::muted);
    const TvViewFrame frame
        = tvViewFrame(this, QStringLiteral("tv_single_lane_view"), QStringLiteral("tv_board_header"),
            m_inputs.back, QStringLiteral("#tv_single_card { background: #161B22; border-radius: 12px; }"));
    QVBoxLayout* column = frame.column;
    QWidget* header = frame.header;
    QHBoxLayout* headerRow = frame.headerRow;
    auto* person = new LanePersonMark(header);
    person->setObjectName(QStringLiteral("tv_single_person"));
    headerRow->addWidget(person);
    m_title = tvLabel(QString(), Qt::white, QFont(), QStringLiteral("tv_title"), header);
    headerRow->addWidget(m_title, 1);
    m_position
        = tvLabel(QString(), tv_colours::accent, QFont(), QStringLiteral("tv_single_position"), header);
    headerRow->addWidget(m_position);
    m_phase = tvLabel(QString(), tv_colours::green, QFont(), QStringLiteral("tv_single_phase"), header);
    headerRow->addWidget(m_phase);
    m_badge = new TvLinkBadge(m_inputs.client, header);
    headerRow->addWidget(m_badge);
    column->addWidget(header);

    // Holds two pages, the waiting text and the content; apply picks one depending on whether
    // m_state has data.
    m_body = new QStackedWidget(this);
    m_waiting = tvLabel(QStringLiteral("Waiting for lane data..."), dim, QFont(),
        QStringLiteral("tv_single_waiting"), m_body);
    m_waiting->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_waiting);

    m_content = new QWidget(m_body);
    auto* panels = new QHBoxLayout(m_content);

    // Also a stack of two: the large score for a lane whose event has no known target, and the
    // drawn target face. applyTarget chooses between them.
    m_targetPanel = new QStackedWidget(m_content);
    m_scorePanel = new QWidget(m_targetPanel);
    auto* scoreColumn = new QVBoxLayout(m_scorePanel);
    scoreColumn->setAlignment(Qt::AlignCenter);
    m_scoreEvent = tvLabel(QString(), dim, QFont(), QStringLiteral("tv_single_score_event"), m_scorePanel);
    m_scoreShooter
        = tvLabel(QString(), Qt::white, QFont(), QStringLiteral("tv_single_score_shooter"), m_scorePanel);
    auto* scoreCard = laneCard(m_scorePanel);
    auto* scoreCardColumn = new QVBoxLayout(scoreCard);
    m_scoreValue
        = tvLabel(QString(), tv_colours::accent, QFont(), QStringLiteral("tv_single_score_value"), scoreCard);
    m_scoreValue->setAlignment(Qt::AlignCenter);
    scoreCardColumn->addWidget(m_scoreValue);
    m_scoreLane
        = tvLabel(QString(), tv_colours::blue, QFont(), QStringLiteral("tv_single_score_lane"), m_scorePanel);
    for (QLabel* label : { m_scoreEvent, m_scoreShooter, m_scoreLane }) {
        label->setAlignment(Qt::AlignCenter);
    }
    scoreColumn->addWidget(m_scoreEvent);
    scoreColumn->addWidget(m_scoreShooter);
    scoreColumn->addWidget(scoreCard, 0, Qt::AlignHCenter);
    scoreColumn->addWidget(m_scoreLane);
    m_targetPanel->addWidget(m_scorePanel);

    m_facePage = new QWidget(m_targetPanel);
    auto* faceColumn = new QVBoxLayout(m_facePage);
    faceColumn->setContentsMargins(0, 0, 0, 0);
    target::ZoomableTargetView::Inputs face;
    face.interactive = false;
    m_face = new target::ZoomableTargetView(std::move(face), m_facePage);
    m_face->setObjectName(QStringLiteral("tv_single_face"));
    faceColumn->addWidget(m_face, 1);
    m_zoomCaption = tvLabel(QString(), dim, QFont(), QStringLiteral("tv_single_zoom_caption"), m_facePage);
    m_zoomCaption->setAlignment(Qt::AlignCenter);
    faceColumn->addWidget(m_zoomCaption);
    m_targetPanel->addWidget(m_facePage);
    // The stretch factors 3 here and 2 for the side column give the target about three fifths of
    // the width.
    panels->addWidget(m_targetPanel, 3);

    auto* side = new QWidget(m_content);
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);

    auto* summary = laneCard(side);
    auto* summaryColumn = new QVBoxLayout(summary);
    m_summaryEvent = tvLabel(QString(), dim, QFont(), QStringLiteral("tv_single_summary_event"), summary);
    m_dimTitles.append(m_summaryEvent);
    m_summaryScore
        = tvLabel(QString(), tv_colours::accent, QFont(), QStringLiteral("tv_single_summary_score"), summary);
    summaryColumn->addWidget(m_summaryEvent);
    summaryColumn->addWidget(m_summaryScore);
    auto* countsRow = new QHBoxLayout;
    // The order matters: applySummary writes shots, tens and inner tens to m_counts by index 0, 1
    // and 2, and summaryFigures returns them in this order. The names also become part of the
    // object names.
    for (const char* name : { "shots", "10s", "X" }) {
        auto* box = new QVBoxLayout;
        QLabel* count = tvLabel(QString(), Qt::white, QFont(),
            QStringLiteral("tv_single_count_") + QString::fromLatin1(name), summary);
        QLabel* label = tvLabel(QString::fromLatin1(name), dim, QFont(), {}, summary);
        count->setAlignment(Qt::AlignCenter);
        label->setAlignment(Qt::AlignCenter);
        box->addWidget(count);
        box->addWidget(label);
        countsRow->addLayout(box, 1);
        m_counts.append(count);
        m_countLabels.append(label);
    }
    summaryColumn->addLayout(countsRow);
    sideColumn->addWidget(summary);

    m_bioCard = laneCard(side);
    auto* bioColumn = new QVBoxLayout(m_bioCard);
    m_liveRow = new QWidget(m_bioCard);
    auto* liveLine = new QHBoxLayout(m_liveRow);
    liveLine->setContentsMargins(0, 0, 0, 0);
    m_focusMark
        = new target::TvBioMark(target::TvBioMark::Kind::focus, target::tv_bio::kFocusCyan, m_liveRow);
    m_liveFocus = tvLabel(
        QString(), target::tv_bio::kFocusCyan, QFont(), QStringLiteral("tv_single_live_focus"), m_liveRow);
    m_sparkline = new LaneFocusSparkline(m_liveRow);
    m_sparkline->setObjectName(QStringLiteral("tv_single_sparkline"));
    m_heartMark = new target::TvBioMark(target::TvBioMark::Kind::heart, target::tv_bio::kHeartRed, m_liveRow);
    m_heartMark->setObjectName(QStringLiteral("tv_single_heart_mark"));
    m_liveHeart = tvLabel(
        QString(), target::tv_bio::kHeartRed, QFont(), QStringLiteral("tv_single_live_heart"), m_liveRow);
    liveLine->addWidget(m_focusMark);
    liveLine->addWidget(m_liveFocus);
    liveLine->addWidget(m_sparkline, 1);
    liveLine->addWidget(m_heartMark);
    liveLine->addWidget(m_liveHeart);
    bioColumn->addWidget(m_liveRow);

    m_lastShot = new QWidget(m_bioCard);
    auto* lastColumn = new QVBoxLayout(m_lastShot);
    lastColumn->setContentsMargins(0, 0, 0, 0);
    m_lastShotTitle = tvLabel(
        QStringLiteral("LAST SHOT"), dim, QFont(), QStringLiteral("tv_single_last_shot"), m_lastShot);
    m_dimTitles.append(m_lastShotTitle);
    lastColumn->addWidget(m_lastShotTitle);
    m_focusStrip
        = new TvBioCurveStrip(laneStrip(QStringLiteral("FOCUS"), target::tv_bio::kFocusCyan), m_lastShot);
    m_heartStrip
        = new TvBioCurveStrip(laneStrip(QStringLiteral("HEART"), target::tv_bio::kHeartRed), m_lastShot);
    m_triggerStrip = new TvBioCurveStrip(
        laneStrip(QStringLiteral("TRIGGER"), target::tv_bio::kTriggerGreen), m_lastShot);
    lastColumn->addWidget(m_focusStrip);
    lastColumn->addWidget(m_heartStrip);
    lastColumn->addWidget(m_triggerStrip);
    m_shotRow = new target::TvShotBioRow({}, 14, m_lastShot);
    lastColumn->addWidget(m_shotRow);
    bioColumn->addWidget(m_lastShot);
    sideColumn->addWidget(m_bioCard);

    auto* seriesCard = laneCard(side);
    auto* seriesColumn = new QVBoxLayout(seriesCard);
    m_seriesTitle = tvLabel(QStringLiteral("SERIES BREAKDOWN"), dim, QFont(),
        QStringLiteral("tv_single_series_title"), seriesCard);
    m_dimTitles.append(m_seriesTitle);
    seriesColumn->addWidget(m_seriesTitle);
    m_seriesBody = new QStackedWidget(seriesCard);
    m_noSeries = tvLabel(
        QStringLiteral("No series yet"), dim, QFont(), QStringLiteral("tv_single_no_series"), m_seriesBody);
    m_noSeries->setAlignment(Qt::AlignCenter);
    m_seriesBody->addWidget(m_noSeries);
    m_seriesScroll = new QScrollArea(m_seriesBody);
    m_seriesScroll->setObjectName(QStringLiteral("tv_single_series_scroll"));
    m_seriesScroll->setFrameShape(QFrame::NoFrame);
    m_seriesScroll->setWidgetResizable(true);
    // Rows wrap their chips to the width they get, so the list only ever needs to scroll
    // vertically.
    m_seriesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_seriesScroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns and deletes it.
    auto* rows = new QWidget;
    m_seriesLayout = new QVBoxLayout(rows);
    m_seriesLayout->setContentsMargins(0, 0, 0, 0);
    // This stretch has to remain the last item: it pushes the rows to the top, and applySeries
    // inserts new rows just before it.
    m_seriesLayout->addStretch(1);
    m_seriesScroll->setWidget(rows);
    m_seriesBody->addWidget(m_seriesScroll);
    seriesColumn->addWidget(m_seriesBody, 1);
    sideColumn->addWidget(seriesCard, 1);
    panels->addWidget(side, 2);
    m_body->addWidget(m_content);
    column->addWidget(m_body, 1);

    // Created after the other direct children of the view, so it is stacked above them and can
    // cover them.
    m_overlay = new TvReconnectOverlay(m_inputs.client, m_inputs.mainMenu, this);
    // Has to wait until the whole tree exists, because sizing and filling use the member widgets
    // without null checks.
    applySizes();
    apply();
}

TvSingleLaneView::~TvSingleLaneView() = default;

void TvSingleLaneView::setInputs(Inputs inputs)
{
    // Compared before the move, as m_inputs is overwritten on the next line. Equal data leaves
    // m_state and the panels alone, while the client and the main menu handler are passed on
    // either way.
    const bool fresh = inputs.data != m_inputs.data;
    m_inputs = std::move(inputs);
    m_badge->setClient(m_inputs.client);
    m_overlay->setClient(m_inputs.client);
    m_overlay->setMainMenu(m_inputs.mainMenu);
    if (fresh) {
        m_state.show(m_inputs.data);
        apply();
    }
}

void TvSingleLaneView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applySizes();
}

// Derives fonts, margins and fixed sizes from the metrics of this widget, so the view scales with
// its own size. Runs once in the constructor and again on each resize.
void TvSingleLaneView::applySizes()
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const double caption = m.captionFontSize();
    const double body = m.bodyFontSize();
    const int pad = qRound(m.cardPadding());
    const int gap = qRound(m.spacing());
    if (auto* headerRow = qobject_cast<QHBoxLayout*>(m_title->parentWidget()->layout())) {
        tvPadViewHeader(headerRow, pad);
        headerRow->setSpacing(gap);
    }
    const int person = qRound(m.iconSize());
    // The mark is not kept as a member, so it is looked up by its object name. The result is used
    // unchecked: a changed name in the constructor must be changed here too.
    m_title->parentWidget()
        ->findChild<QWidget*>(QStringLiteral("tv_single_person"))
        ->setFixedSize(person, person);
    tvSetFont(m_title, tvTextFont(m.titleFontSize(), QFont::Bold));
    tvSetFont(m_position, tvFiguresFont(caption * 1.2));
    tvSetFont(m_phase, tvTextFont(caption * 1.2, QFont::Bold));
    tvSetFont(m_waiting, tvTextFont(m.titleFontSize()));
    m_content->layout()->setContentsMargins(pad, pad, pad, pad);
    m_content->layout()->setSpacing(pad);
    m_facePage->layout()->setSpacing(gap);
    tvSetFont(m_zoomCaption, tvTextFont(body));
    tvSetFont(m_noSeries, tvTextFont(body));
    tvSetFont(m_scoreEvent, tvTextFont(body));
    tvSetFont(m_scoreShooter, tvTextFont(m.headlineSize(), QFont::Bold));
    tvSetFont(m_scoreValue, tvFiguresFont(m.displaySize() * 3));
    m_scoreValue->parentWidget()->layout()->setContentsMargins(pad * 2, pad, pad * 2, pad);
    tvSetFont(m_scoreLane, tvTextFont(m.titleFontSize(), QFont::DemiBold));
    m_scorePanel->layout()->setSpacing(gap * 2);
    m_bioCard->parentWidget()->layout()->setSpacing(gap * 2);
    for (QLabel* title : m_dimTitles) {
        tvSetFont(title, laneSpacedCaption(caption));
    }
    tvSetFont(m_summaryScore, tvFiguresFont(m.displaySize() * 1.6));
    for (QLabel* count : m_counts) {
        tvSetFont(count, tvFiguresFont(m.headlineSize()));
    }
    for (QLabel* label : m_countLabels) {
        tvSetFont(label, tvTextFont(caption));
    }
    const int mark = qRound(body * 1.1);
    m_focusMark->setFixedSize(mark, mark);
    m_heartMark->setFixedSize(mark, mark);
    tvSetFont(m_liveFocus, tvFiguresFont(body * 1.2));
    tvSetFont(m_liveHeart, tvFiguresFont(body * 1.2));
    m_sparkline->setFixedHeight(qRound(body * 1.6));
    for (QWidget* each : { m_bioCard, m_summaryEvent->parentWidget(), m_seriesTitle->parentWidget(),
             m_scoreValue->parentWidget() }) {
        each->layout()->setContentsMargins(pad, pad, pad, pad);
    }
    // Fills the panels again because applyBio and applySeries read the metrics themselves: curve
    // heights, strip captions and chip sizes would otherwise keep the old scale until new data
    // came.
    apply();
}

// Can be called repeatedly with the same data: it sets widget contents from m_state and adds
// nothing to it.
void TvSingleLaneView::apply()
{
    const display_protocol::TvLaneFocusData* data = m_state.data();
    // Runs before the null check because the header is shown in both states and handles missing
    // data itself. The other panels take a reference and need data.
    applyHeader(data);
    m_body->setCurrentWidget(data ? m_content : static_cast<QWidget*>(m_waiting));
    // The content page keeps its old texts and flags while hidden. That is why accessors such as
    // faceShown and bioCardShown test waitingShown first.
    if (data == nullptr) {
        return;
    }
    applyTarget(*data);
    applySummary(*data);
    applyBio(*data);
    applySeries(*data);
}

void TvSingleLaneView::applyHeader(const display_protocol::TvLaneFocusData* data)
{
    m_title->setText(data ? QStringLiteral("Lane %1 — %2").arg(data->lane).arg(data->shooter)
                          : QStringLiteral("SINGLE LANE"));
    setLaneBadge(m_position, data ? tvLanePositionText(*data) : std::nullopt, tv_colours::accent);
    // Kept in a member so that phaseColour can report it without reading the badge's style.
    // Without data it is green, the same as for any phase other than sighting.
    m_phaseColour = data && isSightingPhase(*data) ? tv_colours::blue : tv_colours::green;
    setLaneBadge(m_phase, data ? tvLanePhaseText(*data) : std::nullopt, m_phaseColour);
}

void TvSingleLaneView::applyTarget(const display_protocol::TvLaneFocusData& data)
{
    // Empty both when the lane names no event type and when the name is not recognised. Either way
    // there is no face to draw, so the score panel is used.
    const std::optional<training::EventType> event
        = data.eventType ? eventTypeByName(*data.eventType) : std::nullopt;
    if (!event) {
        m_targetPanel->setCurrentWidget(m_scorePanel);
        m_scoreEvent->setText(data.event);
        m_scoreShooter->setText(data.shooter);
        m_scoreValue->setText(display_protocol::tvScoreText(data));
        m_scoreLane->setText(QStringLiteral("Lane %1").arg(data.lane));
        m_zoomCaption->clear();
        return;
    }
    m_targetPanel->setCurrentWidget(m_facePage);
    // Shots, earlier count and sighting flag are kept as members as well as passed on, so the
    // accessors can report them without asking the face.
    m_faceShots = tvLaneDrawableShots(shotsOnTarget(data));
    m_faceEarlier = tvLaneEarlierShots(data);
    m_faceSighting = isSightingPhase(data);
    // Starts from default inputs each time, so settings such as interactive = false have to be
    // repeated here and do not carry over from the constructor.
    target::ZoomableTargetView::Inputs face;
    face.shots = m_faceShots;
    face.event = *event;
    face.zoom = m_state.laneZoom();
    face.interactive = false;
    face.showSightingBadge = m_faceSighting;
    // Only part of a match may be drawn, so the face is told how many shots came before the first
    // one it gets.
    face.shotNumberOffset = m_faceEarlier;
    m_face->setInputs(std::move(face));
    const std::optional<QString> caption = tvAutoZoomCaption(m_state.laneZoom());
    m_zoomCaption->setText(caption.value_or(QString()));
    // The hidden flag is what zoomCaption checks, so an absent caption must hide the label and not
    // just empty it.
    m_zoomCaption->setVisible(caption.has_value());
}

void TvSingleLaneView::applySummary(const display_protocol::TvLaneFocusData& data)
{
    m_summaryEvent->setText(data.event);
    m_summaryScore->setText(display_protocol::tvScoreText(data));
    const TvLaneCounts counts = tvLaneCounts(data);
    m_counts.at(0)->setText(QString::number(counts.shots));
    m_counts.at(1)->setText(QString::number(counts.tens));
    m_counts.at(2)->setText(QString::number(counts.innerTens));
}

// Live values and last shot values are independent: either can be present alone. The card shows
// when at least one is, and each half is hidden separately.
void TvSingleLaneView::applyBio(const display_protocol::TvLaneFocusData& data)
{
    m_bioCard->setVisible(data.bio || data.bioShot);
    m_liveRow->setVisible(data.bio.has_value());
    if (data.bio) {
        m_liveFocus->setText(QStringLiteral("%1%").arg(data.bio->focus));
        static_cast<LaneFocusSparkline*>(m_sparkline)->setHistory(m_state.focusHistory());
        // Focus can arrive without a heart rate. The figure then reads "--", and both mark and
        // figure turn grey, so a missing rate is not mistaken for a reading of zero.
        const bool bpm = data.bio->bpm.has_value();
        const QColor heart = bpm ? target::tv_bio::kHeartRed : kLaneGreyHeart;
        m_heartMark->setLook(target::TvBioMark::Kind::heart, heart);
        m_liveHeart->setText(bpm ? QString::number(*data.bio->bpm) : QStringLiteral("--"));
        tvSetColour(m_liveHeart, heart);
    }
    m_lastShot->setVisible(data.bioShot.has_value());
    if (!data.bioShot) {
        return;
    }
    const display_protocol::ShotBioSnapshot& shot = *data.bioShot;
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const double caption = m.captionFontSize();
    // Generic because the curves may hold different number types, while the strips take doubles.
    const auto values = [](const auto& list) {
        QList<double> out;
        out.reserve(list.size());
        for (const auto value : list) {
            out.append(static_cast<double>(value));
        }
        return out;
    };
    // Heights follow the caption size: at 12 the focus strip is 54 pixels high and the heart and
    // trigger strips 30 each.
    TvBioCurveStrip::Inputs focus = laneStrip(QStringLiteral("FOCUS"), target::tv_bio::kFocusCyan,
        values(shot.focusCurve), caption, qRound(caption * 4.5));
    if (shot.focusAtShot) {
        focus.marker = *shot.focusAtShot;
    }
    // A curve needs at least two points to make a line, so shorter ones hide their strip. The
    // inputs are still set, which keeps the label that curveStrip searches for.
    m_focusStrip->setVisible(shot.focusCurve.size() >= 2);
    m_focusStrip->setInputs(std::move(focus));
    const QList<double> heart = shot.heartCurve ? values(*shot.heartCurve) : QList<double>();
    m_heartStrip->setVisible(heart.size() >= 2);
    m_heartStrip->setInputs(
        laneStrip(QStringLiteral("HEART"), target::tv_bio::kHeartRed, heart, caption, qRound(caption * 2.5)));
    // Scaled to its own peak before drawing, so the strip shows the shape of the trigger pull and
    // not its absolute strength. A missing curve becomes an empty list and hides the strip.
    const QList<double> trigger
        = shot.triggerCurve ? tvTriggerCurvePercent(*shot.triggerCurve) : QList<double>();
    m_triggerStrip->setVisible(trigger.size() >= 2);
    m_triggerStrip->setInputs(laneStrip(
        QStringLiteral("TRIGGER"), target::tv_bio::kTriggerGreen, trigger, caption, qRound(caption * 2.5)));
    m_shotRow->setInputs(tvShotBioForBlock(shot), caption * 1.1);
}

void TvSingleLaneView::applySeries(const display_protocol::TvLaneFocusData& data)
{
    m_seriesBody->setCurrentWidget(
        data.series.isEmpty() ? static_cast<QWidget*>(m_noSeries) : m_seriesScroll);
    const double base = shell::ResponsiveMetrics::of(this).bodyFontSize();
    // Rows are kept and handed their new series; only a longer list adds rows.
    while (m_seriesRows.size() > data.series.size()) {
        // Taken from the list before deletion, so m_seriesRows never holds a dangling pointer.
        // Deleting a widget also removes it from its layout.
        delete m_seriesRows.takeLast();
    }
    for (qsizetype i = 0; i < data.series.size(); ++i) {
        const display_protocol::TvSeries& series = data.series.at(i);
        SeriesRow row;
        row.label = QStringLiteral("S%1").arg(series.seriesNum);
        for (const Json& shot : series.shots) {
            row.chips.append(tvSeriesChip(shot, data.useDecimal));
        }
        row.total = tvSeriesTotalText(series, data.useDecimal);
        // After the trimming above there are at most as many rows as series, so i reaches the
        // list's size only where a row is missing. With 3 rows and 4 series, the first three are
        // reused and one is created at i = 3.
        if (i == m_seriesRows.size()) {
            auto* widget = new LaneSeriesRow(m_seriesScroll->widget());
            // Index count - 1 is the place just before the trailing stretch: with 3 rows the
            // layout has 4 items, and the new row goes in at index 3.
            m_seriesLayout->insertWidget(m_seriesLayout->count() - 1, widget);
            m_seriesRows.append(widget);
        }
        // The list holds plain QWidget pointers, and this method is the only place that adds to
        // it, always a LaneSeriesRow. The cast here and the one in seriesRows depend on that.
        static_cast<LaneSeriesRow*>(m_seriesRows.at(i))->setRow(std::move(row), base);
    }
}

QString TvSingleLaneView::titleText() const
{
    return m_title->text();
}

std::optional<QString> TvSingleLaneView::positionText() const
{
    // isHidden reports whether the badge itself was hidden, whereas isVisible would also be false
    // whenever the view is not on screen.
    return m_position->isHidden() ? std::nullopt : std::optional<QString>(m_position->text());
}

std::optional<QString> TvSingleLaneView::phaseText() const
{
    return m_phase->isHidden() ? std::nullopt : std::optional<QString>(m_phase->text());
}

QColor TvSingleLaneView::phaseColour() const
{
    return m_phaseColour;
}

bool TvSingleLaneView::waitingShown() const
{
    return m_body->currentWidget() == m_waiting;
}

bool TvSingleLaneView::faceShown() const
{
    return !waitingShown() && m_targetPanel->currentWidget() == m_facePage;
}

bool TvSingleLaneView::scorePanelShown() const
{
    return !waitingShown() && m_targetPanel->currentWidget() == m_scorePanel;
}

QString TvSingleLaneView::scorePanelText() const
{
    return m_scoreValue->text();
}

std::optional<QString> TvSingleLaneView::zoomCaption() const
{
    if (!faceShown() || m_zoomCaption->isHidden()) {
        return std::nullopt;
    }
    return m_zoomCaption->text();
}

QList<training::Shot> TvSingleLaneView::faceShots() const
{
    // m_faceShots keeps its last content when the score panel or waiting text takes over, so it is
    // only returned while the face is the current page.
    return faceShown() ? m_faceShots : QList<training::Shot>();
}

int TvSingleLaneView::faceEarlierShots() const
{
    return m_faceEarlier;
}

bool TvSingleLaneView::faceSightingBadge() const
{
    return faceShown() && m_faceSighting;
}

QStringList TvSingleLaneView::summaryFigures() const
{
    // Returns the score first, then shots, tens and inner tens, following the order in which the
    // constructor filled m_counts.
    QStringList figures { m_summaryScore->text() };
    for (QLabel* count : m_counts) {
        figures.append(count->text());
    }
    return figures;
}

bool TvSingleLaneView::bioCardShown() const
{
    return !waitingShown() && !m_bioCard->isHidden();
}

bool TvSingleLaneView::liveRowShown() const
{
    return bioCardShown() && !m_liveRow->isHidden();
}

QString TvSingleLaneView::liveFocusText() const
{
    return m_liveFocus->text();
}

QString TvSingleLaneView::liveHeartText() const
{
    return m_liveHeart->text();
}

QColor TvSingleLaneView::liveHeartColour() const
{
    return m_heartMark->colour();
}

bool TvSingleLaneView::sparklineShown() const
{
    // Needs both the live row and a painter, since the sparkline widget stays unhidden while it
    // has too few values to draw.
    return liveRowShown() && static_cast<const LaneFocusSparkline*>(m_sparkline)->drawing();
}

bool TvSingleLaneView::lastShotShown() const
{
    return bioCardShown() && !m_lastShot->isHidden();
}

// Lists the labels from top to bottom as laid out, leaving out strips hidden for having fewer than
// two points.
QStringList TvSingleLaneView::curveStrips() const
{
    QStringList shown;
    if (!lastShotShown()) {
        return shown;
    }
    for (TvBioCurveStrip* strip : { m_focusStrip, m_heartStrip, m_triggerStrip }) {
        if (!strip->isHidden()) {
            shown.append(strip->inputs().label);
        }
    }
    return shown;
}

// Finds a strip whether or not it is shown, and returns null for an unknown label. The view keeps
// ownership of the strip.
TvBioCurveStrip* TvSingleLaneView::curveStrip(const QString& label) const
{
    for (TvBioCurveStrip* strip : { m_focusStrip, m_heartStrip, m_triggerStrip }) {
        if (strip->inputs().label == label) {
            return strip;
        }
    }
    return nullptr;
}

bool TvSingleLaneView::noSeriesShown() const
{
    return !waitingShown() && m_seriesBody->currentWidget() == m_noSeries;
}

// Returns copies of what the row widgets were last given, so the result stays valid after rows are
// deleted.
QList<TvSingleLaneView::SeriesRow> TvSingleLaneView::seriesRows() const
{
    QList<SeriesRow> rows;
    for (QWidget* widget : m_seriesRows) {
        rows.append(static_cast<const LaneSeriesRow*>(widget)->row());
    }
    return rows;
}

} // namespace tarvex::tv

#include "moc_tv_single_lane_view.cpp"
