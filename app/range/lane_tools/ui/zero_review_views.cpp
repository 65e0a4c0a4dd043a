/*
 * Draws held zero scores in three widgets: a card that asks for a decision, a banner for lanes
 * kept waiting and a panel that lists logged reviews. Card and banner redraw from the queue
 * whenever it reports a change, and the banner also on a timer, because ages grow without one. A
 * decision leaves the card through a hook and comes back as a queue change, and between the two
 * the card is busy. The panel has no link to the queue: it loads rows from the log asynchronously
 * and shows only the newest load.
 */
#include "range/lane_tools/ui/zero_review_views.h"

#include "platform/debug_log.h"
#include "range/controller/zero_review_queue.h"
#include "range/lane_tools/zero_review_texts.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "training/zero_review_log.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

// Two absent holds are equal, an absent and a present one are not. Otherwise lane, hold time and
// shot time must agree, so a second zero on the same lane counts as a new hold, while another shot
// queued behind the first does not change it.
bool sameHold(const std::optional<ZeroReviewHold>& a, const std::optional<ZeroReviewHold>& b)
{
    if (!a || !b) {
        return !a && !b;
    }
    return a->lane == b->lane && a->heldAt == b->heldAt && a->shot.timestamp == b->shot.timestamp;
}

QLabel* cardLabel(const QString& name, const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    return label;
}

// The kit's painted sign, side pixels square, in ink: the range machine's fonts draw the warning,
// hourglass and turning-arrow characters in colour or as empty boxes.
QLabel* signLabel(const QString& name, shell::KitIcon sign, const QColor& ink, int side, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // The sign is also kept as a number, because a pixmap cannot tell which icon it was made from.
    label->setProperty("sign", static_cast<int>(sign));
    label->setPixmap(shell::kitIcon(sign, ink, side).pixmap(side, side));
    // A fixed size keeps the layout from stretching the label beyond its picture.
    label->setFixedSize(side, side);
    return label;
}

const QColor kReviewGold { 0xD2, 0x99, 0x22 };

} // namespace

// The current hold is recorded before the signal is connected, so the first change is compared
// with what was really drawn. The hooks are already in place when redraw asks them for the shooter
// and the shot number.
ZeroReviewCard::ZeroReviewCard(ZeroReviewQueue& queue, Hooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_queue(&queue)
    , m_hooks(std::move(hooks))
    , m_current(queue.head())
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("zeroReviewCard"));
    setMinimumWidth(420);
    connect(&queue, &ZeroReviewQueue::changed, this, &ZeroReviewCard::onQueueChanged);
    redraw();
}

// Asks the queue afresh instead of using m_current, and gives nothing when the queue is empty or
// already destroyed.
std::optional<int> ZeroReviewCard::shownLane() const
{
    const std::optional<ZeroReviewHold> head = m_queue ? m_queue->head() : std::nullopt;
    return head ? std::optional<int>(head->lane) : std::nullopt;
}

// Sends at most one decision per hold: the busy flag turns further calls away until onQueueChanged
// sees another head. An empty or destroyed queue makes the call do nothing.
void ZeroReviewCard::decide(training::ZeroReviewAction decision)
{
    if (m_busy || !m_queue) {
        return;
    }
    // The lane that heads the queue now, not the one drawn earlier.
    const std::optional<ZeroReviewHold> head = m_queue->head();
    if (!head) {
        return;
    }
    // Busy is set and drawn before the hook runs. The hook may resolve the lane at once, which
    // enters onQueueChanged and frees the card for the next lane; setting the flag afterwards
    // would lock that next lane's buttons.
    m_busy = true;
    redraw();
    if (m_hooks.decide) {
        m_hooks.decide(head->lane, decision);
    }
}

// An empty queue goes to the close hook and skips the redraw, so the last card stays as it was
// drawn until its owner closes it.
void ZeroReviewCard::onQueueChanged()
{
    const std::optional<ZeroReviewHold> head = m_queue ? m_queue->head() : std::nullopt;
    if (!head) {
        if (m_hooks.close) {
            m_hooks.close();
        }
        return;
    }
    // Only a different head ends the busy state. If lane 4 is being decided and one more shot
    // arrives behind it, the hold is the same and the buttons stay disabled.
    if (!sameHold(head, m_current)) {
        m_current = head;
        m_busy = false;
    }
    redraw();
}

// Throws the old content away and builds it anew from the queue's head, so nothing drawn earlier
// can go stale. Pointers to the card's buttons or labels do not stay valid across a call.
void ZeroReviewCard::redraw()
{
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A decision button may be the one whose press got here.
            widget->hide();
            // Deleting it outright could destroy a button that is still inside its own clicked
            // signal. Until the event loop gets to it, the hidden widget can still be found by
            // name.
            widget->deleteLater();
        }
        // takeAt hands over the layout item, which is no QObject and has no parent to free it.
        delete item;
    }
    const std::optional<ZeroReviewHold> head = m_queue ? m_queue->head() : std::nullopt;
    if (!head) {
        return;
    }
    const int lane = head->lane;
    // A hook that was not set counts as an unknown shooter or shot number.
    const ZeroReviewCardView view = zeroReviewCardView(*head, m_queue->pendingLanes(),
        m_hooks.shooterNameFor ? m_hooks.shooterNameFor(lane) : std::nullopt,
        m_hooks.heldShotNumberFor ? m_hooks.heldShotNumberFor(lane) : std::nullopt);
    // Everything hangs on this one widget, so the next redraw has a single item to remove and the
    // nested layouts go with it.
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(
        signLabel(QStringLiteral("zeroReviewTitleSign"), shell::KitIcon::warning, kReviewGold, 20, body));
    heading->addWidget(cardLabel(QStringLiteral("zeroReviewTitle"), QStringLiteral("ZERO SCORE — REVIEW"),
                           QStringLiteral("color: #D29922; font-size: 18px; font-weight: bold;"), body),
        1);
    column->addLayout(heading);
    column->addWidget(cardLabel(
        QStringLiteral("zeroReviewSubtitle"), view.subtitle, QStringLiteral("font-weight: bold;"), body));
    if (view.sighting) {
        column->addWidget(cardLabel(QStringLiteral("zeroReviewSighting"), QStringLiteral("SIGHTING"),
            QStringLiteral("color: #58A6FF; font-weight: bold;"), body));
    }
    auto* score = new QHBoxLayout;
    score->addWidget(cardLabel(QStringLiteral("zeroReviewScore"), view.score,
                         QStringLiteral("font-size: 16px; font-weight: bold;"), body),
        1);
    score->addWidget(cardLabel(QStringLiteral("zeroReviewX"), view.x, QString(), body));
    score->addWidget(cardLabel(QStringLiteral("zeroReviewY"), view.y, QString(), body));
    column->addLayout(score);
    // The sensors as a compass: north on top, west and east beside, south below.
    auto* cross = new QGridLayout;
    // Written as column, row and in the order of the view's tiles: N, W, E, S. West, for example,
    // is column 0, row 1. The table has four places, so the view must not give more tiles than
    // that, and a change of their order has to be made here too.
    const QPoint places[] = { { 1, 0 }, { 0, 1 }, { 2, 1 }, { 1, 2 } };
    for (int i = 0; i < view.sensors.size(); ++i) {
        const SensorTile& tile = view.sensors[i];
        QString text = tile.letter + QLatin1Char('\n') + tile.reading;
        if (tile.dead) {
            text += QStringLiteral("\nSENSOR DEAD");
        }
        QLabel* cell = cardLabel(QStringLiteral("zeroReviewSensor") + tile.letter, text,
            tile.dead ? QStringLiteral("color: #F85149; border: 1px solid #F85149; padding: 4px;")
                      : QStringLiteral("border: 1px solid #30363D; padding: 4px;"),
            body);
        cell->setAlignment(Qt::AlignCenter);
        // The grid takes the row first, hence y before x.
        cross->addWidget(cell, places[i].y(), places[i].x());
    }
    column->addLayout(cross);
    auto* readings = new QHBoxLayout;
    readings->addWidget(cardLabel(
        QStringLiteral("zeroReviewTemp"), QStringLiteral("Temp ") + view.temperature, QString(), body));
    readings->addWidget(cardLabel(
        QStringLiteral("zeroReviewShotTime"), QStringLiteral("Shot ts ") + view.shotTime, QString(), body));
    column->addLayout(readings);
    if (!view.waiting.isEmpty()) {
        auto* waiting = new QHBoxLayout;
        waiting->addWidget(signLabel(QStringLiteral("zeroReviewWaitingSign"), shell::KitIcon::hourglass,
            shell::palette::text, 16, body));
        waiting->addWidget(
            cardLabel(QStringLiteral("zeroReviewWaitingText"), QStringLiteral("Waiting:"), QString(), body));
        for (int other : view.waiting) {
            auto* chip = new QPushButton(QStringLiteral("LANE") + paddedLaneNumber(other), body);
            chip->setObjectName(QStringLiteral("zeroReviewWaiting"));
            // The lane is captured by value, as the loop variable is gone by the time of the
            // click. Bringing the lane forward changes the queue, which redraws the card and
            // replaces this very chip.
            connect(chip, &QPushButton::clicked, this, [this, other] {
                if (m_queue) {
                    m_queue->bringToFront(other);
                }
            });
            waiting->addWidget(chip);
        }
        waiting->addStretch(1);
        column->addLayout(waiting);
    }
    auto* decisions = new QHBoxLayout;
    auto* accept = new QPushButton(QStringLiteral("ACCEPT 0.0\nscore stands"), body);
    accept->setObjectName(QStringLiteral("zeroReviewAccept"));
    // Qt reads a single ampersand in a button's text as a shortcut mark, so it is doubled to show
    // one.
    auto* reshoot = new QPushButton(QStringLiteral("DELETE && RESHOOT\nshot removed"), body);
    reshoot->setObjectName(QStringLiteral("zeroReviewReshoot"));
    reshoot->setStyleSheet(
        // While a decision is on its way the gold would say it can be pressed again.
        QStringLiteral("QPushButton { background: #D29922; color: black; font-weight: bold; }")
        + shell::disabledButtonStyle(QColor(0x30, 0x36, 0x3D)));
    // The buttons are new on each redraw and start enabled, so the busy state has to be applied
    // again each time.
    accept->setEnabled(!m_busy);
    reshoot->setEnabled(!m_busy);
    decisions->addWidget(accept);
    decisions->addWidget(reshoot);
    column->addLayout(decisions);
    connect(accept, &QPushButton::clicked, this, [this] { decide(training::ZeroReviewAction::acceptZero); });
    connect(
        reshoot, &QPushButton::clicked, this, [this] { decide(training::ZeroReviewAction::deleteReshoot); });
    m_column->addWidget(body);
    // Shown now, not on the next event-loop turn, so a decision sees the new buttons.
    body->show();
}

// Builds the row and draws it once straight away, so a lane that is already overdue shows without
// waiting for a tick. The clock is handed in, which lets a caller control the ages.
ZeroReviewBanner::ZeroReviewBanner(
    ZeroReviewQueue& queue, std::chrono::milliseconds threshold, int tickMs, Clock now, QWidget* parent)
    : QWidget(parent)
    , m_queue(&queue)
    , m_threshold(threshold)
    , m_now(std::move(now))
    , m_ticker(new QTimer(this))
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("zeroReviewBanner"));
    // A QWidget subclass does not paint a style sheet's background and border on its own; this
    // attribute turns that on.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("#zeroReviewBanner { background: #2D2108; border-bottom: 1px solid #D29922; }"
                       "#zeroReviewBanner QLabel { color: #D29922; font-weight: bold; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->addWidget(
        signLabel(QStringLiteral("zeroReviewBannerSign"), shell::KitIcon::hourglass, kReviewGold, 16, this));
    m_text->setObjectName(QStringLiteral("zeroReviewBannerText"));
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    connect(&queue, &ZeroReviewQueue::changed, this, &ZeroReviewBanner::redraw);
    // A lane can pass the threshold with no change in the queue, and then only the tick notices.
    // The interval is therefore about how late a line may appear: 20 ms late at a tick of 20.
    connect(m_ticker, &QTimer::timeout, this, &ZeroReviewBanner::redraw);
    m_ticker->start(tickMs);
    redraw();
}

// The ticker is a child that the base class deletes later, so it is stopped here, before the
// members that redraw reads are destroyed.
ZeroReviewBanner::~ZeroReviewBanner()
{
    m_ticker->stop();
}

// Recomputes the lines and with them the visibility, on each tick too, so a show or hide from
// outside lasts only until the next one. A destroyed queue gives no lines and hides the banner;
// without a clock the system time is used.
void ZeroReviewBanner::redraw()
{
    m_lines = m_queue
        ? zeroReviewBannerLines(*m_queue, m_now ? m_now() : QDateTime::currentDateTime(), m_threshold)
        : QStringList();
    m_text->setText(m_lines.join(QStringLiteral("     ")));
    // Without a line the banner takes no room.
    setVisible(!m_lines.isEmpty());
}

// Sets up three pages, progress, empty text and rows, and starts the first load at the end, once
// the widgets that showRows writes to exist.
ZeroReviewLogPanel::ZeroReviewLogPanel(training::ZeroReviewLog* log, Filter filter, QWidget* parent)
    : QWidget(parent)
    , m_log(log)
    , m_filter(std::move(filter))
    , m_stack(new QStackedWidget(this))
    , m_loading(new QWidget(m_stack))
    , m_empty(new QLabel(m_stack))
    , m_scroll(new QScrollArea(m_stack))
{
    setObjectName(QStringLiteral("zeroReviewLogPanel"));
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("←"), this);
    back->setObjectName(QStringLiteral("zeroReviewLogBack"));
    back->setFlat(true);
    bar->addWidget(back);
    auto* title = new QLabel(QStringLiteral("Zero-Score Reviews"), this);
    title->setProperty("role", QStringLiteral("headlineMedium"));
    bar->addWidget(title, 1);
    auto* refresh = new QPushButton(this);
    refresh->setObjectName(QStringLiteral("zeroReviewLogRefresh"));
    refresh->setIcon(shell::kitIcon(shell::KitIcon::refresh, shell::palette::text, 20));
    refresh->setIconSize(QSize(20, 20));
    refresh->setProperty("sign", static_cast<int>(shell::KitIcon::refresh));
    refresh->setToolTip(QStringLiteral("Refresh"));
    refresh->setAccessibleName(refresh->toolTip());
    bar->addWidget(refresh);
    column->addLayout(bar);
    column->addWidget(m_stack, 1);

    auto* spinner = new QVBoxLayout(m_loading);
    auto* progress = new QProgressBar(m_loading);
    // An empty range makes the bar a busy indicator with no percentage.
    progress->setRange(0, 0);
    spinner->addStretch(1);
    spinner->addWidget(progress, 0, Qt::AlignCenter);
    spinner->addStretch(1);
    m_empty->setObjectName(QStringLiteral("zeroReviewLogEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color: #8B949E;"));
    // The type held by the filter decides: a number means a competition, a string a session. The
    // reload below makes the same choice.
    m_empty->setText(std::holds_alternative<qint64>(m_filter)
            ? QStringLiteral("No zero-score reviews in this competition.")
            : QStringLiteral("No zero-score reviews in this session."));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* rows = new QWidget(m_scroll);
    m_list = new QVBoxLayout(rows);
    // This stretch stays the last item for good. It pushes the rows to the top, and showRows
    // counts on it when it clears and inserts.
    m_list->addStretch(1);
    m_scroll->setWidget(rows);
    // The first page added to a stacked widget becomes the current one, so the panel starts out on
    // its progress indicator.
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_scroll);

    connect(back, &QPushButton::clicked, this, [this] {
        // Outside a navigator there is no page to go back to, and the button does nothing.
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    connect(refresh, &QPushButton::clicked, this, [this] { reload(); });
    // The returned task is dropped on purpose of no one waiting: QCoro starts it at once and it
    // runs on by itself.
    reload();
}

bool ZeroReviewLogPanel::isLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

// Gives the text only while the empty page is showing, so it stays blank during loading and when
// there are rows.
QString ZeroReviewLogPanel::emptyText() const
{
    return m_stack->currentWidget() == m_empty ? m_empty->text() : QString();
}

// Loads the rows and shows them if this load is still the newest. It does not switch back to the
// progress page, so rows already on show stay up until new ones arrive. Without a log it returns
// at once and leaves the page as it is.
QCoro::Task<> ZeroReviewLogPanel::reload()
{
    // The panel can be destroyed while the load is suspended, so after the await its members are
    // reached only through this guarded pointer.
    QPointer<ZeroReviewLogPanel> self(this);
    QPointer<training::ZeroReviewLog> log = m_log;
    // Each call takes the next number. If load 1 is still out when a refresh starts load 2, the
    // late answer of load 1 finds 2 in the member and is dropped.
    const int generation = ++m_generation;
    if (!log) {
        co_return;
    }
    // Declared outside the try block, as it is needed after it.
    QList<Json> rows;
    try {
        // One await per statement: GCC 12 mishandles co_await inside a conditional expression.
        if (std::holds_alternative<qint64>(m_filter)) {
            // The filter is read before the coroutine suspends, while the panel is still known to
            // exist.
            rows = co_await log->listReviewsForCompetition(std::get<qint64>(m_filter));
        } else {
            rows = co_await log->listReviewsForSession(std::get<QString>(m_filter));
        }
    } catch (const std::exception& e) {
        // The page stays on its progress indicator until a refresh succeeds.
        debugPrint(QStringLiteral("[ZeroReviewLogPanel] Load failed: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    // Only the newest load shows; an earlier one that answers late is dropped.
    if (self && generation == self->m_generation) {
        self->showRows(rows);
    }
}

// Replaces the whole list. The page is switched only after the new rows are in place, so a
// half-filled list is not put on show.
void ZeroReviewLogPanel::showRows(const QList<Json>& rows)
{
    // Takes rows from the top until only the trailing stretch is left.
    while (m_list->count() > 1) {
        QLayoutItem* item = m_list->takeAt(0);
        // These can be deleted on the spot, unlike the card's content: a row holds only labels,
        // and none of them starts a reload.
        delete item->widget();
        delete item;
    }
    // Cleared before the empty case returns, so the text copy of the rows never outlives the rows
    // themselves.
    m_shown.clear();
    if (rows.isEmpty()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    for (const Json& row : rows) {
        const ZeroReviewLogRowView view = zeroReviewLogRow(row);
        auto* card = new QFrame(m_scroll->widget());
        card->setObjectName(QStringLiteral("zeroReviewLogRow"));
        card->setFrameShape(QFrame::StyledPanel);
        auto* lines = new QVBoxLayout(card);
        auto* first = new QHBoxLayout;
        // Gives for instance "LANE 03   Shot 12", with SIGHTING added for a sighter.
        const QString head = view.lane + QStringLiteral("   ") + view.shot
            + (view.sighting ? QStringLiteral("   SIGHTING") : QString());
        first->addWidget(new QLabel(head, card), 1);
        first->addWidget(new QLabel(view.player, card));
        lines->addLayout(first);
        auto* tag = new QLabel(view.tagText, card);
        tag->setObjectName(QStringLiteral("zeroReviewDecisionTag"));
        // Accepted and reshoot get a filled background; whatever is left, a pending review, gets
        // only an outline.
        tag->setStyleSheet(view.tag == ZeroReviewTag::accepted
                ? QStringLiteral("color: #3FB950; background: #12261A; padding: 2px 6px;")
                : (view.tag == ZeroReviewTag::reshoot
                        ? QStringLiteral("color: #D29922; background: #2D2108; padding: 2px 6px;")
                        : QStringLiteral("color: #D29922; border: 1px solid #D29922; padding: 2px 6px;")));
        lines->addWidget(tag, 0, Qt::AlignLeft);
        auto* third = new QHBoxLayout;
        auto* sensors = new QLabel(view.sensors, card);
        sensors->setStyleSheet(QStringLiteral("font-family: monospace;"));
        third->addWidget(sensors, 1);
        third->addWidget(new QLabel(view.time, card));
        lines->addLayout(third);
        // Inserted just before the stretch, so the rows keep the order in which the log gave them.
        m_list->insertWidget(m_list->count() - 1, card);
        // Keeps the row as plain text beside the widgets, for example "LANE 03   Shot 12 | Anna",
        // "RESHOOT" and "N 812  E 0  S 790  W 801 | decided 14:05:10". A change to the labels
        // above has to be made here as well.
        m_shown.append({ head + QStringLiteral(" | ") + view.player, view.tagText,
            view.sensors + QStringLiteral(" | ") + view.time });
    }
    m_stack->setCurrentWidget(m_scroll);
}

} // namespace tarvex::range

#include "moc_zero_review_views.cpp"
