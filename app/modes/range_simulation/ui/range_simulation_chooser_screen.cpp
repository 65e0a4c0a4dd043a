/*
 * Shows three large cards and a link to past runs, each opening another screen on the navigator.
 * The constructor makes the cards once, and relayout() places them side by side or stacked,
 * depending on the width, at the start and after each resize. The services are handed on to every
 * screen opened from here. The screens are created at the click, so a second visit starts with a
 * fresh one.
 */
#include "modes/range_simulation/ui/range_simulation_chooser_screen.h"

#include "modes/range_simulation/ui/championship_sim_load_screen.h"
#include "modes/range_simulation/ui/championship_sim_setup_screen.h"
#include "modes/range_simulation/ui/para_sim_setup_screen.h"
#include "modes/range_simulation/ui/sim_card_icon.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "modes/range_simulation/ui/tx_finals_chooser_screen.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

namespace tarvex::simulation
{

namespace
{

// The accent colours the icon, its tile, the subtitle, the border and the glow, so one value sets
// a card's whole look. The name becomes the button's object name.
struct ChooserCard {
    const char* name;
    QString title;
    QString subtitle;
    QString description;
    QColor accent;
    SimCardIcon icon;
};

QPushButton* cardButton(const ChooserCard& card, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(card.name));
    button->setAccessibleName(card.title);
    // Equal limits fix the height at 400. The width limit below is just a start, as relayout()
    // sets it again.
    button->setMinimumHeight(400);
    button->setMaximumHeight(400);
    button->setMaximumWidth(520);
    auto* layout = new QVBoxLayout(button);
    layout->setAlignment(Qt::AlignCenter);
    QColor tint = card.accent;
    // An alpha of 40 out of 255 leaves about 16 % of the accent, a faint tile behind the icon
    // drawn in the full colour.
    tint.setAlpha(40);
    auto* tile = new QLabel(button);
    tile->setObjectName(QStringLiteral("simCardIconTile"));
    tile->setFixedSize(96, 96);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(simCardIcon(card.icon, card.accent, 56));
    tile->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, %4); border-radius: 20px;")
                            .arg(tint.red())
                            .arg(tint.green())
                            .arg(tint.blue())
                            .arg(tint.alpha()));
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(tile, 0, Qt::AlignHCenter);
    auto* title = new QLabel(card.title, button);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: white;"));
    auto* subtitle = new QLabel(card.subtitle, button);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(card.accent.name()));
    // Rich text only for the line spacing of 1.4; each line of the description stays its own line.
    QStringList lines;
    for (const QString& line : card.description.split(QLatin1Char('\n'))) {
        // The text is shown as rich text, so a character such as < or & must be escaped or it
        // would be taken for markup.
        lines.append(line.toHtmlEscaped());
    }
    auto* description = new QLabel(QStringLiteral("<div style=\"line-height: 140%;\">")
            + lines.join(QStringLiteral("<br>")) + QStringLiteral("</div>"),
        button);
    description->setObjectName(QStringLiteral("simCardDescription"));
    description->setTextFormat(Qt::RichText);
    // Set from the plain text, so that assistive tools do not read out the HTML.
    description->setAccessibleName(card.description);
    description->setAlignment(Qt::AlignCenter);
    description->setStyleSheet(QStringLiteral("color: #9aa4b2; font-size: 12px;"));
    for (QLabel* label : { title, subtitle, description }) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    button->setStyleSheet(QStringLiteral("QPushButton { background: #161b22; border: 1px solid %1; border-radius: 16px; }")
                              .arg(card.accent.name()));
    auto* glow = new QGraphicsDropShadowEffect(button);
    QColor haze = card.accent;
    haze.setAlpha(90);
    glow->setColor(haze);
    glow->setBlurRadius(28);
    glow->setOffset(0, 0);
    // The button takes ownership of the effect, and a widget holds one effect at a time: setting
    // another here would delete the glow.
    button->setGraphicsEffect(glow);
    return button;
}

} // namespace

RangeSimulationChooserScreen::RangeSimulationChooserScreen(SimulationServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    styleSimulationPage(this, QStringLiteral("rangeSimulationChooser"));

    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    QPushButton* back = simulationBackButton(this, QStringLiteral("simChooserBack"));
    auto* title = new QLabel(QStringLiteral("TX Academy"), this);
    title->setObjectName(QStringLiteral("simChooserTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: bold; color: white;"));
    header->addWidget(back);
    header->addWidget(title, 1);
    outer->addLayout(header);
    auto* line = new QLabel(QStringLiteral("Race the historical Olympic and World Cup field at real ISSF pace."), this);
    line->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
    outer->addWidget(line);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_row = new QWidget(scroll);
    // A plain QBoxLayout, because relayout() switches its direction.
    m_rowLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_row);
    scroll->setWidget(m_row);
    outer->addWidget(scroll, 1);

    // The order counts: the click handlers below address the cards by index, so moving an entry
    // here means moving its connection too.
    const ChooserCard cards[] = {
        { "simCardChampionship", QStringLiteral("CHAMPIONSHIP\nSIMULATION"), QStringLiteral("Race the Olympic field"),
            QStringLiteral("Pick a real ISSF qualification or final.\nSlot your players into the lanes.\nFire "
                           "alongside the historical field at real pace."),
            QColor(0xFF, 0x8A, 0x00), SimCardIcon::trophyOutline },
        { "simCardTxFinals", QStringLiteral("TX FINALS"), QStringLiteral("Race the medal final"),
            QStringLiteral("Pick a real ISSF 10m final.\nSlot 1–3 shooters into the bracket.\nRace the historical "
                           "finalists to the medals."),
            QColor(0xFF, 0xC1, 0x07), SimCardIcon::trophy },
        { "simCardPara", QStringLiteral("PARA"), QStringLiteral("Race the WSPS field"),
            QStringLiteral("Race the historical WSPS 10m field.\nParalympic sport classes, qual + finals."),
            QColor(0x42, 0x8B, 0xFF), SimCardIcon::accessibility },
    };
    for (const ChooserCard& card : cards) {
        // The cards have a parent but no place in the layout yet; relayout() adds them at the end
        // of the constructor.
        m_cards.append(cardButton(card, m_row));
    }
    connect(m_cards[0], &QPushButton::clicked, this,
        [this] { open(new ChampionshipSimSetupScreen(m_services)); });
    connect(m_cards[1], &QPushButton::clicked, this, [this] { open(new TxFinalsChooserScreen(m_services)); });
    connect(m_cards[2], &QPushButton::clicked, this, [this] { open(new ParaSimSetupScreen(m_services)); });

    auto* load = new QPushButton(QStringLiteral("Load past Championship Simulation"), this);
    load->setObjectName(QStringLiteral("simLoadPast"));
    load->setFlat(true);
    connect(load, &QPushButton::clicked, this, [this] { open(new ChampionshipSimLoadScreen(m_services)); });
    outer->addWidget(load, 0, Qt::AlignHCenter);
    relayout();
}

void RangeSimulationChooserScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Chooses the arrangement from the screen's own width: 720 gives a row, 719 a column. In a row the
// cards share the width evenly up to 500 each (1500 / 3); in a column they are centred and at most
// 520 wide.
void RangeSimulationChooserScreen::relayout()
{
    const bool row = width() >= 720;
    m_inRow = row;
    m_rowLayout->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_rowLayout->setSpacing(row ? 24 : 20);
    for (QPushButton* card : m_cards) {
        // Stretch and alignment are given when a widget is added, so each card is taken out and
        // added again. Going through m_cards in order keeps the cards in their sequence.
        m_rowLayout->removeWidget(card);
        card->setMaximumWidth(row ? 1500 / 3 : 520);
        m_rowLayout->addWidget(card, row ? 1 : 0, row ? Qt::Alignment() : Qt::AlignHCenter);
    }
}

// Takes over the screen it is given: the navigator gets it, or it is deleted when there is none.
// Callers can therefore pass a new screen without keeping a pointer, and must not use it
// afterwards.
void RangeSimulationChooserScreen::open(QWidget* screen)
{
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        nav->push(screen);
    } else {
        delete screen;
    }
}

} // namespace tarvex::simulation

#include "moc_range_simulation_chooser_screen.cpp"
