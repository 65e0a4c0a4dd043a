#include "modes/range_simulation/ui/championship_sim_setup_screen.h"

#include "modes/range_simulation/ui/catalog_filter_bar.h"
#include "modes/range_simulation/ui/championship_sim_lineup_screen.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/navigator.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

namespace tarvex::simulation
{

namespace
{

const QColor kOrange(0xFF, 0x8A, 0x00);

} // namespace

ChampionshipSimSetupScreen::ChampionshipSimSetupScreen(QWidget* parent)
    : QWidget(parent)
{
    styleSimulationPage(this, QStringLiteral("championshipSimSetup"));
    m_outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    QPushButton* backButton = simulationBackButton(this, QStringLiteral("simSetupBack"), [this] { back(); });
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("simSetupTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: white;"));
    header->addWidget(backButton);
    header->addWidget(m_title, 1);
    m_outer->addLayout(header);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 3);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    m_outer->addWidget(m_progress);
    rebuild();
}

ChampionshipSimSetupScreen::~ChampionshipSimSetupScreen() = default;

QString ChampionshipSimSetupScreen::title() const
{
    switch (m_step) {
    case Step::gender:
        return QStringLiteral("Championship Simulation — Choose gender");
    case Step::discipline:
        return QStringLiteral("Championship Simulation — Choose discipline");
    case Step::competition:
        return QStringLiteral("Championship Simulation — Choose competition");
    }
    return {};
}

void ChampionshipSimSetupScreen::chooseGender(const QString& gender)
{
    m_gender = gender;
    m_step = Step::discipline;
    rebuild();
}

void ChampionshipSimSetupScreen::chooseDiscipline(const QString& discipline)
{
    m_filter = {};
    m_discipline = discipline;
    m_step = Step::competition;
    m_competitions.reset();
    m_error.reset();
    if (!m_reader) {
        m_reader = std::make_unique<AcademyCatalogReader>();
    }
    try {
        m_competitions = m_reader->catalogEventsFor(discipline + m_gender.value_or(QStringLiteral("M")));
    } catch (const std::exception& error) {
        m_error = QString::fromUtf8(error.what());
    }
    rebuild();
}

void ChampionshipSimSetupScreen::back()
{
    switch (m_step) {
    case Step::competition:
        m_step = Step::discipline;
        m_discipline.reset();
        m_competitions.reset();
        m_error.reset();
        m_filter = {};
        break;
    case Step::discipline:
        m_step = Step::gender;
        m_gender.reset();
        break;
    case Step::gender:
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
        return;
    }
    rebuild();
}

void ChampionshipSimSetupScreen::rebuild()
{
    m_title->setText(title());
    m_progress->setValue(m_step == Step::gender ? 1 : m_step == Step::discipline ? 2 : 3);
    m_list = nullptr;
    m_count = nullptr;
    m_bar = nullptr;
    if (m_body != nullptr) {
        m_body->deleteLater();
        m_outer->removeWidget(m_body);
    }
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("simSetupBody"));
    m_outer->addWidget(m_body, 1);
    switch (m_step) {
    case Step::gender:
        buildTwoChoice(QStringLiteral("Step 1 of 3"), QStringLiteral("Whose field do you want to race?"),
            QStringLiteral("Men"), QStringLiteral("Men’s qualification field"), QStringLiteral("Women"),
            QStringLiteral("Women’s qualification field"), [this] { chooseGender(QStringLiteral("M")); },
            [this] { chooseGender(QStringLiteral("W")); });
        break;
    case Step::discipline:
        buildTwoChoice(QStringLiteral("Step 2 of 3"), QStringLiteral("Pistol or rifle?"), QStringLiteral("Pistol"),
            QStringLiteral("10m Air Pistol — integer scoring"), QStringLiteral("Rifle"),
            QStringLiteral("10m Air Rifle — decimal scoring"), [this] { chooseDiscipline(QStringLiteral("AP")); },
            [this] { chooseDiscipline(QStringLiteral("AR")); });
        break;
    case Step::competition:
        buildCompetitions();
        break;
    }
}

void ChampionshipSimSetupScreen::buildTwoChoice(const QString& label, const QString& question,
    const QString& firstTitle, const QString& firstText, const QString& secondTitle, const QString& secondText,
    std::function<void()> first, std::function<void()> second)
{
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* step = new QLabel(label, m_body);
    step->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; letter-spacing: 2px;").arg(kOrange.name()));
    auto* ask = new QLabel(question, m_body);
    ask->setStyleSheet(QStringLiteral("font-size: 24px; color: white;"));
    layout->addWidget(step);
    layout->addWidget(ask);
    auto* cards = new QBoxLayout(width() >= 720 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    cards->setSpacing(16);
    QPushButton* a = simulationChoiceCard(QStringLiteral("simChoice_") + firstTitle, firstTitle, firstText, m_body);
    QPushButton* b = simulationChoiceCard(QStringLiteral("simChoice_") + secondTitle, secondTitle, secondText, m_body);
    connect(a, &QPushButton::clicked, this, std::move(first));
    connect(b, &QPushButton::clicked, this, std::move(second));
    cards->addWidget(a, 1);
    cards->addWidget(b, 1);
    layout->addLayout(cards);
    layout->addStretch(1);
}

void ChampionshipSimSetupScreen::buildCompetitions()
{
    auto* layout = new QVBoxLayout(m_body);
    if (m_error) {
        auto* text = new QLabel(QStringLiteral("Could not load the catalog."), m_body);
        text->setObjectName(QStringLiteral("simCatalogError"));
        auto* detail = new QLabel(*m_error, m_body);
        detail->setObjectName(QStringLiteral("simCatalogErrorDetail"));
        detail->setWordWrap(true);
        detail->setStyleSheet(QStringLiteral("color: #9aa4b2; font-size: 12px;"));
        layout->addStretch(1);
        layout->addWidget(text, 0, Qt::AlignHCenter);
        layout->addWidget(detail, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        return;
    }
    const QList<AcademyCatalogEvent>& events = *m_competitions;
    if (events.isEmpty()) {
        layout->addStretch(1);
        auto* none = new QLabel(QStringLiteral("No competitions for this combination."), m_body);
        none->setObjectName(QStringLiteral("simNoCompetitions"));
        layout->addWidget(none, 0, Qt::AlignHCenter);
        layout->addWidget(new QLabel(QStringLiteral("Try a different gender or discipline."), m_body), 0, Qt::AlignHCenter);
        layout->addStretch(1);
        return;
    }
    auto* step = new QLabel(QStringLiteral("Step 3 of 3"), m_body);
    step->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; letter-spacing: 2px;").arg(kOrange.name()));
    m_count = new QLabel(m_body);
    m_count->setObjectName(QStringLiteral("simCountLine"));
    m_count->setStyleSheet(QStringLiteral("font-size: 22px; color: white;"));
    layout->addWidget(step);
    layout->addWidget(m_count);
    m_bar = new CatalogFilterBar(m_filter, kOrange,
        { [this](const QString& text) {
             CatalogFilterState next = m_filter;
             next.search = text;
             setFilter(next);
         },
            [this](const QSet<AcademyLevel>& tiers) {
                CatalogFilterState next = m_filter;
                next.tiers = tiers;
                setFilter(next);
            },
            [this](bool junior) {
                CatalogFilterState next = m_filter;
                next.junior = junior;
                setFilter(next);
            } },
        m_body);
    m_bar->setObjectName(QStringLiteral("simFilterBar"));
    layout->addWidget(m_bar);
    m_listLayout = new QVBoxLayout;
    layout->addLayout(m_listLayout, 1);
    refreshList();
}

void ChampionshipSimSetupScreen::refreshList()
{
    const QList<AcademyCatalogEvent>& events = *m_competitions;
    const QList<AcademyCatalogEvent> kept = filterCatalogEvents(events, m_filter.junior, m_filter.tiers, m_filter.search);
    const qsizetype n = events.size();
    const qsizetype k = kept.size();
    m_count->setText(k == n ? QStringLiteral("%1 competition%2 available — most-recent first")
                                  .arg(n)
                                  .arg(n == 1 ? QString() : QStringLiteral("s"))
                            : QStringLiteral("%1 of %2 competitions — most-recent first").arg(k).arg(n));
    m_bar->setState(m_filter);
    if (m_list != nullptr) {
        m_listLayout->removeWidget(m_list);
        m_list->deleteLater();
    }
    m_list = new QWidget(m_body);
    m_listLayout->addWidget(m_list);
    auto* layout = new QVBoxLayout(m_list);
    layout->setContentsMargins(0, 0, 0, 0);
    if (kept.isEmpty()) {
        layout->addStretch(1);
        auto* none = new QLabel(QStringLiteral("No match — clear filters or search."), m_list);
        none->setObjectName(QStringLiteral("simNoMatch"));
        auto* clear = new QPushButton(QStringLiteral("Clear filters"), m_list);
        clear->setObjectName(QStringLiteral("academy_filter_clear_all"));
        connect(clear, &QPushButton::clicked, this, [this] { setFilter({}); });
        layout->addWidget(none, 0, Qt::AlignHCenter);
        layout->addWidget(clear, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        return;
    }
    auto* scroll = new QScrollArea(m_list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setSpacing(12);
    for (const AcademyCatalogEvent& event : kept) {
        auto* row = new QPushButton(list);
        row->setObjectName(QStringLiteral("simCompetitionRow_") + event.id);
        row->setAccessibleName(event.competitionName);
        auto* rowLayout = new QHBoxLayout(row);
        auto* texts = new QVBoxLayout;
        auto* name = new QLabel(event.competitionName, row);
        name->setStyleSheet(QStringLiteral("font-size: 16px; color: white;"));
        auto* details = new QLabel(catalogRowDetails(event), row);
        details->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
        texts->addWidget(name);
        texts->addWidget(details);
        auto* pill = new QLabel(QStringLiteral("%1 entries").arg(event.competitorCount), row);
        pill->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %1; border-radius: 10px; padding: 2px 8px;")
                                .arg(kOrange.name()));
        for (QLabel* label : { name, details, pill }) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        rowLayout->addLayout(texts, 1);
        rowLayout->addWidget(pill);
        row->setMinimumHeight(64);
        connect(row, &QPushButton::clicked, this, [this, event] {
            if (shell::Navigator* nav = shell::Navigator::of(this)) {
                nav->push(new ChampionshipSimLineupScreen(event));
            }
        });
        rows->addWidget(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
}

void ChampionshipSimSetupScreen::setFilter(const CatalogFilterState& filter)
{
    m_filter = filter;
    // Only the count line and the list are built again: the filter bar keeps its text field.
    refreshList();
}

} // namespace tarvex::simulation
