/*
 * Shows the finals standings as a scrolling column of row widgets. setStandings is the single way
 * in: it drops an unchanged list, adds rows while there are too few, refills the rows in use and
 * hides the surplus. A row belongs to a place and not to a shooter, so after a change of order the
 * same frame shows another seat. Names are cut to the width the layout gives them, and an event
 * filter on the name labels cuts them again at each resize.
 */
#include "modes/range_simulation/ui/tx_finals_leaderboard_rail.h"

#include "modes/range_simulation/range_officer_script.h"
#include "modes/range_simulation/ui/tx_finals_seat_card.h"
#include "range/finals_ui/finals_restyle.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/readable_text.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

namespace tarvex::simulation
{

TxFinalsLeaderboardRail::TxFinalsLeaderboardRail(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("txFinalsLeaderboard"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("txFinalsLeaderboardContent"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);
    // The stretch stays the last item and takes the spare height, so a short list keeps to the
    // top; makeRow counts on it being there.
    m_column->addStretch(1);
    setWidget(content);
}

// Gives null outside the standings now shown, also where a hidden row of an earlier, longer list
// still exists: with 8 rows built and 5 shown, row(6) is null.
QFrame* TxFinalsLeaderboardRail::row(int index) const
{
    return index >= 0 && index < m_shown ? m_rows.at(std::size_t(index)).frame : nullptr;
}

TxFinalsLeaderboardRail::RailRow TxFinalsLeaderboardRail::makeRow(int index)
{
    RailRow row;
    row.frame = new QFrame(widget());
    row.frame->setObjectName(QStringLiteral("txRailRow_%1").arg(index));
    auto* line = new QHBoxLayout(row.frame);
    line->setContentsMargins(8, 4, 8, 4);
    line->setSpacing(6);
    row.position = new QLabel(row.frame);
    row.position->setObjectName(QStringLiteral("txRailPosition"));
    row.position->setMinimumWidth(20);
    row.position->setStyleSheet(QStringLiteral("color: #8b949e; font-weight: bold;"));
    line->addWidget(row.position);
    row.badge = TxFinalsSeatCard::makeBadge(SeatKind::ghost, row.frame);
    line->addWidget(row.badge);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    row.name = new QLabel(row.frame);
    row.name->setObjectName(QStringLiteral("txRailName"));
    // Ignored keeps the name out of the row's width reckoning: a long name cannot widen the row,
    // and setting a shorter text in elide does not change the width it was cut for.
    row.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row.name->setMinimumWidth(0);
    row.name->setStyleSheet(QStringLiteral("color: white;"));
    row.name->installEventFilter(this);
    names->addWidget(row.name);
    row.nation = new QLabel(row.frame);
    row.nation->setObjectName(QStringLiteral("txRailNation"));
    row.nation->setStyleSheet(QStringLiteral("color: #8b949e; font-size: 11px;"));
    names->addWidget(row.nation);
    line->addLayout(names, 1);
    row.mark = new QLabel(row.frame);
    row.mark->setObjectName(QStringLiteral("txRailMark"));
    line->addWidget(row.mark);
    row.total = new QLabel(row.frame);
    row.total->setObjectName(QStringLiteral("txRailTotal"));
    row.total->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    // Wide enough for any final's total from the start: a total gaining a digit then never waits
    // for a relayout of its row, so no frame draws it cut, and the names beside it do not jump.
    QFont totalFont = row.total->font();
    totalFont.setBold(true);
    row.total->setMinimumWidth(QFontMetrics(totalFont).horizontalAdvance(QStringLiteral("888.8")));
    row.total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(row.total);
    // Goes in before the closing stretch: with the stretch alone count() is 1, so the first row
    // lands at 0 and the next at 1.
    m_column->insertWidget(m_column->count() - 1, row.frame);
    return row;
}

void TxFinalsLeaderboardRail::setStandings(const QList<TxFinalsStanding>& standings)
{
    if (standings == m_standings) {
        return;
    }
    m_standings = standings;
    while (m_rows.size() < std::size_t(standings.size())) {
        m_rows.push_back(makeRow(int(m_rows.size())));
    }
    // Walks the rows built so far, not the standings: going from 8 entries to 5, rows 0 to 4 are
    // refilled, while 5 to 7 are hidden with their old contents.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const bool shown = i < std::size_t(standings.size());
        if (shown) {
            fill(m_rows[i], int(i), standings.at(qsizetype(i)));
        }
        m_rows[i].frame->setVisible(shown);
    }
    m_shown = int(standings.size());
}

void TxFinalsLeaderboardRail::fill(RailRow& row, int index, const TxFinalsStanding& standing)
{
    const bool real = standing.seat.isReal();
    row.position->setText(QString::number(index + 1));
    TxFinalsSeatCard::styleBadge(row.badge, standing.seat.kind);
    row.fullName = standing.seat.name;
    QFont nameFont = row.name->font();
    if (nameFont.bold() != real) {
        nameFont.setBold(real);
        row.name->setFont(nameFont);
    }
    row.name->setToolTip(standing.seat.name);
    // Must follow the font and fullName set above, since bold letters are wider and the cut is
    // measured with the label's current font.
    elide(row);
    row.nation->setText(standing.seat.nation);
    row.nation->setVisible(!standing.seat.nation.isEmpty());
    const QString mark = TxFinalsSeatCard::markText(standing.finalRank);
    row.mark->setText(mark);
    row.mark->setVisible(!mark.isEmpty());
    // A real shooter's row is tinted gold: the mark is lifted until it reads on that tint, not on the
    // bare card beneath it.
    const QColor tint = real ? QColor(255, 193, 7, 36) : QColor(255, 255, 255, 10);
    const QColor face = shell::shownFace(tint, shell::palette::card);
    range::finals_ui::restyle(row.mark,
        QStringLiteral("color: %1; font-weight: bold;")
            .arg(shell::readableInkOn(TxFinalsSeatCard::markColour(standing.finalRank), face).name()));
    row.total->setText(oneDecimal(standing.total));
    // The rule names the frame's own object name, so the labels inside get no background; index
    // must be the one makeRow used. The opacity is written as a fraction: 36 of 255 becomes 0.14
    // and 10 becomes 0.04.
    range::finals_ui::restyle(row.frame,
        QStringLiteral("QFrame#txRailRow_%1 { background: rgba(%2,%3,%4,%5); border-radius: 6px; }")
            .arg(index)
            .arg(tint.red())
            .arg(tint.green())
            .arg(tint.blue())
            .arg(tint.alphaF(), 0, 'f', 2));
}

// Cuts from fullName and not from the label's text, which may be cut already; a label that grows
// could otherwise not get its letters back.
void TxFinalsLeaderboardRail::elide(RailRow& row)
{
    const QString cut = row.name->fontMetrics().elidedText(
        row.fullName, Qt::ElideRight, std::max(0, row.name->contentsRect().width()));
    if (row.name->text() != cut) {
        row.name->setText(cut);
    }
}

bool TxFinalsLeaderboardRail::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        for (RailRow& row : m_rows) {
            if (row.name == watched) {
                elide(row);
            }
        }
    }
    // The base class must still see the event: the scroll area filters the events of its content
    // widget to follow that widget's size.
    return QScrollArea::eventFilter(watched, event);
}

} // namespace tarvex::simulation

#include "moc_tx_finals_leaderboard_rail.cpp"
