#include "modes/range_simulation/ui/tx_finals_chooser_screen.h"

#include "modes/range_simulation/ui/catalog_filter_bar.h"
#include "modes/range_simulation/ui/sim_setup_steps.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "modes/range_simulation/ui/tx_finals_lineup_screen.h"
#include "shell/ui/navigator.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace tarvex::simulation
{

namespace
{

const QColor kTxFinalsGold(0xFF, 0xC1, 0x07);

} // namespace

TxFinalsChooserScreen::TxFinalsChooserScreen(QWidget* parent)
    : QWidget(parent)
{
    styleSimulationPage(this, QStringLiteral("txFinalsChooser"));
    m_outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    QPushButton* backButton = simulationBackButton(this, QStringLiteral("txFinalsChooserBack"), [this] { back(); });
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("txFinalsChooserTitle"));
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

TxFinalsChooserScreen::~TxFinalsChooserScreen() = default;

QString TxFinalsChooserScreen::title() const
{
    switch (m_step) {
    case Step::gender:
        return QStringLiteral("TX Finals — Choose gender");
    case Step::discipline:
        return QStringLiteral("TX Finals — Choose discipline");
    case Step::competition:
        return QStringLiteral("TX Finals — Choose a final");
    }
    return {};
}

const QList<AcademyCatalogEvent>& TxFinalsChooserScreen::finals() const
{
    static const QList<AcademyCatalogEvent> none;
    return m_finals ? *m_finals : none;
}

void TxFinalsChooserScreen::chooseGender(const QString& gender)
{
    m_gender = gender;
    m_step = Step::discipline;
    rebuild();
}

void TxFinalsChooserScreen::chooseDiscipline(const QString& discipline)
{
    m_filter = {};
    m_discipline = discipline;
    m_step = Step::competition;
    m_finals.reset();
    m_error.reset();
    if (!m_reader) {
        m_reader = std::make_unique<AcademyCatalogReader>();
    }
    try {
        // The catalogue's finals filter keeps only finals of exactly eight.
        m_finals = m_reader->catalogEventsFor(discipline + m_gender.value_or(QStringLiteral("M")), true);
    } catch (const std::exception& error) {
        m_error = QString::fromUtf8(error.what());
    }
    rebuild();
}

void TxFinalsChooserScreen::back()
{
    switch (m_step) {
    case Step::competition:
        m_step = Step::discipline;
        m_discipline.reset();
        m_finals.reset();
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

void TxFinalsChooserScreen::rebuild()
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
    m_body->setObjectName(QStringLiteral("txFinalsChooserBody"));
    m_outer->addWidget(m_body, 1);
    switch (m_step) {
    case Step::gender:
        buildTwoChoiceStep(m_body, QStringLiteral("Step 1 of 3"), QStringLiteral("Whose final do you want to race?"),
            kTxFinalsGold,
            { QStringLiteral("Men"), QStringLiteral("Men’s finals field"), [this] { chooseGender(QStringLiteral("M")); } },
            { QStringLiteral("Women"), QStringLiteral("Women’s finals field"),
                [this] { chooseGender(QStringLiteral("W")); } });
        break;
    case Step::discipline:
        buildTwoChoiceStep(m_body, QStringLiteral("Step 2 of 3"), QStringLiteral("Pistol or rifle?"), kTxFinalsGold,
            { QStringLiteral("Pistol"), QStringLiteral("10m Air Pistol — decimal in finals"),
                [this] { chooseDiscipline(QStringLiteral("AP")); } },
            { QStringLiteral("Rifle"), QStringLiteral("10m Air Rifle — decimal scoring"),
                [this] { chooseDiscipline(QStringLiteral("AR")); } });
        break;
    case Step::competition:
        buildFinals();
        break;
    }
}

void TxFinalsChooserScreen::buildFinals()
{
    auto* layout = new QVBoxLayout(m_body);
    if (m_error || !m_finals || m_finals->isEmpty()) {
        auto* text = new QLabel(m_error ? QStringLiteral("Could not load the catalog.")
                                        : QStringLiteral("No finals for this combination."),
            m_body);
        text->setObjectName(QStringLiteral("txFinalsChooserMessage"));
        auto* detail = new QLabel(m_error ? *m_error : QStringLiteral("Try a different gender or discipline."), m_body);
        detail->setWordWrap(true);
        detail->setStyleSheet(QStringLiteral("color: #9aa4b2; font-size: 12px;"));
        layout->addStretch(1);
        layout->addWidget(text, 0, Qt::AlignHCenter);
        layout->addWidget(detail, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        return;
    }
    auto* step = new QLabel(QStringLiteral("Step 3 of 3"), m_body);
    step->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold; letter-spacing: 2px;").arg(kTxFinalsGold.name()));
    m_count = new QLabel(m_body);
    m_count->setObjectName(QStringLiteral("txFinalsCountLine"));
    m_count->setStyleSheet(QStringLiteral("font-size: 22px; color: white;"));
    layout->addWidget(step);
    layout->addWidget(m_count);
    m_bar = new CatalogFilterBar(m_filter, kTxFinalsGold,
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
    layout->addWidget(m_bar);
    m_listLayout = new QVBoxLayout;
    layout->addLayout(m_listLayout, 1);
    refreshList();
}

void TxFinalsChooserScreen::refreshList()
{
    const QList<AcademyCatalogEvent>& events = *m_finals;
    const QList<AcademyCatalogEvent> kept
        = filterCatalogEvents(events, m_filter.junior, m_filter.tiers, m_filter.search);
    const qsizetype n = events.size();
    const qsizetype k = kept.size();
    m_count->setText(k == n ? QStringLiteral("%1 final%2 available — most-recent first")
                                  .arg(n)
                                  .arg(n == 1 ? QString() : QStringLiteral("s"))
                            : QStringLiteral("%1 of %2 finals — most-recent first").arg(k).arg(n));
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
        auto* clear = new QPushButton(QStringLiteral("Clear filters"), m_list);
        clear->setObjectName(QStringLiteral("txFinalsClearFilters"));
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
        row->setObjectName(QStringLiteral("txFinalsRow_") + event.id);
        row->setAccessibleName(event.competitionName);
        auto* rowLayout = new QHBoxLayout(row);
        auto* badge = new QLabel(QStringLiteral("🏆 FINAL"), row);
        badge->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kTxFinalsGold.name()));
        auto* texts = new QVBoxLayout;
        auto* name = new QLabel(event.competitionName, row);
        name->setStyleSheet(QStringLiteral("font-size: 16px; color: white;"));
        auto* details = new QLabel(catalogRowDetails(event), row);
        details->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
        texts->addWidget(name);
        texts->addWidget(details);
        QList<QLabel*> labels { badge, name, details };
        if (!event.subEventName.isEmpty()) {
            auto* sub = new QLabel(event.subEventName, row);
            sub->setStyleSheet(QStringLiteral("color: #9aa4b2; font-size: 12px;"));
            texts->addWidget(sub);
            labels.append(sub);
        }
        auto* chevron = new QLabel(QStringLiteral("›"), row);
        labels.append(chevron);
        for (QLabel* label : labels) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        rowLayout->addWidget(badge);
        rowLayout->addLayout(texts, 1);
        rowLayout->addWidget(chevron);
        row->setMinimumHeight(64);
        connect(row, &QPushButton::clicked, this, [this, event] { openTxFinalsLineup(this, event); });
        rows->addWidget(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
}

void TxFinalsChooserScreen::setFilter(const CatalogFilterState& filter)
{
    m_filter = filter;
    refreshList();
}

} // namespace tarvex::simulation
