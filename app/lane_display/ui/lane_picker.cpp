/*
 * Shows a page of lane tiles above a field for typing a lane number; both ways end in the
 * laneChosen signal. A change of the status list or of the show-all box leads to rebuildGrid,
 * which throws the tiles away, makes new ones from currentEntries and has placeTiles lay them out.
 * A resize calls placeTiles alone, so the tiles themselves stay. The picker also works without a
 * status list: the grid is then empty until the box is ticked.
 */
#include "lane_display/ui/lane_picker.h"

#include "lane_display/ui/lane_page_frame.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "solo/views/panel_style.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::lane_display
{

namespace
{

constexpr int kLaneTileSize = 110;
constexpr int kLaneTileGap = 8;
const QColor kLanePickerAccent { 0x18, 0xFF, 0xFF };

} // namespace

LanePicker::LanePicker(QString controllerAddress, LaneStatusList* statuses, int laneCount, QWidget* parent)
    : QWidget(parent)
    , m_address(std::move(controllerAddress))
    , m_statuses(statuses)
    , m_laneCount(laneCount)
{
    setObjectName(QStringLiteral("lanePicker"));
    QVBoxLayout* outer = lanePageColumn(this, Qt::black);
    outer->addLayout(lanePageTitleBar(
        this, QStringLiteral("Pick your lane"), QStringLiteral("lanePickerTitle"),
        QStringLiteral("lanePickerBack"), [this] { Q_EMIT backRequested(); },
        solo::styledLabel(QStringLiteral("ctrl ") + m_address + QStringLiteral(" · --dBm"), 13, 400,
            laneSurface::muted, this, QStringLiteral("lanePickerController"))));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("lanePickerScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: black; }"));
    auto* body = new QWidget(scroll);
    body->setStyleSheet(QStringLiteral("background: black;"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 24);
    column->setSpacing(16);

    m_waiting = solo::styledLabel(QStringLiteral("Waiting for Controller to configure lanes…"), 16, 400,
        laneSurface::muted, body, QStringLiteral("lanePickerWaiting"));
    m_waiting->setAlignment(Qt::AlignCenter);
    column->addWidget(m_waiting);

    m_grid = new QWidget(body);
    m_grid->setObjectName(QStringLiteral("lanePickerGrid"));
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(kLaneTileGap);
    // Without an alignment the grid would spread over the whole width and pull the tiles of a row
    // apart.
    m_gridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_grid);

    m_toggle = new QCheckBox(QStringLiteral("Show all %1 lanes").arg(m_laneCount), body);
    m_toggle->setObjectName(QStringLiteral("lanePickerShowAll"));
    m_toggle->setStyleSheet(QStringLiteral("QCheckBox { color: white; font-size: 15px; }"));
    connect(m_toggle, &QCheckBox::toggled, this, [this](bool on) { setShowAll(on); });
    column->addWidget(m_toggle);

    auto* rule = new QFrame(body);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: %1;").arg(laneCss(laneSurface::border)));
    column->addWidget(rule);
    column->addWidget(solo::styledLabel(QStringLiteral("Or enter lane number directly:"), 15, 400, Qt::white,
        body, QStringLiteral("lanePickerEnter")));

    auto* entry = new QHBoxLayout;
    m_field = new QLineEdit(body);
    m_field->setObjectName(QStringLiteral("lanePickerField"));
    m_field->setPlaceholderText(QStringLiteral("__"));
    // A hint to the on-screen keyboard, not a filter: letters can still arrive from a real
    // keyboard, and submitTypedLane has to cope with them.
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    m_field->setFixedWidth(120);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: white; font-size: 28px;"
                                          " font-weight: 700; border: 1px solid %2; border-radius: 8px; }")
                               .arg(laneCss(laneSurface::card), laneCss(laneSurface::border)));
    connect(m_field, &QLineEdit::returnPressed, this, [this] { submitTypedLane(); });
    entry->addWidget(m_field);
    auto* go = new QPushButton(QStringLiteral("Connect →"), body);
    go->setObjectName(QStringLiteral("lanePickerConnect"));
    go->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: black; border: none; border-radius: 8px;"
                       " padding: 10px 20px; font-weight: 700; }")
            .arg(laneCss(kLanePickerAccent)));
    connect(go, &QPushButton::clicked, this, [this] { submitTypedLane(); });
    entry->addWidget(go);
    entry->addStretch(1);
    column->addLayout(entry);
    column->addStretch(1);

    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // Added after the grid and the waiting text exist, because rebuildGrid uses both as soon as
    // the list reports a change.
    if (m_statuses != nullptr) {
        m_statusListener = m_statuses->addListener([this](const QList<LaneStatusEntry>&) { rebuildGrid(); });
    }
    rebuildGrid();
}

LanePicker::~LanePicker()
{
    // The listener captures this picker, so it must be gone from the list before the picker is.
    if (m_statuses != nullptr) {
        m_statuses->removeListener(m_statusListener);
    }
}

void LanePicker::setShowAll(bool showAll)
{
    // The box and m_showAll are kept equal by sending a call through the box first. With the box
    // clear, setShowAll(true) ticks it, toggled calls back with true, the box now matches, and
    // that inner call stores the flag and rebuilds once.
    if (m_toggle->isChecked() != showAll) {
        m_toggle->setChecked(showAll); // comes back through toggled
        return;
    }
    if (m_showAll == showAll) {
        return;
    }
    m_showAll = showAll;
    rebuildGrid();
}

QList<LaneStatusEntry> LanePicker::currentEntries() const
{
    const QList<LaneStatusEntry> statuses
        = m_statuses != nullptr ? m_statuses->value() : QList<LaneStatusEntry> {};
    return m_showAll ? allLanesView(statuses, m_laneCount) : statuses;
}

QList<int> LanePicker::shownLanes() const
{
    QList<int> lanes;
    for (const QWidget* tile : m_tiles) {
        lanes.append(tile->property("lane").toInt());
    }
    return lanes;
}

void LanePicker::submitTypedLane()
{
    // Text that gives no lane is dropped without a message and stays in the field for correcting.
    if (const std::optional<int> lane = parseLaneEntry(m_field->text(), m_laneCount)) {
        Q_EMIT laneChosen(*lane);
    }
}

void LanePicker::rebuildGrid()
{
    for (QWidget* tile : std::as_const(m_tiles)) {
        // Out of the tree now, deleted later: a tile may be what is calling.
        tile->hide();
        tile->setParent(nullptr);
        tile->deleteLater();
    }
    m_tiles.clear();
    // Zero matches no real column count, which is at least 1, so placeTiles cannot take its early
    // return and leave the new tiles unplaced.
    m_columns = 0;
    const QList<LaneStatusEntry> entries = currentEntries();
    m_waiting->setVisible(entries.isEmpty());
    m_grid->setVisible(!entries.isEmpty());
    for (const LaneStatusEntry& entry : entries) {
        auto* tile = new QPushButton(m_grid);
        tile->setObjectName(QStringLiteral("laneTile_%1").arg(entry.lane));
        tile->setProperty("lane", entry.lane);
        tile->setFixedSize(kLaneTileSize, kLaneTileSize);
        tile->setCursor(Qt::PointingHandCursor);
        tile->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 10px; }")
                .arg(laneCss(laneSurface::card), laneCss(laneSurface::border)));
        auto* stack = new QVBoxLayout(tile);
        stack->setContentsMargins(4, 8, 4, 8);
        stack->setSpacing(2);
        auto* number = solo::styledLabel(
            QString::number(entry.lane), 34, 800, Qt::white, tile, QStringLiteral("laneTileNumber"));
        auto* rule = solo::styledLabel(QStringLiteral("──"), 12, 400, laneSurface::muted, tile);
        auto* state = solo::styledLabel(QStringLiteral("open"), 12, 400, laneSurface::muted, tile);
        for (QLabel* label : { number, rule, state }) {
            label->setAlignment(Qt::AlignCenter);
            // The labels cover the button; letting the mouse through them is what makes a press on
            // the number count as a press on the tile.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            stack->addWidget(label);
        }
        // Copied out, as entry refers into a list that ends with this method while the click comes
        // later.
        const int lane = entry.lane;
        connect(tile, &QPushButton::clicked, this, [this, lane] { Q_EMIT laneChosen(lane); });
        m_tiles.append(tile);
    }
    placeTiles();
}

void LanePicker::placeTiles()
{
    // The 32 is the column's left and right margin, 16 each. A row of n tiles has n - 1 gaps, so
    // one gap is added before dividing: a width of 600 leaves 568, and 576 / 118 gives 4 columns.
    // Four tiles take 464; a fifth would need 582.
    const int available = qMax(kLaneTileSize, width() - 32);
    const int columns = qMax(1, (available + kLaneTileGap) / (kLaneTileSize + kLaneTileGap));
    // Most resizes leave the count as it was, and then the tiles need no new cells.
    if (columns == m_columns) {
        return;
    }
    m_columns = columns;
    // Taken out of their old cells first, since they are added again below under the new count.
    for (QWidget* tile : std::as_const(m_tiles)) {
        m_gridLayout->removeWidget(tile);
    }
    for (int i = 0; i < m_tiles.size(); ++i) {
        // Row by row from the left: with 4 columns, the tile at index 5 goes to row 1, column 1.
        m_gridLayout->addWidget(m_tiles[i], i / columns, i % columns);
    }
}

void LanePicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

} // namespace tarvex::lane_display

#include "moc_lane_picker.cpp"
