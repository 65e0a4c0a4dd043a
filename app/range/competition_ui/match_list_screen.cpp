/*
 * Shows a competition's matches as filterable cards and exports their results as one CSV or as
 * PDFs. loadMatchList() fetches events, relay groups and registration counts, and rebuild() draws
 * title, chips, summary and cards from them and from m_filter; each filter change ends in
 * rebuild(). A MatchCard then fetches its own relay progress and decides on a tap between the
 * registrations screen and the results sheet. The loads and exports are coroutines that may
 * outlast their widget, so they check a QPointer to it before touching members after a wait.
 */
#include "range/competition_ui/match_list_screen.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/exchange/results_exports.h"
#include "platform/error_text.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/match_results_sheet.h"
#include "range/competition_ui/results_pdf_export_dialog.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/navigator.h"
#include "shell/ui/search_sign.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/ui/themed_bottom_sheet.h"
#include "training/stored_names.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range::contest
{

// The card is drawn once without progress, then loadMatchProgress() draws it again when the relay
// counts are in. Without a group nothing is awaited, so the second drawing happens within the
// constructor.
MatchCard::MatchCard(CompetitionUiServices services, competition::CompEvent event, std::optional<competition::RelayGroup> group,
    int registrationCount, competition::Competition competition, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_event(std::move(event))
    , m_group(std::move(group))
    , m_registrationCount(registrationCount)
    , m_competition(std::move(competition))
{
    setObjectName(QStringLiteral("matchCard_") + m_event.id);
    // rebuild() fetches this layout through layout() and casts it to QHBoxLayout, so it must be
    // installed first.
    new QHBoxLayout(this);
    rebuild();
    loadMatchProgress();
}

QCoro::Task<> MatchCard::loadMatchProgress()
{
    QPointer<MatchCard> self(this);
    if (m_group) {
        const QString groupId = m_group->id;
        const auto repository = m_services.repository;
        const competition::RelayGroupProgress progress = co_await repository->getRelayGroupProgress(groupId);
        if (!self) {
            co_return;
        }
        m_totalRelays = progress.total;
        m_completedRelays = progress.completed;
    }
    // Also set for a card without a group, whose relay counts are left as they were; tap() ignores
    // the card until then.
    m_loaded = true;
    rebuild();
}

void MatchCard::rebuild()
{
    QLayout* layout = this->layout();
    retireItems(layout);
    const QString number = m_event.matchNumber.value_or(QStringLiteral("--"));
    const QColor gold(0xFF, 0xD7, 0x00);
    // The tile is fixed at 72 pixels, so a number of 12 or more characters gets size 9 instead of
    // 14. An event without a number shows "--".
    auto* tile = makeLabel(QStringLiteral("matchTile"), number, this, number.size() >= 12 ? 9 : 14, true,
        isFinal() ? gold : QColor());
    tile->setWordWrap(true);
    tile->setFixedWidth(72);
    layout->addWidget(tile);
    auto* texts = new QWidget(this);
    auto* textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->addWidget(makeLabel(QStringLiteral("eventLine"),
        competition::eventTypeDisplayName(m_event.eventType) + QLatin1Char(' ')
            + QString::number(competition::shotCountForMatch(m_event.matchType)),
        texts, 0, true));
    textLayout->addWidget(makeLabel(QStringLiteral("categoryLine"),
        QStringLiteral("%1 %2 (%3)")
            .arg(competition::genderLabel(m_event.gender), competition::categoryLabel(m_event.participantCategory),
                competition::ruleSetLabel(m_event.ruleSet)),
        texts, 10));
    if (m_registrationCount > 0) {
        textLayout->addWidget(
            makeLabel(QStringLiteral("playersChip"), QStringLiteral("%1 players").arg(m_registrationCount),
                texts, 9, false, QColor(0x21, 0x96, 0xF3)));
    }
    // Left out until the counts are loaded and also when there are no relays, as a range from 0 to
    // 0 would turn the bar into a busy indicator.
    if (m_loaded && m_totalRelays > 0) {
        auto* progress = new QHBoxLayout;
        auto* bar = new QProgressBar(texts);
        bar->setObjectName(QStringLiteral("relayProgress"));
        bar->setRange(0, m_totalRelays);
        // QProgressBar ignores a value above its maximum, so the count is capped: 5 completed of 4
        // gives a full bar, while the text keeps the 5.
        bar->setValue(std::min(m_completedRelays, m_totalRelays));
        bar->setTextVisible(false);
        progress->addWidget(bar, 1);
        progress->addWidget(makeLabel(QStringLiteral("relayProgressText"),
            QStringLiteral("%1 of %2 relays").arg(m_completedRelays).arg(m_totalRelays), texts, 9));
        textLayout->addLayout(progress);
    }
    layout->addWidget(texts);
    static_cast<QHBoxLayout*>(layout)->setStretchFactor(texts, 1);
    layout->addWidget(isFinal() ? makeLabel(QStringLiteral("finalBadge"), QStringLiteral("FINAL"), this, 9,
                          true, QColor(0x4C, 0xAF, 0x50))
                                : makeLabel(QStringLiteral("chevron"), QStringLiteral("\u203A"), this, 16));
}

void MatchCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
    }
}

// Does nothing before the load ends, opens the registrations screen for an event with players but
// no relays, and the results sheet otherwise. So 12 players and 0 relays lead to the
// registrations, while 0 players and 0 relays, or any event with relays, lead to the sheet.
void MatchCard::tap()
{
    if (!m_loaded) {
        return;
    }
    if (m_totalRelays == 0 && m_registrationCount > 0) {
        if (auto* nav = shell::Navigator::of(this)) {
            nav->push(buildEventRegistrationsScreen(m_services.screens, m_competition, m_event));
        }
        return;
    }
    // Values for the [=] lambda below; using the members there would capture the card itself,
    // which the list replaces on each rebuild().
    const competition::CompEvent event = m_event;
    const competition::Competition competition = m_competition;
    const auto repository = m_services.repository;
    const int total = m_totalRelays;
    const int completed = m_completedRelays;
    const bool final = isFinal();
    shell::showThemedBottomSheet(this, [=](shell::ModalOverlay*) {
        return new MatchResultsSheet(event, competition, repository, total, completed, final);
    });
}

MatchListScreen::MatchListScreen(CompetitionUiServices services, competition::Competition competition, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_competition(std::move(competition))
    , m_bar(new CompetitionTitleBar(QStringLiteral("Matches"), this))
    , m_spinner(new QProgressBar(this))
    , m_body(new QWidget(this))
{
    setObjectName(QStringLiteral("matchListScreen"));
    auto* layout = layOutScreen(this, m_bar);
    m_csvButton = m_bar->addIconAction(
        QStringLiteral("exportAllCsv"), shell::KitIcon::table, QStringLiteral("Export All Results as CSV"));
    connect(m_csvButton, &QToolButton::clicked, this, [this] { exportAllResultsCsv(); });
    m_pdfButton = m_bar->addIconAction(
        QStringLiteral("exportPdfs"), shell::KitIcon::page, QStringLiteral("Export Results as PDF"));
    connect(m_pdfButton, &QToolButton::clicked, this, [this] { exportSelectedResultsPdfs(); });
    auto* reload
        = m_bar->addIconAction(QStringLiteral("reload"), shell::KitIcon::refresh, QStringLiteral("Reload"));
    connect(reload, &QToolButton::clicked, this, [this] { loadMatchList(); });
    // Sits outside m_body and is not remade by rebuild(), so it stays usable while typing redraws
    // the cards and while a load hides the body.
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Search by match number or event name..."));
    shell::addSearchSign(m_search);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter.searchText = text;
        rebuild();
    });
    layout->addWidget(m_search);
    m_spinner->setObjectName(QStringLiteral("loadingIndicator"));
    m_spinner->setRange(0, 0);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    auto* body = new QVBoxLayout(m_body);
    m_filterBar = new QWidget(m_body);
    m_filterBar->setObjectName(QStringLiteral("filterBar"));
    new QHBoxLayout(m_filterBar);
    auto* filterScroll = new QScrollArea(m_body);
    filterScroll->setWidgetResizable(true);
    filterScroll->setFixedHeight(56);
    // QScrollArea needs the layout of its widget in place before setWidget().
    filterScroll->setWidget(m_filterBar);
    body->addWidget(filterScroll);
    auto* summary = new QHBoxLayout;
    m_summary = makeLabel(QStringLiteral("summaryLine"), QString(), m_body);
    m_clear = new QToolButton(m_body);
    m_clear->setObjectName(QStringLiteral("clearFilters"));
    m_clear->setText(QStringLiteral("Clear filters"));
    connect(m_clear, &QToolButton::clicked, this, [this] { clearFilters(); });
    summary->addWidget(m_summary, 1);
    summary->addWidget(m_clear);
    body->addLayout(summary);
    m_rows = addScrollingRows(body, m_body, 0, &m_list);
    m_list->setObjectName(QStringLiteral("matchList"));
    layout->addWidget(m_body, 1);
    rebuild();
    loadMatchList();
}

// The results are held in locals and taken over together once all have arrived, so a rebuild()
// caused by typing during the wait does not mix new events with old counts. The reload button runs
// this too; filters and search text are kept.
QCoro::Task<> MatchListScreen::loadMatchList()
{
    QPointer<MatchListScreen> self(this);
    m_loading = true;
    rebuild();
    const QString competitionId = m_competition.id;
    const auto repository = m_services.repository;
    const QList<competition::CompEvent> events = co_await repository->getCompEvents(competitionId);
    const QList<competition::RelayGroup> groups = co_await repository->getRelayGroups(competitionId);
    const QHash<QString, int> counts = co_await repository->countRegistrationsByEvent(competitionId);
    // One check after the last wait is enough, because the waits in between use only locals.
    if (!self) {
        co_return;
    }
    m_events = events;
    m_groups = groups;
    m_counts = counts;
    m_loading = false;
    rebuild();
}

QList<competition::CompEvent> MatchListScreen::listed() const
{
    return listedMatches(m_events, m_counts, m_filter);
}

// Tapping the selected type again leaves it selected; the All chip is the way back. rebuild() is
// needed even then, because the click has already flipped the checkable chip.
void MatchListScreen::setEventTypeFilter(training::EventType type)
{
    m_filter.eventType = type;
    rebuild();
}

void MatchListScreen::clearEventTypeFilter()
{
    m_filter.eventType.reset();
    rebuild();
}

// A second tap on the same chip removes the filter. Comparing an empty optional with a value gives
// false, so a first tap sets it.
void MatchListScreen::toggleRuleSet(competition::RuleSet ruleSet)
{
    if (m_filter.ruleSet == ruleSet) {
        m_filter.ruleSet.reset();
    } else {
        m_filter.ruleSet = ruleSet;
    }
    rebuild();
}

void MatchListScreen::toggleGender(competition::Gender gender)
{
    if (m_filter.gender == gender) {
        m_filter.gender.reset();
    } else {
        m_filter.gender = gender;
    }
    rebuild();
}

// The search text stays, and m_clear is accordingly shown for chip filters only.
void MatchListScreen::clearFilters()
{
    m_filter.eventType.reset();
    m_filter.ruleSet.reset();
    m_filter.gender.reset();
    rebuild();
}

QList<MatchCard*> MatchListScreen::cards() const
{
    return m_list->findChildren<MatchCard*>(QString(), Qt::FindDirectChildrenOnly);
}

// Remakes chips and cards from the current members, so any change of data or filter is shown by
// calling it. While loading it stops before the cards, leaving the list empty behind the spinner.
void MatchListScreen::rebuild()
{
    const QList<competition::CompEvent> shown = listed();
    m_bar->setTitle(QStringLiteral("Matches (%1/%2)").arg(shown.size()).arg(m_events.size()));
    m_csvButton->setEnabled(!m_events.isEmpty());
    m_pdfButton->setEnabled(!m_events.isEmpty());
    m_spinner->setVisible(m_loading);
    m_body->setVisible(!m_loading);

    QLayout* chips = m_filterBar->layout();
    retireItems(chips);
    // Adds one checkable chip. Its selected state comes from m_filter and not from the button, so
    // each onTap must end in a rebuild().
    const auto chip = [this, chips](const QString& name, const QString& text, bool selected,
                          std::function<void()> onTap) {
        auto* button = makeButton(name, text, m_filterBar);
        button->setCheckable(true);
        button->setChecked(selected);
        connect(button, &QPushButton::clicked, this, [onTap] { onTap(); });
        chips->addWidget(button);
    };
    chip(QStringLiteral("chip_all"), QStringLiteral("All"), !m_filter.eventType,
        [this] { clearEventTypeFilter(); });
    // Only types that occur among the loaded events get a chip. They are taken from m_events and
    // not from shown, so a filter in force does not hide the other chips.
    QList<training::EventType> types;
    for (const competition::CompEvent& event : m_events) {
        if (!types.contains(event.eventType)) {
            types << event.eventType;
        }
    }
    std::sort(types.begin(), types.end(), [](training::EventType a, training::EventType b) {
        return competition::eventTypeDisplayName(a) < competition::eventTypeDisplayName(b);
    });
    for (const training::EventType type : types) {
        chip(QStringLiteral("chip_") + training::valueName(type), competition::eventTypeShortCode(type),
            m_filter.eventType == type, [this, type] { setEventTypeFilter(type); });
    }
    chip(QStringLiteral("chip_issf"), QStringLiteral("ISSF"), m_filter.ruleSet == competition::RuleSet::issf,
        [this] { toggleRuleSet(competition::RuleSet::issf); });
    chip(QStringLiteral("chip_nr"), QStringLiteral("NR"), m_filter.ruleSet == competition::RuleSet::nr,
        [this] { toggleRuleSet(competition::RuleSet::nr); });
    chip(QStringLiteral("chip_men"), QStringLiteral("Men"), m_filter.gender == competition::Gender::men,
        [this] { toggleGender(competition::Gender::men); });
    chip(QStringLiteral("chip_women"), QStringLiteral("Women"), m_filter.gender == competition::Gender::women,
        [this] { toggleGender(competition::Gender::women); });

    int registrations = 0;
    for (const competition::CompEvent& event : shown) {
        registrations += m_counts.value(event.id);
    }
    m_summary->setText(QStringLiteral("%1 events   %2 registrations").arg(shown.size()).arg(registrations));
    m_clear->setVisible(m_filter.eventType || m_filter.ruleSet || m_filter.gender);

    retireItems(m_rows);
    if (m_loading) {
        return;
    }
    if (shown.isEmpty()) {
        m_rows->addWidget(makeSignLabel(QStringLiteral("emptyIcon"), shell::KitIcon::trophy, m_list, 40), 0,
            Qt::AlignCenter);
        m_rows->addWidget(
            makeLabel(QStringLiteral("emptyText"),
                m_filter.searchText.isEmpty()
                    ? QStringLiteral("No events configured")
                    : QStringLiteral("No match numbers found for \"%1\"").arg(m_filter.searchText),
                m_list),
            0, Qt::AlignCenter);
        m_rows->addStretch(1);
        return;
    }
    for (const competition::CompEvent& event : shown) {
        std::optional<competition::RelayGroup> group;
        // Groups hold their event type as its stored name, hence valueName(). The first match is
        // taken, and without one the card gets no group and fetches no progress.
        for (const competition::RelayGroup& each : m_groups) {
            if (each.eventType == training::valueName(event.eventType)) {
                group = each;
                break;
            }
        }
        // Construction starts the card's own progress load, so each rebuild() queries again for
        // every listed match with a group.
        m_rows->addWidget(
            new MatchCard(m_services, event, group, m_counts.value(event.id), m_competition, m_list));
    }
    m_rows->addStretch(1);
}

// Exports all loaded events, whatever the filters show. The button's handler drops the returned
// task, so a failure has to be caught and shown here.
QCoro::Task<> MatchListScreen::exportAllResultsCsv()
{
    QPointer<MatchListScreen> self(this);
    const auto repository = m_services.repository;
    const competition::Competition competition = m_competition;
    const QList<competition::CompEvent> events = m_events;
    try {
        const QString path = co_await competition::buildResultsCsv(*repository, competition, events);
        // If the screen was closed meanwhile, the CSV is still built and only the sharing is left
        // out.
        if (self && m_services.actions) {
            m_services.actions->share(path, competition.name + QStringLiteral(" — All Results"));
        }
    } catch (const std::exception& e) {
        if (self) {
            showSnack(
                this, QStringLiteral("CSV export failed: ") + tarvex::errorText(e), snackColours::failure);
        }
    }
}

// Asks for the matches, then prints them one after another under a progress dialog. Once started,
// the run goes on even if the screen or the dialog is destroyed: it works on copies, and the
// QPointers are checked before each use.
QCoro::Task<> MatchListScreen::exportSelectedResultsPdfs()
{
    QPointer<MatchListScreen> self(this);
    const QList<competition::CompEvent> events = m_events;
    const std::optional<QList<competition::CompEvent>> chosen = co_await ResultsPdfExportDialog::choose(this, events);
    if (!self || !chosen || chosen->isEmpty()) {
        co_return;
    }
    const int total = int(chosen->size());
    auto started = std::make_shared<int>(0);
    QPointer<QProgressBar> bar;
    QPointer<QLabel> text;
    // The builder fills bar and text by reference, so both are locals of this coroutine, whose
    // frame lives on across the waits.
    shell::ModalOverlay* progress = shell::openAppDialog(
        this,
        [&bar, &text, total](shell::ModalOverlay*) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("pdfProgressDialog"));
            auto* layout = new QVBoxLayout(content);
            layout->addWidget(makeLabel(
                QStringLiteral("dialogTitle"), QStringLiteral("Generating PDFs..."), content, 14, true));
            bar = new QProgressBar(content);
            bar->setRange(0, std::max(total, 1));
            bar->setValue(0);
            layout->addWidget(bar);
            text = makeLabel(QStringLiteral("progressText"), QStringLiteral("0 of %1").arg(total), content);
            layout->addWidget(text);
            return content;
        },
        false);
    QPointer<shell::ModalOverlay> progressGuard(progress);
    const competition::Competition competition = m_competition;
    const auto documents = m_services.documents;
    const auto repository = m_services.repository;
    QString folder;
    int written = 0;
    try {
        folder = competition::resultsFolder(competition.name);
        // Asked for again instead of reading m_counts, so players registered since the list was
        // loaded count too.
        const QHash<QString, int> registrations = co_await repository->countRegistrationsByEvent(competition.id);
        for (const competition::CompEvent& event : *chosen) {
            // Counted before the skip below, so the bar reaches its end: with 5 chosen and 1
            // without registrations it stops at 5 of 5 and the message reports 4 PDFs.
            ++*started;
            if (bar) {
                bar->setValue(*started);
            }
            if (text) {
                text->setText(QStringLiteral("%1 of %2").arg(*started).arg(total));
            }
            // A match nobody registered for has no results to print.
            if (registrations.value(event.id, 0) < 1) {
                continue;
            }
            co_await documents->matchResults(competition, event);
            ++written;
        }
    } catch (const std::exception& e) {
        // One failed match ends the whole run, and the dialog is closed before the message is
        // shown. PDFs made before the failure are not removed.
        if (progressGuard && !progressGuard->isFinished()) {
            progressGuard->close(false);
        }
        if (self) {
            showSnack(this, QStringLiteral("Export failed: ") + tarvex::errorText(e), snackColours::failure);
        }
        co_return;
    }
    if (progressGuard && !progressGuard->isFinished()) {
        progressGuard->close(true);
    }
    // self is tested first, since the second call is given this. When the screen is no longer
    // there, the PDFs stay but no message appears.
    if (!self || !shell::isOnNavigator(this)) {
        co_return;
    }
    if (auto* messenger = shell::SnackBarMessenger::of(this)) {
        // The files written, not the matches chosen: skipped matches wrote nothing.
        messenger->showSnackBarWithAction(QStringLiteral("%1 PDFs saved to:\n%2").arg(written).arg(folder),
            snackColours::success, 5000, QStringLiteral("Share"), [self, folder] {
                // The message can outlast the screen, so Share does nothing once it is gone.
                if (self) {
                    self->shareResultsFolder(folder);
                }
            });
    }
}

// Shares what the folder holds now, PDFs of earlier exports included, in name order. Subfolders
// are not searched and the suffix test is case-sensitive, so "A.PDF" is left out.
void MatchListScreen::shareResultsFolder(const QString& folder)
{
    if (!m_services.actions) {
        return;
    }
    QStringList pdfs;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (entry.filePath().endsWith(QLatin1String(".pdf"))) {
            pdfs << entry.filePath();
        }
    }
    if (pdfs.isEmpty()) {
        return;
    }
    // One share of them all, with the competition's text: one at a time left the text out and
    // asked the user once per file.
    const QString text = m_competition.name + QStringLiteral(" Results");
    try {
        m_services.actions->shareFiles(pdfs, text, text, QRectF());
    } catch (const std::exception& e) {
        showSnack(this, QStringLiteral("Share failed: ") + tarvex::errorText(e), snackColours::failure);
    }
}

} // namespace tarvex::range::contest

#include "moc_match_list_screen.cpp"
