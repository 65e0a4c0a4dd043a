/*
 * Lets the officer put together the finalists of a final and stores them. The screen loads saved
 * entries or the top qualifiers into a FinalsSetupModel, and rebuild() redraws the rows from that
 * model after each change of the list. Paper-score finalists come from a bottom sheet that hands
 * back one entry. Confirming validates the model, creates players for finalists typed in by hand
 * and writes everything with one repository call. Loading, adding and saving are coroutines that
 * may outlast the screen, so each checks a QPointer before it goes on.
 */
#include "range/finals_ui/finals_setup_screen.h"

#include "competition/finals/finals_live_payload.h"
#include "competition/finals/finals_repository.h"
#include "range/finals_ui/finals_screens.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace tarvex::range::finals_ui
{

namespace
{

using range::contest::makeButton;
using range::contest::makeLabel;

// How long a refusal or a failed save stays readable, in milliseconds.
constexpr int kSetupSnackMs = 4000;

std::optional<double> scoreFromText(const QString& text)
{
    bool ok = false;
    const double score = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(score) : std::nullopt;
}

QString joinedDetails(const QStringList& parts)
{
    // Empty parts are dropped first, so a shooter without a club leaves no dangling separator.
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty()) {
            kept << part;
        }
    }
    return kept.join(QStringLiteral("  •  "));
}

QString bibText(std::optional<int> bib)
{
    // An empty text for no bib is what joinedDetails() leaves out.
    return bib ? QStringLiteral("BIB ") + QString::number(*bib) : QString();
}

} // namespace

// --- the add-NR sheet ---

AddNrFinalistSheet::AddNrFinalistSheet(
    QString finalId, QSet<QString> finalistPlayerIds, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_finalId(std::move(finalId))
    , m_finalistPlayerIds(std::move(finalistPlayerIds))
    , m_overlay(overlay)
    , m_busy(new QProgressBar(this))
    , m_search(new QLineEdit(this))
    , m_list(new QListWidget(this))
    , m_noMatch(makeLabel(QStringLiteral("noMatch"), QStringLiteral("No matching shooters."), this))
    , m_registeredScore(new QLineEdit(this))
    , m_name(new QLineEdit(this))
    , m_club(new QLineEdit(this))
    , m_bib(new QLineEdit(this))
    , m_freeScore(new QLineEdit(this))
    , m_error(makeLabel(QStringLiteral("sheetError"), QString(), this, 0, false, QColor(0xF8, 0x51, 0x49)))
{
    // Both tabs end in the same way: their button checks the input, stores m_entry and closes the
    // overlay. The fields are created in the initialiser list and moved to their tabs here.
    setObjectName(QStringLiteral("addNrFinalistSheet"));
    setMinimumWidth(480);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        makeLabel(QStringLiteral("sheetTitle"), QStringLiteral("Add NR (paper) finalist"), this, 15, true));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("nrTabs"));

    auto* registered = new QWidget(tabs);
    auto* first = new QVBoxLayout(registered);
    m_busy->setObjectName(QStringLiteral("playersLoading"));
    // A range of 0 to 0 makes a QProgressBar show a busy indicator without a percentage.
    m_busy->setRange(0, 0);
    first->addWidget(m_busy);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Search name / BIB / club"));
    connect(m_search, &QLineEdit::textChanged, this, [this] { refilter(); });
    first->addWidget(m_search);
    m_list->setObjectName(QStringLiteral("shooterList"));
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The id is copied out before refilter() clears the list, which deletes the clicked item.
        // The redraw then moves the check mark to the new pick.
        m_picked = item->data(Qt::UserRole).toString();
        refilter();
    });
    first->addWidget(m_list, 1);
    first->addWidget(m_noMatch);
    m_registeredScore->setObjectName(QStringLiteral("registeredScore"));
    m_registeredScore->setPlaceholderText(QStringLiteral("Qualification score"));
    first->addWidget(m_registeredScore);
    QPushButton* addRegisteredButton
        = makeButton(QStringLiteral("addRegistered"), QStringLiteral("Add finalist"), registered);
    connect(addRegisteredButton, &QPushButton::clicked, this, [this] { addRegistered(); });
    first->addWidget(addRegisteredButton);
    tabs->addTab(registered, QStringLiteral("Registered shooter"));

    auto* free = new QWidget(tabs);
    auto* second = new QVBoxLayout(free);
    const QList<std::pair<QLineEdit*, QString>> fields { { m_name, QStringLiteral("Name *") },
        { m_club, QStringLiteral("Club") }, { m_bib, QStringLiteral("BIB (optional)") },
        { m_freeScore, QStringLiteral("Qualification score *") } };
    const QStringList names { QStringLiteral("nameField"), QStringLiteral("clubField"),
        QStringLiteral("bibField"), QStringLiteral("freeScore") };
    // Fields and object names are matched by index, so both lists must keep the same order and
    // length.
    for (int i = 0; i < fields.size(); ++i) {
        fields[i].first->setObjectName(names[i]);
        fields[i].first->setPlaceholderText(fields[i].second);
        fields[i].first->setParent(free);
        second->addWidget(fields[i].first);
    }
    QPushButton* addFreeButton
        = makeButton(QStringLiteral("addFreeText"), QStringLiteral("Add finalist"), free);
    connect(addFreeButton, &QPushButton::clicked, this, [this] { addFreeText(); });
    second->addWidget(addFreeButton);
    second->addStretch(1);
    tabs->addTab(free, QStringLiteral("Free text"));
    layout->addWidget(tabs, 1);
    layout->addWidget(m_error);
    // There is nothing to search until setPlayers() has the shooters. The "no match" text is held
    // back too, since an empty list means nothing while loading.
    m_search->setEnabled(false);
    m_noMatch->hide();
}

QCoro::Task<std::optional<finals::FinalsEntry>> AddNrFinalistSheet::open(QWidget* context, QString finalId,
    competition::Competition competition, std::shared_ptr<competition::CompetitionRepository> repository,
    QSet<QString> finalistPlayerIds)
{
    // The sheet opens before the shooters are read, so the free-text tab can be used while the
    // registered ones are still loading.
    auto* overlay = new shell::ModalOverlay(context, shell::ModalOverlay::Kind::bottomSheet);
    auto* sheet = new AddNrFinalistSheet(std::move(finalId), std::move(finalistPlayerIds), overlay);
    overlay->setContent(sheet);
    overlay->open();
    QPointer<AddNrFinalistSheet> alive(sheet);
    // Shared by this coroutine and the finished handler, so the entry is still there when the
    // sheet itself is gone.
    auto result = std::make_shared<std::optional<finals::FinalsEntry>>();
    // Connected before the first wait, because the officer may add a free-text finalist while the
    // shooters load. Closing without a value leaves the result empty, which callers read as
    // nothing added.
    QObject::connect(
        overlay, &shell::ModalOverlay::finished, sheet, [alive, result](std::optional<QVariant> value) {
            if (alive && value) {
                *result = alive->entry();
            }
        });
    const QString competitionId = competition.id;
    const QList<competition::CompPlayer> players = co_await repository->getCompPlayers(competitionId);
    // Shooters that arrive after the sheet was closed are dropped.
    if (alive && !overlay->isFinished()) {
        alive->setPlayers(players);
    }
    QPointer<shell::ModalOverlay> watched(overlay);
    if (watched && !watched->isFinished()) {
        co_await watched->result();
    }
    co_return *result;
}

void AddNrFinalistSheet::setPlayers(QList<competition::CompPlayer> players)
{
    // A shooter already in the final is not offered again: nobody is entered twice.
    players.removeIf([this](const competition::CompPlayer& p) { return m_finalistPlayerIds.contains(p.id); });
    m_players = std::move(players);
    // Hidden before refilter(), which reads this indicator to tell "still loading" from "nothing
    // found".
    m_busy->hide();
    m_search->setEnabled(true);
    refilter();
}

void AddNrFinalistSheet::refilter()
{
    m_list->clear();
    const QList<competition::CompPlayer> shown = matchingShooters(m_players, m_search->text());
    for (const competition::CompPlayer& p : shown) {
        // The pick is kept as an id, not as a row, so it survives the rebuilding of the list on
        // each typed letter.
        const bool picked = m_picked == p.id;
        const QString details = joinedDetails({ bibText(p.bibNumber), p.club.value_or(QString()) });
        auto* item = new QListWidgetItem(
            p.name + (details.isEmpty() ? QString() : QLatin1Char('\n') + details), m_list);
        // The id travels with the item, since rows of the filtered list do not match positions in
        // m_players.
        item->setData(Qt::UserRole, p.id);
        // The picked shooter carries the kit's painted check: the range machine's fonts draw the
        // check character in colour or as an empty box.
        if (picked) {
            item->setIcon(shell::kitIcon(shell::KitIcon::check, shell::palette::text, 18));
        }
    }
    // isHidden() tells whether the indicator itself was hidden. isVisible() would also be false
    // while the other tab is in front.
    m_noMatch->setVisible(m_busy->isHidden() && shown.isEmpty());
}

void AddNrFinalistSheet::refuse(const QString& text)
{
    // The sheet stays open with its fields as typed, so the input can be corrected.
    m_error->setText(text);
}

void AddNrFinalistSheet::addRegistered()
{
    // The pick is looked up in all loaded shooters, not just in the rows the search shows at the
    // moment.
    const auto found = std::find_if(m_players.begin(), m_players.end(),
        [this](const competition::CompPlayer& p) { return m_picked == p.id; });
    if (found == m_players.end()) {
        refuse(QStringLiteral("Pick a shooter."));
        return;
    }
    const std::optional<double> score = scoreFromText(m_registeredScore->text());
    if (!score) {
        refuse(QStringLiteral("Enter a numeric qualification score."));
        return;
    }
    // The entry must be stored before close(), because the finished handler in open() copies it
    // from the sheet.
    m_entry = nrEntryFor(m_finalId, *found, *score);
    m_overlay->close(true);
}

void AddNrFinalistSheet::addFreeText()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        refuse(QStringLiteral("Enter a name."));
        return;
    }
    const std::optional<double> score = scoreFromText(m_freeScore->text());
    if (!score) {
        refuse(QStringLiteral("Enter a numeric qualification score."));
        return;
    }
    // The bib is optional: a text that is not a whole number counts as no bib and does not hold up
    // the entry. A blank club likewise becomes no club instead of an empty one.
    bool bibOk = false;
    const int bib = m_bib->text().trimmed().toInt(&bibOk);
    const QString club = m_club->text().trimmed();
    m_entry = nrEntryFor(m_finalId, name, club.isEmpty() ? std::nullopt : std::optional<QString>(club),
        bibOk ? std::optional<int>(bib) : std::nullopt, *score);
    m_overlay->close(true);
}

// --- the setup screen ---

FinalsSetupScreen::FinalsSetupScreen(std::shared_ptr<competition::CompetitionRepository> competitions,
    std::shared_ptr<finals::FinalsRepository> finals, competition::Competition competition,
    training::EventType event, std::optional<finals::Final> existing, QWidget* parent)
    : range::contest::CompetitionResultScreen(parent)
    , m_competitions(std::move(competitions))
    , m_finals(std::move(finals))
    , m_competition(competition)
    , m_model(std::move(competition), event, std::move(existing))
    , m_spinner(new QProgressBar(this))
    , m_body(new QWidget(this))
    , m_header(makeLabel(QStringLiteral("finalistsHeader"), QString(), m_body, 0, true))
    , m_addNr(makeButton(QStringLiteral("addNrButton"), QStringLiteral("Add NR finalist"), m_body))
    , m_empty(makeLabel(QStringLiteral("noQualifiers"),
          QStringLiteral("No ISSF qualifiers found.\nAdd NR (paper) finalists to start."), m_body))
    , m_rows(new QListWidget(m_body))
    , m_confirm(makeButton(QStringLiteral("confirmButton"), QStringLiteral("Confirm Top 8"), m_body))
{
    // Everything below the title bar is either the spinner or m_body, and rebuild() switches
    // between them. The rows are a view of the model: dragging, removing and adding change the
    // model and then redraw.
    setObjectName(QStringLiteral("finalsSetupScreen"));
    auto* bar = new range::contest::CompetitionTitleBar(
        eventLabel(event) + QStringLiteral(" Final — Finalists"), this);
    QVBoxLayout* layout = range::contest::layOutScreen(this, bar);
    m_spinner->setObjectName(QStringLiteral("loadingIndicator"));
    m_spinner->setRange(0, 0);
    m_spinner->setMaximumWidth(120);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    auto* body = new QVBoxLayout(m_body);
    auto* head = new QHBoxLayout;
    head->addWidget(m_header, 1);
    head->addWidget(m_addNr);
    body->addLayout(head);
    body->addWidget(m_empty);
    m_rows->setObjectName(QStringLiteral("finalistRows"));
    m_rows->setDragDropMode(QAbstractItemView::InternalMove);
    m_rows->setDefaultDropAction(Qt::MoveAction);
    m_rows->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_rows->model(), &QAbstractItemModel::rowsMoved, this,
        [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
            // Qt gives the target as a row counted before the moved one is taken out, while the
            // model counts after. Dragging row 1 below row 3 reports 4 and becomes 3; dragging row
            // 3 up to row 1 reports 1 and stays 1.
            const int to = row > start ? row - 1 : row;
            // The list is rebuilt after its own move has finished.
            QTimer::singleShot(0, this, [this, start, to] { moveEntry(start, to); });
        });
    body->addWidget(m_rows, 1);
    body->addWidget(m_confirm);
    layout->addWidget(m_body, 1);
    connect(m_addNr, &QPushButton::clicked, this, [this] { addNrFinalist(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    // Run once before load(), so the spinner and the buttons match the screen's state while the
    // repository is being read.
    rebuild();
    load();
}

QCoro::Task<> FinalsSetupScreen::load()
{
    QPointer<FinalsSetupScreen> self(this);
    // Local copies of the shared pointers keep the repositories alive during the waits, even when
    // the screen is closed meanwhile.
    const auto finals = m_finals;
    const auto competitions = m_competitions;
    if (m_model.hasExisting()) {
        const QString finalId = m_model.final().id;
        QList<finals::FinalsEntry> entries = co_await finals->getFinalsEntries(finalId);
        if (!self) {
            co_return;
        }
        // An existing final without stored entries falls through to the qualifiers, as a new one
        // does.
        if (!entries.isEmpty()) {
            m_model.setEntries(entries);
            m_loading = false;
            rebuild();
            co_return;
        }
    }
    const QString competitionId = m_competition.id;
    // The event is read back from the weapon name the final will be saved under, so the qualifiers
    // belong to that weapon.
    const training::EventType event = finalsEventOf(m_model.finalToSave().weapon);
    const QList<competition::FinalsQualifier> qualifiers
        = co_await competitions->getTopQualifiers(competitionId, event);
    if (!self) {
        co_return;
    }
    m_model.fillFromQualifiers(qualifiers);
    // Cleared just before rebuild(), which then swaps the spinner for the rows.
    m_loading = false;
    rebuild();
}

void FinalsSetupScreen::rebuild()
{
    // Redraws everything from the model and throws the old row widgets away. Typing a lane does
    // not come through here, otherwise the field would be replaced and lose the cursor at each
    // digit.
    m_spinner->setVisible(m_loading);
    m_body->setVisible(!m_loading);
    const QList<finals::FinalsEntry>& entries = m_model.entries();
    const int count = int(entries.size());
    m_header->setText(QString::number(count) + QStringLiteral(" finalist")
        + (count == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(" (max 8) — drag to reorder, edit lanes"));
    m_empty->setVisible(entries.isEmpty());
    m_rows->setVisible(!entries.isEmpty());
    m_rows->clear();
    for (const finals::FinalsEntry& entry : entries) {
        auto* item = new QListWidgetItem(m_rows);
        auto* row = new QWidget(m_rows);
        row->setObjectName(QStringLiteral("finalistRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(6, 2, 6, 2);
        // The kit's painted three bars, in the row's quiet ink: the range machine's fonts draw the
        // trigram character in colour or as an empty box.
        line->addWidget(range::contest::makeSignLabel(
            QStringLiteral("dragHandle"), shell::KitIcon::menu, row, 18, shell::palette::textMuted));
        line->addWidget(
            makeLabel(QStringLiteral("rankBadge"), QString::number(entry.startRank), row, 0, true));
        auto* texts = new QVBoxLayout;
        auto* top = new QHBoxLayout;
        QLabel* name = makeLabel(QStringLiteral("finalistName"), entry.name, row, 0, true);
        // A QLabel guesses the format by default; with plain text a name containing "<b>" is shown
        // as it was typed.
        name->setTextFormat(Qt::PlainText);
        top->addWidget(name, 1);
        const bool paper = entry.qualSource == finals::QualSource::nrPaper;
        top->addWidget(makeLabel(QStringLiteral("sourceBadge"),
            paper ? QStringLiteral("NR PAPER") : QStringLiteral("ISSF"), row, 0, true,
            paper ? QColor(0xFF, 0xB3, 0x00) : QColor(0x58, 0xA6, 0xFF)));
        texts->addLayout(top);
        texts->addWidget(makeLabel(QStringLiteral("finalistDetail"),
            joinedDetails(
                { m_model.scoreText(entry.qualScore), bibText(entry.bib), entry.club.value_or(QString()) }),
            row));
        line->addLayout(texts, 1);
        // The text goes in before the signal is connected, so filling the field does not write
        // back to the model. It is the text as typed, which may not be a number yet.
        auto* lane = new QLineEdit(m_model.laneText(entry.id), row);
        lane->setObjectName(QStringLiteral("laneField"));
        lane->setPlaceholderText(QStringLiteral("Lane"));
        lane->setInputMethodHints(Qt::ImhDigitsOnly);
        lane->setMaximumWidth(64);
        // The handlers hold the id by value: a reference into the entries or a row number would go
        // stale once the list changes.
        const QString id = entry.id;
        connect(lane, &QLineEdit::textChanged, this,
            [this, id](const QString& text) { m_model.setLaneText(id, text); });
        line->addWidget(lane);
        QPushButton* remove = makeButton(QStringLiteral("removeButton"), QStringLiteral("Remove"), row);
        connect(remove, &QPushButton::clicked, this, [this, id] {
            m_model.remove(id);
            // The rebuild deletes this row together with the button whose click is still being
            // handled, so it waits for the next turn of the event loop.
            QTimer::singleShot(0, this, [this] { rebuild(); });
        });
        line->addWidget(remove);
        // A list item does not take its height from the widget set on it, so the hint is passed on
        // by hand.
        item->setSizeHint(row->sizeHint());
        m_rows->setItemWidget(item, row);
    }
    // Puts the buttons and the confirm sign back in line with the saving state.
    setSaving(m_saving);
}

void FinalsSetupScreen::setSaving(bool saving)
{
    m_saving = saving;
    m_addNr->setEnabled(!saving);
    m_confirm->setEnabled(!saving);
    // The kit's painted check, or its hourglass while the final is stored and the button is closed,
    // each in the ink of the words on the face the button then shows.
    const int side = 18;
    QIcon sign;
    if (saving) {
        // The same pixmap is set for both modes. With the normal one alone, Qt would derive a
        // greyed version for the closed button and lose the chosen ink.
        const QPixmap hourglass
            = shell::kitIcon(shell::KitIcon::hourglass, shell::disabledTextOn(shell::palette::border), side)
                  .pixmap(side, side);
        sign.addPixmap(hourglass, QIcon::Normal);
        sign.addPixmap(hourglass, QIcon::Disabled);
    } else {
        sign = shell::kitIcon(shell::KitIcon::check, shell::readableTextOn(shell::palette::primary), side);
    }
    m_confirm->setIcon(sign);
    m_confirm->setIconSize(QSize(side, side));
}

void FinalsSetupScreen::moveEntry(int from, int to)
{
    m_model.move(from, to);
    // Needed even though the list already shows the new order: the rank badges change, and a lane
    // text that was no number may have been reset.
    rebuild();
}

QCoro::Task<> FinalsSetupScreen::addNrFinalist()
{
    QPointer<FinalsSetupScreen> self(this);
    // Only finalists with a player id can be held back from the sheet's list. Those typed in by
    // hand have none until the final is confirmed.
    QSet<QString> finalists;
    for (const finals::FinalsEntry& e : m_model.entries()) {
        if (e.playerId) {
            finalists.insert(*e.playerId);
        }
    }
    const QString finalId = m_model.final().id;
    const competition::Competition competition = m_competition;
    const auto repository = m_competitions;
    std::optional<finals::FinalsEntry> entry
        = co_await AddNrFinalistSheet::open(this, finalId, competition, repository, finalists);
    // No entry means the sheet was dismissed, and the model stays untouched.
    if (!self || !entry) {
        co_return;
    }
    m_model.addNrFinalist(*entry);
    rebuild();
}

QCoro::Task<> FinalsSetupScreen::confirm()
{
    QPointer<FinalsSetupScreen> self(this);
    // A second confirm while the first is still writing would store the final twice.
    if (m_saving) {
        co_return;
    }
    // validate() also writes the lane texts into the entries, so it has to run before they are
    // copied below.
    const QString refusal = m_model.validate();
    if (!refusal.isEmpty()) {
        range::contest::showSnack(this, refusal, range::contest::snackColours::failure, kSetupSnackMs);
        co_return;
    }
    setSaving(true);
    // A copy: the player ids given below do not reach the model. After a failed save the typed-in
    // finalists are still without one, and the next attempt creates their players afresh.
    QList<finals::FinalsEntry> entries = m_model.entries();
    QList<Json> newPlayers;
    for (finals::FinalsEntry& entry : entries) {
        if (!entry.playerId) {
            competition::CompPlayer player = competition::newCompPlayer(m_competition.id, entry.name);
            player.club = entry.club;
            player.bibNumber = entry.bib;
            // The entry and the new player share the id made here, and both go to the repository
            // in the same call.
            entry.playerId = player.id;
            newPlayers << competition::compPlayerToMap(player);
        }
    }
    const finals::Final final = m_model.finalToSave();
    const auto finals = m_finals;
    QString failure;
    try {
        // The choice rests on what the screen was opened with, so a retry after a failure takes
        // the same path.
        if (m_model.hasExisting()) {
            co_await finals->replaceFinalWithEntries(final, entries, newPlayers);
        } else {
            co_await finals->saveNewFinalWithEntries(final, entries, newPlayers);
        }
    } catch (const std::exception& e) {
        // Kept as text and shown after the try block, once it is known that the screen still
        // exists.
        failure = QString::fromUtf8(e.what());
    }
    // Closing the screen does not undo the write; only the steps that follow it are left out.
    if (!self) {
        co_return;
    }
    if (!failure.isEmpty()) {
        // The button opens again for another attempt with the finalists as they were.
        setSaving(false);
        range::contest::showSnack(this, QStringLiteral("Failed to confirm: ") + failure,
            range::contest::snackColours::failure, kSetupSnackMs);
        co_return;
    }
    // Practice finals are training: they stay on this machine.
    if (m_announceCreated && m_competition.id != QLatin1String(finals::kPracticeFinalsCompetitionId)) {
        m_announceCreated(m_competition, final, entries);
    }
    // Stored before finish(), so the confirmed final is in place when the screen ends. The saving
    // state is left on, which keeps the buttons closed until then.
    m_saved = final;
    finish();
}

} // namespace tarvex::range::finals_ui

#include "moc_finals_setup_screen.cpp"
