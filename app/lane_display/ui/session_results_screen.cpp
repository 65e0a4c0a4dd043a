/*
 * Fills and arranges the closing page of a session from one DisplayState. The free functions work
 * out text lines, index ranges and tile boxes without touching a widget, and the two widget
 * classes put those results on screen. A state change runs SessionResultsScreen::refresh(), which
 * hands the same state and decimal flag to the header, the large target and the series grid, then
 * calls arrange(). The two halves of the body and the grid's tiles sit in no layout, so their
 * boxes are set by hand and must be set again after each change of size or of the tile set.
 */
#include "lane_display/ui/session_results_screen.h"

#include "lane_display/display_state_service.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/shooting_rules.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/icon_kit.h"
#include "solo/views/panel_style.h"
#include "target/ui/zoomable_target_view.h"
#include "training/event_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvex::lane_display
{

namespace
{

const QColor kResultGreen { 0x3F, 0xB9, 0x50 };
const QColor kSeriesBlue { 0x58, 0xA6, 0xFF };

// Adds up the half-open range [from, to), so an empty range gives "0" or "0.0". The bounds are not
// checked here; callers pass ranges that lie inside the list.
QString seriesSumText(const QList<training::Shot>& shots, int from, int to, bool decimal)
{
    if (decimal) {
        double sum = 0.0;
        for (int i = from; i < to; ++i) {
            sum += shots[i].decimalScore;
        }
        // Rounding once, after the sum, keeps the small binary errors of the additions out of the
        // text: 10.4 + 9.8 reads "20.2".
        return QString::number(sum, 'f', 1);
    }
    int sum = 0;
    for (int i = from; i < to; ++i) {
        sum += shots[i].score;
    }
    return QString::number(sum);
}

// The name does double duty as object name and as style selector, which keeps the background on
// the card itself and off the labels inside it.
QWidget* resultCard(QWidget* parent, const QString& name)
{
    auto* card = new QWidget(parent);
    card->setObjectName(name);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#%1 { background: %2; border-radius: 12px; }").arg(name, laneCss(laneSurface::card)));
    return card;
}

} // namespace

// Shots of 10, 9 and 10 with one inner ten give "FINAL  29-1x" in integer scoring; no shots give
// "FINAL  0".
QString finalResultLine(const DisplayState& state, bool decimal)
{
    const QList<training::Shot>& shots = state.matchShots;
    QString line
        = QStringLiteral("FINAL  ") + seriesSumText(shots, 0, static_cast<int>(shots.size()), decimal);
    const auto innerTens
        = std::count_if(shots.begin(), shots.end(), [](const training::Shot& s) { return s.isInnerTen; });
    if (innerTens > 0) {
        line += QStringLiteral("-") + QString::number(innerTens) + QStringLiteral("x");
    }
    return line;
}

// Parts that are absent are left out before the join, so no separator is left dangling. The bib is
// looked at only when there is a shooter, and with neither shooter nor event the line is empty.
QString resultInfoLine(const DisplayState& state)
{
    QStringList parts;
    if (state.shooter) {
        parts << state.shooter->name;
        if (state.shooter->bibNumber) {
            parts << QStringLiteral("BIB ") + QString::number(*state.shooter->bibNumber);
        }
    }
    if (state.event) {
        parts << state.event->name;
    }
    return parts.join(QStringLiteral(" · "));
}

SeriesGridLayout seriesGridLayout(int seriesCount, QSize area, int spacing)
{
    SeriesGridLayout grid;
    // Leaves the layout empty and keeps a zero column count out of the divisions below.
    if (seriesCount <= 0) {
        return grid;
    }
    // One or two series share a single row. From three on, an area wider than tall gets three
    // columns, and a square or tall one gets two.
    grid.columns = seriesCount <= 2 ? seriesCount : (area.width() > area.height() ? 3 : 2);
    // Rounds up so that a partly filled last row counts: 7 series in 3 columns give (7 + 2) / 3 =
    // 3 rows.
    grid.rows = (seriesCount + grid.columns - 1) / grid.columns;
    // The gaps come off first, then the rest is shared out. Six series in 616 x 408 with spacing 8
    // get 3 columns of (616 - 16) / 3 = 200 and 2 rows of (408 - 8) / 2 = 200.
    const double w = (area.width() - (grid.columns - 1) * spacing) / double(grid.columns);
    const double h = (area.height() - (grid.rows - 1) * spacing) / double(grid.rows);
    for (int j = 0; j < seriesCount; ++j) {
        const int col = j % grid.columns;
        const int row = j / grid.columns;
        // Each position is rounded from the exact value, so fractions don't add up along a row,
        // while the sizes are rounded down, so neighbours keep at least the full spacing between
        // them.
        grid.tiles.append(QRect(int(std::lround(col * (w + spacing))), int(std::lround(row * (h + spacing))),
            int(std::floor(w)), int(std::floor(h))));
    }
    return grid;
}

QList<std::pair<int, int>> seriesTileRanges(int shotCount, int seriesSize)
{
    QList<std::pair<int, int>> ranges;
    // A step of zero or less would keep the loop below from ending.
    if (seriesSize <= 0) {
        return ranges;
    }
    for (int from = 0; from < shotCount; from += seriesSize) {
        // The last range may be short: 25 shots in tens give [0, 10), [10, 20) and [20, 25).
        ranges.append({ from, std::min(from + seriesSize, shotCount) });
    }
    return ranges;
}

SeriesResultsGrid::SeriesResultsGrid(QWidget* parent)
    : QWidget(parent)
    , m_empty(solo::styledLabel(QStringLiteral("No match shots"), 16, 400, laneSurface::muted, this,
          QStringLiteral("seriesGridEmpty")))
{
    setObjectName(QStringLiteral("seriesResultsGrid"));
    m_empty->setAlignment(Qt::AlignCenter);
}

// Builds the tiles anew on each call rather than updating them, so no pointer to a tile may be
// kept across it.
void SeriesResultsGrid::setState(const DisplayState& state, bool decimal)
{
    qDeleteAll(m_tiles);
    // The list still holds the deleted pointers until this line, so it has to come before place()
    // or the loop can use it.
    m_tiles.clear();
    const training::EventType event = state.displayEventType();
    const int size = training::shotsPerSeriesForEvent(event);
    const QList<training::Shot>& shots = state.matchShots;
    const QList<std::pair<int, int>> ranges = seriesTileRanges(static_cast<int>(shots.size()), size);
    for (int j = 0; j < ranges.size(); ++j) {
        const auto [from, to] = ranges[j];
        // The index makes each tile's name, and with it its style selector, its own.
        QWidget* tile = resultCard(this, QStringLiteral("seriesTile%1").arg(j));
        auto* column = new QVBoxLayout(tile);
        column->setContentsMargins(8, 6, 8, 6);
        column->setSpacing(4);
        auto* header = new QHBoxLayout;
        header->addWidget(solo::styledLabel(QStringLiteral("S") + QString::number(j + 1), 14, 800,
            kSeriesBlue, tile, QStringLiteral("seriesTileName")));
        header->addStretch();
        header->addWidget(solo::styledLabel(seriesSumText(shots, from, to, decimal), 14, 800,
            laneSurface::text, tile, QStringLiteral("seriesTileTotal")));
        column->addLayout(header);
        target::ZoomableTargetView::Inputs inputs;
        inputs.shots = shots.mid(from, to - from);
        inputs.event = event;
        inputs.interactive = false;
        // Carries the numbering on from the series before: with ten shots a series, the third tile
        // has offset 20.
        inputs.shotNumberOffset = j * size;
        auto* view = new target::ZoomableTargetView(inputs, tile);
        view->setObjectName(QStringLiteral("seriesTileTarget"));
        column->addWidget(view, 1);
        tile->setProperty("shotCount", to - from);
        m_tiles.append(tile);
        // A child made after its parent is on screen stays hidden until it is shown explicitly.
        tile->show();
    }
    m_empty->setVisible(m_tiles.isEmpty());
    // New tiles don't resize the grid, so no resize event would place them.
    place();
}

void SeriesResultsGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void SeriesResultsGrid::place()
{
    m_empty->setGeometry(rect());
    // The layout holds one box per tile, which is what makes the index in the loop below valid.
    m_layout = seriesGridLayout(static_cast<int>(m_tiles.size()), size());
    for (int j = 0; j < m_tiles.size(); ++j) {
        m_tiles[j]->setGeometry(m_layout.tiles[j]);
    }
}

SessionResultsScreen::SessionResultsScreen(
    DisplayStateService& service, std::function<void()> onDisconnect, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_onDisconnect(std::move(onDisconnect))
{
    setObjectName(QStringLiteral("sessionResultsScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, laneSurface::background);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);

    QWidget* header = resultCard(this, QStringLiteral("resultHeaderCard"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    auto* done = new QLabel(header);
    done->setObjectName(QStringLiteral("resultSign"));
    done->setPixmap(shell::kitIcon(shell::KitIcon::check, kResultGreen, 28).pixmap(28, 28));
    row->addWidget(done);
    m_result = solo::styledLabel(QString(), 30, 800, kResultGreen, header, QStringLiteral("resultLine"));
    row->addWidget(m_result);
    // The result line keeps its whole width; the information line is fitted to what its own
    // width is once laid out (the header's first layout comes only as the screen shows).
    m_result->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_info = new shell::ElidedLinesLabel(QString(), 1, header);
    m_info->setObjectName(QStringLiteral("resultInfo"));
    solo::styleLabel(m_info, 15, 400, laneSurface::muted);
    m_info->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_info, 1);
    auto* disconnectButton = new QPushButton(QStringLiteral("Disconnect"), header);
    disconnectButton->setObjectName(QStringLiteral("resultDisconnect"));
    disconnectButton->setIcon(shell::kitIcon(shell::KitIcon::linkOff, laneSurface::text, 18));
    disconnectButton->setIconSize(QSize(18, 18));
    disconnectButton->setFlat(true);
    // The callback may be empty, and calling an empty std::function throws.
    connect(disconnectButton, &QPushButton::clicked, this, [this] {
        if (m_onDisconnect) {
            m_onDisconnect();
        }
    });
    row->addWidget(disconnectButton);
    layout->addWidget(header);

    auto* bodyHolder = new QWidget(this);
    bodyHolder->setObjectName(QStringLiteral("resultBody"));
    m_allCard = resultCard(bodyHolder, QStringLiteral("allShotsCard"));
    auto* allColumn = new QVBoxLayout(m_allCard);
    allColumn->setContentsMargins(10, 8, 10, 10);
    m_allHeader = solo::styledLabel(
        QString(), 13, 800, laneSurface::muted, m_allCard, QStringLiteral("allShotsHeader"));
    QFont spaced = m_allHeader->font();
    // The style's own size, so the font set here is the one drawn.
    spaced.setPixelSize(13);
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    m_allHeader->setFont(spaced);
    allColumn->addWidget(m_allHeader);
    m_allView = new target::ZoomableTargetView({}, m_allCard);
    m_allView->setObjectName(QStringLiteral("allShotsTarget"));
    allColumn->addWidget(m_allView, 1);
    m_grid = new SeriesResultsGrid(bodyHolder);
    // The body gets its size from the screen's layout, which can change it without a resize of the
    // screen itself, so its resize events are watched as well.
    bodyHolder->installEventFilter(this);
    layout->addWidget(bodyHolder, 1);

    // The service is held by reference and must outlive the screen; the connection itself ends
    // with the screen.
    connect(&m_service, &DisplayStateService::stateChanged, this, [this] { refresh(); });
    // Needs all the labels, the target view and the grid made above, as it writes to each of them.
    refresh();
}

QString SessionResultsScreen::resultText() const
{
    return m_result->text();
}

QString SessionResultsScreen::infoText() const
{
    return m_info->text();
}

void SessionResultsScreen::refresh()
{
    const DisplayState& state = m_service.state();
    const bool decimal = displayUsesDecimal(state);
    m_result->setText(finalResultLine(state, decimal));
    m_info->setFullText(resultInfoLine(state));
    m_info->setToolTip(resultInfoLine(state));
    m_allHeader->setText(
        QStringLiteral("ALL ") + QString::number(state.matchShots.size()) + QStringLiteral(" SHOTS"));
    target::ZoomableTargetView::Inputs all;
    all.shots = state.matchShots;
    all.event = state.displayEventType();
    all.interactive = true;
    // The member is a plain QWidget pointer; the cast holds because the constructor puts a
    // ZoomableTargetView there.
    static_cast<target::ZoomableTargetView*>(m_allView)->setInputs(all);
    m_grid->setState(state, decimal);
    arrange();
}

void SessionResultsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

bool SessionResultsScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_allCard->parentWidget() && event->type() == QEvent::Resize) {
        arrange();
    }
    // Passes the event on, so the body still handles its own resize after the halves have been
    // placed.
    return QWidget::eventFilter(watched, event);
}

void SessionResultsScreen::arrange()
{
    QWidget* body = m_allCard->parentWidget();
    const QRect area = body->rect();
    // Goes by the whole screen, not the body, whose height lacks the header and could read as
    // landscape on a slightly tall screen.
    m_landscape = width() > height();
    constexpr int gap = 12;
    if (m_landscape) {
        // A body 1112 wide gives the large target (1112 - 12) * 5 / 11 = 500 and the grid the
        // remaining 600, starting at 512. The grid's width is found by subtraction, so it takes up
        // what the integer division drops.
        const int allWidth = (area.width() - gap) * 5 / 11;
        m_allCard->setGeometry(0, 0, allWidth, area.height());
        m_grid->setGeometry(allWidth + gap, 0, area.width() - allWidth - gap, area.height());
    } else {
        // The same split by height, 5 to 4: a body 912 high gives 500 above and 400 below the gap.
        const int allHeight = (area.height() - gap) * 5 / 9;
        m_allCard->setGeometry(0, 0, area.width(), allHeight);
        m_grid->setGeometry(0, allHeight + gap, area.width(), area.height() - allHeight - gap);
    }
}

} // namespace tarvex::lane_display

#include "moc_session_results_screen.cpp"
