/*
 * Offers a group's competitions for a simulated match, narrowed by age group and category, and
 * hands the pick to a callback. The base frame calls ready() when its wait for the data ends; that
 * fills m_all, and applyFilters() then picks the first competition that passes. Taps on filters
 * return through applyFilters() and taps on rows through select(), and both end in redraw(), which
 * calls build() to lay the page out anew from the members. start() reads the whole field only once
 * the shooter enters, since the list needs just its size.
 */
#include "modes/ui/historical/lane/champ_sim_chooser.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "modes/historical/chooser_loads.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/ui/flow_row_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::historical
{

namespace
{

const QString kChampSimTag = QStringLiteral("[SoloChampSim]");

// The label is what the shooter reads; the value is what goes to champSimPasses() and into the
// button's object name.
struct ChampFilter {
    const char* label;
    const char* value;
};

const ChampFilter kAgeSegments[] = { { "All", "All" }, { "Seniors", "senior" }, { "Juniors", "junior" } };
// Unlike the age segments, a chip's one word is shown, passed to the filter and put into the
// object name, so rewording a chip changes all three.
const char* const kCategoryChips[] = { "All", "International", "Continental", "Regional", "National" };

// The order of the tests decides the colour where several fit. An Olympic competition of category
// "international" is amber, not purple; a junior continental one is blue, not green; a junior
// regional one is green, not orange.
QColor champColour(const ChampSimCompetition& competition)
{
    if (competition.name.contains(QStringLiteral("Olympic"))) {
        return kLaneAmber;
    }
    if (competition.category == QStringLiteral("international")) {
        return kLanePurple;
    }
    if (competition.category == QStringLiteral("continental")) {
        return kLaneBlue;
    }
    if (competition.ageGroup == QStringLiteral("junior")) {
        return kLaneGreen;
    }
    if (competition.category == QStringLiteral("regional")) {
        return kLaneOrange;
    }
    return kLaneGrey;
}

// The button has no parent until a layout takes it. Its look is fixed here from selected, which is
// enough because a changed filter rebuilds the whole bar.
QPushButton* filterButton(const QString& text, const QString& key, bool selected)
{
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                       " border-radius: 8px; padding: 8px 12px; font-size: 13px;%4 }")
            .arg(selected ? lane_display::laneCss(kLanePurple, 0.35) : QStringLiteral("transparent"),
                selected ? QStringLiteral("white") : QStringLiteral("#8B949E"),
                lane_display::laneCss(selected ? kLanePurple : lane_display::laneSurface::border),
                selected ? QStringLiteral(" font-weight: bold;") : QString()));
    return button;
}

} // namespace

// There is no default case, so a compiler that checks switches over enums can point out a kind
// added later. The flag after the switch serves "other".
shell::KitIcon champSimKindSign(const ChampSimCompetition& competition)
{
    switch (champSimKind(competition)) {
    case ChampSimKind::olympic:
        return shell::KitIcon::trophy;
    case ChampSimKind::championship:
        return shell::KitIcon::medal;
    case ChampSimKind::junior:
        return shell::KitIcon::schoolCap;
    case ChampSimKind::other:
        break;
    }
    return shell::KitIcon::flag;
}

ChampSimChooser::ChampSimChooser(LaneChooserInputs inputs, std::function<void(ChampSimChoice)> onChosen)
    : LaneChooserFrame(std::move(inputs), QStringLiteral("Championship Simulation"), kChampSimTag,
        QStringLiteral("ENTER COMPETITION"), QStringLiteral("solo_champsim_setup_start"))
    , m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("ChampSimChooser"));
    // open() belongs here and not in the base constructor: with the data already loaded, or with
    // none, it calls ready() before it returns, and that virtual call reaches this class only once
    // its own members are built.
    open();
}

void ChampSimChooser::ready()
{
    QList<ChampSimCompetition> competitions;
    // An exception let through would end waitForData(), which calls this, before any redraw, and
    // the loading bar would stay on screen. A failed load instead leaves an empty list, which
    // applyFilters() turns into the "No competitions found" text.
    try {
        if (inputs().data != nullptr) {
            competitions = championshipSimCompetitions(*inputs().data, inputs().eventGroup());
        }
    } catch (const std::exception& error) {
        debugPrint(kChampSimTag + QStringLiteral(" competition load failed for ") + inputs().eventGroup()
            + QStringLiteral(": ") + errorText(error));
        competitions.clear();
    }
    m_all = competitions;
    applyFilters();
}

// Keeps the order of m_all, which also decides the competition picked after a filter change.
QList<ChampSimCompetition> ChampSimChooser::visibleCompetitions() const
{
    QList<ChampSimCompetition> visible;
    for (const ChampSimCompetition& competition : m_all) {
        if (champSimPasses(competition, m_category, m_age)) {
            visible.append(competition);
        }
    }
    return visible;
}

// Takes the pair as arguments instead of reading the members, so a button can show how many rows a
// tap on it would give while the other filter stays. With m_age at "senior", the "Regional" chip
// counts the regional competitions for seniors only.
int ChampSimChooser::countFor(const QString& category, const QString& age) const
{
    int count = 0;
    for (const ChampSimCompetition& competition : m_all) {
        count += champSimPasses(competition, category, age) ? 1 : 0;
    }
    return count;
}

// Moves the selection to the first visible competition even when the earlier pick still passes the
// new filter.
void ChampSimChooser::applyFilters()
{
    const QList<ChampSimCompetition> visible = visibleCompetitions();
    if (!visible.isEmpty()) {
        m_error.reset();
        select(visible.first());
        return;
    }
    // Both are cleared before the redraw, so canStart() turns false and the start button is drawn
    // disabled under the error text.
    m_selected.reset();
    m_competitorCount = 0;
    // An empty m_all means the group has nothing to offer, or that its load failed; otherwise only
    // the filter is too narrow.
    m_error = m_all.isEmpty() ? QStringLiteral("No competitions found for ") + inputs().eventGroup()
                              : QStringLiteral("No competitions match this filter");
    redraw();
}

// The size is read at every selection, before the redraw, because the details card shows it and a
// size of 0 keeps the start button disabled.
void ChampSimChooser::select(const ChampSimCompetition& competition)
{
    m_selected = competition;
    m_competitorCount = inputs().data != nullptr
        ? readChampSimFieldSize(*inputs().data, competition.id, inputs().eventGroup(), kChampSimTag)
        : 0;
    redraw();
}

void ChampSimChooser::build(QVBoxLayout* content)
{
    addHeader(content, QStringLiteral("solo_champsim_setup_header"), kLanePurple,
        training::eventFullName(inputs().event) + QStringLiteral("  ·  ") + inputs().eventGroup(),
        QStringLiteral("Fire your 60-shot qualification and see exactly where you would rank in a real ISSF "
                       "competition field. How close are you to the finals cut?"));
    // Both filter bars go in before the early returns below, so a shooter whose filter matches
    // nothing can still change it. While the data loads m_all is empty and the counts read 0, as
    // in "Seniors (0)".
    auto* segmentBar = new QWidget;
    segmentBar->setObjectName(QStringLiteral("solo_champsim_age"));
    auto* segments = new QHBoxLayout(segmentBar);
    segments->setContentsMargins(0, 0, 0, 0);
    for (const ChampFilter& segment : kAgeSegments) {
        const QString value = QLatin1String(segment.value);
        QPushButton* button = filterButton(
            QStringLiteral("%1 (%2)").arg(QLatin1String(segment.label)).arg(countFor(m_category, value)),
            QStringLiteral("solo_champsim_age_") + value, m_age == value);
        connect(button, &QPushButton::clicked, this, [this, value] {
            // A tap on the segment already chosen does nothing; running applyFilters() would throw
            // the shooter's pick back to the first row.
            if (m_age != value) {
                m_age = value;
                applyFilters();
            }
        });
        segments->addWidget(button, 1);
    }
    content->addWidget(segmentBar);
    auto* chipBar = new QWidget;
    chipBar->setObjectName(QStringLiteral("solo_champsim_categories"));
    // The chips go on in a further row where a narrow lane's width ends, none cut off.
    auto* chips = new shell::FlowRowLayout(chipBar, 6);
    chips->setRowsFromStart(true);
    chips->setContentsMargins(0, 0, 0, 0);
    for (const char* chip : kCategoryChips) {
        const QString value = QLatin1String(chip);
        QPushButton* button = filterButton(QStringLiteral("%1 (%2)").arg(value).arg(countFor(value, m_age)),
            QStringLiteral("solo_champsim_cat_") + value, m_category == value);
        connect(button, &QPushButton::clicked, this, [this, value] {
            if (m_category != value) {
                m_category = value;
                applyFilters();
            }
        });
        chips->addWidget(button);
    }
    content->addWidget(chipBar);
    if (isLoading()) {
        addLoadingIndicator(content);
        return;
    }
    if (m_error) {
        addError(content, *m_error, QStringLiteral("solo_champsim_setup_error"));
        return;
    }
    for (const ChampSimCompetition& competition : visibleCompetitions()) {
        // Compared by id, as the rows come from a fresh copy of the list on every build.
        const bool selected = m_selected && m_selected->id == competition.id;
        const QColor colour = champColour(competition);
        QPushButton* row
            = addRow(content, QStringLiteral("solo_champsim_comp_") + competition.id, colour, selected);
        addSign(row, champSimKindSign(competition), 22, colour);
        QWidget* texts = addRowTexts(row);
        addText(texts, champSimCompetitionTitle(competition), 15, lane_display::laneSurface::text, true,
            QStringLiteral("solo_champsim_comp_title"));
        addText(texts,
            champSimTierLabel(competition) + QStringLiteral("  ·  ") + champSimCompetitionYear(competition),
            12, kLaneGrey, false, QStringLiteral("solo_champsim_comp_subtitle"));
        addRowEnd(row, selected, colour);
        // The tap comes long after the loop, when the temporary list that competition refers to is
        // gone, so the handler keeps its own copy.
        const ChampSimCompetition chosen = competition;
        connect(row, &QPushButton::clicked, this, [this, chosen] { select(chosen); });
    }
    if (m_selected) {
        QWidget* details
            = addCard(content, QStringLiteral("solo_champsim_setup_field"), champColour(*m_selected));
        addText(details, QStringLiteral("EVENT DETAILS"), 11, kLaneGrey, true);
        addText(details, champSimCompetitionTitle(*m_selected), 15, lane_display::laneSurface::text, true);
        addText(details,
            QString::number(m_competitorCount) + QStringLiteral(" competitors in qualification field"), 13,
            lane_display::laneSurface::text, false, QStringLiteral("solo_champsim_field_size"));
        addText(details, QStringLiteral("Top 8 qualify for finals"), 13, kLaneGrey);
    }
}

bool ChampSimChooser::canStart() const
{
    return !isLoading() && m_selected.has_value() && m_competitorCount != 0;
}

// Relies on canStart() having just returned true in the frame's click handler: m_selected is
// dereferenced here without a check.
void ChampSimChooser::start()
{
    const QList<HistoricalAthleteEntry> field = inputs().data != nullptr
        ? readChampSimField(*inputs().data, m_selected->id, inputs().eventGroup(), kChampSimTag)
        : QList<HistoricalAthleteEntry> {};
    ChampSimChoice choice { *m_selected, field, inputs().eventGroup(), shooterNation() };
    // The callback must run before leave(). The page's coroutine resumes on left() and then looks
    // for the choice; one stored later would count as leaving without any.
    if (m_onChosen) {
        m_onChosen(choice);
    }
    leave();
}

} // namespace tarvex::historical

#include "moc_champ_sim_chooser.cpp"
