/*
 * Gives a three-step picker its look, wording and step contents, and pushes the lineup screen for
 * the competition that is clicked. The CatalogStepsScreen base holds the current step; the
 * overrides here fill the page for it, and the choices go back to the base through chooseGender
 * and chooseDiscipline. The services are not used for anything here except being copied on to the
 * lineup screen.
 */
#include "modes/range_simulation/ui/championship_sim_setup_screen.h"

#include "modes/range_simulation/ui/championship_sim_lineup_screen.h"
#include "modes/range_simulation/ui/sim_setup_steps.h"
#include "shell/ui/navigator.h"

#include <QLabel>
#include <QPushButton>

namespace tarvex::simulation
{

namespace
{

// The orange doubles as the page accent, the entry pill's colour and the rifle card's colour, so
// changing it shifts all three.
const QColor kOrange(0xFF, 0x8A, 0x00);
const QColor kBlue(0x42, 0x8B, 0xFF);
const QColor kPink(0xF0, 0x62, 0x92);
const QColor kGreen(0x3F, 0xB9, 0x50);

CatalogStepsLook championshipLook()
{
    CatalogStepsLook look;
    look.page = QStringLiteral("championshipSimSetup");
    look.back = QStringLiteral("simSetupBack");
    look.title = QStringLiteral("simSetupTitle");
    look.body = QStringLiteral("simSetupBody");
    look.countLine = QStringLiteral("simCountLine");
    look.filterBar = QStringLiteral("simFilterBar");
    look.noMatch = QStringLiteral("simNoMatch");
    look.clearFilters = QStringLiteral("academy_filter_clear_all");
    look.accent = kOrange;
    look.eventWord = QStringLiteral("competition");
    look.eventsWord = QStringLiteral("competitions");
    return look;
}

} // namespace

ChampionshipSimSetupScreen::ChampionshipSimSetupScreen(SimulationServices services, QWidget* parent)
    : CatalogStepsScreen(championshipLook(), parent)
    , m_services(std::move(services))
{
    // Called here and not left to the base constructor, because virtual calls reach this class's
    // overrides only once the base part is built.
    rebuild();
}

QString ChampionshipSimSetupScreen::title() const
{
    switch (step()) {
    case Step::gender:
        return QStringLiteral("Championship Simulation — Choose gender");
    case Step::discipline:
        return QStringLiteral("Championship Simulation — Choose discipline");
    case Step::competition:
        return QStringLiteral("Championship Simulation — Choose competition");
    }
    // No default case above, so a compiler can warn when a step is added without a title; such a
    // step would get an empty one.
    return {};
}

// Any step other than gender gets the discipline page, so a further choice step needs its own
// branch here.
void ChampionshipSimSetupScreen::buildChoiceStep(Step step, QWidget* body)
{
    if (step == Step::gender) {
        buildTwoChoiceStep(body, QStringLiteral("Step 1 of 3"),
            QStringLiteral("Whose field do you want to race?"), kOrange,
            { QStringLiteral("Men"), QStringLiteral("Men’s qualification field"),
                [this] { chooseGender(QStringLiteral("M")); }, shell::KitIcon::male, kBlue },
            { QStringLiteral("Women"), QStringLiteral("Women’s qualification field"),
                [this] { chooseGender(QStringLiteral("W")); }, shell::KitIcon::female, kPink });
        return;
    }
    buildTwoChoiceStep(body, QStringLiteral("Step 2 of 3"), QStringLiteral("Pistol or rifle?"), kOrange,
        { QStringLiteral("Pistol"), QStringLiteral("10m Air Pistol — integer scoring"),
            [this] { chooseDiscipline(QStringLiteral("AP")); }, QStringLiteral("◎"), kGreen },
        { QStringLiteral("Rifle"), QStringLiteral("10m Air Rifle — decimal scoring"),
            [this] { chooseDiscipline(QStringLiteral("AR")); }, QStringLiteral("◎"), kOrange });
}

// An error that is set, even to an empty text, shows the error page; only an absent one means that
// the catalog simply holds nothing for the chosen gender and discipline.
void ChampionshipSimSetupScreen::buildNoEventsStep(const std::optional<QString>& error, QWidget* body)
{
    if (error) {
        buildCatalogErrorStep(body, *error);
        return;
    }
    buildEmptyStep(body, QStringLiteral("simNoCompetitions"), QStringLiteral("No competitions for this combination."),
        QStringLiteral("Try a different gender or discipline."));
}

QPushButton* ChampionshipSimSetupScreen::eventRow(const AcademyCatalogEvent& event, QWidget* list)
{
    auto* pill = new QLabel(QStringLiteral("%1 entries").arg(event.competitorCount));
    // One arg call fills both %1 places, so text and border share the colour, here #ff8a00.
    pill->setStyleSheet(
        QStringLiteral("color: %1; border: 1px solid %1; border-radius: 10px; padding: 2px 8px;").arg(kOrange.name()));
    QPushButton* row = setupCompetitionRow(event, pill, list);
    // The event is captured by value: the parameter is a reference that may be gone by the time of
    // the click.
    connect(row, &QPushButton::clicked, this, [this, event] {
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            nav->push(new ChampionshipSimLineupScreen(event, m_services));
        }
    });
    return row;
}

} // namespace tarvex::simulation

#include "moc_championship_sim_setup_screen.cpp"
