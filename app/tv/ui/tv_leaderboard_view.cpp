/*
 * Draws a ranked table of shooters for a television and keeps it in step with the inputs it is
 * handed. A call to setInputs replaces those inputs and ends in rebuild, which refreshes the
 * title, tag and clock, picks the waiting panel or the table, and goes on to updateRows when the
 * data serial differs from the one last built. updateRows matches the new rankings to the rows
 * held in m_rowSlots by key, then updates or builds each one and puts it in order. Apart from
 * that, tick moves m_offset down to the end, m_returnDelay holds it there and m_return glides it
 * back, with m_paused keeping tick idle meanwhile.
 */
#include "tv/ui/tv_leaderboard_view.h"

#include "shell/responsive_metrics.h"
#include "tv/tv_ws_client.h"
#include "tv/ui/tv_bio_chip.h"
#include "tv/ui/tv_link_widgets.h"
#include "tv/ui/tv_ui_kit.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::tv
{

namespace
{

// Fixed column widths in pixels. The shooter column has none here because it stretches over
// whatever the fixed ones leave.
struct BoardWidths {
    int rank;
    int lane;
    int bib;
    int series;
    int total;
    int extra;
};

// Header labels and row cells both take their widths from here, which is what lines them up. The
// choice of set is also part of the header signature and of the row shape, so when it changes the
// next updateRows builds both again.
BoardWidths boardWidths(bool large)
{
    return large ? BoardWidths { 70, 60, 60, 80, 120, 70 } : BoardWidths { 45, 40, 40, 55, 80, 48 };
}

// The longest series list decides the number of columns for the whole table: rows with 2, 4 and 3
// scores give 4 columns, and the shorter rows fill up with "-". Without rankings the result is 0.
int seriesColumnsOf(const display_protocol::TvLeaderboardData& data)
{
    qsizetype columns = 0;
    for (const display_protocol::TvRankingEntry& row : data.rankings) {
        columns = std::max(columns, row.seriesScores.size());
    }
    return static_cast<int>(columns);
}

// The usual ease-in-out curve: slow at both ends, fastest in the middle. The last point has to be
// (1, 1) for the animation to arrive at its end value.
QEasingCurve boardEaseInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// A width of 0 means no fixed width: the label then takes its size from the layout around it.
QLabel* boardCell(const QString& text, const QColor& colour, const QFont& font, int width,
    Qt::Alignment align, QWidget* parent)
{
    QLabel* label = tvLabel(text, colour, font, {}, parent);
    if (width > 0) {
        label->setFixedWidth(width);
    }
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// A label's text and colour, each set only when it differs: a colour is a new style sheet.
void setBoardCell(QLabel* label, const QString& text, std::optional<QColor> colour = std::nullopt)
{
    // Callers look labels up by column name and get null for a column the row was not built with,
    // so a missing cell is passed over here instead of being tested at each call.
    if (label == nullptr) {
        return;
    }
    if (label->text() != text) {
        label->setText(text);
    }
    if (colour && label->property("tvColour").value<QColor>() != *colour) {
        tvSetColour(label, *colour);
    }
}

// Places 1 to 3 have a tint of their own; every other place shares one.
int boardTint(int rank)
{
    return rank <= 3 ? rank : 0;
}

QString boardRowSheet(int rank)
{
    // The selector names the row widget itself, so the tint and the bottom line are not inherited
    // by the labels inside it. The tint is the place's colour at 8 percent; from place 4 on the
    // background is transparent.
    const QColor tint = rank <= 3 ? tvFaded(tvRankColour(rank), 0.08) : QColor(Qt::transparent);
    return QStringLiteral("#tv_board_row { background: %1; border-bottom: 1px solid %2; }")
        .arg(tvCss(tint), tvCss(tvFaded(Qt::white, 0.05)));
}

// A shooter's identity across messages: the start number, else the lane and the name.
QString boardRowKey(const display_protocol::TvRankingEntry& row)
{
    if (row.bibNumber) {
        return QStringLiteral("bib:%1").arg(*row.bibNumber);
    }
    // The name goes in last, so a percent sign inside it is not taken for a place marker. Lane 4
    // and name A give "lane:4|name:A".
    return QStringLiteral("lane:%1|name:%2").arg(row.lane).arg(row.name);
}

bool sameBoardBio(const std::optional<display_protocol::LaneBioStatus>& a,
    const std::optional<display_protocol::LaneBioStatus>& b)
{
    // Settled first so that the line below can read b whenever a has a value. Two absent states
    // count as equal.
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (a->focus == b->focus && a->bpm == b->bpm && a->ok == b->ok && a->blinks == b->blinks);
}

} // namespace

QString tvBibText(int bib)
{
    // Zeros pad to three digits but nothing is cut: 42 gives "042" and 1234 stays "1234".
    return QStringLiteral("%1").arg(bib, 3, 10, QLatin1Char('0'));
}

// The series index counts from 0, while the column names and headings count from 1, so index 0
// fills "S1".
QString tvSeriesText(const display_protocol::TvRankingEntry& row, int series)
{
    if (series < 0 || series >= row.seriesScores.size()) {
        return QStringLiteral("-");
    }
    const display_protocol::TvSeriesScore& score = row.seriesScores.at(series);
    // The decimal form keeps its one place even for whole scores, so 100 reads "100.0"; otherwise
    // the separate integer score is shown.
    return row.useDecimal ? QString::number(score.score, 'f', 1) : QString::number(score.scoreInt);
}

std::optional<QString> tvSeriesDuration(const display_protocol::TvSeriesScore& score)
{
    if (!score.durationSecs || *score.durationSecs < 1) {
        return std::nullopt;
    }
    const int secs = *score.durationSecs;
    // Only the seconds are padded, and minutes do not roll over into hours: 59 gives "0:59" and
    // 3600 gives "60:00".
    return QStringLiteral("%1:%2").arg(secs / 60).arg(secs % 60, 2, 10, QLatin1Char('0'));
}

bool tvShowsExtraColumn(const display_protocol::TvLeaderboardData& data)
{
    if (data.isFinals) {
        return true;
    }
    // One row whose event type shows inner tens is enough to give the whole table the column.
    // Empty rankings give false outside a final.
    return std::any_of(
        data.rankings.begin(), data.rankings.end(), [](const display_protocol::TvRankingEntry& row) {
            return display_protocol::showsInnerTens(row.eventType);
        });
}

// The index must be a valid position in the rankings. The gap is measured from the first entry, so
// the text depends on the order in which the entries arrive, which this code does not sort.
QString tvExtraText(const display_protocol::TvLeaderboardData& data, int index)
{
    const display_protocol::TvRankingEntry& row = data.rankings.at(index);
    if (!data.isFinals) {
        return QString::number(row.innerTens);
    }
    if (index == 0) {
        return QStringLiteral("—");
    }
    const double gap = data.rankings.first().score - row.score;
    // Gaps that would round to zero are made exactly zero. A difference of -0.04 would otherwise
    // be printed as "-0.0" and, with the dash in front, read "--0.0". For scores 105.2 and 103.9
    // the gap is 1.3 and the cell reads "-1.3".
    return QStringLiteral("-") + QString::number(std::abs(gap) < 0.05 ? 0.0 : gap, 'f', 1);
}

TvLeaderboardView::TvLeaderboardView(Inputs inputs, TvAutoScrollTiming timing, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_timing(timing)
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const TvViewFrame frame = tvViewFrame(
        this, QStringLiteral("tv_leaderboard_view"), QStringLiteral("tv_board_header"), m_inputs.back);
    QVBoxLayout* column = frame.column;
    QWidget* header = frame.header;
    QHBoxLayout* headerRow = frame.headerRow;
    const int pad = qRound(m.cardPadding());
    tvPadViewHeader(headerRow, pad);
    m_title = tvLabel(
        QString(), Qt::white, tvTextFont(m.titleFontSize(), QFont::Bold), QStringLiteral("tv_title"), header);
    m_title->setAlignment(Qt::AlignCenter);
    headerRow->addWidget(m_title, 1);
    m_tag = tvLabel(QString(), tv_colours::accent, tvTextFont(m.captionFontSize(), QFont::Bold),
        QStringLiteral("tv_rotation_tag"), header);
    // A sheet costs a restyle: the tag's is set once.
    tvSetExtra(m_tag,
        QStringLiteral("background: %1; border-radius: 6px; padding: 2px 8px;")
            .arg(tvCss(tvFaded(tv_colours::accent, 0.2))));
    headerRow->addWidget(m_tag);
    m_clock = new TvIconChip(QStringLiteral("tv_clock"), header);
    headerRow->addWidget(m_clock);
    m_badge = new TvLinkBadge(m_inputs.client, header);
    headerRow->addWidget(m_badge);
    column->addWidget(header);

    m_body = new QStackedWidget(this);
    m_waiting = new QWidget(m_body);
    auto* waitColumn = new QVBoxLayout(m_waiting);
    waitColumn->setAlignment(Qt::AlignCenter);
    // The kit's painted hourglass: the TV's fonts draw the hourglass character in colour or as an
    // empty box.
    auto* glass = tvSignLabel(shell::KitIcon::hourglass, tvFaded(Qt::white, tv_shades::faintest),
        static_cast<int>(m.largeIconSize() * 3), QStringLiteral("tv_wait_sign"), m_waiting);
    waitColumn->addWidget(glass, 0, Qt::AlignHCenter);
    m_waitFirst = tvLabel(QString(), Qt::white, tvTextFont(m.titleFontSize(), QFont::DemiBold),
        QStringLiteral("tv_wait_first"), m_waiting);
    m_waitSecond = tvLabel(QString(), tvFaded(Qt::white, tv_shades::muted), tvTextFont(m.bodyFontSize()),
        QStringLiteral("tv_wait_second"), m_waiting);
    m_waitFirst->setAlignment(Qt::AlignCenter);
    m_waitSecond->setAlignment(Qt::AlignCenter);
    waitColumn->addWidget(m_waitFirst);
    waitColumn->addWidget(m_waitSecond);
    m_body->addWidget(m_waiting);

    m_tablePage = new QWidget(m_body);
    auto* tableColumn = new QVBoxLayout(m_tablePage);
    tableColumn->setContentsMargins(pad, pad, pad, 0);
    tableColumn->setSpacing(qRound(m.spacing() / 2));
    m_relay = tvLabel(QString(), tvFaded(Qt::white, tv_shades::muted),
        tvTextFont(m.bodyFontSize(), QFont::DemiBold), QStringLiteral("tv_relay_heading"), m_tablePage);
    tableColumn->addWidget(m_relay);
    m_columns = new QWidget(m_tablePage);
    tableColumn->addWidget(m_columns);
    auto* divider = new QWidget(m_tablePage);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(tvCss(tvFaded(Qt::white, 0.12))));
    tableColumn->addWidget(divider);
    m_scroll = new QScrollArea(m_tablePage);
    m_scroll->setObjectName(QStringLiteral("tv_board_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The child selectors stop at the widget inside the viewport, so the rows one level further
    // down keep the tint from their own sheet.
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    m_rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // The stretch stays the last item of the layout. It keeps a short table at the top, and since
    // rows are inserted before it, a row's layout index equals its place in m_rowSlots.
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(m_rows);
    tableColumn->addWidget(m_scroll, 1);
    m_body->addWidget(m_tablePage);
    column->addWidget(m_body, 1);

    // Created after the header and the body, so it is stacked above them as a sibling.
    m_overlay = new TvReconnectOverlay(m_inputs.client, m_inputs.mainMenu, this);

    m_scrollTimer.setInterval(m_timing.tickMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, &TvLeaderboardView::tick);
    // Fires once per arrival at the bottom; tick starts it again on the next round.
    m_returnDelay.setSingleShot(true);
    m_returnDelay.setInterval(m_timing.pauseMs);
    connect(&m_returnDelay, &QTimer::timeout, this, [this] {
        if (!isVisible() || m_scroll->widget() == nullptr) {
            return;
        }
        m_return.stop();
        // The start value is read when the delay runs out, so the glide begins where the table
        // stands at that moment, including any change updateRows made during the pause. Both ends
        // are doubles, which lets the values in between come out as doubles too.
        m_return.setStartValue(m_offset);
        m_return.setEndValue(0.0);
        m_return.start();
    });
    m_return.setDuration(m_timing.returnMs);
    m_return.setEasingCurve(boardEaseInOut());
    connect(&m_return, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& v) { applyOffset(v.toDouble()); });
    connect(&m_return, &QVariantAnimation::finished, this, [this] {
        // Only here is m_paused cleared, so tick cannot push the offset down while the animation
        // is pulling it up.
        applyOffset(0.0);
        m_paused = false;
    });
    // Has to come last, since rebuild writes to the widgets made above.
    rebuild();
}

TvLeaderboardView::~TvLeaderboardView() = default;

void TvLeaderboardView::setInputs(Inputs inputs)
{
    // The new inputs must be in place before the lines below, which pass their client and menu
    // action on, and before rebuild, which reads the rest.
    m_inputs = std::move(inputs);
    m_badge->setClient(m_inputs.client);
    m_overlay->setClient(m_inputs.client);
    m_overlay->setMainMenu(m_inputs.mainMenu);
    rebuild();
}

void TvLeaderboardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first frame is drawn before the scroll starts.
    QTimer::singleShot(0, this, [this] {
        // The call is queued, so the view may have been hidden again by the time it runs; without
        // the test the timer would start for a view nobody sees. Passing this as context drops the
        // call if the view is destroyed first.
        if (isVisible()) {
            m_scrollTimer.start();
        }
    });
}

void TvLeaderboardView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_scrollTimer.stop();
    m_returnDelay.stop();
}

void TvLeaderboardView::rebuild()
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const auto& data = m_inputs.data;
    m_title->setText(data ? data->event : QStringLiteral("TARVEX PRO"));
    if (m_tag->text() != m_inputs.rotationTag) {
        m_tag->setText(m_inputs.rotationTag);
    }
    m_tag->setVisible(!m_inputs.rotationTag.isEmpty());

    // A timer handed in on its own wins over the one carried inside the leaderboard data. With
    // neither, the clock chip is hidden.
    const std::optional<display_protocol::TvTimerUpdate> clock
        = m_inputs.timer ? m_inputs.timer : (data ? data->timer : std::nullopt);
    m_clock->setVisible(clock.has_value());
    if (clock) {
        // These two members are written only while there is a clock, so after it goes clockPaused
        // and clockColour still report its last state.
        m_clockPaused = clock->isPaused;
        m_clockColour = clock->isPaused ? tv_colours::orange : tv_colours::blue;
        const TvIconChip::Symbol symbol
            = clock->isPaused ? TvIconChip::Symbol::pause : TvIconChip::Symbol::timer;
        const QString text = display_protocol::tvClockText(*clock);
        // The colour needs no test of its own: it and the symbol both follow from isPaused, so a
        // change of colour comes with a change of symbol.
        if (m_clock->text() != text || m_clock->symbol() != symbol) {
            m_clock->setContent(
                symbol, text, m_clockColour, tvFaded(m_clockColour, 0.2), tvClockFont(m.bodyFontSize()));
        }
    }

    // The client is held in a QPointer, which turns null when the client is destroyed; that case
    // reads as not connected.
    const bool connected = m_inputs.client && m_inputs.client->connected();
    m_waitFirst->setText(connected ? QStringLiteral("Waiting for competition data...")
                                   : QStringLiteral("Connecting to Controller..."));
    m_waitSecond->setText(connected ? QStringLiteral("Start a session on the Range Controller")
                                    : QStringLiteral("Connecting to Range Controller..."));
    // Data with empty rankings shows the waiting panel. The rows of the last table stay built
    // behind it, because updateRows is not called.
    const bool table = data && !data->rankings.isEmpty();
    m_body->setCurrentWidget(table ? m_tablePage : m_waiting);
    // m_builtSerial starts out empty, and an empty optional differs from every number, so the
    // first table is built even with serial 0. Inputs that change only the timer or the tag keep
    // the serial and leave the rows alone.
    if (table && m_builtSerial != m_inputs.dataSerial) {
        updateRows();
    }
}

void TvLeaderboardView::rebuildHeader(int series, bool extra)
{
    const display_protocol::TvLeaderboardData& data = *m_inputs.data;
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const BoardWidths w = boardWidths(m.isLargeDisplay());
    QStringList labels { QStringLiteral("RANK"), QStringLiteral("LANE"), QStringLiteral("SHOOTER") };
    for (int j = 1; j <= series; ++j) {
        labels.append(QStringLiteral("S%1").arg(j));
    }
    labels.append(QStringLiteral("TOTAL"));
    if (extra) {
        labels.append(data.isFinals ? QStringLiteral("GAP") : QStringLiteral("X"));
    }
    // Holds everything the header's look depends on, so equal signatures mean that nothing has to
    // be made again. One series with inner tens, a small display and caption size 12 give
    // "RANK|LANE|SHOOTER|S1|TOTAL|X|0|12".
    const QString signature = labels.join(QLatin1Char('|'))
        + QStringLiteral("|%1|%2").arg(m.isLargeDisplay()).arg(m.captionFontSize());
    if (signature == m_headerSignature) {
        return;
    }
    m_headerSignature = signature;
    m_headerLabels = labels;

    // A widget takes a second layout only once the first is gone. Deleting a layout leaves its
    // widgets alive, so the old labels are deleted separately; the search is limited to direct
    // children because those delete their own.
    delete m_columns->layout();
    qDeleteAll(m_columns->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* head = new QHBoxLayout(m_columns);
    head->setContentsMargins(0, 0, 0, 0);
    const QFont headFont = tvTextFont(m.captionFontSize(), QFont::Bold);
    const QColor headColour = tvFaded(Qt::white, tv_shades::dim);
    for (const QString& label : labels) {
        // The S columns have no branch below and keep these defaults. SHOOTER gets width 0 and
        // with it the stretch, covering what a row splits between start number, name and chip, so
        // the fixed columns to its right stay in line.
        int width = w.series;
        Qt::Alignment align = Qt::AlignHCenter;
        if (label == QLatin1String("RANK") || label == QLatin1String("LANE")
            || label == QLatin1String("SHOOTER")) {
            width = label == QLatin1String("RANK") ? w.rank : label == QLatin1String("LANE") ? w.lane : 0;
            align = Qt::AlignLeft;
        } else if (label == QLatin1String("TOTAL")) {
            width = w.total;
            align = Qt::AlignRight;
        } else if (label == QLatin1String("GAP") || label == QLatin1String("X")) {
            width = w.extra;
            align = Qt::AlignRight;
        }
        head->addWidget(boardCell(label, headColour, headFont, width, align, m_columns), width > 0 ? 0 : 1);
    }
}

// Called only with rankings present: rebuild checks that, and the data is dereferenced here
// without another test.
void TvLeaderboardView::updateRows()
{
    m_builtSerial = m_inputs.dataSerial;
    const display_protocol::TvLeaderboardData& data = *m_inputs.data;
    const int series = seriesColumnsOf(data);
    const bool extra = tvShowsExtraColumn(data);

    const QString relay = QStringLiteral("Relay %1").arg(data.relay);
    if (m_relay->text() != relay) {
        m_relay->setText(relay);
    }
    m_relay->setVisible(data.relay > 0);
    rebuildHeader(series, extra);

    // Each shooter keeps the row of the last message; rows of shooters who left serve newcomers,
    // so widgets are made or dropped only as the number of rows changes.
    QStringList keys;
    QHash<QString, int> seen;
    for (const display_protocol::TvRankingEntry& row : data.rankings) {
        QString key = boardRowKey(row);
        // The counter is read before it is raised, so the first holder of a key keeps it plain and
        // later ones get a number: two entries with bib 7 become "bib:7" and "bib:7#1". Without
        // the suffix both would claim the same row widget.
        if (const int earlier = seen[key]++; earlier > 0) {
            key += QStringLiteral("#%1").arg(earlier);
        }
        keys.append(key);
    }
    QHash<QString, qsizetype> held;
    for (qsizetype i = 0; i < m_rowSlots.size(); ++i) {
        held.insert(m_rowSlots.at(i).key, i);
    }
    // Copying a Row copies pointers, not widgets. The kept flags record which old rows have been
    // claimed, so that no widget ends up both in use and among the spares.
    QList<Row> ordered(keys.size());
    QList<bool> kept(m_rowSlots.size(), false);
    QList<qsizetype> newcomers;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto found = held.constFind(keys.at(i));
        if (found != held.constEnd()) {
            ordered[i] = m_rowSlots.at(*found);
            kept[*found] = true;
        } else {
            newcomers.append(i);
        }
    }
    QList<Row> spare;
    for (qsizetype i = 0; i < m_rowSlots.size(); ++i) {
        if (!kept.at(i)) {
            spare.append(m_rowSlots.at(i));
        }
    }
    for (const qsizetype i : newcomers) {
        // With old rows A, B, C and new entries B, D, row B is kept, D takes over C's widgets and
        // A is left to be deleted below. When no spare is left, the slot stays empty and its null
        // widget makes the loop further down build one.
        if (!spare.isEmpty()) {
            ordered[i] = spare.takeLast();
        }
        ordered[i].key = keys.at(i);
    }
    for (const Row& gone : spare) {
        m_rowsLayout->removeWidget(gone.widget);
        delete gone.widget;
    }
    m_rowSlots = std::move(ordered);

    for (int i = 0; i < m_rowSlots.size(); ++i) {
        Row& slot = m_rowSlots[i];
        const display_protocol::TvRankingEntry& row = data.rankings.at(i);
        // A row taken over from another shooter passes through the same test: with an equal shape
        // only texts and colours are set, otherwise its widgets are replaced.
        if (slot.widget == nullptr || slot.shape != shapeOf(row, series, extra)) {
            buildRow(slot, row, i, series, extra);
        } else {
            updateRow(slot, i, series);
        }
        // Going from the top, positions before i are already right when row i is placed. A newly
        // built widget is not in the layout yet, so its index is -1 and it is inserted here as
        // well.
        if (m_rowsLayout->indexOf(slot.widget) != i) {
            m_rowsLayout->removeWidget(slot.widget);
            m_rowsLayout->insertWidget(i, slot.widget);
        }
    }
    // The table keeps its scroll position through an update instead of jumping to the top, limited
    // to the scroll bar's current range.
    applyOffset(std::min(m_offset, maxScrollOffset()));
}

// Collects whatever decides which widgets a row has and how large they are. A field added here
// forces a rebuild when it changes; anything left out has to be handled by updateRow.
TvLeaderboardView::RowShape TvLeaderboardView::shapeOf(
    const display_protocol::TvRankingEntry& row, int series, bool extra) const
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    RowShape shape;
    shape.bib = row.bibNumber.has_value();
    shape.club = row.club && !row.club->isEmpty();
    shape.bio = row.bio.has_value();
    for (int j = 0; j < series; ++j) {
        // Durations count only in a final, and the list has one entry per series column, which
        // lets buildRow and updateRow index it up to the same series count.
        shape.durations.append(m_inputs.data->isFinals && j < row.seriesScores.size()
            && tvSeriesDuration(row.seriesScores.at(j)).has_value());
    }
    shape.extra = extra;
    shape.large = m.isLargeDisplay();
    shape.body = m.bodyFontSize();
    return shape;
}

void TvLeaderboardView::buildRow(
    Row& slot, const display_protocol::TvRankingEntry& row, int index, int series, bool extra)
{
    const display_protocol::TvLeaderboardData& data = *m_inputs.data;
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const BoardWidths w = boardWidths(m.isLargeDisplay());
    // The place is the position in the rankings plus one, so equal scores still get different
    // places.
    const int rank = index + 1;
    const QColor rankColour = tvRankColour(rank);
    if (slot.widget != nullptr) {
        m_rowsLayout->removeWidget(slot.widget);
        delete slot.widget;
    }
    slot.shape = shapeOf(row, series, extra);
    // The labels and the chip were children of the widget just deleted, so the pointers to them
    // must go too. The key is left as updateRows set it.
    slot.cells.clear();
    slot.chip = nullptr;
    slot.bio = row.bio;
    slot.tint = boardTint(rank);
    auto* widget = new QWidget(m_rows);
    slot.widget = widget;
    widget->setObjectName(QStringLiteral("tv_board_row"));
    // Has the style sheet's background and bottom border painted on what is a plain QWidget.
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(boardRowSheet(rank));
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, qRound(m.spacing() / 2), 0, qRound(m.spacing() / 2));
    QHash<QString, QLabel*>& cells = slot.cells;
    const QFont figures = tvFiguresFont(m.bodyFontSize());
    cells.insert(QStringLiteral("rank"),
        boardCell(QStringLiteral("#%1").arg(rank), rankColour, figures, w.rank, Qt::AlignLeft, widget));
    cells.insert(QStringLiteral("lane"),
        boardCell(QStringLiteral("L%1").arg(row.lane), tvFaded(Qt::white, tv_shades::dim),
            tvTextFont(m.bodyFontSize()), w.lane, Qt::AlignLeft, widget));
    line->addWidget(cells.value(QStringLiteral("rank")));
    line->addWidget(cells.value(QStringLiteral("lane")));
    if (row.bibNumber) {
        QLabel* bib = boardCell(tvBibText(*row.bibNumber), tv_colours::accent,
            tvTextFont(m.bodyFontSize(), QFont::Bold), w.bib, Qt::AlignLeft, widget);
        cells.insert(QStringLiteral("bib"), bib);
        line->addWidget(bib);
    }
    auto* shooter = new QWidget(widget);
    auto* shooterColumn = new QVBoxLayout(shooter);
    shooterColumn->setContentsMargins(0, 0, 0, 0);
    shooterColumn->setSpacing(0);
    QLabel* name = tvLabel(row.name, Qt::white, tvTextFont(m.bodyFontSize(), QFont::Bold), {}, shooter);
    // An explicit minimum replaces the one a label derives from its full text, so a long name is
    // clipped instead of pushing the fixed columns out of line.
    name->setMinimumWidth(40);
    shooterColumn->addWidget(name);
    cells.insert(QStringLiteral("name"), name);
    if (row.club && !row.club->isEmpty()) {
        QLabel* club = tvLabel(
            *row.club, tvFaded(Qt::white, tv_shades::dim), tvTextFont(m.captionFontSize()), {}, shooter);
        shooterColumn->addWidget(club);
        cells.insert(QStringLiteral("club"), club);
    }
    line->addWidget(shooter, 1);
    if (row.bio) {
        slot.chip = new TvBioChip(row.bio, m.captionFontSize(), widget);
        line->addWidget(slot.chip);
        line->addSpacing(qRound(m.spacing()));
    }
    for (int j = 0; j < series; ++j) {
        const bool present = j < row.seriesScores.size();
        auto* cellBox = new QWidget(widget);
        // The box carries the fixed width, and the score and the duration below it are made with
        // width 0. The box is added even when the series is missing, which keeps later columns in
        // place.
        cellBox->setFixedWidth(w.series);
        auto* cellColumn = new QVBoxLayout(cellBox);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->setSpacing(0);
        QLabel* cell
            = boardCell(tvSeriesText(row, j), tvFaded(Qt::white, present ? 0.70 : tv_shades::faintest),
                tvFiguresFont(m.bodyFontSize(), false), 0, Qt::AlignHCenter, cellBox);
        cellColumn->addWidget(cell);
        cells.insert(QStringLiteral("s%1").arg(j + 1), cell);
        if (slot.shape.durations.at(j)) {
            QLabel* time
                = boardCell(*tvSeriesDuration(row.seriesScores.at(j)), tvFaded(Qt::white, tv_shades::faint),
                    tvTextFont(m.captionFontSize() * 0.8), 0, Qt::AlignHCenter, cellBox);
            cellColumn->addWidget(time);
            cells.insert(QStringLiteral("t%1").arg(j + 1), time);
        }
        line->addWidget(cellBox);
    }
    QLabel* total = boardCell(display_protocol::tvScoreText(row), rank <= 3 ? rankColour : tv_colours::accent,
        tvFiguresFont(m.bodyFontSize() * 1.1), w.total, Qt::AlignRight, widget);
    cells.insert(QStringLiteral("total"), total);
    line->addWidget(total);
    if (extra) {
        QLabel* more = boardCell(tvExtraText(data, index), tvFaded(Qt::white, tv_shades::muted),
            tvTextFont(m.bodyFontSize()), w.extra, Qt::AlignRight, widget);
        cells.insert(QStringLiteral("extra"), more);
        line->addWidget(more);
    }
}

// Relies on the slot's shape matching this entry, as updateRows has checked: the cells for start
// number, club, chip and durations exist exactly when the entry has those values.
void TvLeaderboardView::updateRow(Row& slot, int index, int series)
{
    const display_protocol::TvLeaderboardData& data = *m_inputs.data;
    const display_protocol::TvRankingEntry& row = data.rankings.at(index);
    const int rank = index + 1;
    const QColor rankColour = tvRankColour(rank);
    const auto cell = [&slot](const char* column) { return slot.cells.value(QLatin1String(column)); };
    setBoardCell(cell("rank"), QStringLiteral("#%1").arg(rank), rankColour);
    setBoardCell(cell("lane"), QStringLiteral("L%1").arg(row.lane));
    if (row.bibNumber) {
        setBoardCell(cell("bib"), tvBibText(*row.bibNumber));
    }
    setBoardCell(cell("name"), row.name);
    if (row.club && !row.club->isEmpty()) {
        setBoardCell(cell("club"), *row.club);
    }
    if (row.bio && !sameBoardBio(slot.bio, row.bio)) {
        // The chip is a plain painting of its figures: a new one takes the old one's place.
        const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
        auto* chip = new TvBioChip(row.bio, m.captionFontSize(), slot.widget);
        // replaceWidget puts the new chip in the old one's position and returns the old layout
        // item, which the caller must delete. The old chip itself is not deleted by that, hence
        // the next line.
        delete slot.widget->layout()->replaceWidget(slot.chip, chip);
        delete slot.chip;
        slot.chip = chip;
        slot.bio = row.bio;
    }
    for (int j = 0; j < series; ++j) {
        const bool present = j < row.seriesScores.size();
        const QString column = QStringLiteral("s%1").arg(j + 1);
        setBoardCell(slot.cells.value(column), tvSeriesText(row, j),
            tvFaded(Qt::white, present ? 0.70 : tv_shades::faintest));
        // The shape was compared with this entry's own, so a true flag means that the series
        // exists and has a duration; both dereferences below depend on it.
        if (slot.shape.durations.at(j)) {
            setBoardCell(slot.cells.value(QStringLiteral("t%1").arg(j + 1)),
                *tvSeriesDuration(row.seriesScores.at(j)));
        }
    }
    setBoardCell(
        cell("total"), display_protocol::tvScoreText(row), rank <= 3 ? rankColour : tv_colours::accent);
    if (slot.shape.extra) {
        setBoardCell(cell("extra"), tvExtraText(data, index));
    }
    const int tint = boardTint(rank);
    // A move from place 5 to 7 keeps tint 0 and costs no restyle, while a move from 3 to 4 changes
    // it from 3 to 0.
    if (slot.tint != tint) {
        slot.tint = tint;
        slot.widget->setStyleSheet(boardRowSheet(rank));
    }
}

void TvLeaderboardView::tick()
{
    if (m_scroll->widget() == nullptr || m_paused) {
        return;
    }
    const double max = maxScrollOffset();
    // The scroll bar's maximum is 0 when all rows fit, so a short table stays still.
    if (max <= 0) {
        return;
    }
    const double next = m_offset + m_timing.step;
    // The step that would reach the end is not taken. With a maximum of 100 and a step of 1.2, the
    // offset stops at 99.6, which rounds to 100 on the scroll bar.
    if (next >= max) {
        m_paused = true;
        m_returnDelay.start();
        return;
    }
    applyOffset(next);
}

void TvLeaderboardView::applyOffset(double offset)
{
    // The fraction is kept here because the scroll bar holds whole pixels. Steps of 1.2 show as 1,
    // 2, 4, 5, 6; adding to the rounded value instead would lose the 0.2 each time.
    m_offset = std::max(0.0, offset);
    m_scroll->verticalScrollBar()->setValue(static_cast<int>(std::lround(m_offset)));
}

double TvLeaderboardView::maxScrollOffset() const
{
    // The bar is hidden by policy, but the scroll area still maintains its range, which makes it
    // the measure of how far the content exceeds the viewport.
    return m_scroll->verticalScrollBar()->maximum();
}

QString TvLeaderboardView::titleText() const
{
    return m_title->text();
}

bool TvLeaderboardView::waitingShown() const
{
    return m_body->currentWidget() == m_waiting;
}

QStringList TvLeaderboardView::waitingLines() const
{
    return { m_waitFirst->text(), m_waitSecond->text() };
}

std::optional<QString> TvLeaderboardView::clockText() const
{
    // isHidden tells whether the chip itself was hidden, whereas isVisible would also be false as
    // long as the whole view is not on screen.
    if (m_clock->isHidden()) {
        return std::nullopt;
    }
    return m_clock->text();
}

QColor TvLeaderboardView::clockColour() const
{
    return m_clockColour;
}

bool TvLeaderboardView::clockPaused() const
{
    return m_clockPaused;
}

QString TvLeaderboardView::rotationTagText() const
{
    return m_tag->isHidden() ? QString() : m_tag->text();
}

QStringList TvLeaderboardView::headerLabels() const
{
    // Taken from the last header built, so the list is empty until a first table has been shown.
    return m_headerLabels;
}

// Also answers to "club" and to "t1", "t2" and so on for durations. A row out of range and a
// column the row lacks both give an empty string.
QString TvLeaderboardView::cell(int row, const QString& column) const
{
    if (row < 0 || row >= m_rowSlots.size()) {
        return {};
    }
    QLabel* label = m_rowSlots.at(row).cells.value(column);
    return label != nullptr ? label->text() : QString();
}

QColor TvLeaderboardView::cellColour(int row, const QString& column) const
{
    if (row < 0 || row >= m_rowSlots.size()) {
        return {};
    }
    QLabel* label = m_rowSlots.at(row).cells.value(column);
    if (label == nullptr) {
        return {};
    }
    // Reads the same property that setBoardCell compares against; a cell that is not there gives
    // an invalid colour.
    return label->property("tvColour").value<QColor>();
}

std::optional<QStringList> TvLeaderboardView::bioFigures(int row) const
{
    if (row < 0 || row >= m_rowSlots.size() || m_rowSlots.at(row).chip == nullptr) {
        return std::nullopt;
    }
    return m_rowSlots.at(row).chip->figures();
}

// The row layout's parent owns the widget. The pointer goes stale when the row is dropped or its
// shape changes, since buildRow then deletes it and makes another.
QWidget* TvLeaderboardView::rowWidget(int row) const
{
    return row >= 0 && row < m_rowSlots.size() ? m_rowSlots.at(row).widget : nullptr;
}

int TvLeaderboardView::rowCount() const
{
    return static_cast<int>(m_rowSlots.size());
}

} // namespace tarvex::tv

#include "moc_tv_leaderboard_view.cpp"
