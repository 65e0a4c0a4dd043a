/*
 * Shows a grid of lane tiles under a header with title, lane range, relay, clock and link badge.
 * The inputs are the single source: the constructor and setInputs store them and call rebuild,
 * which refreshes the header and picks one of three stacked pages: waiting, the full grid or the
 * lane group pager. The tiles of the full grid sit in no layout; placeGrid sets their geometry
 * with bestGridColumns, after each such rebuild and whenever the grid widget is resized. The free
 * functions need no widget: they choose the columns, word the lane chip and cut a grid down to a
 * range of lanes.
 */
#include "tv/ui/tv_lane_grid_view.h"

#include "shell/responsive_metrics.h"
#include "tv/tv_ws_client.h"
#include "tv/ui/tv_lane_group_pager.h"
#include "tv/ui/tv_lane_tile.h"
#include "tv/ui/tv_link_widgets.h"
#include "tv/ui/tv_ui_kit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::tv
{

namespace
{

// Reads one number from the config. A config that is not an object, a missing key and a value that
// is not a number all give the fallback, so a badly formed step widens the range instead of
// failing.
double stepLaneBound(const Json& config, const char* key, double fallback)
{
    if (!config.is_object()) {
        return fallback;
    }
    const auto it = config.find(key);
    return it != config.end() && it->is_number() ? it->get<double>() : fallback;
}

QLabel* gridHeaderChip(const QString& name, const QColor& colour, double size, QWidget* parent)
{
    QLabel* chip = tvLabel(QString(), colour, tvTextFont(size, QFont::Bold), name, parent);
    // The blue chip gets a faint tint of its own colour; any other colour sits on the panel shade.
    tvSetExtra(chip,
        QStringLiteral("background: %1; border-radius: 8px; padding: 4px 12px;")
            .arg(tvCss(colour == tv_colours::blue ? tvFaded(tv_colours::blue, 0.15) : tv_colours::panel)));
    return chip;
}

} // namespace

// Tries each column count and keeps two winners: the largest tile with a width-to-height ratio
// from 1.2 to 4.5, and the largest of any ratio as a reserve. For 4 tiles in 1000 × 600 without
// spacing, 1 column gives 1000 × 150, ratio 6.67, too flat. 2 columns give 500 × 300, ratio 1.67,
// which fits. 3 and 4 columns are too narrow, so 2 wins.
GridFit bestGridColumns(int tiles, double width, double height, double spacing)
{
    std::optional<GridFit> fitting;
    double fittingArea = 0.0;
    std::optional<GridFit> largest;
    double largestArea = 0.0;
    for (int columns = 1; columns <= tiles; ++columns) {
        // Rounds up so that a partly filled last row still counts: 5 tiles in 2 columns need 3
        // rows.
        const int rows = (tiles + columns - 1) / columns;
        const double w = (width - (columns - 1) * spacing) / columns;
        const double h = (height - (rows - 1) * spacing) / rows;
        // The gaps alone can use up the space when there are many columns or rows; such a split
        // has no usable tile.
        if (w <= 0 || h <= 0) {
            continue;
        }
        const double aspect = w / h;
        const double area = w * h;
        // The strict comparison keeps the earlier candidate on equal area, so fewer columns win a
        // tie.
        if (aspect >= 1.2 && aspect <= 4.5 && (!fitting || area > fittingArea)) {
            fitting = GridFit { columns, aspect };
            fittingArea = area;
        }
        if (!largest || area > largestArea) {
            largest = GridFit { columns, aspect };
            largestArea = area;
        }
    }
    if (fitting) {
        return *fitting;
    }
    // No ratio fitted, so the largest tile is used. With no tiles or no room there is no candidate
    // at all and a default GridFit is returned.
    return largest.value_or(GridFit {});
}

std::optional<QString> laneRangeChipText(const QList<display_protocol::TvGridLane>& lanes)
{
    if (lanes.isEmpty()) {
        return std::nullopt;
    }
    int lowest = lanes.first().lane;
    int highest = lowest;
    // Scans all lanes because they need not arrive sorted.
    for (const display_protocol::TvGridLane& lane : lanes) {
        lowest = std::min(lowest, lane.lane);
        highest = std::max(highest, lane.lane);
    }
    if (lowest == highest) {
        return QStringLiteral("Lane %1").arg(lowest);
    }
    // The last number counts the lanes present, not the width of the range: lanes 1, 3 and 7 give
    // "Lanes 1–7 · 3".
    return QStringLiteral("Lanes %1–%2 · %3").arg(lowest).arg(highest).arg(lanes.size());
}

display_protocol::TvGridData gridForStep(
    const display_protocol::TvGridData& grid, const std::optional<Json>& config)
{
    if (!config) {
        return grid;
    }
    // Both ends are inclusive and each falls back on its own: a config with only fromLane 5 keeps
    // lanes 5 to 999. If from is above to, no lane is left.
    const double from = stepLaneBound(*config, "fromLane", 1);
    const double to = stepLaneBound(*config, "toLane", 999);
    display_protocol::TvGridData picked;
    picked.event = grid.event;
    picked.relay = grid.relay;
    for (const display_protocol::TvGridLane& lane : grid.lanes) {
        if (lane.lane >= from && lane.lane <= to) {
            picked.lanes.append(lane);
        }
    }
    return picked;
}

TvLaneGridView::TvLaneGridView(Inputs inputs, int pagePeriodMs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const TvViewFrame frame = tvViewFrame(
        this, QStringLiteral("tv_lane_grid_view"), QStringLiteral("tv_grid_header"), m_inputs.back);
    QVBoxLayout* column = frame.column;
    QWidget* header = frame.header;
    QHBoxLayout* headerRow = frame.headerRow;
    const int pad = qRound(m.cardPadding());
    tvPadViewHeader(headerRow, pad);
    headerRow->setSpacing(qRound(m.spacing()));
    headerRow->addWidget(
        tvLabel(QStringLiteral("▦"), tv_colours::blue, tvTextFont(m.iconSize()), {}, header));
    m_title = tvLabel(
        QString(), Qt::white, tvTextFont(m.titleFontSize(), QFont::Bold), QStringLiteral("tv_title"), header);
    headerRow->addWidget(m_title, 1);
    m_lanesChip
        = gridHeaderChip(QStringLiteral("tv_lanes_chip"), Qt::white, m.captionFontSize() * 1.2, header);
    headerRow->addWidget(m_lanesChip);
    m_relayChip = gridHeaderChip(
        QStringLiteral("tv_relay_chip"), tv_colours::blue, m.captionFontSize() * 1.2, header);
    headerRow->addWidget(m_relayChip);
    m_clock = new TvIconChip(QStringLiteral("tv_clock"), header);
    headerRow->addWidget(m_clock);
    m_badge = new TvLinkBadge(m_inputs.client, header);
    headerRow->addWidget(m_badge);
    column->addWidget(header);

    m_body = new QStackedWidget(this);
    m_waiting = tvLabel(QStringLiteral("Waiting for lane data..."), tvFaded(Qt::white, tv_shades::dim),
        tvTextFont(m.titleFontSize()), QStringLiteral("tv_grid_waiting"), m_body);
    m_waiting->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_waiting);
    m_grid = new QWidget(m_body);
    m_grid->setObjectName(QStringLiteral("tv_lane_grid"));
    // The tiles have no layout to move them, so the view watches the grid page for size changes
    // and places them itself.
    m_grid->installEventFilter(this);
    m_body->addWidget(m_grid);
    auto* pagerPage = new QWidget(m_body);
    auto* pagerColumn = new QVBoxLayout(pagerPage);
    pagerColumn->setContentsMargins(pad, pad, pad, pad);
    m_pager = new TvLaneGroupPager(pagePeriodMs, pagerPage);
    m_pager->setSpacing(m.spacing());
    pagerColumn->addWidget(m_pager);
    m_body->addWidget(pagerPage);
    column->addWidget(m_body, 1);

    // Created after the header and the body, because Qt stacks later siblings on top and the
    // overlay has to cover both.
    m_overlay = new TvReconnectOverlay(m_inputs.client, m_inputs.mainMenu, this);
    // Comes last because it writes to the header widgets and the pages, which must all exist by
    // then.
    rebuild();
}

TvLaneGridView::~TvLaneGridView() = default;

void TvLaneGridView::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    // The badge and the overlay hold a client of their own, so a changed one has to be handed to
    // them; rebuild does not do it.
    m_badge->setClient(m_inputs.client);
    m_overlay->setClient(m_inputs.client);
    m_overlay->setMainMenu(m_inputs.mainMenu);
    rebuild();
}

QString TvLaneGridView::titleText() const
{
    return m_title->text();
}

std::optional<QString> TvLaneGridView::lanesChipText() const
{
    // isVisibleTo asks whether the chip would show if the view were shown. isVisible would report
    // false for a view not yet on screen, and the text would seem missing.
    return m_lanesChip->isVisibleTo(this) ? std::optional<QString>(m_lanesChip->text()) : std::nullopt;
}

std::optional<QString> TvLaneGridView::relayChipText() const
{
    return m_relayChip->isVisibleTo(this) ? std::optional<QString>(m_relayChip->text()) : std::nullopt;
}

std::optional<QString> TvLaneGridView::clockText() const
{
    return m_clock->isVisibleTo(this) ? std::optional<QString>(m_clock->text()) : std::nullopt;
}

bool TvLaneGridView::waitingShown() const
{
    return m_body->currentWidget() == m_waiting;
}

QList<const TvLaneTile*> TvLaneGridView::gridTiles() const
{
    QList<const TvLaneTile*> tiles;
    // The tiles stay alive while another page is in front, so without this test the list would
    // hold tiles nobody sees.
    if (m_body->currentWidget() == m_grid) {
        for (const TvLaneTile* tile : m_tiles) {
            tiles.append(tile);
        }
    }
    return tiles;
}

bool TvLaneGridView::eventFilter(QObject* watched, QEvent* event)
{
    // When the resize event arrives the widget already has its new size, so placeGrid can read it.
    // The event is then passed on, not consumed.
    if (watched == m_grid && event->type() == QEvent::Resize) {
        placeGrid();
    }
    return QWidget::eventFilter(watched, event);
}

// Brings the whole view in line with m_inputs and can be called repeatedly. The header comes
// first, since the page choice below returns early for the waiting page and the pager.
void TvLaneGridView::rebuild()
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const auto& grid = m_inputs.grid;
    m_title->setText(grid ? grid->event : QStringLiteral("ALL LANES"));
    const QList<display_protocol::TvGridLane> lanes
        = grid ? grid->lanes : QList<display_protocol::TvGridLane>();
    const std::optional<QString> chip = laneRangeChipText(lanes);
    m_lanesChip->setText(chip.value_or(QString()));
    m_lanesChip->setVisible(chip.has_value());
    m_relayChip->setText(grid ? QStringLiteral("Relay %1").arg(grid->relay) : QString());
    // A relay of 0 or less hides the chip, although its text is set.
    m_relayChip->setVisible(grid && grid->relay > 0);

    // The separate timer takes precedence over the one inside the grid; with neither, the clock is
    // hidden.
    const std::optional<display_protocol::TvTimerUpdate> clock
        = m_inputs.timer ? m_inputs.timer : (grid ? grid->timer : std::nullopt);
    m_clock->setVisible(clock.has_value());
    if (clock) {
        m_clockPaused = clock->isPaused;
        m_clockColour = clock->isPaused ? tv_colours::orange : tv_colours::blue;
        m_clock->setContent(clock->isPaused ? TvIconChip::Symbol::pause : TvIconChip::Symbol::timer,
            display_protocol::tvClockText(*clock), m_clockColour, tvFaded(m_clockColour, 0.2),
            tvClockFont(m.bodyFontSize()));
    }

    if (lanes.isEmpty()) {
        m_body->setCurrentWidget(m_waiting);
        return;
    }
    if (m_inputs.laneGroup) {
        m_pager->setLanes(lanes);
        // The stack holds the padded page around the pager, not the pager itself, so the parent is
        // the widget to select.
        m_body->setCurrentWidget(m_pager->parentWidget());
        return;
    }
    // Tiles are reused and only the difference is made or deleted, so an update with the same
    // number of lanes creates no widgets. Going from 6 lanes to 4 deletes the last two, and the
    // rest get new content below.
    while (m_tiles.size() > lanes.size()) {
        delete m_tiles.takeLast();
    }
    while (m_tiles.size() < lanes.size()) {
        auto* tile = new TvLaneTile(m_grid);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        tile->show();
        m_tiles.append(tile);
    }
    for (int i = 0; i < lanes.size(); ++i) {
        m_tiles.at(i)->setLane(lanes.at(i));
    }
    m_body->setCurrentWidget(m_grid);
    // Needed besides the event filter: a change in the number of tiles does not resize the grid
    // page, so no resize event would place them.
    placeGrid();
}

void TvLaneGridView::placeGrid()
{
    if (m_tiles.isEmpty()) {
        return;
    }
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const double pad = m.cardPadding();
    const double gap = m.spacing();
    const QRectF area = QRectF(m_grid->rect()).adjusted(pad, pad, -pad, -pad);
    const int n = static_cast<int>(m_tiles.size());
    m_fit = bestGridColumns(n, area.width(), area.height(), gap);
    const double w = (area.width() - (m_fit.columns - 1) * gap) / m_fit.columns;
    // The aspect came from the same area and gap, so this gives back the height at which all rows
    // fill the area.
    const double h = w / m_fit.aspect;
    for (int i = 0; i < n; ++i) {
        // Fills row by row: with 3 columns, index 4 lands in row 1, column 1, both counted from 0.
        const int row = i / m_fit.columns;
        const int col = i % m_fit.columns;
        // std::max keeps the size from going negative when padding and gaps exceed the page.
        // Rounding happens once per tile from the exact position, so errors do not add up across a
        // row.
        m_tiles.at(i)->setGeometry(QRectF(
            area.left() + col * (w + gap), area.top() + row * (h + gap), std::max(0.0, w), std::max(0.0, h))
                                       .toRect());
    }
}

} // namespace tarvex::tv

#include "moc_tv_lane_grid_view.cpp"
