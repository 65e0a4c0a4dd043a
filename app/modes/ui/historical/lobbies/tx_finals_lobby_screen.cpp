/*
 * Lets the user pick a tier and one final in it, then shows that final's finalists and hands them
 * to the match. ready() fills the tier map and the first selection; after that, control runs from
 * the tier box through selectFinalsTier(), or from the competition button through openPicker(),
 * into selectCompetition(), which loads the finalists and redraws. build() draws purely from the
 * tier map, the current tier, the selected final and its finalists, so a change to these shows
 * only after redraw(). canStart() and modeOptions() read the same finalists list.
 */
#include "modes/ui/historical/lobbies/tx_finals_lobby_screen.h"

#include "modes/historical/chooser_loads.h"
#include "modes/ui/historical/lobbies/competition_picker_sheet.h"
#include "shell/font_families.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::historical
{

namespace
{

const QString kTxFinalsLobbyTag = QStringLiteral("[TxFinalsLobby]");
// Shared by the competition picker, the heading above the opponents and the first seat's badge, so
// a change here reaches all three.
const QColor kTxFinalsAmber { 0xFF, 0xB3, 0x00 };
const QColor kTxFinalsRed { 0xF8, 0x51, 0x49 };
// Sets the order of the tier box. A tier left out of this array gets no item there, even if
// competitions were loaded for it.
const FinalsCompetitionTier kTxFinalsTiers[] = { FinalsCompetitionTier::international,
    FinalsCompetitionTier::regional, FinalsCompetitionTier::nationalOpen };

// Used for both the picker's rows and the competition button, so the two read alike: city "Rio"
// with date "2019-08-31" gives "Rio  •  Aug 2019".
QString txFinalsPlace(const FinalsCompetition& competition)
{
    return competition.city + QStringLiteral("  •  ") + monthYearLabel(competition.date);
}

} // namespace

QString monthYearLabel(const QString& date)
{
    static const char* const kMonths[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    // "2019-08-31" splits into "2019", "08" and "31"; month 8 then reads kMonths[7], "Aug". The
    // day is never looked at, so "2019-08" gives the same label.
    const QStringList parts = date.split(QLatin1Char('-'));
    if (parts.size() < 2) {
        return date;
    }
    // toInt() yields 0 for text that is no number, which the range check below turns into an empty
    // month name instead of an index before the array.
    const int month = parts.at(1).toInt();
    const QString name = month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[month - 1]) : QString();
    return name + QLatin1Char(' ') + parts.at(0);
}

TxFinalsLobbyScreen::TxFinalsLobbyScreen(
    players::Player player, CompetitionData* data, RandomIndex random, const ModeHistoryHooks* history)
    : AcademyLobbyFrame(std::move(player), data, QStringLiteral("TX Finals"),
        training::MatchMode::txFinalsComp, QStringLiteral("ENTER FINALS"),
        QStringLiteral("txFinalsLobbyStart"), history)
    , m_random(std::move(random))
{
    // This runs in the derived constructor's body because virtual calls made while the base is
    // being constructed would not reach this class's overrides, and m_random, which ready() needs,
    // would not exist yet.
    setObjectName(QStringLiteral("TxFinalsLobbyScreen"));
    setAccent(kTxFinalsRed);
    open();
}

// Returns a list by value, empty when the tier has no entry in the map. find() is used because
// operator[] would insert an entry and is not available in a const method.
QList<FinalsCompetition> TxFinalsLobbyScreen::tierCompetitions() const
{
    const auto found = m_byTier.find(m_tier);
    return found == m_byTier.end() ? QList<FinalsCompetition> {} : found->second;
}

// Without data the default opening is kept, so the map and tier come from its defaults. The
// finalists are loaded here directly and not through selectCompetition(), which would also redraw.
void TxFinalsLobbyScreen::ready()
{
    TxFinalsOpening opening;
    if (data() != nullptr) {
        opening = loadTxFinalsCompetitions(*data(), eventGroup(), kTxFinalsLobbyTag);
    }
    m_byTier = opening.byTier;
    m_tier = opening.tier;
    // data() is dereferenced below without another null check; this relies on firstFinal being set
    // only by the load above.
    if (opening.firstFinal) {
        m_opponents
            = loadTxFinalsFinalists(*data(), eventGroup(), *opening.firstFinal, kTxFinalsLobbyTag, m_random);
        m_selected = opening.firstFinal;
    }
}

void TxFinalsLobbyScreen::selectCompetition(const FinalsCompetition& competition)
{
    // The chosen final's own key picks its finalists, never its title alone.
    m_opponents = data() != nullptr
        ? loadTxFinalsFinalists(*data(), eventGroup(), competition, kTxFinalsLobbyTag, m_random)
        : QList<HistoricalFinalist> {};
    m_selected = competition;
    redraw();
}

// Switching tier drops the old final and its finalists together, so the screen never pairs one
// tier's name with another tier's opponents. The cleared state is drawn first; if the tier has
// competitions, its first one is then selected and drawn. An empty tier stays without a selection,
// and canStart() stays false.
void TxFinalsLobbyScreen::selectFinalsTier(FinalsCompetitionTier tier)
{
    m_tier = tier;
    m_selected.reset();
    m_opponents.clear();
    redraw();
    const QList<FinalsCompetition> competitions = tierCompetitions();
    if (!competitions.isEmpty()) {
        selectCompetition(competitions.first());
    }
}

QCoro::Task<> TxFinalsLobbyScreen::openPicker()
{
    // This copy lives in the coroutine until the picker closes. The entries are built in its
    // order, so the returned index still points to the right final even if the tier has changed
    // meanwhile.
    const QList<FinalsCompetition> competitions = tierCompetitions();
    if (competitions.isEmpty()) {
        co_return;
    }
    QList<CompetitionPickerEntry> entries;
    for (const FinalsCompetition& competition : competitions) {
        entries << CompetitionPickerEntry { competition.title,
            { txFinalsPlace(competition),
                QStringLiteral("%1 (%2)  -  %3")
                    .arg(competition.goldName, competition.goldNation,
                        QString::number(competition.goldTotal, 'f', 1)) },
            { competition.title, competition.city }, m_selected && m_selected->title == competition.title, {},
            {}, std::nullopt, { std::nullopt, shell::KitIcon::medal } };
    }
    // The screen can be destroyed while the picker is open. The pointer then becomes null, and no
    // member may be touched after the co_await without checking it.
    QPointer<TxFinalsLobbyScreen> self(this);
    const std::optional<int> chosen = co_await pickCompetition(this, entries, kTxFinalsAmber);
    if (self && chosen && *chosen >= 0 && *chosen < competitions.size()) {
        selectCompetition(competitions.at(*chosen));
    }
}

void TxFinalsLobbyScreen::build(QVBoxLayout* content)
{
    addHeaderCard(content, shell::KitIcon::trophy, QStringLiteral("TX Finals"),
        QStringLiteral(
            "Enter an ISSF Finals with 7 real finalists. Full elimination format: 2 series of 5 shots, "
            "then single-shot elimination rounds. Survive or be eliminated  -  can you win gold?"));
    content->addWidget(new QLabel(QStringLiteral("Tier")));
    auto* tiers = new QComboBox;
    tiers->setObjectName(QStringLiteral("txFinalsLobbyTier"));
    for (const FinalsCompetitionTier tier : kTxFinalsTiers) {
        // Tiers without competitions are skipped, so an item's index is not the tier's value: if
        // the international list is empty, index 0 is the regional tier. That is why the tier
        // travels as item data.
        const auto found = m_byTier.find(tier);
        if (found == m_byTier.end() || found->second.isEmpty()) {
            continue;
        }
        tiers->addItem(finalsTierLabel(tier) + QStringLiteral(" (%1)").arg(found->second.size()),
            static_cast<int>(tier));
        if (tier == m_tier) {
            tiers->setCurrentIndex(tiers->count() - 1);
        }
    }
    // activated fires only on the user's choice, not on setCurrentIndex(), so rebuilding the box
    // does not select a tier again. It also fires when the current item is picked again, which
    // returns to the tier's first final.
    connect(tiers, &QComboBox::activated, this, [this, tiers](int index) {
        selectFinalsTier(static_cast<FinalsCompetitionTier>(tiers->itemData(index).toInt()));
    });
    content->addWidget(tiers);

    auto* field = new QPushButton;
    field->setObjectName(QStringLiteral("txFinalsLobbyCompetition"));
    if (tierCompetitions().isEmpty()) {
        field->setText(QStringLiteral("Competition\nNo competitions available"));
        field->setEnabled(false);
    } else {
        // The two-argument arg() replaces both places in one pass, so a "%2" inside a title is not
        // mistaken for a placeholder.
        field->setText(m_selected
                ? QStringLiteral("Competition\n%1\n%2 ▾").arg(m_selected->title, txFinalsPlace(*m_selected))
                : QStringLiteral("Competition\nSelect a competition ▾"));
        connect(field, &QPushButton::clicked, this, [this] { openPicker(); });
    }
    content->addWidget(field);

    if (m_selected && !m_opponents.isEmpty()) {
        auto* heading = new QLabel(QStringLiteral("YOUR 7 OPPONENTS"));
        heading->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kTxFinalsAmber.name()));
        content->addWidget(heading);
        for (int position = 0; position < m_opponents.size(); ++position) {
            content->addWidget(opponentRow(position, m_opponents.at(position)));
        }
    }
}

// The row is created without a parent; the layout it is added to in build() takes it over. The
// badge shows the place in the list, not the finalist's rank.
QWidget* TxFinalsLobbyScreen::opponentRow(int position, const HistoricalFinalist& finalist) const
{
    auto* row = new QFrame;
    row->setObjectName(QStringLiteral("txFinalsLobbyOpponent"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    // The first three seats wear the medal colours; the others a faint white ring.
    static const QList<QColor> medals { kTxFinalsAmber, QColor(0xC0, 0xC0, 0xC0), QColor(0xCD, 0x7F, 0x32) };
    QColor fill(Qt::white);
    QColor frame(Qt::white);
    fill.setAlpha(10);
    frame.setAlpha(30);
    // Position 0 gets a fill of rgba(255, 179, 0, 30) inside a fully opaque ring, since only the
    // fill's alpha is lowered after the shared assignment. Position 3 and later keep the white
    // defaults.
    if (position < medals.size()) {
        fill = frame = medals.at(position);
        fill.setAlpha(30);
    }
    // Alpha is written out because QColor::name() gives only "#RRGGBB" by default and would lose
    // the transparency.
    const auto rgba = [](const QColor& colour) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(colour.alpha());
    };
    auto* badge = new QLabel(QString::number(position + 1));
    badge->setObjectName(QStringLiteral("txFinalsLobbyOpponentBadge"));
    badge->setAlignment(Qt::AlignCenter);
    // The 14px radius in the style is half of this size, which makes the badge a circle; change
    // the two together.
    badge->setFixedSize(28, 28);
    badge->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius: 14px;")
                             .arg(rgba(fill), rgba(frame)));
    line->addWidget(badge);
    auto* nation = new QLabel(finalist.nation);
    nation->setObjectName(QStringLiteral("txFinalsLobbyOpponentNation"));
    nation->setStyleSheet(QStringLiteral("color: #9E9E9E; font-weight: bold;"));
    line->addWidget(nation);
    auto* name = new QLabel(finalist.name);
    name->setObjectName(QStringLiteral("txFinalsLobbyOpponentName"));
    // A long name gives way before the total does.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setMinimumWidth(40);
    line->addWidget(name, 1);
    auto* total = new QLabel(QString::number(finalist.totalNumeric, 'f', 1));
    total->setObjectName(QStringLiteral("txFinalsLobbyOpponentTotal"));
    // The figures stand as tall as the name beside them.
    total->setStyleSheet(QStringLiteral("font-family: %1; font-size: %2px;")
                             .arg(shell::kDigitalFiguresFamily)
                             .arg(shell::digitalFiguresPixels(QFontInfo(name->font()).pixelSize())));
    line->addWidget(total);
    return row;
}

// A final that yields only six finalists can be shown but not started.
bool TxFinalsLobbyScreen::canStart() const
{
    return !isLoading() && m_opponents.size() >= 7;
}

QVariantMap TxFinalsLobbyScreen::modeOptions() const
{
    // The maps keep the order of m_opponents, so the first one is the finalist drawn with badge 1.
    QVariantList opponents;
    for (const HistoricalFinalist& finalist : m_opponents) {
        opponents << QVariantMap { { QStringLiteral("name"), finalist.name },
            { QStringLiteral("nation"), finalist.nation }, { QStringLiteral("rank"), finalist.rank },
            { QStringLiteral("total_numeric"), finalist.totalNumeric },
            { QStringLiteral("competition"), finalist.competition },
            { QStringLiteral("city"), finalist.city }, { QStringLiteral("date"), finalist.date } };
    }
    return { { QStringLiteral("finalsOpponents"), opponents }, { QStringLiteral("eventGroup"), eventGroup() },
        // The race needs the finalists' recorded shots, which the plain maps leave out.
        { QStringLiteral("finalsField"), QVariant::fromValue(m_opponents) } };
}

} // namespace tarvex::historical

#include "moc_tx_finals_lobby_screen.cpp"
