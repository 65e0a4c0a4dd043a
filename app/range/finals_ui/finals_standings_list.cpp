/*
 * Turns the state of a final into display rows and draws them in a scrolling list.
 * finalsStandingsRows does the ordering and formatting without touching a widget, so the widget
 * side receives finished strings and flags. setRows then tops up a pool of row widgets, fills as
 * many as it needs and hides the rest. A name label's text may be cut to fit, so its tooltip keeps
 * the full name, and a resize cuts it afresh from there.
 */
#include "range/finals_ui/finals_standings_list.h"

#include "competition/finals/finals_tv_board.h"
#include "range/finals_ui/finals_restyle.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range::finals_ui
{

namespace
{

// Stands in for a missing final rank when sorting. It has to stay above every real rank: ascending
// order then puts unranked entries last and descending order puts them first.
constexpr int kNoRank = 99;

// Scores are compared and subtracted as whole tenths, which keeps differences exact; the decimal
// point appears only in the text, so 2498 becomes "249.8".
QString oneDecimal(qint64 tenths)
{
    return QString::number(double(tenths) / 10.0, 'f', 1);
}

// The search runs from the back, so the last row for the lane decides. With a row for lane 3
// scoring 10.3 followed by one for lane 3 without a score, the badge reads "In shoot-off" and the
// 10.3 is passed over.
std::optional<QString> shootOffBadge(int lane, const QList<Json>& rows)
{
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const Json& row = *it;
        // The tests run left to right, so the lane is read only once it is known to be a number
        // inside an object. A malformed row is skipped and does not end the search.
        if (!row.is_object() || !row.contains("lane") || !row["lane"].is_number()
            || row["lane"].get<int>() != lane) {
            continue;
        }
        if (!row.contains("score") || !row["score"].is_number()) {
            return QStringLiteral("In shoot-off");
        }
        return QStringLiteral("Shoot-off: ") + QString::number(row["score"].get<double>(), 'f', 1);
    }
    return std::nullopt;
}

} // namespace

QList<FinalsStandingsRow> finalsStandingsRows(
    const finals::FinalsEngineState& state, const QList<Json>& shootOffRows)
{
    QList<FinalsStandingsRow> rows;
    // A completed final lists its places 1 ... 8 in order: the medallists by their place, then the
    // eliminated from the bronze down. While it runs, the last out stands at the bottom.
    const bool complete = state.stage == finals::FinalsStage::complete;
    std::vector<const finals::FinalsLaneState*> standing = finals::finalsStandingsOrder(state);
    if (complete) {
        // The sort is stable, so entries without a rank keep the order finalsStandingsOrder gave
        // them.
        std::stable_sort(standing.begin(), standing.end(),
            [](const finals::FinalsLaneState* a, const finals::FinalsLaneState* b) {
                return a->finalRank.value_or(kNoRank) < b->finalRank.value_or(kNoRank);
            });
    }
    // The bracketed part of each gap is measured from this first row. The zero covers an empty
    // list, for which the loop below does not run.
    const qint64 leader = standing.empty() ? 0 : finals::scoreTenths(standing.front()->cumulative);
    for (int i = 0; i < int(standing.size()); ++i) {
        const finals::FinalsLaneState& entry = *standing.at(std::size_t(i));
        const qint64 own = finals::scoreTenths(entry.cumulative);
        FinalsStandingsRow row;
        // While the final runs, the number is simply the place in the list, so two shooters level
        // on score still show different positions. A stored rank is used only once the final is
        // complete.
        row.position = QString::number(complete && entry.finalRank ? *entry.finalRank : i + 1);
        row.lane = entry.lane;
        row.name = entry.name;
        row.total = oneDecimal(own);
        row.shootOff = shootOffBadge(entry.lane, shootOffRows);
        row.leader = i == 0;
        // With totals of 250.1, 249.8 and 248.9, the third row has own 2489, above 2498 and leader
        // 2501, and reads "-0.9 (-1.2)".
        if (i > 0 && leader - own > 0) {
            const qint64 above = finals::scoreTenths(standing.at(std::size_t(i - 1))->cumulative);
            row.gap = QStringLiteral("-%1 (-%2)").arg(oneDecimal(above - own), oneDecimal(leader - own));
        }
        rows.append(row);
    }
    // These are copies, so sorting them leaves the order of state.entries alone.
    QList<finals::FinalsLaneState> out;
    for (const finals::FinalsLaneState& entry : state.entries) {
        if (entry.eliminated) {
            out.append(entry);
        }
    }
    // With ranks 6, 7 and 8 out, a running final lists 8, 7, 6 and a complete one lists 6, 7, 8,
    // carrying on from the medallists above.
    std::stable_sort(out.begin(), out.end(),
        [complete](const finals::FinalsLaneState& a, const finals::FinalsLaneState& b) {
            return complete ? a.finalRank.value_or(kNoRank) < b.finalRank.value_or(kNoRank)
                            : a.finalRank.value_or(kNoRank) > b.finalRank.value_or(kNoRank);
        });
    for (const finals::FinalsLaneState& entry : out) {
        FinalsStandingsRow row;
        row.position = entry.finalRank ? QString::number(*entry.finalRank) : QStringLiteral("-");
        row.lane = entry.lane;
        row.name = entry.name;
        row.total = oneDecimal(finals::scoreTenths(entry.cumulative));
        row.shootOff = shootOffBadge(entry.lane, shootOffRows);
        row.eliminated = true;
        rows.append(row);
    }
    return rows;
}

FinalsStandingsList::FinalsStandingsList(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("finalsStandings"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The rows sit on the console's own background.
    viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("standingsHolder"));
    holder->setAutoFillBackground(false);
    holder->setStyleSheet(QStringLiteral("QWidget#standingsHolder { background: transparent; }"));
    m_column = new QVBoxLayout(holder);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(6);
    // The stretch takes the spare height and so holds the rows at the top. It must remain the last
    // item, because makeRow inserts just before it.
    m_column->addStretch(1);
    // QScrollArea needs the layout in place before this call. makeRow parents its frames to
    // widget(), so no row can be made earlier.
    setWidget(holder);
}

QFrame* FinalsStandingsList::row(int index) const
{
    // The limit is m_shown and not the pool size, so a hidden row left over from a longer list is
    // not handed out.
    return index >= 0 && index < m_shown ? m_rows.at(std::size_t(index)).frame : nullptr;
}

FinalsStandingsList::RowWidgets FinalsStandingsList::makeRow()
{
    RowWidgets w;
    w.frame = new QFrame(widget());
    w.frame->setObjectName(QStringLiteral("standingRow"));
    auto* line = new QHBoxLayout(w.frame);
    line->setContentsMargins(10, 6, 10, 6);
    const auto label = [&](const char* name) {
        auto* l = new QLabel(w.frame);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    w.position = label("standingPosition");
    w.position->setMinimumWidth(28);
    w.lane = label("standingLane");
    w.lane->setMinimumWidth(36);
    w.name = label("standingName");
    w.name->setMinimumWidth(40);
    // With the width hint ignored, a long name cannot push the row wider than the list; the label
    // takes the room left over and the text is cut to it.
    w.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    w.total = label("standingTotal");
    QFont tabular = w.total->font();
    tabular.setBold(true);
    w.total->setFont(tabular);
    w.badge = label("shootOffBadge");
    w.badge->setText(QStringLiteral("SO"));
    w.badgeText = label("shootOffText");
    w.gap = label("standingGap");
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(w.name);
    texts->addWidget(w.gap);
    line->addWidget(w.position);
    line->addWidget(w.lane);
    line->addLayout(texts, 1);
    line->addWidget(w.total);
    line->addWidget(w.badge);
    line->addWidget(w.badgeText);
    // Inserting before the stretch keeps layout order equal to m_rows order: with two rows the
    // count is 3, and the new frame goes in at index 2.
    m_column->insertWidget(m_column->count() - 1, w.frame);
    return w;
}

// The widgets may have shown another finalist before, so each state has to be set both ways:
// visible or hidden, struck out or not, leader or plain.
void FinalsStandingsList::fill(RowWidgets& w, const FinalsStandingsRow& row)
{
    w.frame->setProperty("lane", row.lane);
    // The object name in the selector keeps the border and background off the labels inside, since
    // QLabel is itself a QFrame.
    restyle(w.frame,
        row.leader ? QStringLiteral(
            "QFrame#standingRow { background: rgba(255,193,7,0.16); border: 1px solid #FFC107;"
            " border-radius: 6px; }")
                   : QStringLiteral("QFrame#standingRow { background: #161B22; border: 1px solid #30363D;"
                                    " border-radius: 6px; }"));
    w.position->setText(row.position);
    restyle(w.position,
        row.eliminated ? QStringLiteral("color: #F85149; font-weight: bold;")
                       : QStringLiteral("color: white; font-weight: bold;"));
    w.lane->setText(QStringLiteral("L") + QString::number(row.lane));
    restyle(w.lane, QStringLiteral("color: #8B949E;"));
    QFont nameFont = w.name->font();
    if (nameFont.strikeOut() != row.eliminated) {
        nameFont.setStrikeOut(row.eliminated);
        w.name->setFont(nameFont);
    }
    restyle(w.name, row.eliminated ? QStringLiteral("color: #8B949E;") : QStringLiteral("color: white;"));
    w.name->setToolTip(row.name);
    // The font is settled before this point because the cut is measured with it. The floor of 40
    // matches the label's minimum width.
    w.name->setText(
        QFontMetrics(w.name->font()).elidedText(row.name, Qt::ElideRight, std::max(40, w.name->width())));
    w.total->setText(row.total);
    restyle(w.total, row.eliminated ? QStringLiteral("color: #8B949E;") : QStringLiteral("color: white;"));
    w.badge->setVisible(row.shootOff.has_value());
    w.badgeText->setVisible(row.shootOff.has_value());
    w.badgeText->setText(row.shootOff.value_or(QString()));
    restyle(w.badgeText, QStringLiteral("color: #F85149; font-size: 11px;"));
    restyle(w.badge,
        QStringLiteral(
            "color: white; background: #D32F2F; border-radius: 4px; padding: 1px 4px; font-size: 10px;"));
    w.gap->setVisible(row.gap.has_value());
    w.gap->setText(row.gap.value_or(QString()));
    restyle(w.gap, QStringLiteral("color: #FF9800; font-size: 11px;"));
}

void FinalsStandingsList::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The rows take their new widths in the layout pass after this one.
    QTimer::singleShot(0, this, [this] { elideNames(); });
}

void FinalsStandingsList::elideNames()
{
    for (int i = 0; i < m_shown; ++i) {
        QLabel* name = m_rows[std::size_t(i)].name;
        // Cutting starts from the tooltip because the text may already be shortened; starting from
        // the text, a widened list could never regain the lost letters.
        name->setText(QFontMetrics(name->font())
                          .elidedText(name->toolTip(), Qt::ElideRight, std::max(40, name->width())));
    }
}

void FinalsStandingsList::setRows(const QList<FinalsStandingsRow>& rows)
{
    // The pool only grows. Going from 8 rows to 5 hides three frames, and going back to 8 builds
    // nothing.
    while (m_rows.size() < std::size_t(rows.size())) {
        m_rows.push_back(makeRow());
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const bool used = i < std::size_t(rows.size());
        m_rows[i].frame->setVisible(used);
        if (used) {
            fill(m_rows[i], rows.at(qsizetype(i)));
        }
    }
    m_shown = int(rows.size());
}

} // namespace tarvex::range::finals_ui

#include "moc_finals_standings_list.cpp"
