/*
 * Turns a finalist's shots into a row of small score cards in two steps. seriesStripCards is a
 * plain function that groups sighters, match shots and shoot-off rows into StripCard values, with
 * all texts, totals and tones already decided. The SeriesStrip constructor runs it once, keeps the
 * result for cards() and has makeCard build one frame per card. Nothing updates a strip
 * afterwards, so new shots need a new widget.
 */
#include "range/finals_ui/series_strip.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/side_scroll_area.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range::finals_ui
{

namespace
{

const QColor kSmallGrey(0xB1, 0xBA, 0xC4);

} // namespace

namespace
{

constexpr int kBlock = 5;
// Not a multiple of kBlock: the fifth match card covers shots 21 to 24 and has four rows instead
// of five.
constexpr int kMaxMatchShots = 24;

// A narrow UTF-8 string, so it has to pass through QString::fromUtf8 wherever it is shown.
const char* kDash = "\u2013";

// Gives nullopt for a row that is no object, for a missing key and for a value of another type, so
// callers handle all three as "no number". Integers are accepted too and come back as double.
std::optional<double> numberAt(const Json& row, const char* key)
{
    if (!row.is_object()) {
        return std::nullopt;
    }
    const auto it = row.find(key);
    if (it == row.end() || !it->is_number()) {
        return std::nullopt;
    }
    return it->get<double>();
}

QString oneDecimalScore(double value)
{
    return QString::number(value, 'f', 1);
}

StripRow dashRow(const QString& number)
{
    return { number, QString::fromUtf8(kDash), StripRow::Tone::grey };
}

// The match card a shoot-off belongs to, from the shot it was held after: afterShot 10 gives 9 / 5
// = 1, the card of shots 6 to 10, and 12 gives 11 / 5 = 2. An afterShot of 0 still lands on card
// 0. Without a number the result is -1, the key for an unknown place.
int blockOf(const Json& row)
{
    const std::optional<double> after = numberAt(row, "afterShot");
    if (!after) {
        return -1;
    }
    // Integer division drops the remainder toward zero, as the block numbering wants.
    return (static_cast<int>(*after) - 1) / kBlock;
}

// The card has two rows whatever the number of rounds held: a round without a score shows a dash,
// and rows past the second are left out. The total stays empty, since makeCard draws none for this
// kind.
StripCard shootOffCard(const QList<Json>& rows)
{
    StripCard card;
    card.kind = StripCard::Kind::shootOff;
    card.label = QStringLiteral("SO");
    for (int r = 0; r < 2; ++r) {
        const QString number = QStringLiteral("R%1").arg(r + 1);
        const std::optional<double> score = r < rows.size() ? numberAt(rows.at(r), "score") : std::nullopt;
        card.rows.append(score ? StripRow { number, oneDecimalScore(*score), StripRow::Tone::red } : dashRow(number));
    }
    return card;
}

} // namespace

QList<StripCard> seriesStripCards(const QList<training::Shot>& sighters, const QList<finals::FinalsLaneShot>& shots,
    std::optional<int> currentCard, const QList<Json>& shootOffRows)
{
    QList<StripCard> cards;
    // Seven sighters give two cards: the second holds shots 6 and 7 and is filled up with three
    // dash rows that carry no number. Five sighters give just one, as 5 < 5 ends the loop.
    for (qsizetype k = 0; k * kBlock < sighters.size(); ++k) {
        StripCard card;
        card.kind = StripCard::Kind::sighter;
        card.label = k == 0 ? QStringLiteral("SGT") : QStringLiteral("SGT+");
        double sum = 0.0;
        for (qsizetype i = 0; i < kBlock; ++i) {
            const qsizetype at = k * kBlock + i;
            if (at < sighters.size()) {
                sum += sighters.at(at).decimalScore;
                card.rows.append({ QString::number(at + 1), oneDecimalScore(sighters.at(at).decimalScore) });
            } else {
                card.rows.append(dashRow(QString()));
            }
        }
        card.total = oneDecimalScore(sum);
        cards.append(card);
    }

    // Grouped before the match cards are built, so each card can look up its own shoot-off by its
    // index k.
    QMap<int, QList<Json>> shootOffs;
    for (const Json& row : shootOffRows) {
        shootOffs[blockOf(row)].append(row);
    }

    // A card exists only once its first shot is there: 12 shots give S1, S2 and 11–15, the last
    // with dashes for 13 to 15. Shots past the 24th are not shown.
    const qsizetype counted = std::min<qsizetype>(shots.size(), kMaxMatchShots);
    for (int k = 0; k * kBlock < counted; ++k) {
        const int first = k * kBlock + 1;
        const int last = std::min(k * kBlock + kBlock, kMaxMatchShots);
        StripCard card;
        card.kind = StripCard::Kind::match;
        card.label = k == 0 ? QStringLiteral("S1")
            : k == 1        ? QStringLiteral("S2")
                            : QStringLiteral("%1%2%3").arg(first).arg(QString::fromUtf8(kDash)).arg(last);
        // The highlight needs an existing card: a currentCard whose block has no shot yet marks
        // nothing.
        card.current = currentCard && *currentCard == k;
        double sum = 0.0;
        bool any = false;
        for (int number = first; number <= last; ++number) {
            const QString label = QString::number(number);
            if (number > shots.size()) {
                card.rows.append(dashRow(label));
                continue;
            }
            // Position in the list is the match shot number less one, so the list must be in
            // firing order and keep its DNF entries; dropping one would shift every later row.
            const finals::FinalsLaneShot& shot = shots.at(number - 1);
            any = true;
            // A DNF fills its row but adds nothing to the sum, whatever score is stored with it.
            if (shot.d) {
                card.rows.append({ label, QStringLiteral("DNF"), StripRow::Tone::red });
            } else {
                sum += shot.s;
                card.rows.append({ label, oneDecimalScore(shot.s) });
            }
        }
        card.total = any ? oneDecimalScore(sum) : QString();
        cards.append(card);
        if (shootOffs.contains(k)) {
            cards.append(shootOffCard(shootOffs.value(k)));
        }
    }
    // Shoot-offs without a usable afterShot share one card at the very end.
    if (shootOffs.contains(-1)) {
        cards.append(shootOffCard(shootOffs.value(-1)));
    }
    return cards;
}

SeriesStrip::SeriesStrip(const QList<training::Shot>& sighters, const QList<finals::FinalsLaneShot>& shots,
    std::optional<int> currentCard, const QList<Json>& shootOffRows, QWidget* parent)
    : QWidget(parent)
    , m_cards(seriesStripCards(sighters, shots, currentCard, shootOffRows))
{
    setObjectName(QStringLiteral("seriesStrip"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Shoot-off rows alone do not count as something to show. They may still have produced a card
    // of unknown place, so m_cards is emptied to keep cards() in step with the bare label on
    // screen.
    if (sighters.isEmpty() && shots.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("No shots yet"), this);
        empty->setObjectName(QStringLiteral("seriesStripEmpty"));
        empty->setStyleSheet(QStringLiteral("color: #9e9e9e;"));
        outer->addWidget(empty);
        m_cards.clear();
        return;
    }
    // Wider than the room, the cards scroll sideways with the bar below them, never over their totals.
    auto* scroll = new shell::SideScrollArea(this);
    scroll->setObjectName(QStringLiteral("seriesStripScroll"));
    auto* holder = new QWidget(scroll);
    auto* row = new QHBoxLayout(holder);
    // The strip keeps its 4 pixels of air under the cards.
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(6);
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        // Top alignment keeps each card at its own height; shoot-off cards are shorter, with two
        // rows and no total. The frame comes without a parent and gets holder as its parent
        // through the layout.
        row->addWidget(makeCard(m_cards.at(i), int(i)), 0, Qt::AlignTop);
    }
    row->addStretch(1);
    scroll->setRow(holder);
    outer->addWidget(scroll, 0, Qt::AlignTop);
}

// Returns a frame without a parent, which the caller must put in a layout. The index only serves
// to make the object name unique.
QWidget* SeriesStrip::makeCard(const StripCard& card, int index)
{
    const bool shootOff = card.kind == StripCard::Kind::shootOff;
    QString accent = QStringLiteral("#42a5f5");
    if (card.kind == StripCard::Kind::match) {
        accent = QStringLiteral("#4caf50");
    } else if (shootOff) {
        accent = QStringLiteral("#e53935");
    }
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("stripCard_%1").arg(index));
    frame->setFixedWidth(shootOff ? 56 : 76);
    QString border = QStringLiteral("1px solid #424242");
    QString background = QStringLiteral("transparent");
    if (card.current) {
        border = QStringLiteral("1.2px solid #4caf50");
        background = QStringLiteral("rgba(76, 175, 80, 30)");
    } else if (shootOff) {
        border = QStringLiteral("1px solid #e53935");
    }
    // The rule is tied to the object name because QLabel is itself a QFrame: a plain QFrame
    // selector would draw the border around every label in the card too. The name must therefore
    // be set before this string is built.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: %2; border-radius: 6px; background: %3; }")
                             .arg(frame->objectName(), border, background));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(4, 3, 4, 3);
    column->setSpacing(1);
    auto* label = new QLabel(card.label, frame);
    label->setObjectName(QStringLiteral("stripLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 11px; background: transparent;").arg(accent));
    column->addWidget(label);
    for (const StripRow& one : card.rows) {
        auto* line = new QHBoxLayout;
        line->setSpacing(2);
        auto* number = new QLabel(one.number, frame);
        // A fixed width lines the values up from row to row, whether the shot number has one
        // digit, two or none.
        number->setFixedWidth(18);
        // A light grey: the figures are so small that their smoothed strokes come out far darker than
        // their ink, and the deeper grey read at 2.6 to 3.4 : 1 on the cards' dark and green-tinted faces.
        number->setStyleSheet(
            QStringLiteral("color: %1; font-size: 9px; background: transparent;").arg(kSmallGrey.name()));
        line->addWidget(number);
        auto* value = new QLabel(one.value, frame);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QString colour = QStringLiteral("white");
        // The theme's muted grey and red: the deeper red read under 4.5 : 1 there.
        if (one.tone == StripRow::Tone::grey) {
            colour = shell::palette::textMuted.name();
        } else if (one.tone == StripRow::Tone::red) {
            colour = shell::palette::error.name();
        }
        // Told by its text and not by its tone, because shoot-off scores are red as well and must
        // not turn bold.
        const bool dnf = one.value == QLatin1String("DNF");
        value->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; font-weight: %2; background: transparent;")
                                 .arg(colour, dnf ? QStringLiteral("bold") : QStringLiteral("500")));
        line->addWidget(value, 1);
        column->addLayout(line);
    }
    if (!shootOff) {
        auto* total = new QLabel(card.total, frame);
        total->setObjectName(QStringLiteral("stripTotal"));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QString colour = QStringLiteral("white");
        if (card.kind == StripCard::Kind::sighter) {
            colour = QStringLiteral("#42a5f5");
        } else if (card.current) {
            colour = QStringLiteral("#4caf50");
        }
        total->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 11px; background: transparent;").arg(colour));
        column->addWidget(total);
    }
    return frame;
}

} // namespace tarvex::range::finals_ui

#include "moc_series_strip.cpp"
