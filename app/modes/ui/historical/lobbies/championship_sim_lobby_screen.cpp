/*
 * Lets the player choose a real competition whose field the 60-shot qualification is ranked
 * against. ready() reads the group's competitions into m_all and selects the first; the age and
 * category filters derive m_visible from it, and the picker offers what is in m_visible. Each new
 * choice goes through selectCompetition(), which reads the size of the field and redraws. build()
 * shows the filters, the choice and its details from those members, and modeOptions() puts the
 * competition's id and the event group on the preset when the run starts.
 */
#include "modes/ui/historical/lobbies/championship_sim_lobby_screen.h"

#include "modes/historical/chooser_loads.h"
#include "modes/historical/historical_queries.h"
#include "modes/ui/historical/lane/champ_sim_chooser.h"
#include "modes/ui/historical/lobbies/competition_picker_sheet.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/readable_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::historical
{

namespace
{

const QString kChampSimLobbyTag = QStringLiteral("[ChampSimLobby]");
const QColor kChampSimPurple { 0xA3, 0x71, 0xF7 };

struct ChampSimAgeSegment {
    const char* key;
    const char* label;
};

const ChampSimAgeSegment kChampSimAgeSegments[]
    = { { "All", "All" }, { "senior", "Seniors" }, { "junior", "Juniors" } };
const char* const kChampSimCategories[] = { "All", "International", "Continental", "Regional", "National" };

} // namespace

// The first match wins, so the order decides mixed cases: a junior continental competition is
// blue, while a junior regional one is teal and never reaches the orange. A name with "Olympic" in
// it comes before any category, and a senior national competition falls through to grey.
QColor competitionTierColour(const ChampSimCompetition& competition)
{
    if (competition.name.contains(QStringLiteral("Olympic"))) {
        return QColor(0xFF, 0xC1, 0x07);
    }
    if (competition.category == QStringLiteral("international")) {
        return QColor(0x9C, 0x27, 0xB0);
    }
    if (competition.category == QStringLiteral("continental")) {
        return QColor(0x21, 0x96, 0xF3);
    }
    if (competition.ageGroup == QStringLiteral("junior")) {
        return QColor(0x00, 0x96, 0x88);
    }
    if (competition.category == QStringLiteral("regional")) {
        return QColor(0xFF, 0x98, 0x00);
    }
    return QColor(0x9E, 0x9E, 0x9E);
}

ChampionshipSimLobbyScreen::ChampionshipSimLobbyScreen(
    players::Player player, CompetitionData* data, const ModeHistoryHooks* history)
    : AcademyLobbyFrame(std::move(player), data, QStringLiteral("Championship Simulation"),
        training::MatchMode::championshipSim, QStringLiteral("ENTER COMPETITION"),
        QStringLiteral("championshipSimLobbyStart"), history)
{
    setObjectName(QStringLiteral("ChampionshipSimLobbyScreen"));
    // The accent must be set before open(), which can go straight on to draw the header card and
    // the start button in it.
    setAccent(kChampSimPurple);
    open();
}

// With no data the size is 0, which canStart() treats as a competition that cannot be entered.
int ChampionshipSimLobbyScreen::fieldSize(const ChampSimCompetition& competition) const
{
    return data() != nullptr ? readChampSimFieldSize(*data(), competition.id, eventGroup(), kChampSimLobbyTag)
                             : 0;
}

void ChampionshipSimLobbyScreen::ready()
{
    m_all.clear();
    try {
        if (data() != nullptr) {
            m_all = championshipSimCompetitions(*data(), eventGroup());
        }
    } catch (const std::exception& error) {
        // A failed read is logged and ends as an empty list: nothing gets selected and the start
        // button stays closed. The exception does not reach load(), which goes on to redraw the
        // page.
        debugPrint(kChampSimLobbyTag + QStringLiteral(" competition load failed for ") + eventGroup()
            + QStringLiteral(": ") + errorText(error));
        m_all.clear();
    }
    m_visible = m_all;
    if (!m_all.isEmpty()) {
        // Sets the choice and its size directly instead of through selectCompetition(), since
        // load() redraws right after ready() returns.
        m_selected = m_all.first();
        m_competitorCount = fieldSize(m_all.first());
    }
}

// Counts over m_all and not m_visible, so an option shows what choosing it would give. build()
// passes the current category for the age buttons and the current age for the categories; with
// "junior" chosen, each category's number counts juniors alone.
int ChampionshipSimLobbyScreen::countFor(const QString& category, const QString& age) const
{
    int count = 0;
    for (const ChampSimCompetition& competition : m_all) {
        count += champSimPasses(competition, category, age) ? 1 : 0;
    }
    return count;
}

void ChampionshipSimLobbyScreen::setAgeFilter(const QString& key)
{
    m_age = key;
    applyLobbyFilters();
}

void ChampionshipSimLobbyScreen::setCategoryFilter(const QString& category)
{
    m_category = category;
    applyLobbyFilters();
}

// Rebuilds the visible list from m_all, so widening a filter brings competitions back. The choice
// then moves to the first one that passes, even when the former choice passes too.
void ChampionshipSimLobbyScreen::applyLobbyFilters()
{
    m_visible.clear();
    for (const ChampSimCompetition& competition : m_all) {
        if (champSimPasses(competition, m_category, m_age)) {
            m_visible.append(competition);
        }
    }
    // Needed for the case where nothing passes: selectCompetition() is then skipped, and this
    // redraw is the one that shows the new filter and counts.
    redraw();
    // Filters that leave nothing keep the last choice, which can still be entered.
    if (!m_visible.isEmpty()) {
        selectCompetition(m_visible.first());
    }
}

void ChampionshipSimLobbyScreen::selectCompetition(const ChampSimCompetition& competition)
{
    m_selected = competition;
    // Read once per choice and kept, because build() and canStart() use it on each redraw. It has
    // to be set before the redraw, which decides whether the start button opens.
    m_competitorCount = fieldSize(competition);
    redraw();
}

QCoro::Task<> ChampionshipSimLobbyScreen::openPicker()
{
    QList<CompetitionPickerEntry> entries;
    // Runs parallel to entries, as the picker answers with an index. Grouping by tier may change
    // the order, so that index does not fit m_visible: with groups of three and two, index 3 is
    // the first competition of the second group. Both lists must be appended to together.
    QList<ChampSimCompetition> order;
    for (const auto& [key, competitions] : groupCompetitionsByTierLabel(m_visible)) {
        for (const ChampSimCompetition& competition : competitions) {
            CompetitionPickerEntry entry { champSimCompetitionTitle(competition),
                { champSimCompetitionYear(competition) + QStringLiteral("  •  ")
                    + QString::number(fieldSize(competition)) + QStringLiteral(" competitors") },
                { competition.name, competition.city, competition.country },
                m_selected && m_selected->id == competition.id, key, competitionTierColour(competition),
                champSimKindSign(competition) };
            entries << entry;
            order << competition;
        }
    }
    // The lobby can be destroyed while the sheet is open, so the guard is tested before
    // selectCompetition(). The order list lives in the coroutine and stays as it was when the
    // sheet opened.
    QPointer<ChampionshipSimLobbyScreen> self(this);
    const std::optional<int> chosen = co_await pickCompetition(this, entries, kChampSimPurple);
    // No answer, or an index outside the list, keeps the current choice.
    if (self && chosen && *chosen >= 0 && *chosen < order.size()) {
        selectCompetition(order.at(*chosen));
    }
}

void ChampionshipSimLobbyScreen::build(QVBoxLayout* content)
{
    addHeaderCard(content, shell::KitIcon::chart, QStringLiteral("Championship Simulation"),
        QStringLiteral("Fire your 60-shot qualification and see exactly where you'd rank in a real ISSF "
                       "competition field. How close are you to the finals cut?"));
    auto* segments = new QWidget;
    auto* row = new QHBoxLayout(segments);
    row->setContentsMargins(0, 0, 0, 0);
    for (const ChampSimAgeSegment& segment : kChampSimAgeSegments) {
        const QString key = QString::fromLatin1(segment.key);
        auto* button = new QPushButton(
            QStringLiteral("%1 (%2)").arg(QString::fromLatin1(segment.label)).arg(countFor(m_category, key)));
        button->setObjectName(QStringLiteral("championshipSimAge_") + key);
        button->setCheckable(true);
        // The buttons are not in an exclusive group. The press leads to a redraw, which builds
        // them anew with the one for m_age checked.
        button->setChecked(key == m_age);
        connect(button, &QPushButton::clicked, this, [this, key] { setAgeFilter(key); });
        row->addWidget(button, 1);
    }
    content->addWidget(segments);
    content->addWidget(new QLabel(QStringLiteral("Category")));
    auto* categories = new QComboBox;
    categories->setObjectName(QStringLiteral("championshipSimCategory"));
    for (const char* entry : kChampSimCategories) {
        const QString category = QString::fromLatin1(entry);
        // The bare category is stored as item data because the visible text also carries the
        // count; the handler below reads the data.
        categories->addItem(QStringLiteral("%1 (%2)").arg(category).arg(countFor(category, m_age)), category);
        if (category == m_category) {
            // The item just added is the last one, hence count minus one.
            categories->setCurrentIndex(categories->count() - 1);
        }
    }
    // activated comes from the user's choice and not from setCurrentIndex(), so restoring the
    // selection during a rebuild does not start the filters again.
    connect(categories, &QComboBox::activated, this,
        [this, categories](int index) { setCategoryFilter(categories->itemData(index).toString()); });
    content->addWidget(categories);

    auto* field = new QPushButton(m_selected
            ? QStringLiteral("Competition\n%1 ▾").arg(champSimCompetitionTitle(*m_selected))
            : QStringLiteral("Competition\nSelect a competition ▾"));
    field->setObjectName(QStringLiteral("championshipSimCompetition"));
    if (m_selected) {
        // The competition's kind as the kit's painted sign, in the words' own ink on the orange face.
        field->setIcon(shell::kitIcon(
            champSimKindSign(*m_selected), shell::readableTextOn(shell::palette::primary), 22));
        field->setIconSize(QSize(22, 22));
    }
    connect(field, &QPushButton::clicked, this, [this] { openPicker(); });
    content->addWidget(field);

    // Tests the choice alone, so a competition with a field of 0 still shows its details while the
    // start button stays closed.
    if (m_selected) {
        auto* details = new QWidget;
        details->setObjectName(QStringLiteral("championshipSimDetails"));
        auto* column = new QVBoxLayout(details);
        auto* heading = new QLabel(QStringLiteral("EVENT DETAILS"));
        heading->setStyleSheet(QStringLiteral("color: #FFB300;"));
        column->addWidget(heading);
        auto* title = new QLabel(champSimCompetitionTitle(*m_selected));
        title->setObjectName(QStringLiteral("championshipSimTitle"));
        title->setStyleSheet(QStringLiteral("font-weight: bold;"));
        column->addWidget(title);
        // The tier as a chip in its own colour, the year beside it in grey.
        const QColor tierColour = competitionTierColour(*m_selected);
        // The tier's own colour taken toward white as little as it takes to read on its tint: the
        // International purple read at 2.8 : 1 there.
        QColor tint = tierColour;
        // An alpha of 30 out of 255 is about 12 percent of the tier's colour over the page. It has
        // to match the 30 in the style sheet below, or the ink is worked out for a different face
        // than the one shown.
        tint.setAlpha(30);
        const QColor ink
            = shell::readableInkOn(tierColour, shell::shownFace(tint, shell::palette::background));
        auto* tierRow = new QHBoxLayout;
        auto* tier = new QLabel(champSimTierLabel(*m_selected));
        tier->setObjectName(QStringLiteral("championshipSimTier"));
        tier->setStyleSheet(QStringLiteral(
            "color: %1; background: rgba(%2, %3, %4, 30); font-weight: bold; border-radius: 6px; "
            "padding: 2px 8px;")
                                .arg(ink.name())
                                .arg(tierColour.red())
                                .arg(tierColour.green())
                                .arg(tierColour.blue()));
        tierRow->addWidget(tier);
        auto* year = new QLabel(champSimCompetitionYear(*m_selected));
        year->setObjectName(QStringLiteral("championshipSimYear"));
        year->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
        tierRow->addWidget(year);
        tierRow->addStretch(1);
        column->addLayout(tierRow);
        auto* count = new QLabel(
            QString::number(m_competitorCount) + QStringLiteral(" competitors in qualification field"));
        count->setObjectName(QStringLiteral("championshipSimFieldSize"));
        column->addWidget(count);
        auto* cut = new QLabel(QStringLiteral("Top 8 qualify for finals"));
        cut->setObjectName(QStringLiteral("championshipSimFinalsCut"));
        cut->setStyleSheet(QStringLiteral("color: #3FB950;"));
        column->addWidget(cut);
        content->addWidget(details);
    }
}

bool ChampionshipSimLobbyScreen::canStart() const
{
    // A choice kept after the filters emptied the list still counts here, together with the field
    // size read for it.
    return !isLoading() && m_selected.has_value() && m_competitorCount > 0;
}

QVariantMap ChampionshipSimLobbyScreen::modeOptions() const
{
    // start() runs after canStart() has passed, so a competition is chosen by then. The fallback
    // keeps a call without a choice from reading an empty optional.
    return { { QStringLiteral("competitionId"), m_selected ? m_selected->id : QString() },
        { QStringLiteral("eventGroup"), eventGroup() } };
}

} // namespace tarvex::historical

#include "moc_championship_sim_lobby_screen.cpp"
