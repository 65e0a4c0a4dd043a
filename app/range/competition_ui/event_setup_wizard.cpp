/*
 * Walks the user through two pages, first distances and then pairs of event type and gender, and
 * stores the picked pairs as events of the competition. The state is in m_ranges, m_picked,
 * m_existing and m_step; the toggles change it and refresh() then brings cards and buttons in
 * line. The check boxes are the exception: rebuildEventStep() makes them anew whenever the second
 * page is opened. createPickedEvents() hands m_picked to the repository and finishes the screen
 * only when that succeeds.
 */
#include "range/competition_ui/event_setup_wizard.h"

#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "platform/debug_log.h"
#include "shell/ui/navigator.h"
#include "training/stored_names.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range::contest
{

namespace
{

struct RangeCardText {
    int distance;
    const char* title;
    const char* description;
};

// Each distance has to be a value that competition::eventDistance() returns, because picks are
// dropped and sections filled by comparing the two.
constexpr std::array<RangeCardText, 3> kRangeCards { {
    { 10, "10m", "Air Pistol, Air Rifle" },
    { 25, "25m", "Sports Pistol, Standard Pistol,\nCentre Fire, Rapid Fire" },
    { 50, "50m", "Rifle Prone, Rifle 3P,\nFree Pistol" },
} };

// This object name links a check box to its pair: rebuildEventStep() sets it and pairBox()
// searches for it, so both must go through here.
QString pairName(training::EventType type, competition::Gender gender)
{
    return QStringLiteral("pair_") + training::valueName(type) + QLatin1Char('_')
        + training::valueName(gender);
}

} // namespace

// m_hadEvents must stay declared before m_bar in the class, since members are initialised in that
// order and the title depends on it. Its value also picks the text of the create button.
EventSetupWizard::EventSetupWizard(
    CompetitionUiServices services, competition::Competition competition, QList<competition::CompEvent> existing, QWidget* parent)
    : CompetitionResultScreen(parent)
    , m_services(std::move(services))
    , m_competition(std::move(competition))
    , m_hadEvents(!existing.isEmpty())
    , m_bar(new CompetitionTitleBar(
          m_hadEvents ? QStringLiteral("Add Events") : QStringLiteral("Event Setup"), this))
    , m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("eventSetupWizard"));
    for (const competition::CompEvent& event : existing) {
        m_existing.append({ event.eventType, event.gender });
        // Distances already in use start selected: with a single existing 25 m event, m_ranges
        // begins as {25} and NEXT is enabled at once.
        m_ranges.insert(competition::eventDistance(event.eventType));
    }
    auto* layout = layOutScreen(this, m_bar, false);
    connect(m_bar, &CompetitionTitleBar::backRequested, this, [this] {
        if (m_step == 1) {
            goToRangeStep();
        } else if (auto* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    layout->addWidget(m_pages, 1);

    auto* rangesPage = new QWidget;
    auto* rangesLayout = new QVBoxLayout(rangesPage);
    rangesLayout->addWidget(
        makeLabel(QStringLiteral("rangesHeading"), QStringLiteral("SELECT RANGES"), rangesPage, 18, true));
    rangesLayout->addWidget(makeLabel(QStringLiteral("rangesLine"),
        QStringLiteral("Choose which distances this competition will use."), rangesPage));
    for (const RangeCardText& card : kRangeCards) {
        auto* button = makeButton(QStringLiteral("rangeCard_%1").arg(card.distance),
            QString::fromUtf8(card.title) + QLatin1Char('\n') + QString::fromUtf8(card.description),
            rangesPage);
        button->setCheckable(true);
        // Lets rangeCard() and refresh() tell which distance a button stands for without relying
        // on its position in m_rangeCards.
        button->setProperty("distance", card.distance);
        connect(button, &QPushButton::clicked, this, [this, d = card.distance] { toggleRange(d); });
        rangesLayout->addWidget(button);
        m_rangeCards.append(button);
    }
    rangesLayout->addStretch(1);
    m_next = makeButton(QStringLiteral("nextButton"), QStringLiteral("NEXT"), rangesPage);
    connect(m_next, &QPushButton::clicked, this, [this] { goToEventStep(); });
    rangesLayout->addWidget(m_next);
    // Added first, so it is page 0 and the events page is page 1, the indexes goToRangeStep() and
    // goToEventStep() use.
    m_pages->addWidget(rangesPage);

    auto* eventsPage = new QWidget;
    auto* eventsLayout = new QVBoxLayout(eventsPage);
    eventsLayout->addWidget(
        makeLabel(QStringLiteral("eventsHeading"), QStringLiteral("SELECT EVENTS"), eventsPage, 18, true));
    eventsLayout->addWidget(makeLabel(QStringLiteral("eventsLine"),
        QStringLiteral("Choose events and genders for each discipline."), eventsPage));
    auto* scroll = new QScrollArea(eventsPage);
    scroll->setWidgetResizable(true);
    m_eventList = new QWidget;
    m_eventLayout = new QVBoxLayout(m_eventList);
    scroll->setWidget(m_eventList);
    eventsLayout->addWidget(scroll, 1);
    m_create = makeButton(QStringLiteral("createButton"),
        m_hadEvents ? QStringLiteral("ADD EVENTS") : QStringLiteral("CREATE"), eventsPage);
    connect(m_create, &QPushButton::clicked, this, [this] { createPickedEvents(); });
    eventsLayout->addWidget(m_create);
    m_pages->addWidget(eventsPage);
    // Comes last because refresh() touches m_next and m_create, which must exist by now.
    refresh();
}

QPushButton* EventSetupWizard::rangeCard(int distance) const
{
    for (QPushButton* card : m_rangeCards) {
        if (card->property("distance").toInt() == distance) {
            return card;
        }
    }
    return nullptr;
}

QCheckBox* EventSetupWizard::pairBox(training::EventType type, competition::Gender gender) const
{
    return m_eventList->findChild<QCheckBox*>(pairName(type, gender));
}

// Deselecting a distance also throws away its picks, so a pair whose section is no longer offered
// cannot be created. Selecting it again does not bring them back; m_existing is left alone.
void EventSetupWizard::toggleRange(int distance)
{
    if (m_ranges.contains(distance)) {
        m_ranges.remove(distance);
        m_picked.removeIf(
            [distance](const EventPair& pair) { return competition::eventDistance(pair.first) == distance; });
    } else {
        m_ranges.insert(distance);
    }
    refresh();
}

void EventSetupWizard::goToEventStep()
{
    if (m_ranges.isEmpty()) {
        return;
    }
    m_step = 1;
    // Built anew on each entry, since the ranges may have changed meanwhile; picks made earlier
    // are ticked again from m_picked.
    rebuildEventStep();
    m_pages->setCurrentIndex(1);
    refresh();
}

void EventSetupWizard::goToRangeStep()
{
    m_step = 0;
    m_pages->setCurrentIndex(0);
    refresh();
}

// Changes m_picked only, so a direct call leaves the check box as it was until rebuildEventStep()
// runs again. A pair that already exists is ignored, so it is not sent for creation a second time.
void EventSetupWizard::toggleEventGender(training::EventType type, competition::Gender gender, bool ticked)
{
    const EventPair pair { type, gender };
    if (m_existing.contains(pair)) {
        return;
    }
    if (ticked && !m_picked.contains(pair)) {
        m_picked.append(pair);
    } else if (!ticked) {
        m_picked.removeAll(pair);
    }
    refresh();
}

void EventSetupWizard::rebuildEventStep()
{
    // The layout item now belongs to this loop, while its widget still belongs to m_eventList, so
    // each is disposed of separately.
    while (QLayoutItem* item = m_eventLayout->takeAt(0)) {
        retire(item->widget());
        delete item;
    }
    QList<int> ranges = m_ranges.values();
    // QSet has no fixed order; sorting puts the 10 m section above 25 m and 50 m.
    std::sort(ranges.begin(), ranges.end());
    for (const int distance : ranges) {
        auto* section = new QWidget(m_eventList);
        section->setObjectName(QStringLiteral("rangeSection_%1").arg(distance));
        auto* grid = new QGridLayout(section);
        grid->addWidget(makeLabel(QStringLiteral("sectionHeading"),
                            QStringLiteral("%1m EVENTS").arg(distance), section, 0, true),
            0, 0, 1, 3);
        grid->addWidget(makeLabel(QStringLiteral("headerEvent"), QStringLiteral("Event"), section), 1, 0);
        grid->addWidget(makeLabel(QStringLiteral("headerMen"), QStringLiteral("Men"), section), 1, 1);
        grid->addWidget(makeLabel(QStringLiteral("headerWomen"), QStringLiteral("Women"), section), 1, 2);
        int row = 2;
        for (const training::EventType type : training::allValues<training::EventType>()) {
            if (competition::eventDistance(type) != distance) {
                continue;
            }
            grid->addWidget(makeLabel(QStringLiteral("discipline"), competition::disciplineLabel(type), section), row, 0);
            int column = 1;
            // Must follow the header cells above: men in column 1, women in column 2.
            for (const competition::Gender gender : { competition::Gender::men, competition::Gender::women }) {
                auto* box = new QCheckBox(section);
                box->setObjectName(pairName(type, gender));
                const bool existing = m_existing.contains({ type, gender });
                // Set before the connect below, so restoring a tick does not run
                // toggleEventGender(). An existing pair shows ticked and locked.
                box->setChecked(existing || m_picked.contains({ type, gender }));
                box->setEnabled(!existing);
                connect(box, &QCheckBox::toggled, this,
                    [this, type, gender](bool on) { toggleEventGender(type, gender, on); });
                grid->addWidget(box, row, column++);
            }
            ++row;
        }
        m_eventLayout->addWidget(section);
    }
    m_eventLayout->addStretch(1);
}

// m_creating spans the wait and turns away a second press. On failure m_picked is kept, so the
// same choice can be tried again.
QCoro::Task<> EventSetupWizard::createPickedEvents()
{
    if (m_picked.isEmpty() || m_creating) {
        co_return;
    }
    QPointer<EventSetupWizard> self(this);
    m_creating = true;
    refresh();
    const bool stored = co_await m_services.repository->createSelectedEvents(m_competition, m_picked);
    // The wizard may have been destroyed during the wait, so no member is touched before this
    // check.
    if (!self) {
        co_return;
    }
    m_creating = false;
    if (!stored) {
        const QString error = QStringLiteral("the events could not be stored");
        debugPrint(QStringLiteral("[EventSetupWizard] Error: ") + error);
        showSnack(this, QStringLiteral("Error creating events: ") + error, snackColours::failure);
        refresh();
        co_return;
    }
    finish();
}

void EventSetupWizard::refresh()
{
    for (QPushButton* card : m_rangeCards) {
        const bool selected = m_ranges.contains(card->property("distance").toInt());
        // setChecked() does not emit clicked, so this never comes back through toggleRange().
        card->setChecked(selected);
        card->setStyleSheet(
            selected ? QStringLiteral("QPushButton { border: 2px solid #FF6B35; }") : QString());
    }
    m_next->setEnabled(!m_ranges.isEmpty());
    m_create->setEnabled(!m_picked.isEmpty() && !m_creating);
    m_create->setText(m_creating ? QStringLiteral("…")
                                 : (m_hadEvents ? QStringLiteral("ADD EVENTS") : QStringLiteral("CREATE")));
}

} // namespace tarvex::range::contest

#include "moc_event_setup_wizard.cpp"
