/*
 * Walks from gender to discipline to competition, with m_step deciding which body rebuild makes.
 * The choose methods go one step forward, and back undoes one step or, at the first, leaves the
 * screen. chooseDiscipline reads the catalogue and leaves either a list or an error, which
 * buildEvents turns into the event list or the subclass's empty step. Inside the event step a
 * filter change runs through setFilter to refreshList, which replaces only the list, while a
 * change of step replaces the whole body.
 */
#include "modes/range_simulation/ui/catalog_steps_screen.h"

#include "modes/range_simulation/ui/catalog_filter_bar.h"
#include "modes/range_simulation/ui/sim_setup_steps.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "shell/ui/navigator.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

namespace tarvex::simulation
{

// Makes only the header and the progress bar. The body is left to rebuild, because that calls
// title and the build methods, which are pure virtual here and cannot be reached before the
// subclass is being constructed.
CatalogStepsScreen::CatalogStepsScreen(CatalogStepsLook look, QWidget* parent)
    : QWidget(parent)
    , m_look(std::move(look))
{
    styleSimulationPage(this, m_look.page);
    m_outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    QPushButton* backButton = simulationBackButton(this, m_look.back, [this] { back(); });
    m_title = new QLabel(this);
    m_title->setObjectName(m_look.title);
    m_title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: white;"));
    header->addWidget(backButton);
    header->addWidget(m_title, 1);
    m_outer->addLayout(header);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 3);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    m_outer->addWidget(m_progress);
}

CatalogStepsScreen::~CatalogStepsScreen() = default;

const QList<AcademyCatalogEvent>& CatalogStepsScreen::events() const
{
    // The method returns a reference, so the empty case needs a list that outlives the call. A
    // reference into m_events holds only until the next discipline choice or back.
    static const QList<AcademyCatalogEvent> none;
    return m_events ? *m_events : none;
}

void CatalogStepsScreen::chooseGender(const QString& gender)
{
    m_gender = gender;
    m_step = Step::discipline;
    rebuild();
}

void CatalogStepsScreen::chooseDiscipline(const QString& discipline)
{
    // Each discipline starts with the default filter. List and error are both cleared before the
    // read, so a failed read leaves only the error and no events of an earlier choice.
    m_filter = {};
    m_discipline = discipline;
    m_step = Step::competition;
    m_events.reset();
    m_error.reset();
    // The reader is made at the first discipline choice and kept for later ones.
    if (!m_reader) {
        m_reader = std::make_unique<AcademyCatalogReader>();
    }
    try {
        // The key is the discipline with the gender directly after it, without a separator; M
        // stands in when no gender was chosen.
        m_events = m_reader->catalogEventsFor(discipline + m_gender.value_or(QStringLiteral("M")), m_look.finalsOnly);
    } catch (const std::exception& error) {
        m_error = QString::fromUtf8(error.what());
    }
    rebuild();
}

void CatalogStepsScreen::back()
{
    // Each case drops what was chosen or read after the step it returns to, so nothing stale shows
    // when the user goes forward again.
    switch (m_step) {
    case Step::competition:
        m_step = Step::discipline;
        m_discipline.reset();
        m_events.reset();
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
        // Leaves without a rebuild: there is no earlier step to draw, and the screen itself is
        // being popped.
        return;
    }
    rebuild();
}

void CatalogStepsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A step built before the screen had its width (it is made before it is shown) follows it.
    followChoiceCardsWidth(m_body, width());
}

void CatalogStepsScreen::rebuild()
{
    m_title->setText(title());
    m_progress->setValue(m_step == Step::gender ? 1 : m_step == Step::discipline ? 2 : 3);
    // These three belong to the old body. Left set, m_list would make refreshList take a widget of
    // the old body out of the new list layout.
    m_list = nullptr;
    m_count = nullptr;
    m_bar = nullptr;
    if (m_body != nullptr) {
        m_outer->removeWidget(m_body);
        // Out of the layout it would stay drawn until it is deleted, over the new one.
        m_body->hide();
        // The call can come from a button inside this body, which has to outlive its own click;
        // deletion therefore waits for the event loop.
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    m_body->setObjectName(m_look.body);
    m_outer->addWidget(m_body, 1);
    if (m_step == Step::competition) {
        buildEvents();
    } else {
        buildChoiceStep(m_step, m_body);
    }
}

void CatalogStepsScreen::buildEvents()
{
    // Past this check m_events holds at least one event, and refreshList dereferences it without a
    // test of its own.
    if (m_error || !m_events || m_events->isEmpty()) {
        buildNoEventsStep(m_error, m_body);
        return;
    }
    auto* layout = new QVBoxLayout(m_body);
    QLabel* step = setupStepLine(QStringLiteral("Step 3 of 3"), m_look.accent, m_body);
    m_count = new QLabel(m_body);
    m_count->setObjectName(m_look.countLine);
    m_count->setStyleSheet(QStringLiteral("font-size: 22px; color: white;"));
    layout->addWidget(step);
    layout->addWidget(m_count);
    // Each handler copies the filter as it stands at that moment and changes one part, so the
    // other two survive: typing a search keeps the chosen tiers and Junior.
    m_bar = new CatalogFilterBar(m_filter, m_look.accent,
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
    if (!m_look.filterBar.isEmpty()) {
        m_bar->setObjectName(m_look.filterBar);
    }
    layout->addWidget(m_bar);
    m_listLayout = new QVBoxLayout;
    layout->addLayout(m_listLayout, 1);
    // Has to come last, since it uses the count line, the bar and the list layout made above.
    refreshList();
}

void CatalogStepsScreen::refreshList()
{
    const QList<AcademyCatalogEvent>& all = *m_events;
    const QList<AcademyCatalogEvent> kept = filterCatalogEvents(all, m_filter.junior, m_filter.tiers, m_filter.search);
    const qsizetype n = all.size();
    const qsizetype k = kept.size();
    // With 5 events and 2 kept the line starts "2 of 5"; with all 5 kept it reads "5 … available",
    // even if a filter is set. The singular word is used only when the single event is kept.
    m_count->setText(k == n ? QStringLiteral("%1 %2 available — most-recent first")
                                  .arg(n)
                                  .arg(n == 1 ? m_look.eventWord : m_look.eventsWord)
                            : QStringLiteral("%1 of %2 %3 — most-recent first").arg(k).arg(n).arg(m_look.eventsWord));
    // Restyles the chips after a click and empties the search field after "Clear filters".
    m_bar->setState(m_filter);
    if (m_list != nullptr) {
        m_listLayout->removeWidget(m_list);
        // Hidden at once: every key of a search builds a list, and one replaced before it was
        // shown would still come up, by its pending show, squeezed to the size it was made with.
        m_list->hide();
        // "Clear filters" sits inside this list and its click leads here, so the list must last
        // until that click has been handled.
        m_list->deleteLater();
    }
    m_list = new QWidget(m_body);
    m_listLayout->addWidget(m_list);
    auto* layout = new QVBoxLayout(m_list);
    layout->setContentsMargins(0, 0, 0, 0);
    if (kept.isEmpty()) {
        layout->addStretch(1);
        auto* none = new QLabel(QStringLiteral("No match — clear filters or search."), m_list);
        if (!m_look.noMatch.isEmpty()) {
            none->setObjectName(m_look.noMatch);
        }
        auto* clear = new QPushButton(QStringLiteral("Clear filters"), m_list);
        clear->setObjectName(m_look.clearFilters);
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
        rows->addWidget(eventRow(event, list));
    }
    // Takes the spare height, so that a few rows stay at the top instead of spreading out.
    rows->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
}

void CatalogStepsScreen::setFilter(const CatalogFilterState& filter)
{
    m_filter = filter;
    // Only the count line and the list are built again: the filter bar keeps its text field.
    refreshList();
}

} // namespace tarvex::simulation

#include "moc_catalog_steps_screen.cpp"
