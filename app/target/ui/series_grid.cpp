/*
 * Shows the series of a match as rows of score cells in a scroll area, with an optional row of
 * sighting shots on top and a total at each row's end. New inputs, a resize, a palette change and
 * a tap all lead to rebuild(), which works out the sizes for the current width and compares them
 * with those of the rows on show. If the places still fit, the widgets are kept and refilled;
 * otherwise all are made anew. The build functions create and place widgets and then call the
 * matching show functions, so contents are filled in by one path. Tapped cells are remembered by
 * row and column key, not by widget, and so survive a rebuild.
 */
#include "target/ui/series_grid.h"

#include "shell/readable_ink.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/own_font.h"
#include "shell/ui/palette_notifier.h"
#include "shell/ui/real_time_ticker.h"
#include "training/shot_group_stats.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::target
{

using training::EventType;
using training::MatchMode;
using training::Shot;
using series_grid_parts::GridCell;
using series_grid_parts::GridRow;

namespace
{

const QColor kLight { 33, 38, 45 };
const QColor kDark { 22, 27, 34 };
const QColor kGrey { 139, 148, 158 };
const QColor kRed { 244, 67, 54 };
const QColor kGreen { 76, 175, 80 };
const QColor kOrange { 255, 152, 0 };
const QColor kGridSightingBlue { 88, 166, 255 };
// How long a tapped cell shows its score before the dot comes back.
constexpr int kRevealMs = 5000;

QColor alpha(QColor colour, int a)
{
    colour.setAlpha(a);
    return colour;
}

// A high ten gets a white ring and centre on its dot, and a stronger fill where the score itself
// is shown.
bool isHighTen(const Shot& shot)
{
    return shot.decimalScore >= 10.2;
}

QString withStar(const QString& text, const Shot& shot)
{
    return shot.isInnerTen ? text + QLatin1Char('*') : text;
}

QFont fontOf(double pixelSize, int weight)
{
    QFont font;
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

} // namespace

namespace series_grid_parts
{

// One cell as drawn: a box with text, or a verdict dot. Its look is kept in
// dynamic properties too ("text", "dot", "fill") for anyone inspecting it.
// A class of its own: the program's sheet gives a widget of plain QWidget class the window's fill,
// which would show under an empty cell's "-" and a verdict dot where the row's colour belongs.
class GridCell : public QWidget
{
    Q_OBJECT

public:
    // Everything that decides how a cell is painted, compared as a whole by setLook(). A field
    // added here joins that comparison by itself.
    struct Look {
        QString text;
        QString secondLine;
        QColor textColour = Qt::white;
        QColor secondColour = kGrey;
        double fontSize = 12.0;
        double secondFontSize = 8.0;
        int weight = QFont::DemiBold;
        QColor fill = Qt::transparent;
        QColor border = kLight;
        double borderWidth = 0.5;
        double radius = 3.0;
        // When set, the cell is painted as a dot and its text, fill and border are ignored.
        std::optional<QColor> dot {};
        bool highTen = false;
        double dotCentreSize = 6.0;

        bool operator==(const Look&) const = default;
    };

    explicit GridCell(QWidget* parent)
        : QWidget(parent)
    {
    }

    // A new look repaints the cell only when it differs from the one shown.
    void setLook(Look look, std::function<void()> onTap)
    {
        const bool tappable = static_cast<bool>(onTap);
        // Stored before the comparison below can return: callbacks cannot be compared, and an
        // equal look may come with a new one.
        m_onTap = std::move(onTap);
        // The cursor is touched just when the cell gains or loses its callback.
        if (tappable != m_tappable) {
            m_tappable = tappable;
            if (tappable) {
                setCursor(Qt::PointingHandCursor);
            } else {
                unsetCursor();
            }
        }
        // m_shown lets the very first look through even if it equals the default one, so that the
        // properties get set.
        if (m_shown && look == m_look) {
            return;
        }
        m_look = std::move(look);
        m_shown = true;
        // While a dot covers the score, the property is empty too, so the hidden text cannot be
        // read from it.
        setProperty("text", m_look.dot ? QString() : m_look.text);
        setProperty("dot", m_look.dot.has_value());
        setProperty("fill", m_look.dot ? *m_look.dot : m_look.fill);
        update();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (m_onTap && event->button() == Qt::LeftButton) {
            // Called straight from the mouse event, so a callback that can delete this cell must
            // queue its work, as the one from showCell() does.
            m_onTap();
        }
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 1 px inset keeps the border's stroke inside the widget.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_look.dot) {
            // The radius is 30% of the shorter side: a 40 by 32 cell leaves a box of 38 by 30 and
            // a radius of 9.
            const double r = std::min(box.width(), box.height()) * 0.3;
            const QPointF c = box.center();
            p.setPen(Qt::NoPen);
            // A faint shadow, 1.5 px lower, which the dot is then painted over.
            p.setBrush(QColor(0, 0, 0, 60));
            p.drawEllipse(c + QPointF(0, 1.5), r, r);
            p.setBrush(*m_look.dot);
            p.drawEllipse(c, r, r);
            if (m_look.highTen) {
                p.setPen(QPen(Qt::white, 2));
                p.setBrush(Qt::NoBrush);
                // With a 2 px pen, a radius of r - 1 puts the ring's outer edge exactly on the
                // edge of the dot.
                p.drawEllipse(c, r - 1, r - 1);
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawEllipse(c, m_look.dotCentreSize / 2, m_look.dotCentreSize / 2);
            }
            return;
        }
        QPainterPath path;
        path.addRoundedRect(box, m_look.radius, m_look.radius);
        p.fillPath(path, m_look.fill);
        p.setPen(QPen(m_look.border, m_look.borderWidth));
        p.drawPath(path);
        // On a cell filled whole (a series total on its grey) the words take the ink that reads there:
        // white read at 3.1 : 1 on the grey.
        const auto ink = [this](const QColor& colour) {
            // A translucent fill mixes with the row behind it, so the fill alone doesn't tell what
            // the text stands on, and the colour is left as given.
            return m_look.fill.alpha() == 255 ? shell::readableInkOn(colour, m_look.fill) : colour;
        };
        if (m_look.secondLine.isEmpty()) {
            drawFitted(p, box, m_look.text, m_look.fontSize, m_look.weight, ink(m_look.textColour));
            return;
        }
        // The first line gets 58% of the height and the second the rest, because the score is set
        // larger than the time.
        const QRectF top(box.left(), box.top(), box.width(), box.height() * 0.58);
        const QRectF bottom(box.left(), top.bottom(), box.width(), box.height() - top.height());
        drawFitted(p, top, m_look.text, m_look.fontSize, m_look.weight, ink(m_look.textColour));
        drawFitted(
            p, bottom, m_look.secondLine, m_look.secondFontSize, QFont::Normal, ink(m_look.secondColour));
    }

private:
    // Scaled down to fit the box's width.
    static void drawFitted(
        QPainter& p, const QRectF& box, const QString& text, double size, int weight, QColor colour)
    {
        QFont font = fontOf(size, weight);
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        if (width > box.width() * 0.92 && width > 0) {
            // Text 50 px wide at size 12 in a 38 px box gives 12 * 38 * 0.92 / 50 = 8.4, cut to 8.
            // Cutting rather than rounding keeps the result from growing past the limit. Height is
            // not checked.
            font.setPixelSize(std::max(1, static_cast<int>(size * box.width() * 0.92 / width)));
        }
        p.setFont(font);
        p.setPen(colour);
        p.drawText(box, Qt::AlignCenter, text);
    }

    Look m_look;
    std::function<void()> m_onTap;
    bool m_tappable = false;
    bool m_shown = false;
};

// A rounded row box; the current series stands out. A class of its own, as the cell is: its
// rounded corners show what lies behind it, not the sheet's window fill.
class GridRow : public QWidget
{
    Q_OBJECT

public:
    GridRow(QColor background, QColor border, double borderWidth, QWidget* parent)
        : QWidget(parent)
        , m_background(background)
        , m_border(border)
        , m_borderWidth(borderWidth)
    {
    }

    void setColours(QColor background, QColor border, double borderWidth)
    {
        // Every refresh of a row calls this, so unchanged colours must not cause a repaint.
        if (background == m_background && border == m_border && borderWidth == m_borderWidth) {
            return;
        }
        m_background = background;
        m_border = border;
        m_borderWidth = borderWidth;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half pixel puts a thin stroke on pixel centres instead of across two pixels.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.fillPath(path, m_background);
        p.setPen(QPen(m_border, m_borderWidth));
        p.drawPath(path);
    }

private:
    QColor m_background;
    QColor m_border;
    double m_borderWidth;
};

} // namespace series_grid_parts

namespace
{

// The sighting row's eye, drawn so that it needs no symbol font.
// Of its own class, as the cell is: the sighting row's colour shows around the eye.
class EyeSymbol : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Limited by both sides, so the eye fits wide and tall cells alike. Its outline is 0.55 w
        // high, at most about two thirds of the widget's height.
        const double w = std::min(width() * 0.7, height() * 1.2);
        const QPointF c = QRectF(rect()).center();
        QPainterPath eye;
        eye.moveTo(c.x() - w / 2, c.y());
        // A quadratic curve rises to half the height of its control point. With w = 20 the control
        // point is 11 px above the centre and the lid peaks at 5.5 px.
        eye.quadTo(c.x(), c.y() - w * 0.55, c.x() + w / 2, c.y());
        eye.quadTo(c.x(), c.y() + w * 0.55, c.x() - w / 2, c.y());
        p.setPen(QPen(kGridSightingBlue, std::max(1.0, w / 12)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(eye);
        p.setPen(Qt::NoPen);
        p.setBrush(kGridSightingBlue);
        p.drawEllipse(c, w * 0.14, w * 0.14);
    }
};

QLabel* makeLabel(const QString& text, double size, int weight, QColor colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // The transparent background lets the row's colour show behind the text. buildSightingRow()
    // appends to this sheet, so it has to end in a complete declaration.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    shell::setOwnFont(label, fontOf(size, weight));
    return label;
}

} // namespace

// Sizes in pixels for one width, kept as fractions and rounded when a widget is placed, so that
// rounding errors do not add up along a row.
struct SeriesGrid::Metrics {
    double spacing;
    double innerWidth;
    double labelWidth;
    int columns;
    double totalWidth;
    double reserved;
    double cellWidth;
    double cellHeight;
    double labelFont;
    double scoreFont;
    int rows;
    double gap;
    double headerHeight;
    double contentHeight;

    bool operator==(const Metrics&) const = default;
};

// What places the rows, whatever their number.
struct SeriesGrid::Layout {
    // Stored with its row count and content height set to zero, so that added rows alone do not
    // make two layouts differ.
    Metrics metrics;
    bool sightingRow;
    // Lines rather than shots: a sighting shot that fits on the last line moves nothing below it.
    int sightingLines;
    EventType event;
    MatchMode mode;
    int width;

    bool operator==(const Layout&) const = default;
};

// The widgets belong to their Qt parents and these pointers merely find them again. total is null
// while the row shows none.
struct SeriesGrid::BuiltRow {
    GridRow* row = nullptr;
    QList<GridCell*> cells;
    GridCell* total = nullptr;
};

struct SeriesGrid::BuiltSighting {
    GridRow* row = nullptr;
    GridRow* header = nullptr;
    QLabel* total = nullptr;
    QList<GridCell*> cells;
};

// The rows on show and what they were laid out for.
struct SeriesGrid::Built {
    Layout layout;
    QWidget* content = nullptr;
    // Where a row added below goes.
    double nextY = 0.0;
    BuiltSighting sighting;
    std::vector<BuiltRow> rows;
};

SeriesGrid::SeriesGrid(Inputs inputs, shell::FrameTicker* ticker, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_ticker(ticker ? ticker : new shell::RealTimeTicker(this))
    , m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("seriesGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // rebuild() sizes the content itself, and a resizable content would be stretched to the
    // viewport instead.
    m_scroll->setWidgetResizable(false);
    connect(
        &shell::PaletteNotifier::instance(), &shell::PaletteNotifier::changed, this, [this] {
            // A palette change leaves the layout equal, so rebuild() would keep the old widgets.
            // Forgetting them forces a full build. The old content stays in the scroll area until
            // rebuild() takes it out and deletes it.
            m_built.reset();
            rebuild();
        });
    rebuild();
}

SeriesGrid::~SeriesGrid() = default;

void SeriesGrid::setInputs(Inputs inputs)
{
    // Revealed cells are not cleared, so a score being shown stays visible through an update.
    m_inputs = std::move(inputs);
    rebuild();
}

// The least number of rows to show; rebuild() pads with empty series up to it and does not cut off
// further ones.
int SeriesGrid::rowCountFor(MatchMode mode, EventType event, qsizetype seriesCount)
{
    const bool is25m = training::is25mEvent(event);
    switch (mode) {
    case MatchMode::practice:
        // Practice grows with the series shot: none gives 6 rows and 8 give 8, up to 999.
        return static_cast<int>(std::clamp<qsizetype>(seriesCount, 6, 999));
    case MatchMode::match60:
        // Twelve rows of five or six rows of ten, 60 shots either way.
        return is25m ? 12 : 6;
    case MatchMode::match40:
        return is25m ? 6 : 4;
    case MatchMode::finals:
        return event == EventType::rapidFire25m ? 12 : 9;
    case MatchMode::txFinalsComp:
    case MatchMode::shadowFinals:
        return 9;
    default:
        return 6;
    }
}

int SeriesGrid::cellsInRow(MatchMode mode, EventType event, int row)
{
    // Tested before the finals rule, so a 25 m event has five cells per row in finals as well.
    if (training::is25mEvent(event)) {
        return 5;
    }
    if (training::isFinalsMode(mode)) {
        // Two rows of five and then pairs: nine rows hold 10 + 14 = 24 shots.
        return row < 2 ? 5 : 2;
    }
    return 10;
}

QString SeriesGrid::rowLabel(EventType event, int row)
{
    if (event != EventType::rifle3P50m) {
        return QString::number(row + 1);
    }
    // Two rows to each letter: rows 0 to 5 read K1, K2, P1, P2, S1, S2. Later rows stay with S and
    // go on alternating 1 and 2.
    const QChar position = row < 2 ? QLatin1Char('K') : row < 4 ? QLatin1Char('P') : QLatin1Char('S');
    return position + QString::number(row % 2 == 0 ? 1 : 2);
}

QString SeriesGrid::scoreText(const Shot& shot, bool showDecimals, bool spreadMode)
{
    const double v = showDecimals || spreadMode ? shot.decimalScore : static_cast<double>(shot.score);
    // With showDecimals, 10 reads "10.0". In spread mode without it, 10.0 reads "10" while 9.8
    // keeps its decimal.
    const bool fraction = v != std::floor(v);
    const QString text = fraction || showDecimals ? QString::number(v, 'f', 1) : QString::number(v, 'f', 0);
    return withStar(text, shot);
}

void SeriesGrid::tapCell(const QString& key)
{
    // A second tap hides the score early. Removing the generation as well makes the timer still
    // pending for this cell do nothing.
    if (m_revealed.contains(key)) {
        m_revealed.remove(key);
        m_revealGeneration.remove(key);
        rebuild();
        return;
    }
    m_revealed.insert(key);
    // Each reveal gets a number of its own. If a cell is shown, hidden and shown again within the
    // delay, the first timer finds another number and leaves the second reveal its full time.
    const quint64 generation = ++m_nextGeneration;
    m_revealGeneration.insert(key, generation);
    rebuild();
    // With no ticker the score stays visible until the next tap.
    if (!m_ticker) {
        return;
    }
    m_ticker->callAfter(kRevealMs, this, [this, key, generation] {
        if (m_revealGeneration.value(key) != generation) {
            return;
        }
        m_revealed.remove(key);
        m_revealGeneration.remove(key);
        rebuild();
    });
}

void SeriesGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width sets every size and the height decides whether room is needed for a scroll bar, so
    // a change in either has to be checked.
    rebuild();
}

// Splits a row's width into label, cells and total. For width 400, spacing 8 and 10 columns: inner
// width 384, label 24.96, total 46.8, reserved 48.8, cells 31.0 wide and 24.8 high, or 34.7 high
// for a 25 m event.
SeriesGrid::Metrics SeriesGrid::metricsFor(double width, qsizetype sightingShots) const
{
    const EventType event = m_inputs.eventType;
    const MatchMode mode = m_inputs.matchMode;
    Metrics m {};
    m.rows = static_cast<int>(m_series.size());
    m.spacing = shell::ResponsiveMetrics::of(this).spacing();
    // Keeps the sizes above zero when the widget is narrower than its two margins.
    m.innerWidth = std::max(1.0, width - 2.0 * m.spacing);
    m.labelWidth = 0.065 * m.innerWidth;
    // Ten is the minimum, so rows of five or two keep the cell size of a full row and leave the
    // space to their right empty.
    m.columns = 10;
    for (int r = 0; r < m.rows; ++r) {
        m.columns = std::max(m.columns, cellsInRow(mode, event, r));
    }
    // The total counts as one and a half columns when the width is shared out.
    m.totalWidth = (m.innerWidth - m.labelWidth) / (m.columns + 1.5) * 1.5;
    // Without totals nothing is held back and the cells grow into the space.
    m.reserved = m_inputs.showTotals ? m.totalWidth + 0.25 * m.spacing : 0.0;
    m.cellWidth = (m.innerWidth - m.labelWidth - m.reserved) / m.columns;
    // 25 m cells are taller because they may carry the shot time as a second line.
    m.cellHeight = 0.8 * m.cellWidth * (training::is25mEvent(event) ? 1.4 : 1.0);
    m.labelFont = 0.4 * m.labelWidth * m_inputs.sizeScale;
    m.scoreFont = 0.5 * (0.8 * m.cellWidth) * m_inputs.sizeScale;

    const double gap = std::max(2.0, m.spacing / 2.0);
    m.gap = gap;
    m.headerHeight = std::max(18.0, m.labelFont * 2.2);
    // Division rounded up: 12 shots in 10 columns need 2 lines.
    const qsizetype lines = (sightingShots + m.columns - 1) / m.columns;
    // The 4.0 and 6.0 are the paddings that buildSeriesRow() and buildSightingRow() add to their
    // rows. They must match, or the overflow test in rebuild() goes by the wrong height.
    m.contentHeight = m.rows * (m.cellHeight + 4.0 + gap)
        + (sightingShots > 0 ? m.headerHeight + lines * m.cellHeight + 6.0 + gap : 0.0);
    return m;
}

void SeriesGrid::rebuild()
{
    const EventType event = m_inputs.eventType;
    const MatchMode mode = m_inputs.matchMode;
    // When the inputs carry no series, the ones shown last stay in m_series and are drawn again.
    if (m_inputs.series) {
        const int rows = rowCountFor(mode, event, m_inputs.series->size());
        while (m_inputs.series->size() < rows) {
            training::Series placeholder;
            // A placeholder's index equals its position in the list, so the numbering runs on from
            // the real series.
            placeholder.index = static_cast<int>(m_inputs.series->size());
            m_inputs.series->append(placeholder);
        }
        m_series = *m_inputs.series;
    }

    QList<Shot> sighting;
    if (m_inputs.showSightingRow) {
        // Sighting shots of all series are joined into one row, in series order.
        for (const training::Series& series : m_series) {
            sighting.append(series.sightingShots);
        }
    }
    m_hasSightingRow = !sighting.isEmpty();

    Metrics m = metricsFor(width(), sighting.size());
    // Rows that overflow bring the scroll bar, which takes its width from the rows.
    if (m.contentHeight > height()) {
        m = metricsFor(width() - m_scroll->verticalScrollBar()->sizeHint().width(), sighting.size());
    }

    // The same rows in the same places, maybe with rows added below: only what the shots changed is
    // drawn again, and only the new rows are built.
    Metrics shape = m;
    // These two change when a series is added, though the rows already there keep their places. If
    // the added rows bring in the scroll bar, the narrower inner width still makes the layouts
    // differ, and everything is built again.
    shape.rows = 0;
    shape.contentHeight = 0.0;
    // With 10 columns, shots 2 to 10 leave this at 1. Shot 11 makes it 2, which pushes the series
    // rows down and so needs a full build.
    const int sightingLines = static_cast<int>((sighting.size() + m.columns - 1) / m.columns);
    const Layout layout { shape, m_hasSightingRow, sightingLines, event, mode, width() };
    // This path can add rows but not take any away, so fewer rows than before also lead to a full
    // build.
    if (m_built && m_built->layout == layout && m_scroll->widget() == m_built->content
        && m.rows >= static_cast<int>(m_built->rows.size())) {
        if (m_hasSightingRow) {
            showSightingRow(m, sighting, m_built->sighting);
        }
        const int kept = static_cast<int>(m_built->rows.size());
        for (int i = 0; i < kept; ++i) {
            showSeriesRow(m, i, m_built->rows[i]);
        }
        if (m.rows > kept) {
            // Resized once, before references to the new entries are taken, since growing a vector
            // may move its contents.
            m_built->rows.resize(m.rows);
            for (int i = kept; i < m.rows; ++i) {
                BuiltRow& row = m_built->rows[i];
                buildSeriesRow(m, i, m_built->content, row);
                row.row->setGeometry(qRound(m.spacing), qRound(m_built->nextY), qRound(m.innerWidth), row.row->height());
                m_built->nextY += row.row->height() + m.gap;
                // The content is already on screen, so a row added to it has to be shown
                // explicitly.
                row.row->show();
            }
            // The scroll area takes its range from the content's size, so without this the new
            // rows could not be scrolled to.
            m_built->content->resize(std::max(1, width()), qRound(m_built->nextY));
            m_scroll->setObjectName(QStringLiteral("series_grid_%1").arg(m_series.size()));
        }
        return;
    }

    auto built = std::make_unique<Built>();
    built->layout = layout;
    // Has no parent while it is filled; setWidget() at the end hands it to the scroll area, which
    // then owns it.
    auto* content = new QWidget;
    built->content = content;
    content->setObjectName(QStringLiteral("seriesGridRows"));
    double y = 0.0;
    const double gap = m.gap;
    // Places rows from top to bottom using the height each build function has set, so a row must
    // be built before it is placed.
    const auto place = [&](QWidget* row) {
        row->setGeometry(qRound(m.spacing), qRound(y), qRound(m.innerWidth), row->height());
        y += row->height() + gap;
    };
    if (m_hasSightingRow) {
        buildSightingRow(m, sighting, content, built->sighting);
        place(built->sighting.row);
    }
    built->rows.resize(m.rows);
    for (int i = 0; i < m.rows; ++i) {
        buildSeriesRow(m, i, content, built->rows[i]);
        place(built->rows[i].row);
    }
    content->resize(std::max(1, width()), qRound(y));
    // Remembered so that a later rebuild can add rows beneath without measuring the existing ones.
    built->nextY = y;
    // Named by the number of series it shows.
    m_scroll->setObjectName(QStringLiteral("series_grid_%1").arg(m_series.size()));
    m_built = std::move(built);
    // Deletes the old rows with their content. m_built already points to the new ones by now, so
    // no pointer to a deleted widget is left in it. The first time there is nothing to take, and
    // deleting null does nothing.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(content);
}

// Makes the parts of a row that stay fixed for a layout: box, label and cells. The total comes and
// goes with the shots, so it is left to showSeriesRow().
void SeriesGrid::buildSeriesRow(const Metrics& m, int i, QWidget* parent, BuiltRow& built)
{
    auto* row = new GridRow(kDark, kLight, 0.5, parent);
    built.row = row;
    const double pad = 2.0;
    row->resize(qRound(m.innerWidth), qRound(m.cellHeight + 2 * pad));

    QLabel* label = makeLabel(rowLabel(m_inputs.eventType, i), m.labelFont, QFont::DemiBold, Qt::white, row);
    label->setObjectName(QStringLiteral("rowLabel"));
    label->setGeometry(0, qRound(pad), qRound(m.labelWidth), qRound(m.cellHeight));

    const int cells = cellsInRow(m_inputs.matchMode, m_inputs.eventType, i);
    for (int j = 0; j < cells; ++j) {
        auto* cell = new GridCell(row);
        cell->setObjectName(QStringLiteral("cell_%1_%2").arg(i).arg(j));
        // Each position is computed from the start of the row, so rounding one cell does not shift
        // the next. With a label of 24.96 and cells of 31.02, cell 3 starts at 118.
        cell->setGeometry(
            qRound(m.labelWidth + j * m.cellWidth), qRound(pad), qRound(m.cellWidth), qRound(m.cellHeight));
        built.cells.append(cell);
    }
    showSeriesRow(m, i, built);
}

void SeriesGrid::showSeriesRow(const Metrics& m, int i, BuiltRow& built)
{
    const training::Series& series = m_series[i];
    const bool current = i == m_inputs.currentSeriesIndex;
    GridRow* row = built.row;
    row->setColours(current ? kLight : kDark, kLight, current ? 1.0 : 0.5);
    // The name carries the shot count, so it changes as the series fills.
    row->setObjectName(QStringLiteral("series_%1_%2").arg(series.id).arg(series.shots.size()));
    const double pad = 2.0;

    // Runs over the cells, not the shots: missing shots give a dash, and shots beyond the last
    // cell are not drawn.
    for (int j = 0; j < built.cells.size(); ++j) {
        const QString key = QStringLiteral("%1_%2").arg(i).arg(j);
        const Shot* shot = j < series.shots.size() ? &series.shots[j] : nullptr;
        std::optional<bool> verdict;
        if (shot && m_inputs.spreadMode) {
            // Each cell is judged by the group of all shots up to and including its own. A single
            // shot has no spread, so the first counts as 0.
            const double size = j == 0 ? 0.0 : training::groupSizeMm(series.shots.mid(0, j + 1), false);
            // A size equal to the threshold still passes, and without a threshold every shot does.
            // With a threshold of 10, sizes 0, 8 and 12 give good, good, bad.
            verdict = !(m_inputs.spreadThreshold && size > *m_inputs.spreadThreshold);
        }
        showCell(m, shot, key, false, verdict, built.cells[j]);
    }

    if (!m_inputs.showTotals || series.shots.isEmpty()) {
        // Can be deleted on the spot because a total has no tap callback, so it is not in the
        // middle of one. With no total there the pointer is null and nothing happens.
        delete built.total;
        built.total = nullptr;
        return;
    }
    const QString total = m_inputs.showDecimals ? QString::number(series.decimalTotalScore, 'f', 1)
                                                : QString::number(series.totalScore);
    GridCell::Look look;
    look.text = total;
    look.fontSize = 0.9 * m.scoreFont;
    look.weight = QFont::Bold;
    // The current row is already filled with kLight, so its total needs another colour to stand
    // out.
    look.fill = current ? kGrey : kLight;
    look.border = QColor(255, 255, 255, 90);
    look.borderWidth = 1.0;
    if (built.total) {
        built.total->setLook(look, {});
        return;
    }
    built.total = new GridCell(row);
    built.total->setLook(look, {});
    built.total->setObjectName(QStringLiteral("seriesTotal"));
    // Placed after the full number of columns, not after this row's own cells, so that totals line
    // up under each other when rows differ in length.
    built.total->setGeometry(qRound(m.labelWidth + m.columns * m.cellWidth + 0.25 * m.spacing), qRound(pad),
        qRound(m.totalWidth), qRound(m.cellHeight));
    built.total->show();
}

void SeriesGrid::buildSightingRow(const Metrics& m, const QList<Shot>& shots, QWidget* parent, BuiltSighting& built)
{
    auto* row = new GridRow(kLight, kLight, 0.5, parent);
    built.row = row;
    row->setObjectName(QStringLiteral("sightingRow"));
    const double headerHeight = m.headerHeight;
    const int perLine = m.columns;
    const int lines = static_cast<int>((shots.size() + perLine - 1) / perLine);
    const double pad = 2.0;
    // Three paddings: one between header and cells, two below the last line.
    row->resize(qRound(m.innerWidth), qRound(headerHeight + lines * m.cellHeight + 3 * pad));

    auto* header = new GridRow(kGridSightingBlue, kGridSightingBlue, 0.5, row);
    built.header = header;
    header->setGeometry(0, 0, row->width(), qRound(headerHeight));
    QLabel* title = makeLabel(QStringLiteral("Sighting"), m.labelFont, QFont::DemiBold, Qt::white, header);
    // The label column may be too narrow for the word, so the title takes at least the width it
    // asks for.
    title->setGeometry(0, 0, std::max(qRound(m.labelWidth), title->sizeHint().width()), qRound(headerHeight));

    // Starts empty, so the first showSightingRow() finds a different text and also sizes and
    // places the label.
    QLabel* total = makeLabel(QString(), m.labelFont, QFont::Bold, kGridSightingBlue, header);
    built.total = total;
    total->setObjectName(QStringLiteral("sightingTotal"));
    // The later background declaration overrides the transparent one from makeLabel().
    total->setStyleSheet(
        total->styleSheet() + QStringLiteral("background: white; border-radius: 4px; padding: 0 6px;"));

    auto* eye = new EyeSymbol(row);
    eye->setObjectName(QStringLiteral("sightingEye"));
    eye->setGeometry(0, qRound(headerHeight + pad), qRound(m.labelWidth), qRound(m.cellHeight));
    showSightingRow(m, shots, built);
}

void SeriesGrid::showSightingRow(const Metrics& m, const QList<Shot>& shots, BuiltSighting& built)
{
    const double headerHeight = m.headerHeight;
    const int perLine = m.columns;
    const double pad = 2.0;

    double sum = 0.0;
    for (const Shot& shot : shots) {
        sum += m_inputs.showDecimals ? shot.decimalScore : shot.score;
    }
    const QString totalText
        = m_inputs.showDecimals ? QString::number(sum, 'f', 1) : QString::number(sum, 'f', 0);
    // The label is fitted to its new text before it is moved, because its position is counted back
    // from the header's right edge by its own width, with 4 px to spare.
    if (built.total->text() != totalText) {
        built.total->setText(totalText);
        built.total->adjustSize();
        built.total->move(
            built.header->width() - built.total->width() - 4, qRound((headerHeight - built.total->height()) / 2));
    }

    // Cells go and come at the end of the list, so those that remain keep their index and place.
    while (built.cells.size() > shots.size()) {
        delete built.cells.takeLast();
    }
    while (built.cells.size() < shots.size()) {
        const auto k = built.cells.size();
        auto* cell = new GridCell(built.row);
        cell->setObjectName(QStringLiteral("sighting_cell_%1").arg(k));
        const int line = static_cast<int>(k / perLine);
        const int column = static_cast<int>(k % perLine);
        cell->setGeometry(qRound(m.labelWidth + column * m.cellWidth),
            qRound(headerHeight + pad + line * m.cellHeight), qRound(m.cellWidth), qRound(m.cellHeight));
        cell->show();
        built.cells.append(cell);
    }
    for (qsizetype k = 0; k < shots.size(); ++k) {
        std::optional<bool> verdict;
        if (m_inputs.spreadMode) {
            // Sighting shots are not measured against the threshold and get the good verdict in
            // spread mode.
            verdict = true;
        }
        showCell(m, &shots[k], QStringLiteral("0_0"), true, verdict, built.cells[k]);
    }
}

// Picks the look by mode, first match wins: no shot, spread, challenger, catch me, then the plain
// score. Each call starts from a default look, so nothing carries over from the mode shown before.
void SeriesGrid::showCell(const Metrics& m, const Shot* shot, const QString& key, bool sighting,
    std::optional<bool> spreadVerdict, GridCell* cell)
{
    // The 25 m shot time is kept as a property too.
    const auto show = [cell](const GridCell::Look& look, std::function<void()> onTap) {
        // An invalid QVariant removes a dynamic property. The test avoids doing so for cells that
        // have no time set.
        if (!look.secondLine.isEmpty() || cell->property("time").isValid()) {
            cell->setProperty("time", look.secondLine.isEmpty() ? QVariant() : QVariant(look.secondLine));
        }
        cell->setLook(look, std::move(onTap));
    };
    const double f = m.scoreFont;
    GridCell::Look look;
    look.fontSize = f;
    look.dotCentreSize = 0.6 * f;
    if (!shot) {
        look.text = QStringLiteral("-");
        look.textColour = kGrey;
        look.fontSize = 0.8 * f;
        look.weight = QFont::Normal;
        look.border = kLight;
        look.borderWidth = 1.0;
        show(look, {});
        return;
    }
    const bool showDecimals = m_inputs.showDecimals;
    // A sighting shot follows showDecimals alone, while in spread mode a match shot uses its
    // decimal score regardless.
    const double v = sighting ? (showDecimals ? shot->decimalScore : shot->score)
                              : (showDecimals || m_inputs.spreadMode ? shot->decimalScore : shot->score);
    const QString oneDecimal = withStar(QString::number(v, 'f', 1), *shot);
    const bool revealed = m_revealed.contains(key);
    // Queued: the tap rebuilds the rows, the tapped cell among them.
    const auto tap = [this, key] {
        QMetaObject::invokeMethod(
            this, [this, key] { tapCell(key); }, Qt::QueuedConnection);
    };
    look.highTen = isHighTen(*shot);

    if (m_inputs.spreadMode) {
        // A shot without a verdict counts as good.
        const QColor colour = spreadVerdict.value_or(true) ? kGreen : kRed;
        if (!revealed) {
            look.dot = colour;
            show(look, tap);
            return;
        }
        // Once revealed, the score stands on a neutral fill and the verdict colour is gone until
        // the dot returns.
        look.text = oneDecimal;
        look.fill = kLight;
        look.border = kLight;
        show(look, tap);
        return;
    }
    if (m_inputs.challengerMode) {
        // Stage and scorer are both checked before the call, and if either is missing the shot
        // counts as a miss.
        const bool hit = m_inputs.challengerStage && m_inputs.binaryScorer
            && m_inputs.binaryScorer(*m_inputs.challengerStage, m_inputs.eventType, v);
        const QColor colour = hit ? kGreen : kRed;
        if (!revealed) {
            look.dot = colour;
            show(look, tap);
            return;
        }
        look.text = oneDecimal;
        look.textColour = colour;
        // The faint fill is translucent, so the cell keeps the score in this exact colour instead
        // of adjusting it for contrast.
        look.fill = alpha(colour, 38);
        look.border = colour;
        look.borderWidth = 1.0;
        look.radius = 4.0;
        show(look, tap);
        return;
    }
    // Spread mode has returned above, hence the false passed to scoreText(). A whole score reads
    // "9", or "9.0" with decimals.
    const QString text = sighting ? withStar(v != std::floor(v) || showDecimals ? QString::number(v, 'f', 1)
                                                                                : QString::number(v, 'f', 0),
                             *shot)
                                  : scoreText(*shot, showDecimals, false);
    look.text = text;
    if (m_inputs.catchMeMode && m_inputs.catchMeRequired) {
        const double required = *m_inputs.catchMeRequired;
        // Half a point either way counts as level: with 9.5 required, 10.0 and up is green, 9.0 up
        // to 10.0 orange and anything lower red.
        const QColor colour = v >= required + 0.5 ? kGreen : v >= required - 0.5 ? kOrange : kRed;
        // A high ten gets the full colour, which is opaque, so the cell then picks a readable ink
        // for the text.
        look.fill = look.highTen ? colour : alpha(colour, 50);
        show(look, {});
        return;
    }
    look.fill = look.highTen ? kLight : kDark;
    // Reached in plain mode alone, so the other modes show no time. The score is set smaller here
    // because it has just the upper part of the cell.
    if (training::is25mEvent(m_inputs.eventType) && shot->shotTime) {
        look.fontSize = 0.85 * f;
        look.secondLine = QString::number(*shot->shotTime, 'f', 1) + QLatin1Char('s');
        look.secondFontSize = 0.55 * f;
        look.secondColour = look.highTen ? QColor(255, 255, 255, 179) : kGrey;
    }
    show(look, {});
}

} // namespace tarvex::target

#include "moc_series_grid.cpp"
#include "series_grid.moc"
