/*
 * Supplies the gold look, the texts and the event rows for a stepwise catalogue chooser whose
 * stepping and event list live in the base class. The base asks for content through the overridden
 * build methods; the buttons made there answer through chooseGender and chooseDiscipline, which
 * carry the choice back to the base. A click on an event row leaves the steps and opens the lineup
 * screen with that event and the services held here.
 */
#include "modes/range_simulation/ui/tx_finals_chooser_screen.h"

#include "modes/range_simulation/ui/sim_setup_steps.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "modes/range_simulation/ui/tx_finals_lineup_screen.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tarvex::simulation
{

namespace
{

const QColor kTxFinalsGold(0xFF, 0xC1, 0x07);

CatalogStepsLook txFinalsLook()
{
    // The names set here are Qt object names, by which style sheets and findChild reach the
    // widgets, so changing one can break a lookup without a compile error.
    CatalogStepsLook look;
    look.page = QStringLiteral("txFinalsChooser");
    look.back = QStringLiteral("txFinalsChooserBack");
    look.title = QStringLiteral("txFinalsChooserTitle");
    look.body = QStringLiteral("txFinalsChooserBody");
    look.countLine = QStringLiteral("txFinalsCountLine");
    look.clearFilters = QStringLiteral("txFinalsClearFilters");
    look.accent = kTxFinalsGold;
    look.eventWord = QStringLiteral("final");
    look.eventsWord = QStringLiteral("finals");
    // Restricts the chooser to finals; the texts of this screen, such as "No finals for this
    // combination.", rely on it.
    look.finalsOnly = true;
    return look;
}

} // namespace

TxFinalsChooserScreen::TxFinalsChooserScreen(SimulationServices services, QWidget* parent)
    : CatalogStepsScreen(txFinalsLook(), parent)
    , m_services(std::move(services))
{
    // The first build waits for this body: virtual calls made during the base constructor would
    // not reach this class's overrides, and m_services would not be set yet.
    rebuild();
}

QString TxFinalsChooserScreen::title() const
{
    switch (step()) {
    case Step::gender:
        return QStringLiteral("TX Finals — Choose gender");
    case Step::discipline:
        return QStringLiteral("TX Finals — Choose discipline");
    case Step::competition:
        return QStringLiteral("TX Finals — Choose a final");
    }
    // Reached only when step() holds none of the three values above; the title is then a null
    // string.
    return {};
}

// Gender is tested first and any other step gets the discipline choice, so a new choice step needs
// its own branch here. The short codes passed on, M or W and AP or AR, are the selection itself,
// while the words beside them are only for display.
void TxFinalsChooserScreen::buildChoiceStep(Step step, QWidget* body)
{
    if (step == Step::gender) {
        buildTwoChoiceStep(body, QStringLiteral("Step 1 of 3"),
            QStringLiteral("Whose final do you want to race?"), kTxFinalsGold,
            { QStringLiteral("Men"), QStringLiteral("Men’s finals field"),
                [this] { chooseGender(QStringLiteral("M")); }, shell::KitIcon::male },
            { QStringLiteral("Women"), QStringLiteral("Women’s finals field"),
                [this] { chooseGender(QStringLiteral("W")); }, shell::KitIcon::female });
        return;
    }
    buildTwoChoiceStep(body, QStringLiteral("Step 2 of 3"), QStringLiteral("Pistol or rifle?"), kTxFinalsGold,
        { QStringLiteral("Pistol"), QStringLiteral("10m Air Pistol — decimal in finals"),
            [this] { chooseDiscipline(QStringLiteral("AP")); }, QStringLiteral("◎") },
        { QStringLiteral("Rifle"), QStringLiteral("10m Air Rifle — decimal scoring"),
            [this] { chooseDiscipline(QStringLiteral("AR")); }, QStringLiteral("◎") });
}

// Serves two cases: a failed load, when error holds a value, and a load that found nothing. The
// test is on the optional, so an error with an empty text still reads as a failure, with a blank
// detail line.
void TxFinalsChooserScreen::buildNoEventsStep(const std::optional<QString>& error, QWidget* body)
{
    auto* layout = new QVBoxLayout(body);
    auto* text = new QLabel(error ? QStringLiteral("Could not load the catalog.")
                                  : QStringLiteral("No finals for this combination."),
        body);
    text->setObjectName(QStringLiteral("txFinalsChooserMessage"));
    auto* detail = new QLabel(error ? *error : QStringLiteral("Try a different gender or discipline."), body);
    detail->setWordWrap(true);
    detail->setStyleSheet(QStringLiteral("color: #9aa4b2; font-size: 12px;"));
    layout->addStretch(1);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addWidget(detail, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

// Builds a row as one button with labels laid out inside it, so the full width is clickable. The
// button has no text of its own, which is why the competition name is also set as its accessible
// name.
QPushButton* TxFinalsChooserScreen::eventRow(const AcademyCatalogEvent& event, QWidget* list)
{
    auto* row = new QPushButton(list);
    row->setObjectName(QStringLiteral("txFinalsRow_") + event.id);
    row->setAccessibleName(event.competitionName);
    auto* rowLayout = new QHBoxLayout(row);
    QWidget* badge = finalBadge(QStringLiteral("txFinalsRowFinal"), kTxFinalsGold, false, row);
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(event.competitionName, row);
    name->setStyleSheet(QStringLiteral("font-size: 16px; color: white;"));
    auto* details = new QLabel(catalogRowDetails(event), row);
    details->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
    texts->addWidget(name);
    texts->addWidget(details);
    QList<QWidget*> labels { badge, name, details };
    // Without a sub-event name the third line is left out altogether, so no blank line takes up
    // height.
    if (!event.subEventName.isEmpty()) {
        auto* sub = new QLabel(event.subEventName, row);
        sub->setStyleSheet(QStringLiteral("color: #9aa4b2; font-size: 12px;"));
        texts->addWidget(sub);
        labels.append(sub);
    }
    auto* chevron = new QLabel(QStringLiteral("›"), row);
    chevron->setStyleSheet(QStringLiteral("color: #9aa4b2; font-size: 20px;"));
    labels.append(chevron);
    // The labels lie over the button and would take the mouse events themselves; transparent to
    // the mouse, they let hover and clicks reach the row. A label added later must join this list.
    for (QWidget* label : labels) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    rowLayout->addWidget(badge);
    rowLayout->addLayout(texts, 1);
    rowLayout->addWidget(chevron);
    // A push button takes its size hint from its own text and icon, not from a layout inside it,
    // so without this minimum the row could be squeezed below its labels.
    row->setMinimumHeight(64);
    styleSetupRow(row, QColor(0x30, 0x36, 0x3d));
    // The event is captured by value because the reference is only good for this call, while the
    // click comes later.
    connect(row, &QPushButton::clicked, this, [this, event] { openTxFinalsLineup(this, event, m_services); });
    return row;
}

} // namespace tarvex::simulation

#include "moc_tx_finals_chooser_screen.cpp"
