#include "range/lane_tools/ui/quick_start_matrix.h"

#include "platform/debug_log.h"
#include "players/built_in_players.h"
#include "players/player_labels.h"
#include "players/player_repository.h"
#include "range/lane_tools/ui/squads_screen.h"
#include "range/lanes/range_type_events.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"
#include "training/stored_names.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range
{

namespace
{

const QColor kMatrixGreen(0x3F, 0xB9, 0x50);
const QColor kMatrixRed(0xF8, 0x51, 0x49);
const QString kMatrixWarning = QStringLiteral("#D29922");
const QList<SessionType> kMatrixSessionTypes { SessionType::unlimited, SessionType::match40,
    SessionType::match60, SessionType::finals };
// The star of a built-in player, gold as the player cards draw it.
const QColor kFavouriteGold(0xF2, 0xC9, 0x4C);

// A built-in player leads with the kit's gold star: the fonts drew the star character as a colour
// picture or an empty box.
void addPlayerChoice(QComboBox* box, const QString& id, const QString& name)
{
    if (players::isBuiltInPlayerId(id)) {
        box->addItem(shell::kitIcon(shell::KitIcon::star, kFavouriteGold, 14), name, id);
    } else {
        box->addItem(name, id);
    }
}

QVariant matrixEventData(training::EventType event)
{
    return QVariant(static_cast<int>(event));
}

int matrixComboIndex(QComboBox* box, const QVariant& data)
{
    return data.isValid() ? box->findData(data) : -1;
}

// The kit's painted sign on a button, named in its "sign" property: the range machine's fonts draw
// the people, folder, disk and cross characters in colour or as empty boxes.
void signButton(QAbstractButton* button, shell::KitIcon sign, const QColor& ink = shell::palette::text)
{
    button->setIcon(shell::kitIcon(sign, ink, 18));
    button->setIconSize(QSize(18, 18));
    button->setProperty("sign", static_cast<int>(sign));
    button->setAccessibleName(button->toolTip());
}

} // namespace

QuickStartMatrix::QuickStartMatrix(shell::RangeType range, const QList<LaneState>& lanes,
    QuickStartMatrixServices services, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_model(range, lanes)
    , m_services(std::move(services))
    , m_overlay(overlay)
    , m_pages(new QStackedWidget(this))
    , m_matrixPage(new QWidget(m_pages))
    , m_title(new QLabel(m_matrixPage))
    , m_loadSquad(new QToolButton(m_matrixPage))
    , m_loadTemplate(new QToolButton(m_matrixPage))
    , m_saveTemplate(new QPushButton(m_matrixPage))
    , m_body(new QStackedWidget(m_matrixPage))
    , m_rows(new QWidget)
    , m_duplicatesSign(new QLabel(m_matrixPage))
    , m_duplicates(new QLabel(m_matrixPage))
    , m_start(new QPushButton(m_matrixPage))
{
    setObjectName(QStringLiteral("quickStartMatrix"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pages);

    auto* column = new QVBoxLayout(m_matrixPage);
    column->setContentsMargins(20, 16, 20, 12);
    auto* header = new QHBoxLayout;
    m_title->setObjectName(QStringLiteral("matrixTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    header->addWidget(m_title, 1);
    m_loadSquad->setObjectName(QStringLiteral("matrixLoadSquad"));
    m_loadSquad->setToolTip(QStringLiteral("Load squad"));
    signButton(m_loadSquad, shell::KitIcon::groups);
    m_loadSquad->setPopupMode(QToolButton::InstantPopup);
    m_loadSquad->setMenu(new QMenu(m_loadSquad));
    m_loadTemplate->setObjectName(QStringLiteral("matrixLoadTemplate"));
    m_loadTemplate->setToolTip(QStringLiteral("Load template"));
    signButton(m_loadTemplate, shell::KitIcon::folder);
    m_loadTemplate->setPopupMode(QToolButton::InstantPopup);
    m_loadTemplate->setMenu(new QMenu(m_loadTemplate));
    m_saveTemplate->setObjectName(QStringLiteral("matrixSaveTemplate"));
    m_saveTemplate->setToolTip(QStringLiteral("Save as template"));
    signButton(m_saveTemplate, shell::KitIcon::save);
    header->addWidget(m_loadSquad);
    header->addWidget(m_loadTemplate);
    header->addWidget(m_saveTemplate);
    column->addLayout(header);

    auto* loading = new QProgressBar(m_body);
    loading->setObjectName(QStringLiteral("matrixLoading"));
    loading->setRange(0, 0);
    auto* noPlayers = new QLabel(QStringLiteral("No players found. Add a player first."), m_body);
    noPlayers->setObjectName(QStringLiteral("matrixNoPlayers"));
    noPlayers->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rows->setObjectName(QStringLiteral("matrixRows"));
    m_rowColumn = new QVBoxLayout(m_rows);
    scroll->setWidget(m_rows);
    m_body->addWidget(loading);
    m_body->addWidget(noPlayers);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);

    auto* footer = new QHBoxLayout;
    m_duplicates->setObjectName(QStringLiteral("matrixDuplicates"));
    m_duplicates->setStyleSheet(QStringLiteral("color: ") + kMatrixWarning + QLatin1Char(';'));
    // The warning yields its width to the two buttons, which must stay in view.
    m_duplicates->setWordWrap(true);
    m_duplicates->setMinimumWidth(0);
    m_duplicatesSign->setObjectName(QStringLiteral("matrixDuplicatesSign"));
    m_duplicatesSign->setProperty("sign", static_cast<int>(shell::KitIcon::warning));
    m_duplicatesSign->setPixmap(
        shell::kitIcon(shell::KitIcon::warning, QColor(kMatrixWarning), 16).pixmap(16, 16));
    m_duplicatesSign->setFixedSize(16, 16);
    footer->addWidget(m_duplicatesSign);
    footer->addWidget(m_duplicates, 1);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), m_matrixPage);
    cancelButton->setObjectName(QStringLiteral("matrixCancel"));
    m_start->setObjectName(QStringLiteral("matrixStart"));
    footer->addWidget(cancelButton);
    footer->addWidget(m_start);
    column->addLayout(footer);
    m_pages->addWidget(m_matrixPage);

    auto* bigger = new QWidget(m_pages);
    bigger->setObjectName(QStringLiteral("matrixBiggerScreen"));
    auto* biggerColumn = new QVBoxLayout(bigger);
    auto* biggerTitle = new QLabel(QStringLiteral("Use a bigger screen"), bigger);
    biggerTitle->setObjectName(QStringLiteral("matrixBiggerScreenTitle"));
    biggerTitle->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold;"));
    auto* biggerText = new QLabel(
        QStringLiteral(
            "The Quick Start matrix needs a tablet or larger screen to fit all the per-lane controls. "
            "On phones, configure each lane individually by tapping the lane card."),
        bigger);
    biggerText->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), bigger);
    ok->setObjectName(QStringLiteral("matrixBiggerScreenOk"));
    biggerColumn->addWidget(biggerTitle);
    biggerColumn->addWidget(biggerText);
    biggerColumn->addWidget(ok, 0, Qt::AlignRight);
    m_pages->addWidget(bigger);

    connect(cancelButton, &QPushButton::clicked, this, &QuickStartMatrix::cancel);
    connect(ok, &QPushButton::clicked, this, &QuickStartMatrix::cancel);
    connect(m_start, &QPushButton::clicked, this, &QuickStartMatrix::startAllFilled);
    connect(m_saveTemplate, &QPushButton::clicked, this, [this] { saveAsTemplate(); });

    if (m_overlay && m_overlay->window()) {
        m_window = m_overlay->window();
    } else if (parent) {
        m_window = parent->window();
    }
    if (m_window) {
        m_window->installEventFilter(this);
    }
    buildRows();
    refresh();
    rebuildMenus();
    applySize();
    loadLists();
}

QuickStartMatrix::~QuickStartMatrix()
{
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

shell::ModalOverlay* QuickStartMatrix::open(QWidget* context, shell::RangeType range,
    const QList<LaneState>& lanes, QuickStartMatrixServices services)
{
    return shell::openAppDialog(
        context,
        [range, lanes, services](
            shell::ModalOverlay* where) { return new QuickStartMatrix(range, lanes, services, where); },
        false);
}

QCoro::Task<std::optional<MatrixStarts>> QuickStartMatrix::ask(
    QWidget* context, shell::RangeType range, QList<LaneState> lanes, QuickStartMatrixServices services)
{
    shell::ModalOverlay* overlay = open(context, range, lanes, std::move(services));
    if (overlay == nullptr) {
        co_return std::nullopt;
    }
    const std::optional<QVariant> value = co_await overlay->result();
    if (!value || !value->canConvert<MatrixStarts>()) {
        co_return std::nullopt;
    }
    co_return value->value<MatrixStarts>();
}

bool QuickStartMatrix::showsBiggerScreen() const
{
    return m_pages->currentIndex() == 1;
}

bool QuickStartMatrix::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        applySize();
    }
    return QWidget::eventFilter(watched, event);
}

void QuickStartMatrix::applySize()
{
    const QSize window = m_window ? m_window->size() : QSize(1024, 768);
    if (std::min(window.width(), window.height()) < kQuickStartMatrixMinSide) {
        m_pages->setCurrentIndex(1);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setFixedWidth(std::min(360, window.width()));
        return;
    }
    m_pages->setCurrentIndex(0);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedWidth(std::clamp(int(window.width() * 0.85), 600, 1100));
    setFixedHeight(std::clamp(int(window.height() * 0.85), 420, 800));
}

QCoro::Task<void> QuickStartMatrix::loadLists()
{
    QPointer<QuickStartMatrix> self(this);
    const QuickStartMatrixServices services = m_services;
    QList<players::Player> players;
    QList<PracticeTemplate> templates;
    QList<Squad> squads;
    try {
        if (services.players) {
            players = co_await services.players->getRecentPlayers();
        }
        if (services.templates) {
            templates = co_await services.templates->listTemplates();
        }
        if (services.groups) {
            squads = co_await services.groups->listGroups();
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[QuickStartMatrix] Loading the lists failed: ")
            + QString::fromUtf8(error.what()));
    }
    if (!self) {
        co_return;
    }
    m_players = std::move(players);
    m_templates = std::move(templates);
    m_squads = std::move(squads);
    m_loading = false;
    buildRows();
    rebuildMenus();
    refresh();
    Q_EMIT loaded();
}

void QuickStartMatrix::buildRows()
{
    // Rebuilt only when the lists arrive, never from one of its own cells.
    while (QLayoutItem* item = m_rowColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_playerCells.clear();
    m_eventCells.clear();
    m_typeCells.clear();
    auto* grid = new QWidget(m_rows);
    auto* layout = new QGridLayout(grid);
    const QStringList headings { QStringLiteral("LANE"), QStringLiteral("PLAYER"), QStringLiteral("EVENT"),
        QStringLiteral("TYPE") };
    for (int c = 0; c < headings.size(); ++c) {
        auto* heading = new QLabel(headings.at(c), grid);
        heading->setObjectName(QStringLiteral("matrixHeading"));
        heading->setStyleSheet(QStringLiteral("color: #8B949E; font-weight: bold;"));
        layout->addWidget(heading, 0, c);
    }
    const QList<training::EventType> events = eventsForRangeType(m_model.rangeType());
    int r = 1;
    for (int lane : m_model.laneNumbers()) {
        auto* badge = new QLabel(QStringLiteral("L%1").arg(lane), grid);
        badge->setObjectName(QStringLiteral("matrixLane_%1").arg(lane));
        badge->setStyleSheet(QStringLiteral("font-weight: bold;"));
        auto* player = new QComboBox(grid);
        player->setObjectName(QStringLiteral("matrixPlayer_%1").arg(lane));
        player->setPlaceholderText(QStringLiteral("Select player"));
        player->setMinimumContentsLength(14);
        player->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        player->addItem(QStringLiteral("\u2014"), QString());
        for (const players::Player& each : m_players) {
            addPlayerChoice(player, each.id, each.name);
        }
        auto* event = new QComboBox(grid);
        event->setObjectName(QStringLiteral("matrixEvent_%1").arg(lane));
        event->setPlaceholderText(QStringLiteral("Event"));
        for (training::EventType each : events) {
            event->addItem(players::eventShortCode(each), matrixEventData(each));
        }
        auto* type = new QComboBox(grid);
        type->setObjectName(QStringLiteral("matrixType_%1").arg(lane));
        type->setPlaceholderText(QStringLiteral("Type"));
        for (SessionType each : kMatrixSessionTypes) {
            type->addItem(sessionTypeShortLabel(each), static_cast<int>(each));
        }
        auto* clear = new QPushButton(grid);
        clear->setObjectName(QStringLiteral("matrixClear_%1").arg(lane));
        clear->setToolTip(QStringLiteral("Clear row"));
        signButton(clear, shell::KitIcon::close);
        clear->setFlat(true);
        connect(player, &QComboBox::activated, this, [this, lane, player](int index) {
            const QString id = player->itemData(index).toString();
            const auto found = std::find_if(m_players.cbegin(), m_players.cend(),
                [&id](const players::Player& each) { return each.id == id; });
            if (id.isEmpty() || found == m_players.cend()) {
                // A lane's own shooter outside the loaded list stays as it is.
                if (id.isEmpty()) {
                    choosePlayer(lane, std::nullopt);
                }
                return;
            }
            choosePlayer(lane, *found);
        });
        connect(event, &QComboBox::activated, this, [this, lane, event](int index) {
            chooseEvent(lane, static_cast<training::EventType>(event->itemData(index).toInt()));
        });
        connect(type, &QComboBox::activated, this, [this, lane, type](int index) {
            chooseSessionType(lane, static_cast<SessionType>(type->itemData(index).toInt()));
        });
        connect(clear, &QPushButton::clicked, this, [this, lane] { clearRow(lane); });
        layout->addWidget(badge, r, 0);
        layout->addWidget(player, r, 1);
        layout->addWidget(event, r, 2);
        layout->addWidget(type, r, 3);
        layout->addWidget(clear, r, 4);
        m_playerCells.insert(lane, player);
        m_eventCells.insert(lane, event);
        m_typeCells.insert(lane, type);
        ++r;
    }
    layout->setColumnStretch(1, 3);
    layout->setColumnStretch(2, 2);
    layout->setColumnStretch(3, 1);
    m_rowColumn->addWidget(grid);
    m_rowColumn->addStretch(1);
}

void QuickStartMatrix::rebuildMenus()
{
    QMenu* squads = m_loadSquad->menu();
    squads->clear();
    for (const Squad& squad : m_squads) {
        QAction* action = squads->addAction(squad.name);
        connect(action, &QAction::triggered, this, [this, squad] { loadSquad(squad); });
    }
    m_loadSquad->setVisible(!m_squads.isEmpty());
    QMenu* templates = m_loadTemplate->menu();
    templates->clear();
    for (const PracticeTemplate& saved : m_templates) {
        QAction* action = templates->addAction(saved.name);
        connect(action, &QAction::triggered, this, [this, saved] { loadTemplate(saved); });
    }
    m_loadTemplate->setVisible(!m_templates.isEmpty());
}

void QuickStartMatrix::refresh()
{
    const int rows = static_cast<int>(m_model.laneNumbers().size());
    const int ready = m_model.readyCount();
    m_title->setText(
        QStringLiteral("\u25b6  Quick Start All \u2014 %1 lanes (%2 ready)").arg(rows).arg(ready));
    m_saveTemplate->setEnabled(ready >= 1);
    m_start->setText(QStringLiteral("\u25b6  Start All Filled (%1)").arg(ready));
    m_start->setEnabled(ready >= 1);
    const QSet<QString> duplicated = m_model.duplicatedPlayerIds();
    const int d = static_cast<int>(duplicated.size());
    m_duplicates->setVisible(d >= 1);
    m_duplicatesSign->setVisible(d >= 1);
    m_duplicates->setText(
        QStringLiteral("%1 shooter%2 on multiple lanes").arg(d).arg(d > 1 ? QStringLiteral("s") : QString()));
    m_body->setCurrentIndex(m_loading ? 0 : m_players.isEmpty() ? 1 : 2);
    for (int lane : m_model.laneNumbers()) {
        const QuickStartRow& row = m_model.row(lane);
        if (QComboBox* player = m_playerCells.value(lane)) {
            // A box standing on the empty entry keeps it, so that the arrow keys step on from
            // there to the players instead of falling back to no entry at every press.
            int index = player->currentIndex() == 0 ? 0 : -1;
            if (row.player) {
                index = matrixComboIndex(player, row.player->id);
                if (index < 0) {
                    addPlayerChoice(player, row.player->id, row.player->name);
                    index = player->count() - 1;
                }
            }
            player->setCurrentIndex(index);
            const bool marked = row.player && duplicated.contains(row.player->id);
            player->setProperty("duplicated", marked);
            // Setting a sheet restyles the box even when it is the same text: a choice on one lane
            // would restyle every lane's box, and a range of hundreds of lanes would wait on it.
            const QString sheet = marked
                ? QStringLiteral("QComboBox { border: 2px solid ") + kMatrixWarning + QStringLiteral("; }")
                : QString();
            if (player->styleSheet() != sheet) {
                player->setStyleSheet(sheet);
            }
        }
        if (QComboBox* event = m_eventCells.value(lane)) {
            int index = -1;
            if (row.event) {
                index = matrixComboIndex(event, matrixEventData(*row.event));
                if (index < 0) {
                    // An event of another range (a template's, the lane's own) is kept and shown.
                    event->addItem(players::eventShortCode(*row.event), matrixEventData(*row.event));
                    index = event->count() - 1;
                }
            }
            event->setCurrentIndex(index);
        }
        if (QComboBox* type = m_typeCells.value(lane)) {
            type->setCurrentIndex(matrixComboIndex(type, static_cast<int>(row.sessionType)));
        }
    }
}

void QuickStartMatrix::choosePlayer(int lane, std::optional<players::Player> player)
{
    m_model.setPlayer(lane, std::move(player));
    refresh();
}

void QuickStartMatrix::chooseEvent(int lane, std::optional<training::EventType> event)
{
    m_model.setEvent(lane, event);
    refresh();
}

void QuickStartMatrix::chooseSessionType(int lane, SessionType type)
{
    m_model.setSessionType(lane, type);
    refresh();
}

void QuickStartMatrix::clearRow(int lane)
{
    m_model.clearRow(lane);
    refresh();
}

QCoro::Task<void> QuickStartMatrix::loadSquad(Squad squad)
{
    if (!squad.id || !m_services.groups) {
        co_return;
    }
    QPointer<QuickStartMatrix> self(this);
    const std::shared_ptr<PracticeGroupService> groups = m_services.groups;
    QStringList members;
    try {
        members = co_await groups->getMemberIds(*squad.id);
    } catch (const std::exception& error) {
        debugPrint(
            QStringLiteral("[QuickStartMatrix] Loading squad failed: ") + QString::fromUtf8(error.what()));
        co_return;
    }
    if (!self) {
        co_return;
    }
    m_model.loadSquad(members, m_players);
    refresh();
}

QCoro::Task<void> QuickStartMatrix::loadTemplate(PracticeTemplate saved)
{
    m_model.loadTemplate(saved, m_players);
    refresh();
    if (!saved.id || !m_services.templates) {
        co_return;
    }
    const std::shared_ptr<PracticeTemplateService> templates = m_services.templates;
    try {
        co_await templates->markTemplateUsed(*saved.id);
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[QuickStartMatrix] Marking the template used failed: ")
            + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> QuickStartMatrix::saveAsTemplate()
{
    if (!m_services.templates) {
        co_return;
    }
    QPointer<QuickStartMatrix> self(this);
    const QString title = QStringLiteral("Save as Template");
    const QString empty;
    const std::optional<QString> name = co_await SquadNameDialog::ask(this, title, empty);
    if (!self || !name || name->trimmed().isEmpty()) {
        co_return;
    }
    PracticeTemplate saved;
    saved.name = name->trimmed();
    saved.lanes = m_model.templateEntries();
    saved.createdAt = QDateTime::currentDateTime();
    const std::shared_ptr<PracticeTemplateService> templates = m_services.templates;
    QList<PracticeTemplate> reread;
    try {
        co_await templates->saveTemplate(saved);
        reread = co_await templates->listTemplates();
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[QuickStartMatrix] Saving the template failed: ")
            + QString::fromUtf8(error.what()));
        if (shell::SnackBarMessenger* bar = self ? shell::SnackBarMessenger::of(this) : nullptr) {
            bar->showSnackBar(QStringLiteral("Could not save template: ") + saved.name, kMatrixRed, 4000);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    m_templates = std::move(reread);
    rebuildMenus();
    Q_EMIT templatesChanged();
    if (shell::SnackBarMessenger* bar = shell::SnackBarMessenger::of(this)) {
        bar->showSnackBar(QStringLiteral("Saved template: ") + saved.name, kMatrixGreen, 4000);
    }
}

void QuickStartMatrix::startAllFilled()
{
    const MatrixStarts starts = m_model.starts();
    if (starts.isEmpty() || !m_overlay) {
        return;
    }
    m_overlay->close(QVariant::fromValue(starts));
}

void QuickStartMatrix::cancel()
{
    if (m_overlay) {
        m_overlay->dismiss();
    }
}

} // namespace tarvex::range

#include "moc_quick_start_matrix.cpp"
