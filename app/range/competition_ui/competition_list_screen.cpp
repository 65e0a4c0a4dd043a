/*
 * Shows the stored competitions as cards and leads to the ways of adding one: the form, a
 * template, a file or a USB backup. m_loading and m_competitions decide what is on screen; rebuild
 * turns them into a spinner, the cards or the empty state. Paths that open another screen wait for
 * it to close and then call loadCompetitionsList, so the cards follow what was changed there. The
 * screen may be deleted during such a wait, so its coroutines test a QPointer before they touch
 * members again. The USB resume functions also serve the start of the application.
 */
#include "range/competition_ui/competition_list_screen.h"
#include "range/competition_ui/competition_web_actions.h"

#include "competition/competition_publishing.h"
#include "competition/competition_repository.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/competition_file_actions.h"
#include "range/competition_ui/competition_form_screen.h"
#include "range/competition_ui/template_chooser_dialog.h"
#include "range/usb_backup/ui/usb_resume_screen.h"
#include "range/usb_backup/usb_backup_discovery.h"
#include "range/usb_backup/usb_backup_service.h"
#include "range/usb_resume/usb_resume_service.h"
#include "shell/process_hooks.h"
#include "shell/service_locator.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/settings_access.h"
#include "shell/ui/shell_routes.h"

#include <QCoroTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

namespace tarvex::range::contest
{

namespace
{

// Fills a square of the given size: the picture is scaled until its shorter side fits, and the
// fixed label size cuts off the rest. A 200 by 100 picture at size 48 becomes 96 by 48 and shows
// 48 by 48. A file that cannot be read as an image gives a blank square.
QLabel* logoLabel(const QString& path, int size, QWidget* parent)
{
    auto* logo = new QLabel(parent);
    logo->setObjectName(QStringLiteral("competitionLogo"));
    logo->setFixedSize(size, size);
    logo->setPixmap(
        QPixmap(path).scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    return logo;
}

} // namespace

// The default branch takes whatever is not one of the three named states, so a status added later
// reads as Created until it gets its own case. competitionStatusColour has the same cases and has
// to be extended together with this one.
QString competitionStatusText(competition::CompetitionStatus status)
{
    switch (status) {
    case competition::CompetitionStatus::registration:
        return QStringLiteral("Registration Open");
    case competition::CompetitionStatus::active:
        return QStringLiteral("In Progress");
    case competition::CompetitionStatus::completed:
        return QStringLiteral("Completed");
    default:
        return QStringLiteral("Created");
    }
}

// The chip uses this colour for its text and, thinned, for its background, so a new colour has to
// stay legible on a faint tint of itself.
QColor competitionStatusColour(competition::CompetitionStatus status)
{
    switch (status) {
    case competition::CompetitionStatus::registration:
        return QColor(0x21, 0x96, 0xF3);
    case competition::CompetitionStatus::active:
        return QColor(0x4C, 0xAF, 0x50);
    case competition::CompetitionStatus::completed:
        return QColor(0xFF, 0x98, 0x00);
    default:
        return QColor(0x9E, 0x9E, 0x9E);
    }
}

QLabel* statusChip(competition::CompetitionStatus status, QWidget* parent)
{
    const QColor colour = competitionStatusColour(status);
    QColor tint = colour;
    // One fifth opacity lets the surface behind the chip show through. The style sheet needs the
    // eight-digit form to carry it, since name() without a format drops the alpha: #2196f3 becomes
    // #332196f3, the leading 33 being 51 of 255.
    tint.setAlphaF(0.2);
    auto* chip = new QLabel(competitionStatusText(status), parent);
    chip->setObjectName(QStringLiteral("statusChip"));
    chip->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; font-weight: 600; font-size: 11px; "
                       "border-radius: 8px; padding: 2px 8px; }")
            .arg(tint.name(QColor::HexArgb), colour.name()));
    return chip;
}

// Builds the widgets once; later changes go through rebuild, which shows, hides and refills them.
// m_cards gets no parent here because setWidget hands it to the scroll area. It has to exist
// before m_cardLayout, which is installed on it, and the member order in the class sees to that.
CompetitionListScreen::CompetitionListScreen(CompetitionUiServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_bar(new CompetitionTitleBar(QStringLiteral("Manage Competitions"), this))
    , m_add(nullptr)
    , m_spinner(new QProgressBar(this))
    , m_scroll(new QScrollArea(this))
    , m_cards(new QWidget)
    , m_cardLayout(new QVBoxLayout(m_cards))
    , m_empty(new QWidget(this))
{
    setObjectName(QStringLiteral("competitionListScreen"));
    auto* layout = layOutScreen(this, m_bar);
    // The bar's actions are icons in the text colour of the theme; their names are their tooltips.
    const QColor ink = palette().color(QPalette::WindowText);
    const QColor faint = palette().color(QPalette::PlaceholderText);
    const auto iconAction = [this](const QString& name, shell::KitIcon icon, const QString& toolTip) {
        return m_bar->addIconAction(name, icon, toolTip);
    };
    QToolButton* restore = iconAction(
        QStringLiteral("restoreFromUsb"), shell::KitIcon::usb, QStringLiteral("Restore from USB"));
    connect(restore, &QToolButton::clicked, this, [this] { restoreFromUsb(); });
    QToolButton* cleanup = iconAction(QStringLiteral("cleanupWebapp"), shell::KitIcon::broom,
        QStringLiteral("Cleanup orphan webapp competitions"));
    connect(cleanup, &QToolButton::clicked, this,
        [this] { cleanupOrphanWebCompetitions(this, m_services, m_competitions); });
    m_add = iconAction(
        QStringLiteral("addCompetition"), shell::KitIcon::addCircle, QStringLiteral("Add Competition"));
    // A tool button does not take ownership of a menu given to setMenu, so the button is named as
    // the parent and deletes the menu with itself.
    auto* menu = new QMenu(m_add);
    menu->setObjectName(QStringLiteral("addCompetitionMenu"));
    // value is the key that chooseAddItem branches on, and it also ends the action's object name,
    // so create gives add_create. A new entry needs a matching branch there.
    struct AddItem {
        QString value;
        QString title;
        shell::KitIcon icon;
    };
    const QList<AddItem> items { { QStringLiteral("create"), QStringLiteral("New Competition"),
                                     shell::KitIcon::plus },
        { QStringLiteral("template"), QStringLiteral("From Template"), shell::KitIcon::page },
        { QStringLiteral("import"), QStringLiteral("Import .txc File"), shell::KitIcon::fileImport } };
    for (const auto& [value, title, icon] : items) {
        QAction* action = menu->addAction(shell::kitIcon(icon, ink, 20), title);
        action->setObjectName(QStringLiteral("add_") + value);
        action->setData(value);
        // The value is copied into the handler: the loop's names refer into a list that ends with
        // the constructor, while the action can be triggered for as long as the menu lives.
        connect(action, &QAction::triggered, this, [this, v = value] { chooseAddItem(v); });
    }
    m_add->setMenu(menu);
    m_add->setPopupMode(QToolButton::InstantPopup);

    m_spinner->setObjectName(QStringLiteral("loadingIndicator"));
    // Two zero bounds make the bar run as a busy indicator, as the length of a load is not known.
    m_spinner->setRange(0, 0);
    m_spinner->setMaximumWidth(120);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);

    m_scroll->setObjectName(QStringLiteral("competitionList"));
    m_scroll->setWidgetResizable(true);
    m_cardLayout->setSpacing(12);
    // This stretch stays the last item of the layout. It keeps a few cards at the top instead of
    // spreading them, and rebuild counts on it when it clears and inserts.
    m_cardLayout->addStretch(1);
    m_scroll->setWidget(m_cards);
    layout->addWidget(m_scroll, 1);

    m_empty->setObjectName(QStringLiteral("emptyState"));
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addStretch(1);
    auto* trophy = new QLabel(m_empty);
    trophy->setObjectName(QStringLiteral("emptyIcon"));
    trophy->setPixmap(shell::kitIcon(shell::KitIcon::trophy, faint, 80).pixmap(80, 80));
    emptyLayout->addWidget(trophy, 0, Qt::AlignCenter);
    emptyLayout->addWidget(
        makeLabel(QStringLiteral("emptyTitle"), QStringLiteral("No competitions yet"), m_empty, 18, true), 0,
        Qt::AlignCenter);
    emptyLayout->addWidget(makeLabel(QStringLiteral("emptyText"),
                               QStringLiteral("Create your first competition to get started"), m_empty),
        0, Qt::AlignCenter);
    auto* create
        = makeButton(QStringLiteral("createCompetition"), QStringLiteral("Create Competition"), m_empty);
    create->setIcon(shell::kitIcon(shell::KitIcon::plus, ink, 18));
    // Goes through the same branch as the menu's New Competition, so both open the same form.
    connect(create, &QPushButton::clicked, this, [this] { chooseAddItem(QStringLiteral("create")); });
    emptyLayout->addWidget(create, 0, Qt::AlignCenter);
    emptyLayout->addStretch(1);
    layout->addWidget(m_empty, 1);

    // m_loading starts as true, so this first pass shows the spinner. The load after it is not
    // awaited: a QCoro task runs at once up to its first wait and then goes on from the event
    // loop.
    rebuild();
    loadCompetitionsList();
}

// Reads the list afresh and replaces m_competitions whole. The old cards are taken away before the
// wait, so none can be tapped while its record may be out of date.
QCoro::Task<> CompetitionListScreen::loadCompetitionsList()
{
    QPointer<CompetitionListScreen> self(this);
    m_loading = true;
    rebuild();
    // The result goes into a local first. Assigning it straight to the member would write into a
    // deleted screen if that was closed during the wait.
    QList<competition::Competition> list = co_await m_services.repository->getCompetitions();
    if (!self) {
        co_return;
    }
    m_competitions = std::move(list);
    m_loading = false;
    rebuild();
}

void CompetitionListScreen::chooseAddItem(const QString& value)
{
    if (value == QLatin1String("create")) {
        openForm();
    } else if (value == QLatin1String("template")) {
        createFromTemplate();
    } else if (value == QLatin1String("import")) {
        // The import reports back through a callback that may run after this screen is gone; the
        // guarded pointer then makes it do nothing.
        QPointer<CompetitionListScreen> self(this);
        importCompetitionFileFlow(this, m_services, [self]() -> QCoro::Task<> {
            if (self) {
                co_await self->loadCompetitionsList();
            }
        });
    }
}

// std::nullopt puts the form in its creating mode. The list is read again however the form was
// left, so a cancelled form costs one extra read.
QCoro::Task<> CompetitionListScreen::openForm()
{
    QPointer<CompetitionListScreen> self(this);
    // Made before the co_await: GCC 12 destroys temporaries of a co_await expression twice.
    auto* form = new CompetitionFormScreen(m_services, std::nullopt);
    co_await pushAndWait(this, form);
    if (self) {
        co_await self->loadCompetitionsList();
    }
}

namespace
{

// A template's first publication: the full sync and the results backfill, as "Sync everything to
// web" does; the builder logs the outcome.
competition::CompetitionTemplateBuilder::FullSync templateWebSync(const CompetitionUiServices& services)
{
    // The shared pointers are copied because the returned function runs after this call, when the
    // services reference may no longer be valid. The coroutine reads them from the function object
    // itself, so that object has to live until its task ends.
    std::shared_ptr<competition::FirebaseCompetitionSyncService> publisher = services.publisher;
    std::shared_ptr<competition::CompetitionRepository> repository = services.repository;
    return [publisher, repository](QString competitionId) -> QCoro::Task<> {
        // The task returns nothing, so a failure can leave only as an exception. There are three
        // here: no database configured, no such competition, and failed writes, where a count of 3
        // gives "3 writes failed".
        if (!publisher || !publisher->isSyncConfigured()) {
            throw std::runtime_error("no live results database is configured");
        }
        // Only the id is passed in, so the record is read back here, which also shows whether it
        // still exists.
        const std::optional<competition::Competition> competition
            = co_await repository->getCompetition(competitionId);
        if (!competition) {
            throw std::runtime_error("the competition is gone");
        }
        const competition::Competition value = *competition;
        const int failed = co_await publisher->syncEverything(value);
        if (failed > 0) {
            throw std::runtime_error(std::to_string(failed) + " writes failed");
        }
    };
}

} // namespace

// The spinner replaces the list while the builder works. From then on each way out with the screen
// still alive has to end the loading state: by hand on failure, through loadCompetitionsList on
// success.
QCoro::Task<> CompetitionListScreen::createFromTemplate()
{
    QPointer<CompetitionListScreen> self(this);
    const std::optional<competition::CompetitionTemplate> chosen = co_await chooseCompetitionTemplate(this);
    if (!self || !chosen) {
        co_return;
    }
    m_loading = true;
    rebuild();
    competition::CompetitionTemplateBuilder builder(*m_services.repository, templateWebSync(m_services));
    const competition::CompetitionTemplate value = *chosen;
    const std::optional<competition::Competition> made = co_await builder.createFromTemplate(value);
    if (!self) {
        co_return;
    }
    if (!made) {
        // No reload follows on this path, so the flag is reset here. Left set, it would keep the
        // spinner up and the old list hidden.
        m_loading = false;
        rebuild();
        if (shell::isOnNavigator(this)) {
            showSnack(this, QStringLiteral("Failed to create from template"), snackColours::failure);
        }
        co_return;
    }
    co_await loadCompetitionsList();
    // self is tested again because the reload is one more wait during which the screen can be
    // closed.
    if (self && shell::isOnNavigator(this)) {
        showSnack(this, QStringLiteral("Created: ") + made->name, snackColours::success);
    }
}

// The record is taken by value: a coroutine keeps its own copy of such a parameter, while a
// reference could point into a card that the next rebuild replaces.
QCoro::Task<> CompetitionListScreen::openCompetition(competition::Competition competition)
{
    QPointer<CompetitionListScreen> self(this);
    auto* detail = new CompetitionDetailScreen(m_services, competition);
    co_await pushAndWait(this, detail);
    if (self) {
        co_await self->loadCompetitionsList();
    }
}

namespace
{

// RESUME COMPETITION: the operator's answers first, then the resume, shown as it goes; on success the
// range dashboard takes the screen's place, on failure the screen offers BACK and RETRY.
QCoro::Task<> resumeCompetitionFromUsb(std::function<std::shared_ptr<range::UsbResumeService>()> usbResume,
    QPointer<range::usb_backup::UsbResumeScreen> screen, range::usb_backup::CompetitionBackup backup)
{
    if (!screen || !usbResume) {
        co_return;
    }
    std::shared_ptr<range::UsbResumeService> service = usbResume();
    if (!service) {
        co_return;
    }
    const QString folder = backup.folderPath;
    const range::UsbResumeQuestions questions = co_await service->questionsFor(folder);
    if (!screen) {
        co_return;
    }
    range::UsbResumeChoices choices;
    // Replacing a local copy needs a yes; a no ends the resume here. Without a local copy the
    // question is skipped and replaceLocalCopy keeps its default.
    if (questions.existsLocally) {
        const bool replace = co_await screen->askReplaceLocalCopy();
        if (!screen || !replace) {
            co_return;
        }
        choices.replaceLocalCopy = true;
    }
    // Unlike the question before, a no does not stop the resume; it is passed on as
    // takeDriveDatabase false.
    if (questions.driveDatabaseHost) {
        const bool take
            = co_await screen->askDatabaseHost(*questions.driveDatabaseHost, questions.configuredHost);
        if (!screen) {
            co_return;
        }
        choices.takeDriveDatabase = take;
    }
    // This machine becomes the range's controller.
    shell::activateController(shell::processHooksOf(screen).get());
    // No stage has been reported yet, hence std::nullopt and an empty text. The handler connected
    // below shows the later ones.
    screen->showProgress(std::nullopt, QString());
    // The handler can hold a plain pointer because service, in this frame, lives past the
    // disconnect. With the screen as context object, Qt drops the connection when the screen is
    // deleted, so the handler needs no null test.
    range::UsbResumeService* watched = service.get();
    const QMetaObject::Connection progress = QObject::connect(watched, &range::UsbResumeService::changed,
        screen.data(), [screen, watched] { screen->showProgress(watched->stage(), watched->message()); });
    const bool resumed = co_await service->resumeFromUsb(folder, choices);
    QObject::disconnect(progress);
    if (!screen || !resumed) {
        co_return;
    }
    // Holds the finished state in view for 800 milliseconds before the dashboard takes its place.
    // The wait does not block the event loop, so the screen can be closed meanwhile and is tested
    // again.
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(800);
    co_await qCoro(pause).waitForTimeout();
    if (!screen) {
        co_return;
    }
    if (auto* nav = shell::Navigator::of(screen)) {
        // Only a screen still on top is replaced, so a page opened over it during the waits is
        // left alone.
        if (nav->top() == screen) {
            nav->replace(shell::buildRangeDashboard(nav->shellRoutes().roles));
        }
    }
}

} // namespace

// newestFirst must hold at least one backup, since its first entry is read without a test; both
// callers in this file return early on an empty list.
QWidget* buildUsbResumeScreen(const QList<range::usb_backup::CompetitionBackup>& newestFirst,
    std::function<void(shell::Navigator&)> leave,
    std::shared_ptr<competition::CompetitionRepository> repository,
    std::function<std::shared_ptr<range::UsbResumeService>()> usbResume)
{
    range::usb_backup::UsbResumeScreen::Actions actions;
    actions.existsLocally = [repository](QString id, std::function<void(bool)> answer) {
        // Joins the screen's callback to the repository's coroutine. The lambda captures nothing
        // and gets all it needs as parameters, because a coroutine keeps its parameters in its own
        // frame, while captures would die with the temporary lambda object.
        [](std::shared_ptr<competition::CompetitionRepository> records, QString competitionId,
            std::function<void(bool)> reply) -> QCoro::Task<> {
            const bool exists = co_await competition::competitionExists(std::move(records), competitionId);
            reply(exists);
        }(repository, std::move(id), std::move(answer));
    };
    // The screen's own pointer, for its actions; they never outlive it.
    auto screenSlot = std::make_shared<QPointer<QWidget>>();
    // The actions are handed over before the screen exists, so they look it up through the slot,
    // which is filled right after construction.
    actions.leave = [screenSlot, leave] {
        if (auto* nav = *screenSlot ? shell::Navigator::of(*screenSlot) : nullptr) {
            leave(*nav);
        }
    };
    actions.resume
        = [screenSlot, usbResume = std::move(usbResume)](range::usb_backup::CompetitionBackup backup) {
              // The cast of a null pointer gives null, so a resume asked for once the screen is
              // gone is dropped.
              if (auto* screen = qobject_cast<range::usb_backup::UsbResumeScreen*>(screenSlot->data())) {
                  resumeCompetitionFromUsb(usbResume, screen, std::move(backup));
              }
          };
    // The list is filled only when there is a choice. One backup leaves it std::nullopt; three
    // give the newest as the first argument and all three in the list.
    std::optional<QList<range::usb_backup::CompetitionBackup>> list;
    if (newestFirst.size() >= 2) {
        list = newestFirst;
    }
    auto* screen = new range::usb_backup::UsbResumeScreen(newestFirst.first(), list, std::move(actions));
    *screenSlot = screen;
    return screen;
}

// Gives nullptr when there is nothing to offer: no USB service, no backup on the drives, or only
// backups of competitions already held here.
QCoro::Task<QWidget*> usbResumeOfferAtStart(
    shell::ServiceLocator& locator, std::function<void(shell::Navigator&)> leave)
{
    const CompetitionUiServices services = CompetitionUiServices::registered(locator);
    auto usb = std::dynamic_pointer_cast<range::usb_backup::UsbBackupService>(services.usbBackup);
    if (!usb) {
        co_return nullptr;
    }
    QList<range::usb_backup::CompetitionBackup> offered;
    for (const range::usb_backup::CompetitionBackup& backup :
        range::usb_backup::findCompetitionBackups(usb->listRemovableVolumes())) {
        const bool local = co_await competition::competitionExists(services.repository, backup.competitionId);
        if (!local) {
            offered.append(backup);
        }
    }
    if (offered.isEmpty()) {
        co_return nullptr;
    }
    range::usb_backup::sortBackupsNewestFirst(offered);
    // An empty leave falls back to the mode selection. It replaces the resume screen instead of
    // popping it, in contrast to restoreFromUsb, where the list lies underneath.
    if (!leave) {
        leave = [](shell::Navigator& nav) {
            nav.replace(new shell::ModeSelectionScreen(nav.shellRoutes().roles));
        };
    }
    co_return buildUsbResumeScreen(offered, std::move(leave), services.repository, services.usbResume);
}

// Unlike the offer at start, this keeps backups of competitions already on this machine;
// resumeCompetitionFromUsb asks before replacing one. Without the USB service there are no
// volumes, so that case ends in the same message as a missing drive.
QCoro::Task<> CompetitionListScreen::restoreFromUsb()
{
    const QColor warning(0xFF, 0x98, 0x00);
    auto usb = std::dynamic_pointer_cast<range::usb_backup::UsbBackupService>(m_services.usbBackup);
    const QStringList volumes = usb ? usb->listRemovableVolumes() : QStringList();
    if (volumes.isEmpty()) {
        showSnack(
            this, QStringLiteral("No USB drive detected. Insert a USB pen drive and try again."), warning);
        co_return;
    }
    QList<range::usb_backup::CompetitionBackup> backups = range::usb_backup::findCompetitionBackups(volumes);
    if (backups.isEmpty()) {
        showSnack(this, QStringLiteral("No competition backups found on USB drive."), warning);
        co_return;
    }
    range::usb_backup::sortBackupsNewestFirst(backups);
    QPointer<CompetitionListScreen> self(this);
    QWidget* screen = buildUsbResumeScreen(
        backups, [](shell::Navigator& nav) { nav.pop(); }, m_services.repository, m_services.usbResume);
    co_await pushAndWait(this, screen);
    if (self) {
        co_await self->loadCompetitionsList();
    }
}

void CompetitionListScreen::openNotAvailable(const QString& title)
{
    if (auto* nav = shell::Navigator::of(this)) {
        nav->push(new shell::NotAvailablePage(title));
    }
}

// Has to be called after m_loading or m_competitions changes. Exactly one of spinner, list and
// empty state is visible afterwards: loading comes first, then it depends on whether there are
// competitions.
void CompetitionListScreen::rebuild()
{
    m_spinner->setVisible(m_loading);
    m_scroll->setVisible(!m_loading && !m_competitions.isEmpty());
    m_empty->setVisible(!m_loading && m_competitions.isEmpty());
    // Counts down to one, not zero, to spare the closing stretch. Deleting a layout item leaves
    // its widget alive, so the card is passed to retire first, while the item can still name it.
    while (m_cardLayout->count() > 1) {
        QLayoutItem* item = m_cardLayout->takeAt(0);
        retire(item->widget());
        delete item;
    }
    if (m_loading) {
        return;
    }
    int row = 0;
    for (const competition::Competition& competition : m_competitions) {
        // row grows with each insert, so the cards keep the order of m_competitions and stay ahead
        // of the stretch.
        m_cardLayout->insertWidget(row++, cardFor(competition));
    }
}

// The tap handler holds its own copy of the record, so it does not depend on m_competitions, which
// a reload replaces.
QWidget* CompetitionListScreen::cardFor(const competition::Competition& competition)
{
    auto* card = new TapCard([this, competition] { openCompetition(competition); }, m_cards);
    card->setObjectName(QStringLiteral("competitionCard_") + competition.id);
    auto* row = new QHBoxLayout(card);
    // A stored path does not prove that the file is still there. Without it the card starts with
    // its text and no blank square is left.
    if (competition.logoPath && QFileInfo::exists(*competition.logoPath)) {
        row->addWidget(logoLabel(*competition.logoPath, 48, card));
    }
    auto* column = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(makeLabel(QStringLiteral("cardName"), competition.name, card, 0, true), 1);
    head->addWidget(statusChip(competition.status, card));
    column->addLayout(head);
    // The kit's painted pin and calendar: the range machine's fonts draw those characters in colour
    // or as empty boxes.
    if (competition.venue && !competition.venue->isEmpty()) {
        column->addWidget(
            makeSignedLine(QStringLiteral("cardVenue"), shell::KitIcon::pin, *competition.venue, card));
    }
    column->addWidget(makeSignedLine(QStringLiteral("cardDate"), shell::KitIcon::calendar,
        formatDayMonthYear(competition.startDate), card));
    row->addLayout(column, 1);
    return card;
}

} // namespace tarvex::range::contest

#include "moc_competition_list_screen.cpp"
