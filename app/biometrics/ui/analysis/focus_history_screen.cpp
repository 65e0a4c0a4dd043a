/*
 * Shows a player's focus history as a chart above a list of sessions, with a busy bar while it
 * loads and an encouragement when there are fewer than three sessions. The constructor builds the
 * lasting header and scroll area, then queues the read; its result fills the history and trend,
 * ends the loading and calls rebuild(). The score toggle and a resize across the width limit end
 * there too. rebuild() makes the whole body anew from the members, so change the state first and
 * call it afterwards.
 */
#include "biometrics/ui/analysis/focus_history_screen.h"

#include "biometrics/painters/focus_history_painter.h"
#include "biometrics/ui/analysis/analysis_page_parts.h"
#include "platform/debug_log.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/text_styles.h"
#include "training/stored_names.h"

#include <QCoroTask>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace tarvex::biometrics
{

namespace
{

// The highlighted row's style sheet spells out the same colour, as #5C6BC0 and as 92,107,192;
// change them together.
const QColor kHistoryScreenIndigo(0x5C, 0x6B, 0xC0);

// The chart of the history; it repaints only when its painter says so.
class HistoryChartView : public QWidget
{
public:
    // The painter is fixed at construction, so a changed overlay or trend shows up through the new
    // view that rebuild() creates, not through an update of this one.
    HistoryChartView(FocusHistoryPainter painter, QWidget* parent)
        : QWidget(parent)
        , m_painter(std::move(painter))
    {
        setObjectName(QStringLiteral("focusHistoryChart"));
        setFixedHeight(240);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_painter.paint(painter, QSizeF(size()));
    }

private:
    FocusHistoryPainter m_painter;
};

// Takes its arguments by value because the coroutine outlives the call that starts it, and
// references could dangle across the wait. An empty optional means that the read failed, which
// differs from a list with no entries.
QCoro::Task<std::optional<QList<FocusHistoryEntry>>> readHistory(
    QPointer<storage::DatabaseHelper> helper, QString playerId, std::optional<QString> filter)
{
    try {
        co_return co_await loadFocusHistory(helper, playerId, filter);
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("FocusHistory: Error loading history: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

} // namespace

FocusHistoryScreen::FocusHistoryScreen(QPointer<storage::DatabaseHelper> helper, QString playerId, QString shooterName,
    std::optional<training::EventType> eventType, QString highlightSessionId, QWidget* parent)
    : QWidget(parent)
    , m_helper(std::move(helper))
    , m_playerId(std::move(playerId))
    , m_shooterName(std::move(shooterName))
    , m_eventType(eventType)
    , m_highlight(std::move(highlightSessionId))
{
    setObjectName(QStringLiteral("focusHistoryScreen"));
    useAnalysisPageBackground(this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 8, 8);
    addAnalysisBackButton(this, bar, QStringLiteral("focusHistoryBack"));
    auto* title = new QLabel(QStringLiteral("Focus History"), this);
    title->setObjectName(QStringLiteral("focusHistoryTitle"));
    // The title is sized once, for a nominal 1280 by 800 page, as the screen has not been laid out
    // yet; rebuild() leaves it alone.
    shell::timesBoldStyle(shell::ResponsiveMetrics::of(QSizeF(1280, 800)).titleFontSize(), QColor(Qt::white)).applyTo(title);
    bar->addWidget(title, 1);
    m_scoreToggle = new QPushButton(this);
    m_scoreToggle->setIconSize(QSize(22, 22));
    m_scoreToggle->setObjectName(QStringLiteral("focusHistoryScores"));
    m_scoreToggle->setFlat(true);
    m_scoreToggle->hide();
    connect(m_scoreToggle, &QPushButton::clicked, this, [this] {
        m_showScores = !m_showScores;
        rebuild();
    });
    bar->addWidget(m_scoreToggle);
    page->addLayout(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    page->addWidget(m_scroll, 1);
    // Must come after the toggle and the scroll area are created, since rebuild() uses both.
    rebuild();
    // Starts the read on the next turn of the event loop, after the constructor has returned. With
    // the screen as context, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Without an event type no filter is passed on to the read.
        const std::optional<QString> filter
            = m_eventType ? std::optional<QString>(training::toStoredName(*m_eventType)) : std::nullopt;
        // The screen is the context here too, so a result that arrives after it is gone does not
        // reach the callback and its captured pointer.
        QCoro::connect(readHistory(m_helper, m_playerId, filter), this,
            [this](const std::optional<QList<FocusHistoryEntry>>& history) {
                // A failed read leaves the history empty but still ends the loading, so the page
                // falls back to the encouragement instead of a bar that never stops.
                if (history) {
                    m_history = *history;
                    m_trend = focusTrend(m_history);
                }
                m_loading = false;
                rebuild();
            });
    });
}

void FocusHistoryScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rebuilds when the width crosses 600 and not on every resize: 590 to 610 rebuilds, 610 to 900
    // does not. While loading it waits, as the arriving result rebuilds anyway.
    if (!m_loading && (width() >= 600 ? 1 : 0) != m_builtWidthClass) {
        rebuild();
    }
}

void FocusHistoryScreen::rebuild()
{
    const shell::ResponsiveMetrics metrics = shell::ResponsiveMetrics::of(this);
    // Remembers the side of the limit this body is built for, which resizeEvent() compares with
    // the new width.
    m_builtWidthClass = width() >= 600 ? 1 : 0;
    const int pad = qRound(metrics.cardPadding());
    m_scoreToggle->setVisible(!m_history.isEmpty());
    m_scoreToggle->setToolTip(m_showScores ? QStringLiteral("Hide score overlay") : QStringLiteral("Show score overlay"));
    // The kit's painted star, green while the scores are over the chart: the range machine's fonts
    // draw the star character in colour or as an empty box.
    m_scoreToggle->setIcon(shell::kitIcon(
        shell::KitIcon::star, m_showScores ? QColor(0x4C, 0xAF, 0x50) : QColor(255, 255, 255, 138), 22));
    // Has no parent until the scroll area adopts it at the end, when it is complete.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const QString caption = QStringLiteral("color: #9E9E9E; font-size: %1px;").arg(qRound(metrics.captionFontSize()));
    if (m_loading) {
        column->addStretch();
        column->addWidget(analysisBusyIndicator(kHistoryScreenIndigo, QStringLiteral("focusHistoryProgress"), body), 0, Qt::AlignCenter);
        column->addStretch();
    } else if (m_history.size() >= 3) {
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(0);
        auto* name = new QLabel(m_shooterName, body);
        name->setStyleSheet(caption);
        column->addWidget(name);
        column->addSpacing(pad);
        auto* card = new QFrame(body);
        card->setObjectName(QStringLiteral("focusHistoryCard"));
        card->setStyleSheet(QStringLiteral("#focusHistoryCard { background: #1E1E24; border-radius: 12px; }"));
        auto* inner = new QVBoxLayout(card);
        inner->setContentsMargins(pad, pad, pad, pad);
        QList<FocusHistoryPoint> points;
        // as_const keeps the loop from detaching the shared list, which would copy every entry.
        for (const FocusHistoryEntry& entry : std::as_const(m_history)) {
            points.append({ entry.sessionId, entry.startedAt, entry.avgFocus, entry.score });
        }
        // The last argument follows the same 600 limit as resizeEvent(), so crossing it needs a
        // new painter and with it a new body.
        inner->addWidget(new HistoryChartView(
            FocusHistoryPainter(points, m_trend, m_showScores, m_highlight, width() >= 600 ? 10 : 9), card));
        inner->addSpacing(pad);
        QString based = QStringLiteral("Based on ") + QString::number(m_history.size()) + QStringLiteral(" sessions");
        if (m_eventType) {
            based += QStringLiteral(" (") + training::eventFullName(*m_eventType) + QLatin1Char(')');
        }
        auto* basedLabel = new QLabel(based, card);
        basedLabel->setObjectName(QStringLiteral("focusHistoryBasedOn"));
        basedLabel->setStyleSheet(caption);
        inner->addWidget(basedLabel);
        column->addWidget(card);
        column->addSpacing(qRound(metrics.headlineSize()));
        // A painted light-indigo sign: the clock emoji kept its own colours.
        auto* headingRow = new QHBoxLayout;
        headingRow->setSpacing(8);
        auto* sign = new QLabel(body);
        sign->setObjectName(QStringLiteral("focusHistorySessionsIcon"));
        sign->setPixmap(shell::kitIcon(shell::KitIcon::history, QColor(0x9F, 0xA8, 0xDA), 18).pixmap(18, 18));
        headingRow->addWidget(sign);
        auto* heading = new QLabel(QStringLiteral("Session History"), body);
        heading->setObjectName(QStringLiteral("focusHistorySessionsTitle"));
        heading->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: %1px;").arg(qRound(metrics.bodyFontSize())));
        headingRow->addWidget(heading, 1);
        column->addLayout(headingRow);
        column->addSpacing(pad);
        // Walks backwards, so the last entry of the history heads the list while the chart keeps
        // the loaded order. The index is signed, which lets it pass below 0 and end the loop.
        for (qsizetype i = m_history.size() - 1; i >= 0; --i) {
            const FocusHistoryEntry& entry = m_history[i];
            // An id that matches no entry simply leaves every row plain.
            const bool highlighted = entry.sessionId == m_highlight;
            auto* row = new QFrame(body);
            row->setObjectName(QStringLiteral("focusHistoryRow"));
            row->setProperty("sessionId", entry.sessionId);
            row->setProperty("highlighted", highlighted);
            row->setStyleSheet(highlighted
                    ? QStringLiteral("#focusHistoryRow { background: rgba(92,107,192,50); border: 1px solid #5C6BC0; border-radius: 8px; }")
                    : QStringLiteral("#focusHistoryRow { background: #26262D; border-radius: 8px; }"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(pad, qRound(0.7 * pad), pad, qRound(0.7 * pad));
            line->setSpacing(8);
            auto* date = new QLabel(FocusHistoryPainter::dateLabel(entry.startedAt), row);
            date->setFixedWidth(55);
            date->setStyleSheet(caption + QStringLiteral(" border: none;"));
            line->addWidget(date);
            auto* dot = new QLabel(row);
            dot->setFixedSize(8, 8);
            // Compares the unrounded average, while the text beside it rounds: 69.6 gets the
            // middle colour yet reads 70%. Exactly 70 and exactly 50 fall in the higher band.
            const QString dotColour = entry.avgFocus >= 70 ? QStringLiteral("#4CAF50")
                : entry.avgFocus >= 50                     ? QStringLiteral("#FFC107")
                                                           : QStringLiteral("#F44336");
            dot->setObjectName(QStringLiteral("focusHistoryDot"));
            // Keeps the chosen colour readable from the widget without taking its style sheet
            // apart.
            dot->setProperty("colour", dotColour);
            dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px; border: none;").arg(dotColour));
            line->addWidget(dot);
            auto* focus = new QLabel(QStringLiteral("Avg Focus: %1%").arg(std::lround(entry.avgFocus)), row);
            focus->setObjectName(QStringLiteral("focusHistoryAverage"));
            focus->setStyleSheet(QStringLiteral("color: white; font-weight: 500; border: none; font-size: %1px;")
                                     .arg(qRound(0.9 * metrics.bodyFontSize())));
            line->addWidget(focus);
            line->addStretch(1);
            // A session with a score of zero or less shows no score label; the stretch before it
            // keeps the duration at the right edge either way.
            if (entry.score > 0) {
                auto* score = new QLabel(QStringLiteral("Score: %1").arg(std::lround(entry.score)), row);
                score->setObjectName(QStringLiteral("focusHistoryScore"));
                score->setStyleSheet(caption + QStringLiteral(" border: none;"));
                line->addWidget(score);
            }
            // Counts ten samples as one second and drops the remainder: 125 samples read 12s, and
            // fewer than ten read 0s.
            auto* duration = new QLabel(QString::number(entry.sampleCount / 10) + QLatin1Char('s'), row);
            duration->setObjectName(QStringLiteral("focusHistoryDuration"));
            duration->setStyleSheet(QStringLiteral("color: #9E9E9E; border: none; font-size: %1px;").arg(qRound(metrics.captionFontSize())));
            line->addWidget(duration);
            column->addWidget(row);
            column->addSpacing(pad / 2);
        }
        column->addStretch();
    } else {
        const int pagePad = qRound(metrics.pagePadding());
        column->setContentsMargins(pagePad, pagePad, pagePad, pagePad);
        column->addStretch();
        auto* icon = new QLabel(QStringLiteral("↗"), body);
        icon->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 64px;"));
        column->addWidget(icon, 0, Qt::AlignCenter);
        column->addSpacing(qRound(metrics.headlineSize()));
        auto* keep = new QLabel(QStringLiteral("Keep training!"), body);
        keep->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: %1px;").arg(qRound(metrics.titleFontSize())));
        column->addWidget(keep, 0, Qt::AlignCenter);
        column->addSpacing(pad);
        // This branch holds zero to two sessions, so the number is 1 to 3: two sessions give "1
        // more session", none gives "3 more sessions". The 3 must match the limit that opens the
        // chart branch.
        const int missing = 3 - static_cast<int>(m_history.size());
        auto* more = new QLabel(QString::number(missing) + QStringLiteral(" more session") + (missing == 1 ? QString() : QStringLiteral("s"))
                + QStringLiteral(" with Velorin data needed for trend analysis."),
            body);
        more->setObjectName(QStringLiteral("focusHistoryEncouragement"));
        more->setAlignment(Qt::AlignCenter);
        more->setWordWrap(true);
        more->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: %1px;").arg(qRound(metrics.bodyFontSize())));
        column->addWidget(more);
        column->addStretch();
    }
    // The scroll area takes ownership and deletes the previous body, so no member may point into
    // it. The score toggle lives in the header, outside the body, so its click handler can rebuild
    // without destroying the button that sent the click.
    m_scroll->setWidget(body);
}

} // namespace tarvex::biometrics

#include "moc_focus_history_screen.cpp"
