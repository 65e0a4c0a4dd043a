/*
 * Leads through phase, class and competition in one widget, with m_step deciding what is shown.
 * Each choice stores its result, moves m_step and calls rebuild(), which replaces the body below
 * the fixed header and progress bar. The phase choice reads the catalogue into m_events or leaves
 * a message in m_error; the later steps draw from m_events without reading again. The last step
 * pushes a lineup screen on the navigator and leaves this screen's own state as it is.
 */
#include "modes/range_simulation/ui/para_sim_setup_screen.h"

#include "modes/range_simulation/ui/tx_finals_lineup_screen.h"

#include "modes/range_simulation/ui/championship_sim_lineup_screen.h"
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

namespace
{

const QColor kParaViolet(0x8B, 0x5C, 0xF6);
const QColor kParaBlue(0x42, 0x8B, 0xFF);
const QColor kParaGold(0xFF, 0xC1, 0x07);
const QString kSearchOff = QStringLiteral("⊘");

// The key ends up in the section's object name and in the paraGroup property of the tiles, so
// changing a string here changes how both are found.
QString paraGroupKey(ParaClassGroup group)
{
    switch (group) {
    case ParaClassGroup::pistol:
        return QStringLiteral("pistol");
    case ParaClassGroup::rifle:
        return QStringLiteral("rifle");
    case ParaClassGroup::vi:
        return QStringLiteral("vi");
    }
    return {};
}

// A column that scrolls inside the step's body.
QVBoxLayout* scrollingColumn(QWidget* body, int spacing)
{
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget(scroll);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(spacing);
    // Callers get the layout only and reach the scrolled widget through its parentWidget(), which
    // they use as parent for the labels and rows.
    scroll->setWidget(column);
    outer->addWidget(scroll, 1);
    return layout;
}

QLabel* stepQuestion(const QString& text, QWidget* parent)
{
    auto* ask = new QLabel(text, parent);
    ask->setStyleSheet(QStringLiteral("font-size: 24px; color: white;"));
    ask->setWordWrap(true);
    return ask;
}

} // namespace

ParaSimSetupScreen::ParaSimSetupScreen(
    SimulationServices services, shell::PackBytesLoader loader, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_loader(std::move(loader))
{
    styleSimulationPage(this, QStringLiteral("paraSimSetup"));
    m_outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    QPushButton* backButton = simulationBackButton(this, QStringLiteral("paraSetupBack"), [this] { back(); });
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("paraSetupTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: white;"));
    header->addWidget(backButton);
    header->addWidget(m_title, 1);
    m_outer->addLayout(header);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("paraSetupProgress"));
    // The bar counts the current step as reached: the values are 1, 2 and 3, so the first step
    // already fills a third.
    m_progress->setRange(0, 3);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    m_progress->setStyleSheet(
        QStringLiteral("QProgressBar::chunk { background: %1; }").arg(kParaViolet.name()));
    m_outer->addWidget(m_progress);
    // Must come last, because rebuild() uses the title, the progress bar and the outer layout made
    // above.
    rebuild();
}

ParaSimSetupScreen::~ParaSimSetupScreen() = default;

QString ParaSimSetupScreen::title() const
{
    switch (m_step) {
    case Step::phase:
        return QStringLiteral("Para — Choose phase");
    case Step::paraClass:
        return QStringLiteral("Para — Choose class");
    case Step::competition:
        return QStringLiteral("Para — Choose competition");
    }
    return {};
}

// Drops everything that belonged to an earlier phase before reading, so an old class or error
// cannot show up under the new one. The reader is made on first use and kept for the screen's
// life, so a second phase choice goes through the same reader. The call returns after the read,
// hence one of m_events and m_error is normally set by the time rebuild() runs.
void ParaSimSetupScreen::choosePhase(bool finals)
{
    m_step = Step::paraClass;
    m_events.reset();
    m_error.reset();
    m_class.reset();
    if (!m_reader) {
        m_reader = std::make_unique<AcademyCatalogReader>(m_loader);
    }
    try {
        m_events = paraCatalogEvents(m_reader->loadAcademyCatalog(), finals);
    } catch (const std::exception& error) {
        // The failure is kept as text and shown as the body of the class step; going back to the
        // phase step clears it, and choosing a phase again repeats the read.
        m_error = QString::fromUtf8(error.what());
    }
    rebuild();
}

void ParaSimSetupScreen::chooseClass(const ParaClass& paraClass)
{
    m_class = paraClass;
    m_step = Step::competition;
    rebuild();
}

// Undoes one step by clearing what that step depended on. From the competitions only the class is
// forgotten; m_events stays, so the class list is drawn again without a read. On the first step
// the screen itself is popped, and the return skips rebuild() for a screen that is leaving.
void ParaSimSetupScreen::back()
{
    switch (m_step) {
    case Step::competition:
        m_step = Step::paraClass;
        m_class.reset();
        break;
    case Step::paraClass:
        m_step = Step::phase;
        m_events.reset();
        m_error.reset();
        break;
    case Step::phase:
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
        return;
    }
    rebuild();
}

void ParaSimSetupScreen::rebuild()
{
    m_title->setText(title());
    m_progress->setValue(m_step == Step::phase ? 1 : m_step == Step::paraClass ? 2 : 3);
    if (m_body != nullptr) {
        m_outer->removeWidget(m_body);
        m_body->hide();
        // This is mostly reached from a click on a button inside the old body. Deleting the body
        // at once would destroy the button while its signal is still being handled, so it is taken
        // out of the layout, hidden and deleted later from the event loop.
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("paraSetupBody"));
    m_outer->addWidget(m_body, 1);
    switch (m_step) {
    case Step::phase:
        buildTwoChoiceStep(m_body, QStringLiteral("Step 1 of 3"), QStringLiteral("Qualification or finals?"),
            kParaViolet,
            { QStringLiteral("Qualification"), QStringLiteral("Full para qualification field"),
                [this] { choosePhase(false); }, shell::KitIcon::checkBox, kParaBlue },
            { QStringLiteral("Finals"), QStringLiteral("8-finalist para elimination final"),
                [this] { choosePhase(true); }, shell::KitIcon::trophy, kParaGold });
        break;
    case Step::paraClass:
        buildClasses();
        break;
    case Step::competition:
        buildCompetitions();
        break;
    }
}

void ParaSimSetupScreen::buildClasses()
{
    // The error is tested first because m_events is empty after a failed read as well; the other
    // way round the busy bar would hide the message.
    if (m_error) {
        buildCatalogErrorStep(m_body, *m_error);
        return;
    }
    if (!m_events) {
        auto* layout = new QVBoxLayout(m_body);
        auto* busy = new QProgressBar(m_body);
        // Equal limits of 0 turn a QProgressBar into a busy indicator without a percentage.
        busy->setRange(0, 0);
        layout->addWidget(busy, 0, Qt::AlignCenter);
        return;
    }
    const QList<GroupedParaClass> classes = collectParaClasses(*m_events);
    if (classes.isEmpty()) {
        buildEmptyStep(m_body, QStringLiteral("paraNoClasses"), QStringLiteral("No para classes for this phase."),
            QStringLiteral("Try the other phase."), kSearchOff);
        return;
    }
    QVBoxLayout* column = scrollingColumn(m_body, 8);
    QWidget* content = column->parentWidget();
    column->addWidget(setupStepLine(QStringLiteral("Step 2 of 3"), kParaViolet, content));
    column->addWidget(stepQuestion(QStringLiteral("Which class?"), content));
    // The number runs on across the groups: if the first group has two classes they become
    // paraClassTile_0 and paraClassTile_1, and the next group starts with paraClassTile_2.
    int tile = 0;
    for (ParaClassGroup group : kParaClassGroups) {
        bool titled = false;
        for (const GroupedParaClass& entry : classes) {
            if (entry.group != group) {
                continue;
            }
            // The heading is made at the group's first class, so a group without classes leaves no
            // empty heading.
            if (!titled) {
                titled = true;
                auto* section = new QLabel(paraClassGroupTitle(group).toUpper(), content);
                section->setObjectName(QStringLiteral("paraSection_") + paraGroupKey(group));
                section->setStyleSheet(
                    QStringLiteral("color: %1; font-size: 11px; font-weight: bold; letter-spacing: 2px; "
                                   "margin-top: 12px;")
                        .arg(kParaViolet.name()));
                column->addWidget(section);
            }
            auto* button = new QPushButton(content);
            button->setObjectName(QStringLiteral("paraClassTile_%1").arg(tile++));
            button->setAccessibleName(entry.paraClass.label);
            button->setProperty("paraGroup", paraGroupKey(group));
            button->setMinimumHeight(52);
            auto* row = new QHBoxLayout(button);
            auto* label = new QLabel(entry.paraClass.label, button);
            label->setObjectName(QStringLiteral("paraClassLabel"));
            label->setStyleSheet(QStringLiteral("font-size: 16px; color: white;"));
            auto* chevron = new QLabel(QStringLiteral("›"), button);
            chevron->setStyleSheet(QStringLiteral("font-size: 20px; color: #9aa4b2;"));
            // The labels lie on top of the button and would take the mouse; letting events through
            // makes the whole row clickable.
            for (QLabel* part : { label, chevron }) {
                part->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
            row->addWidget(label, 1);
            row->addWidget(chevron);
            // The dark face of the wizard's other rows: the application's orange button face would
            // put the white label and the grey chevron on orange.
            styleSetupRow(button, QColor(0x30, 0x36, 0x3d));
            // The click comes long after the local list of classes is gone, so the handler holds
            // its own copy.
            const ParaClass chosen = entry.paraClass;
            connect(button, &QPushButton::clicked, this, [this, chosen] { chooseClass(chosen); });
            column->addWidget(button);
        }
    }
    column->addStretch(1);
}

void ParaSimSetupScreen::buildCompetitions()
{
    // A missing catalogue or class gives an empty list, which ends in the same note as a class
    // without competitions and keeps m_class from being read while unset further down.
    const QList<AcademyCatalogEvent> competitions
        = m_events && m_class ? paraCompetitionsOf(*m_events, *m_class) : QList<AcademyCatalogEvent>();
    if (competitions.isEmpty()) {
        buildEmptyStep(m_body, QStringLiteral("paraNoCompetitions"), QStringLiteral("No competitions for this class."),
            QStringLiteral("Try a different class."), kSearchOff);
        return;
    }
    QVBoxLayout* column = scrollingColumn(m_body, 12);
    QWidget* content = column->parentWidget();
    auto* header = new QWidget(content);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(setupStepLine(QStringLiteral("Step 3 of 3"), kParaViolet, header));
    const qsizetype n = competitions.size();
    // One event reads "<label> — 1 competition — most-recent first", two read "2 competitions".
    // Nothing is sorted here: the rows follow the order in which paraCompetitionsOf() returns
    // them.
    QLabel* count = stepQuestion(m_class->label + QStringLiteral(" — ") + QString::number(n) + QLatin1Char(' ')
            + (n == 1 ? QStringLiteral("competition") : QStringLiteral("competitions"))
            + QStringLiteral(" — most-recent first"),
        header);
    count->setObjectName(QStringLiteral("paraCountLine"));
    headerLayout->addWidget(count);
    column->addWidget(header);
    for (const AcademyCatalogEvent& event : competitions) {
        QWidget* badge = event.isFinal
            ? finalBadge(QStringLiteral("paraFinalBadge"), kParaGold, true, nullptr)
            : nullptr;
        QPushButton* row = setupCompetitionRow(event, badge, content);
        // The event is captured by value, since the list it comes from ends with this method.
        connect(row, &QPushButton::clicked, this, [this, event] { openEvent(event); });
        column->addWidget(row);
    }
    column->addStretch(1);
}

void ParaSimSetupScreen::openEvent(const AcademyCatalogEvent& event)
{
    shell::Navigator* nav = shell::Navigator::of(this);
    // Checked before a lineup screen is created, so without a navigator no screen is left without
    // an owner.
    if (nav == nullptr) {
        return;
    }
    if (event.isFinal) {
        openTxFinalsLineup(this, event, m_services);
    } else {
        nav->push(new ChampionshipSimLineupScreen(event, m_services));
    }
}

} // namespace tarvex::simulation

#include "moc_para_sim_setup_screen.cpp"
