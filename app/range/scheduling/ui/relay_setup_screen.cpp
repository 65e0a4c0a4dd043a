/*
 * Shows a competition's relay set-up as one column: totals and relay groups once there are any,
 * then the player filters and the form that creates relays. A RelaySetup holds the groups, the
 * filters and the lane text; the handlers write to it, and its changed signal runs rebuild, which
 * makes the cards anew from it. Typing a lane number takes a shorter path and redraws just the
 * preview. A group's card and the range button push another screen, and the set-up is loaded again
 * when that screen is destroyed. Creating and deleting are coroutines that check the screen is
 * still there after each wait.
 */
#include "range/scheduling/ui/relay_setup_screen.h"

#include "analysis/sessions/stored_session_dialogs.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/scheduling/ui/relay_group_screen.h"
#include "range/scheduling/ui/schedule_dialogs.h"
#include "shell/ui/button_text.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

// Orange marks the chosen filters, the relay figures and a group's partial progress, amber the
// unassigned players, and blue the plain figures and the badge of an unfinished group.
const QColor kSetupOrange { 0xF0, 0x88, 0x3E };
const QColor kSetupAmber { 0xF5, 0xB0, 0x41 };
const QColor kSetupBlue { 0x58, 0xA6, 0xFF };

QLabel* setupLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A bare declaration that callers can extend: kSetupOrange gives "color: #f0883e;", to which the
// preview adds its bold weight.
QString colourStyle(const QColor& colour)
{
    return QStringLiteral("color: %1;").arg(colour.name());
}

// A filter choice: outlined while off, the set-up orange when chosen. Each text reads on its own
// face; orange text on the theme's orange button face read at 1.6 : 1.
QString choiceStyle()
{
    // The four places are text, outline, chosen face and text on that face; %3 stands twice, so
    // the border of a chosen button vanishes into its fill. Passing all four names to one arg call
    // fills them in a single pass.
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; }"
                          " QPushButton:checked { background: %3; color: %4; border-color: %3; }")
        .arg(shell::palette::text.name(), shell::palette::textMuted.name(), kSetupOrange.name(),
            shell::readableTextOn(kSetupOrange).name());
}

// Pushes screen over the one holding from, and runs done when it is popped again.
void pushThenReload(QWidget* from, QWidget* screen, std::function<void()> done)
{
    // Takes over the screen: with no navigator to own it, the screen is deleted here. That happens
    // before the connection is made, so done does not run for a screen that was never shown.
    shell::Navigator* nav = shell::Navigator::of(from);
    if (!nav) {
        delete screen;
        return;
    }
    // With from as the context, the connection ends if from is destroyed first, and done is then
    // not called.
    QObject::connect(screen, &QObject::destroyed, from, [done] { done(); });
    nav->push(screen);
}

} // namespace

// m_services must be filled before m_setup, whose initialiser dereferences the repository; the
// order of the fields in the class decides this, and the repository must not be null.
RelaySetupScreen::RelaySetupScreen(CompetitionUiServices services, competition::Competition competition, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_setup(new RelaySetup(*m_services.repository, std::move(competition), this))
{
    // Handed over before the first load and before any card exists, so it is in place for every
    // action a tap can start.
    m_setup->publishing = SchedulePublishing { m_services.publisher, m_services.usbBackup };
    setObjectName(QStringLiteral("relaySetupScreen"));
    const ScheduleScreenFrame frame
        = buildScheduleScreenFrame(this, QStringLiteral("Relay Setup"), QStringLiteral("relaySetupTitle"));
    m_body = frame.body;
    m_column = frame.column;
    m_columnLayout = frame.columnLayout;

    // The connection comes before the load, so that the first result already reaches rebuild.
    connect(m_setup, &RelaySetup::changed, this, [this] { rebuild(); });
    m_setup->loadRelaySetup();
}

// Runs on each change of the set-up. While loading it only switches to page 0 and leaves the
// column alone; otherwise page 1 is filled from the top again.
void RelaySetupScreen::rebuild()
{
    m_body->setCurrentIndex(m_setup->isLoading() ? 0 : 1);
    if (m_setup->isLoading()) {
        return;
    }
    // This takes the old cards away together with their buttons and the lanes field, so a pointer
    // to one of them must not be kept across a rebuild.
    clearScheduleColumn(m_columnLayout);
    // A competition without groups starts straight at the filters and the creation card, with no
    // row of zeros above them.
    if (!m_setup->groups().isEmpty()) {
        m_columnLayout->addWidget(totalsCard());
        m_columnLayout->addWidget(readyCard());
        m_columnLayout->addWidget(setupLabel(
            QStringLiteral("Existing Relay Groups"), QStringLiteral("existingGroupsHeading"), m_column));
        for (const competition::RelayGroup& group : m_setup->groups()) {
            m_columnLayout->addWidget(groupCard(group));
        }
    }
    m_columnLayout->addWidget(filtersCard());
    m_columnLayout->addWidget(creationCard());
    m_columnLayout->addStretch(1);
}

QWidget* RelaySetupScreen::totalsCard()
{
    auto* card = new QFrame(m_column);
    card->setObjectName(QStringLiteral("totalsCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(card);
    auto* figures = new QHBoxLayout;
    const int relays = m_setup->totalRelays();
    const int completed = m_setup->totalCompleted();
    // At least one relay is asked for, so that 0/0 does not turn green: 3 of 3 is green, while 2
    // of 3 and 0 of 0 stay muted.
    const bool allDone = relays >= 1 && completed >= relays;
    const QList<std::tuple<QString, QString, QColor>> items {
        { QStringLiteral("Players"), QString::number(m_setup->playerTotal()), kSetupBlue },
        { QStringLiteral("Assigned"), QString::number(m_setup->totalAssigned()), shell::palette::success },
        { QStringLiteral("Relays"), QString::number(relays), kSetupOrange },
        { QStringLiteral("Done"), QStringLiteral("%1/%2").arg(completed).arg(relays),
            allDone ? shell::palette::success : shell::palette::textMuted },
    };
    for (const auto& [label, value, colour] : items) {
        auto* cell = new QVBoxLayout;
        // The caption completes the object name, as in totalPlayers or totalDone, so changing a
        // caption renames its figure as well.
        QLabel* figure = setupLabel(value, QStringLiteral("total") + label, card);
        figure->setStyleSheet(colourStyle(colour) + QStringLiteral(" font-weight: bold; font-size: 20px;"));
        cell->addWidget(figure, 0, Qt::AlignCenter);
        cell->addWidget(new QLabel(label, card), 0, Qt::AlignCenter);
        figures->addLayout(cell);
    }
    layout->addLayout(figures);
    if (m_setup->totalUnassigned() > 0) {
        // The kit's painted warning in the line's amber: the range machine's fonts draw the warning
        // character in colour or as an empty box.
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(makeSignLabel(
            QStringLiteral("unassignedWarningSign"), shell::KitIcon::warning, card, 16, kSetupAmber));
        QLabel* warning = setupLabel(
            QStringLiteral("%1 players not yet assigned to relays").arg(m_setup->totalUnassigned()),
            QStringLiteral("unassignedWarning"), card);
        warning->setStyleSheet(colourStyle(kSetupAmber));
        // The stretch gives the text the rest of the line and keeps the sign close to it at the
        // left.
        line->addWidget(warning, 1);
        layout->addLayout(line);
    }
    return card;
}

QWidget* RelaySetupScreen::readyCard()
{
    auto* card = new QFrame(m_column);
    card->setObjectName(QStringLiteral("readyCard"));
    // The selector names this one card. QLabel is itself a QFrame, so a rule for plain QFrame
    // would draw the green border round each label inside as well.
    card->setStyleSheet(
        QStringLiteral("QFrame#readyCard { border: 1px solid %1; }").arg(shell::palette::success.name()));
    auto* layout = new QVBoxLayout(card);
    // The kit's play sign in the card's green leads its title, as it leads every start.
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(makeSignLabel(
        QStringLiteral("readyTitleSign"), shell::KitIcon::play, card, 16, shell::palette::success));
    title->addWidget(setupLabel(QStringLiteral("Ready to Shoot"), QStringLiteral("readyTitle"), card), 1);
    layout->addLayout(title);
    QLabel* line = setupLabel(QStringLiteral("%1 relays · %2 players assigned")
                                  .arg(m_setup->totalRelays())
                                  .arg(m_setup->totalAssigned()),
        QStringLiteral("readyLine"), card);
    line->setStyleSheet(colourStyle(shell::palette::textMuted));
    layout->addWidget(line);
    auto* go = new QPushButton(QStringLiteral("Go to Range Controller — Start Shooting"), card);
    go->setObjectName(QStringLiteral("goToRangeButton"));
    go->setStyleSheet(shell::primaryButtonTextStyle());
    // Opens the run from the services alone, without a group or relay. The relays shot there
    // change the totals and progress shown here, hence the reload on return.
    connect(go, &QPushButton::clicked, this, [this] {
        pushThenReload(this, buildRelayRunScreen(m_services.screens), [self = QPointer<RelaySetupScreen>(this)] {
            if (self) {
                self->m_setup->loadRelaySetup();
            }
        });
    });
    layout->addWidget(go);
    return card;
}

// The whole card is the way into the group, with the bin as a separate button on it. The group is
// a reference into the set-up's list, which a reload may replace, so both handlers keep a copy.
QWidget* RelaySetupScreen::groupCard(const competition::RelayGroup& group)
{
    auto* card = new ScheduleTappableFrame(m_column);
    card->setObjectName(QStringLiteral("groupCard"));
    card->setFrameShape(QFrame::StyledPanel);
    // Whether a group is done is asked of the set-up and not worked out from the counts below; it
    // decides the border, the badge and the progress mark together, so the three cannot disagree.
    const bool done = m_setup->groupIsDone(group.id);
    const competition::RelayGroupStats stats = m_setup->statsOf(group.id);
    if (done) {
        card->setStyleSheet(
            QStringLiteral("QFrame#groupCard { border: 1px solid %1; }").arg(shell::palette::success.name()));
    }
    auto* layout = new QVBoxLayout(card);
    auto* top = new QHBoxLayout;
    // A finished group's badge is the kit's green check, one still to shoot its blue table.
    top->addWidget(
        makeSignLabel(QStringLiteral("groupBadge"), done ? shell::KitIcon::check : shell::KitIcon::table,
            card, 20, done ? shell::palette::success : kSetupBlue));
    auto* texts = new QVBoxLayout;
    texts->addWidget(setupLabel(competition::relayGroupDisplayName(group), QStringLiteral("groupTitle"), card));
    texts->addWidget(
        setupLabel(QStringLiteral("%1 players · %2 relays").arg(stats.playerCount).arg(stats.relayCount),
            QStringLiteral("groupSubtitle"), card));
    top->addLayout(texts, 1);
    if (done) {
        QLabel* mark = setupLabel(QStringLiteral("DONE"), QStringLiteral("groupProgress"), card);
        mark->setStyleSheet(colourStyle(shell::palette::success));
        top->addWidget(mark);
    } else if (stats.completedRelays >= 1) {
        // The mark has three forms: DONE for a finished group, a count such as 2/5 once a relay is
        // completed, and otherwise a plain arrow that hints at the tap.
        QLabel* mark = setupLabel(QStringLiteral("%1/%2").arg(stats.completedRelays).arg(stats.relayCount),
            QStringLiteral("groupProgress"), card);
        mark->setStyleSheet(colourStyle(kSetupOrange) + QStringLiteral(" font-weight: bold;"));
        top->addWidget(mark);
    } else {
        top->addWidget(setupLabel(QStringLiteral("\u203A"), QStringLiteral("groupProgress"), card));
    }
    auto* remove = new QToolButton(card);
    remove->setObjectName(QStringLiteral("deleteGroupButton"));
    remove->setToolTip(QStringLiteral("Delete relay group"));
    remove->setIcon(shell::kitIcon(shell::KitIcon::bin, shell::palette::error, 20));
    remove->setAutoRaise(true);
    connect(remove, &QToolButton::clicked, this, [this, group] { confirmDeleteRelayGroup(group); });
    top->addWidget(remove);
    layout->addLayout(top);
    // A QProgressBar whose range is 0 to 0 shows a moving busy bar, so a group without relays gets
    // no bar at all.
    if (stats.relayCount >= 1) {
        auto* bar = new QProgressBar(card);
        bar->setObjectName(QStringLiteral("groupBar"));
        bar->setRange(0, stats.relayCount);
        // QProgressBar ignores a value outside its range, so 6 completed of 5 would not fill the
        // bar; cut to 5 it shows as full.
        bar->setValue(std::min(stats.completedRelays, stats.relayCount));
        bar->setTextVisible(false);
        bar->setMaximumHeight(4);
        layout->addWidget(bar);
    }
    // Counted for this group alone, unlike the warning in the totals card, and left out at zero.
    if (const int unassigned = m_setup->unassignedOf(group.id); unassigned > 0) {
        QLabel* amber = setupLabel(
            QStringLiteral("%1 unassigned").arg(unassigned), QStringLiteral("groupUnassigned"), card);
        amber->setStyleSheet(colourStyle(kSetupAmber));
        layout->addWidget(amber);
    }
    // The handler runs long after this method has returned, so it works on its own copy of the
    // group. A new group screen is made for each tap and goes to pushThenReload, which sees to its
    // end.
    card->tapped = [this, group] {
        pushThenReload(this, new RelayGroupScreen(m_services, m_setup->competition(), group),
            [self = QPointer<RelaySetupScreen>(this)] {
                if (self) {
                    self->m_setup->loadRelaySetup();
                }
            });
    };
    return card;
}

QWidget* RelaySetupScreen::filtersCard()
{
    auto* card = new QFrame(m_column);
    card->setObjectName(QStringLiteral("filtersCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(card);
    layout->addWidget(setupLabel(QStringLiteral("Filters"), QStringLiteral("filtersHeading"), card));
    // A copy that serves just to draw the buttons; the click handlers ask the set-up for the
    // filters again.
    const RelayFilters filters = m_setup->filters();
    // One row of choices: each value pairs the shown text with the stored one, and the member
    // pointer says which filter the row sets, so one handler serves all three rows.
    struct Segments {
        QString label;
        QString name;
        QList<std::pair<QString, QString>> values;
        QString chosen;
        QString RelayFilters::*field;
    };
    // The stored value may differ from the caption, as with "Air Pistol", which stores "Pistol".
    // The comparison below is exact, capitals included, so a changed spelling would leave no
    // button marked as chosen.
    const QList<Segments> rows {
        { QStringLiteral("Rule Set"), QStringLiteral("ruleSet"),
            { { QStringLiteral("ISSF"), QStringLiteral("issf") },
                { QStringLiteral("NR"), QStringLiteral("nr") },
                { QStringLiteral("Both"), QStringLiteral("both") } },
            filters.ruleSet, &RelayFilters::ruleSet },
        { QStringLiteral("Weapon"), QStringLiteral("weapon"),
            { { QStringLiteral("Air Pistol"), QStringLiteral("Pistol") },
                { QStringLiteral("Air Rifle"), QStringLiteral("Rifle") },
                { QStringLiteral("Both"), QStringLiteral("both") } },
            filters.weapon, &RelayFilters::weapon },
        { QStringLiteral("Gender"), QStringLiteral("gender"),
            { { QStringLiteral("Men"), QStringLiteral("men") },
                { QStringLiteral("Women"), QStringLiteral("women") },
                { QStringLiteral("Both"), QStringLiteral("both") } },
            filters.gender, &RelayFilters::gender },
    };
    for (const Segments& row : rows) {
        layout->addWidget(new QLabel(row.label, card));
        auto* line = new QHBoxLayout;
        for (const auto& [text, value] : row.values) {
            auto* segment = new QPushButton(text, card);
            // Built from the row and the stored value, for example weapon_Pistol or ruleSet_issf;
            // the row's part keeps the three "both" buttons apart.
            segment->setObjectName(row.name + QLatin1Char('_') + value);
            segment->setCheckable(true);
            // The buttons are not grouped in Qt; which one is on is read from the set-up whenever
            // the card is built.
            segment->setChecked(value == row.chosen);
            segment->setStyleSheet(choiceStyle());
            connect(segment, &QPushButton::clicked, this, [this, field = row.field, chosen = value] {
                // Reads the present filters, changes one field and writes the whole set back, so
                // the choices in the other rows are kept.
                RelayFilters next = m_setup->filters();
                next.*field = chosen;
                m_setup->setFilters(next);
            });
            line->addWidget(segment);
        }
        layout->addLayout(line);
    }
    auto* chips = new QHBoxLayout;
    // Para and Deaf are switches of their own, not a choice between two: both can be on, or
    // neither, beside whatever the rows above hold.
    const QList<std::tuple<QString, QString, bool RelayFilters::*>> flags {
        { QStringLiteral("Para"), QStringLiteral("paraChip"), &RelayFilters::includePara },
        { QStringLiteral("Deaf"), QStringLiteral("deafChip"), &RelayFilters::includeDeaf },
    };
    for (const auto& [text, name, field] : flags) {
        auto* chip = new QPushButton(text, card);
        chip->setObjectName(name);
        chip->setCheckable(true);
        chip->setChecked(filters.*field);
        chip->setStyleSheet(choiceStyle());
        // The signal brings the state after the click, so it is stored as it comes and needs no
        // flipping.
        connect(chip, &QPushButton::clicked, this, [this, field = field](bool on) {
            RelayFilters next = m_setup->filters();
            next.*field = on;
            m_setup->setFilters(next);
        });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    layout->addLayout(chips);
    // The same query as in the creation card, so this strip and the number on the create button
    // agree.
    const qsizetype ready = m_setup->unassignedMatching().size();
    QLabel* strip = setupLabel(ready > 0 ? QStringLiteral("%1 unassigned players ready").arg(ready)
                                         : QStringLiteral("All matching players already assigned"),
        QStringLiteral("readyStrip"), card);
    strip->setStyleSheet(colourStyle(kSetupBlue));
    layout->addWidget(strip);
    return card;
}

QWidget* RelaySetupScreen::creationCard()
{
    auto* card = new QFrame(m_column);
    card->setObjectName(QStringLiteral("creationCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(card);
    layout->addWidget(setupLabel(QStringLiteral("Create Relays"), QStringLiteral("creationHeading"), card));
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Targets (lanes):"), card));
    // Filled from the set-up, so a number already typed comes back when a changed filter redraws
    // the card.
    auto* lanes = new QLineEdit(m_setup->lanesText(), card);
    lanes->setObjectName(QStringLiteral("lanesField"));
    lanes->setAlignment(Qt::AlignCenter);
    lanes->setMaximumWidth(80);
    line->addWidget(lanes);
    QLabel* preview = setupLabel(QString(), QStringLiteral("relayPreview"), card);
    preview->setStyleSheet(colourStyle(kSetupOrange) + QStringLiteral(" font-weight: bold;"));
    line->addWidget(preview);
    // Shows the planned count only when there are matching players and at least one lane; with 3
    // planned relays it reads "→ 3 relays", and with an empty or zero lane number it disappears.
    // The typing handler keeps a copy of this lambda, so it captures the label's pointer by value.
    const auto showPreview = [this, preview] {
        const bool shown = !m_setup->unassignedMatching().isEmpty() && m_setup->lanesPerRelay() >= 1;
        preview->setText(
            shown ? QStringLiteral("\u2192 %1 relays").arg(m_setup->plannedRelayCount()) : QString());
        preview->setVisible(shown);
    };
    // textEdited reports typing alone, not the text set above, so the first preview has to be
    // asked for.
    showPreview();
    // Typing redraws only the preview, so the field keeps its focus.
    connect(lanes, &QLineEdit::textEdited, preview, [this, showPreview](const QString& text) {
        // The set-up takes the text first, because the preview is worked out from the set-up and
        // not from the field.
        m_setup->setLanesText(text);
        showPreview();
    });
    line->addStretch(1);
    layout->addLayout(line);
    const qsizetype players = m_setup->unassignedMatching().size();
    // Qt reads an ampersand in a button's text as the mark of a shortcut key, so this caption goes
    // through the helper to keep its sign.
    auto* create = new QPushButton(
        shell::literalButtonText(QStringLiteral("Create & Auto-Assign (%1 players)").arg(players)), card);
    create->setObjectName(QStringLiteral("createButton"));
    // With no matching players there is nobody to assign, so the button is off; from 1 player on
    // it can be pressed.
    create->setEnabled(players > 0);
    connect(create, &QPushButton::clicked, this, [this] { createRelaysFromFilters(); });
    layout->addWidget(create);
    return card;
}

// Passes no arguments: the filters and the lane text are already in the set-up, written there by
// the handlers as the user chose them. One run can bring several notices, shown in the order they
// come.
QCoro::Task<> RelaySetupScreen::createRelaysFromFilters()
{
    QPointer<RelaySetupScreen> self(this);
    const QList<ScheduleNotice> notices = co_await m_setup->createRelaysFromFilters();
    if (!self || !shell::isOnNavigator(this)) {
        co_return;
    }
    for (const ScheduleNotice& notice : notices) {
        showScheduleNotice(this, notice);
    }
}

// Takes the group by value, because the card that was tapped may be gone before the question is
// answered. The counts are read once before the dialog opens, so the text shows the state at the
// tap.
QCoro::Task<> RelaySetupScreen::confirmDeleteRelayGroup(competition::RelayGroup group)
{
    QPointer<RelaySetupScreen> self(this);
    const competition::RelayGroupStats stats = m_setup->statsOf(group.id);
    QString text = QStringLiteral("%1\n\nThis will permanently delete %2 relays and %3 player assignments.")
                       .arg(competition::relayGroupDisplayName(group))
                       .arg(stats.relayCount)
                       .arg(stats.playerCount);
    // The loss of scores is mentioned only when there are some: with 0 completed relays the text
    // ends after the counts, with 2 it adds "2 relay(s) already completed".
    if (stats.completedRelays > 0) {
        text += QStringLiteral("\n\n%1 relay(s) already completed — scores will be lost!")
                    .arg(stats.completedRelays);
    }
    const analysis::ConfirmTexts goTexts { QStringLiteral("Delete Relay Group"), text,
        QStringLiteral("Cancel"), QStringLiteral("Delete"), true };
    const bool go = co_await analysis::askToConfirm(this, goTexts);
    // A refusal and a destroyed screen both end here, before anything is deleted. The screen is
    // tested first, since the deletion goes through its member.
    if (!self || !go) {
        co_return;
    }
    const ScheduleNotice notice = co_await m_setup->deleteRelayGroup(group);
    // Leaving the screen during the deletion drops just the notice; the deletion itself is over by
    // then.
    if (self && shell::isOnNavigator(this)) {
        showScheduleNotice(this, notice);
    }
}

} // namespace tarvex::range::contest

#include "moc_relay_setup_screen.cpp"
