/*
 * Lists past matches from the database and deletes the ones the user has picked, after a
 * confirmation. Loading replaces the entries and adds the likely orphans to the selection; a
 * toggle, a clear or an orphan pick then changes the selection and redraws the whole body from
 * those two members. Deletion runs as a coroutine that asks, deletes, reports the outcome and
 * loads again. The selection holds group ids, so it does not depend on the order of the rows.
 */
#include "modes/range_simulation/ui/cleanup_past_matches_screen.h"

#include "modes/range_simulation/saved_sim_past_matches.h"
#include "modes/range_simulation/ui/simulation_list_parts.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"
#include "training/session_repository.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace tarvex::simulation
{

namespace
{

const QColor kCleanupNotice { 0x37, 0x47, 0x4F };

// Gives "1 match" for 1, and "0 matches" or "3 matches" for other counts.
QString matchesWord(int n)
{
    return QStringLiteral("%1 match%2").arg(n).arg(n == 1 ? QString() : QStringLiteral("es"));
}

// The colour fills both %1 places, text and border. The object name repeats from row to row, so a
// chip has to be looked up within its own row.
QLabel* cleanupChip(const QString& text, const QString& colour, QWidget* parent, const QString& name)
{
    auto* chip = new QLabel(text, parent);
    chip->setObjectName(name);
    chip->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %1; border-radius: 8px; padding: 1px 6px;").arg(colour));
    return chip;
}

} // namespace

CleanupPastMatchesScreen::CleanupPastMatchesScreen(SimulationServices handed, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(handed))
{
    styleSimulationPage(this, QStringLiteral("cleanupPastMatchesScreen"));
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(simulationBackButton(this, QStringLiteral("cleanupBack")));
    auto* title = new QLabel(QStringLiteral("Cleanup Past Matches"), this);
    title->setObjectName(QStringLiteral("cleanupTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold; color: white;"));
    header->addWidget(title, 1);
    // The kit's painted arrow in the title's white: the range machine's fonts draw the circle arrow
    // character as an empty box.
    auto* refresh = new QPushButton(this);
    refresh->setObjectName(QStringLiteral("cleanupRefresh"));
    refresh->setIcon(shell::kitIcon(shell::KitIcon::refresh, Qt::white, 24));
    refresh->setIconSize(QSize(24, 24));
    refresh->setToolTip(QStringLiteral("Refresh"));
    refresh->setAccessibleName(QStringLiteral("Refresh"));
    refresh->setFlat(true);
    connect(refresh, &QPushButton::clicked, this, [this] {
        // Must come before the load, which adds to the selection and would otherwise keep the
        // user's earlier picks.
        m_selection.clear();
        reload();
    });
    header->addWidget(refresh);
    outer->addLayout(header);
    m_body = addSimulationListBody(this, outer, 6);
    // Comes last because the load writes its progress line straight into m_body.
    reload();
}

void CleanupPastMatchesScreen::clearBody()
{
    clearSimulationListBody(m_body);
}

// Without a messenger to be found from this widget, the text is dropped silently.
void CleanupPastMatchesScreen::showMessage(const QString& text)
{
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, kCleanupNotice, 4000);
    }
}

// Shows the progress line, then leaves the rest to two callbacks, one for the entries and one for
// an error. Both reset m_loading, as does the early return below, so a new way out has to do the
// same. The selection is kept across a load; callers wanting a fresh start clear it first.
void CleanupPastMatchesScreen::reload()
{
    auto database = m_services.database;
    m_loading = true;
    clearBody();
    auto* progress = new QLabel(QStringLiteral("Loading…"), this);
    progress->setObjectName(QStringLiteral("cleanupProgress"));
    m_body->addWidget(progress, 0, Qt::AlignCenter);
    if (!database) {
        m_loading = false;
        clearBody();
        addSimulationListNote(m_body, this, QStringLiteral("cleanupError"), QStringLiteral("Could not load: no database"),
            QStringLiteral("#ff6b6b"));
        return;
    }
    // Both callbacks hold the shared database pointer, which keeps the database alive while the
    // load that was given a reference to it is running. The screen itself is held only by a
    // QPointer, so the load does not prolong its life.
    loadIntoSimulationScreen(QPointer<CleanupPastMatchesScreen>(this), loadCleanupCandidates(*database),
        [database](CleanupPastMatchesScreen& self, QList<CleanupEntry> entries) {
            self.m_loading = false;
            self.m_entries = std::move(entries);
            // United, not assigned: groups already picked stay picked and the orphans join them.
            // With A picked and B an orphan, the result is A and B.
            self.m_selection.unite(orphanSelection(self.m_entries, QDateTime::currentDateTime()));
            self.showEntries();
        },
        [database](CleanupPastMatchesScreen& self, const QString& error) {
            self.m_loading = false;
            self.clearBody();
            addSimulationListNote(self.m_body, &self, QStringLiteral("cleanupError"), QStringLiteral("Could not load: ") + error,
                QStringLiteral("#ff6b6b"));
        });
}

// Looks the group up in the current entries, so an unknown id or a match that may not be deleted
// at this moment changes nothing. Whether it is deletable is asked again here with the present
// time, as the answer may differ from when the row was drawn.
void CleanupPastMatchesScreen::toggle(const QString& groupId)
{
    const QDateTime now = QDateTime::currentDateTime();
    for (const CleanupEntry& entry : m_entries) {
        if (entry.groupId == groupId && entry.deletable(now)) {
            // remove() returns false when the id was not in the set, which is the case where it
            // has to be added.
            if (!m_selection.remove(groupId)) {
                m_selection.insert(groupId);
            }
            showEntries();
            return;
        }
    }
}

// Replaces the selection, so matches picked by hand that are not orphans are dropped.
void CleanupPastMatchesScreen::selectOrphans()
{
    m_selection = orphanSelection(m_entries, QDateTime::currentDateTime());
    showEntries();
}

void CleanupPastMatchesScreen::clearSelection()
{
    m_selection.clear();
    showEntries();
}

// Builds the body anew from m_entries and m_selection, so whatever changes either of them has to
// call this for the counts, ticks and buttons to follow. With no entries, only a note appears,
// without header or delete button.
void CleanupPastMatchesScreen::showEntries()
{
    clearBody();
    if (m_entries.isEmpty()) {
        addSimulationListNote(m_body, this, QStringLiteral("cleanupEmpty"),
            QStringLiteral("No past TX Academy matches in the database."), QStringLiteral("#9aa4b2"));
        return;
    }
    // Taken once, so that all rows are judged against the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const int flagged = static_cast<int>(
        std::count_if(m_entries.cbegin(), m_entries.cend(), [](const CleanupEntry& e) { return e.superseded; }));
    const int selected = static_cast<int>(m_selection.size());
    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    auto* counts = new QVBoxLayout;
    auto* summary = new QLabel(matchesWord(static_cast<int>(m_entries.size())) + QStringLiteral("  ·  %1 selected").arg(selected), header);
    summary->setObjectName(QStringLiteral("cleanupSummary"));
    summary->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    counts->addWidget(summary);
    if (flagged > 0) {
        auto* orphans = new QLabel(QStringLiteral("%1 likely orphan%2 flagged").arg(flagged).arg(flagged == 1 ? QString() : QStringLiteral("s")), header);
        orphans->setObjectName(QStringLiteral("cleanupOrphanCount"));
        orphans->setStyleSheet(QStringLiteral("color: #ffb300;"));
        counts->addWidget(orphans);
    }
    headerLayout->addLayout(counts, 1);
    // With nothing flagged, both the orphan count and this button are left out.
    if (flagged > 0) {
        auto* select = new QPushButton(QStringLiteral("Select orphans"), header);
        select->setObjectName(QStringLiteral("cleanupSelectOrphans"));
        connect(select, &QPushButton::clicked, this, [this] { selectOrphans(); });
        headerLayout->addWidget(select);
    }
    auto* clear = new QPushButton(QStringLiteral("Clear"), header);
    clear->setObjectName(QStringLiteral("cleanupClear"));
    clear->setEnabled(selected > 0);
    connect(clear, &QPushButton::clicked, this, [this] { clearSelection(); });
    headerLayout->addWidget(clear);
    m_body->addWidget(header);

    for (const CleanupEntry& entry : m_entries) {
        const bool deletable = entry.deletable(now);
        auto* row = simulationListCard(this, QStringLiteral("cleanupRow_") + entry.groupId, 56,
            QStringLiteral("QPushButton { background: #161b22; border: 1px solid %1; border-radius: 10px; text-align: left; }")
                .arg(entry.superseded ? QStringLiteral("#ffb300") : QStringLiteral("#30363d")));
        auto* layout = new QHBoxLayout(row);
        // A push button sizes itself by its own text: its chips, title and detail make it taller.
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        auto* box = new QCheckBox(row);
        box->setObjectName(QStringLiteral("cleanupCheck"));
        box->setChecked(m_selection.contains(entry.groupId));
        box->setEnabled(deletable);
        // The box only displays the state. Clicks pass through it to the row button, whose handler
        // changes the selection and redraws.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(box);
        auto* texts = new QVBoxLayout;
        auto* chips = new QHBoxLayout;
        // Collects the row's child widgets so that the loop further down can let mouse events
        // through all of them; a child left out would swallow clicks meant for the row.
        QList<QWidget*> passive { box };
        passive.append(cleanupChip(entry.status.toUpper(), QStringLiteral("#9aa4b2"), row, QStringLiteral("cleanupStatusChip")));
        if (entry.superseded) {
            passive.append(cleanupChip(QStringLiteral("LIKELY ORPHAN"), QStringLiteral("#ffb300"), row, QStringLiteral("cleanupOrphanChip")));
        }
        if (!deletable) {
            passive.append(cleanupChip(QStringLiteral("ACTIVE"), QStringLiteral("#4caf50"), row, QStringLiteral("cleanupActiveChip")));
        }
        // Starts at 1 because item 0 is the checkbox, which already sits in the row's own layout;
        // the title and detail are not in the list yet.
        for (qsizetype i = 1; i < passive.size(); ++i) {
            chips->addWidget(passive[i]);
        }
        chips->addStretch(1);
        texts->addLayout(chips);
        auto* title = new QLabel(entry.sourceRef, row);
        title->setObjectName(QStringLiteral("cleanupRowTitle"));
        title->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
        // The count and plural are filled in before the time is appended, giving "1 real player"
        // or "2 real players". An entry without an update time shows a dash.
        auto* detail = new QLabel(QStringLiteral("%1 real player%2  •  Updated ")
                                          .arg(entry.playerCount)
                                          .arg(entry.playerCount == 1 ? QString() : QStringLiteral("s"))
                + (entry.updatedAt ? localTimeText(entry.updatedAt->toString(Qt::ISODateWithMs)) : QStringLiteral("—")),
            row);
        detail->setObjectName(QStringLiteral("cleanupRowDetail"));
        detail->setStyleSheet(QStringLiteral("color: #9aa4b2;"));
        passive << title << detail;
        texts->addWidget(title);
        texts->addWidget(detail);
        layout->addLayout(texts, 1);
        for (QWidget* widget : passive) {
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // The handler keeps its own copy of the id, since the loop's reference does not outlive
        // this method.
        const QString groupId = entry.groupId;
        connect(row, &QPushButton::clicked, this, [this, groupId] { toggle(groupId); });
        m_body->addWidget(row);
    }
    m_body->addStretch(1);
    auto* remove = new QPushButton(
        selected > 0 ? QStringLiteral("Delete ") + matchesWord(selected) : QStringLiteral("Select matches to delete"), this);
    // The kit's bin in the words' ink on the theme's orange, and in the closed words' grey on the
    // closed face: the style's own bin was drawn dark on both.
    QIcon bin = shell::kitIcon(shell::KitIcon::bin, QColor(0x0D, 0x11, 0x17), 20);
    // Adds a separate picture for the disabled state, so Qt does not derive one by greying the
    // normal icon.
    bin.addPixmap(shell::kitIcon(shell::KitIcon::bin, QColor(0x8B, 0x94, 0x9E), 20).pixmap(20, 20), QIcon::Disabled);
    remove->setIcon(bin);
    remove->setIconSize(QSize(20, 20));
    remove->setObjectName(QStringLiteral("cleanupDelete"));
    remove->setEnabled(selected > 0);
    remove->setMinimumHeight(44);
    connect(remove, &QPushButton::clicked, this, [this] { confirmDelete(); });
    m_body->addWidget(remove);
}

// The group ids are collected before the dialog opens, so what is deleted is what was selected at
// the click, in list order, even if the selection changes while the dialog is up.
void CleanupPastMatchesScreen::confirmDelete()
{
    if (m_selection.isEmpty()) {
        return;
    }
    auto database = m_services.database;
    auto sessions = m_services.sessions;
    QStringList groups;
    for (const CleanupEntry& entry : m_entries) {
        if (m_selection.contains(entry.groupId)) {
            groups.append(entry.groupId);
        }
    }
    // The lambda captures nothing and takes everything as parameters: those are copied into the
    // coroutine frame and survive its suspensions, while captures would vanish with the temporary
    // lambda. The shared pointers keep database and sessions alive until the end.
    [](QPointer<CleanupPastMatchesScreen> self, std::shared_ptr<storage::DatabaseHelper> database,
        std::shared_ptr<training::SessionRepository> sessions, QStringList groups) -> QCoro::Task<> {
        const QString text = QStringLiteral("Delete ") + matchesWord(static_cast<int>(groups.size()))
            + QStringLiteral("? Shot history for these matches will be permanently lost. This cannot be undone.");
        const bool remove = co_await confirmSimulationStep(
            self, QStringLiteral("cleanupDelete"), QStringLiteral("Delete past matches?"), text, QStringLiteral("Delete"));
        // The wait may have outlasted the screen, so the QPointer is tested before anything is
        // called on it. A screen destroyed or hidden meanwhile, a refusal or a missing service
        // ends here with nothing deleted.
        if (!self || !self->isVisible() || !remove || !database || !sessions) {
            co_return;
        }
        CleanupOutcome outcome;
        try {
            outcome = co_await deleteSelectedMatches(*database, *sessions, groups);
        } catch (const std::exception& error) {
            // The deletion was awaited too, so the screen is checked anew before it is touched.
            // After a failure the selection and list stay as they were.
            if (self && self->isVisible()) {
                self->showMessage(QStringLiteral("Could not load: ") + QString::fromUtf8(error.what()));
            }
            co_return;
        }
        if (!self || !self->isVisible()) {
            co_return;
        }
        self->showMessage(outcome.message());
        // Emptied before the load, which would otherwise carry the deleted ids over into the new
        // selection and count them as selected.
        self->m_selection.clear();
        self->reload();
    }(this, database, sessions, groups);
}

} // namespace tarvex::simulation

#include "moc_cleanup_past_matches_screen.cpp"
