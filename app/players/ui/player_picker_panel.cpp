#include "players/ui/player_picker_panel.h"

#include "players/player_labels.h"
#include "players/player_repository.h"
#include "players/ui/player_avatar.h"
#include "players/ui/player_dialog_frame.h"
#include "players/ui/player_view_services.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/search_sign.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::players
{

namespace
{

constexpr int kPickerMaxHeight = 480;

QString pickerGenderText(const Player& player)
{
    return player.isMale ? QStringLiteral("M") : QStringLiteral("W");
}

// The panel's light words' colour, the ink of its painted signs.
const QColor kPickerInk(0xF0, 0xF6, 0xFC);

// A sheet row: the kit's sign, title, subtitle and the action it runs.
QPushButton* pickerSheetRow(
    shell::KitIcon sign, const QString& title, const QString& subtitle, const QString& name, QWidget* parent)
{
    auto* row = new QPushButton(parent);
    row->setObjectName(name);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->addWidget(playerSignLabel(
        sign, kPickerInk, PlayerPickerPanel::kSheetSignSize, name + QStringLiteral("Sign"), row));
    auto* texts = new QVBoxLayout;
    texts->addWidget(
        playerLabel(title, name + QStringLiteral("Title"), QStringLiteral("font-weight: 600;"), row));
    texts->addWidget(
        playerLabel(subtitle, name + QStringLiteral("Subtitle"), QStringLiteral("color: #8B949E;"), row));
    line->addLayout(texts, 1);
    for (QLabel* label : row->findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Measured with the style sheet's fonts and paddings, which apply only once polished.
    row->ensurePolished();
    row->setMinimumHeight(line->sizeHint().height());
    return row;
}

} // namespace

QList<Player> recentPickerPlayers(const QList<Player>& recentlyActive, int distance)
{
    QList<Player> recent;
    for (const Player& player : recentlyActive) {
        const int metres = player.eventType ? eventDistance(*player.eventType) : 10;
        if (metres == distance) {
            recent.append(player);
        }
    }
    return recent;
}

QList<Player> searchPickerPlayers(const QList<Player>& all, const QString& text)
{
    if (text.isEmpty()) {
        return all;
    }
    const QString query = text.toLower();
    QList<Player> found;
    for (const Player& player : all) {
        if (player.name.toLower().contains(query)) {
            found.append(player);
        }
    }
    return found;
}

int pickerPanelWidth(int windowWidth)
{
    return windowWidth < 400 ? windowWidth - 32 : 360;
}

PlayerPickerPanel::PlayerPickerPanel(QWidget* anchor, int distance, Callbacks callbacks,
    std::shared_ptr<PlayerRepository> players, QWidget* window)
    : QWidget(window != nullptr ? window : (anchor != nullptr ? anchor->window() : nullptr))
    , m_anchor(anchor)
    , m_distance(distance)
    , m_callbacks(std::move(callbacks))
    , m_players(std::move(players))
    , m_panel(new QWidget(this))
    , m_search(new QLineEdit(m_panel))
    , m_scroll(new QScrollArea(m_panel))
{
    setObjectName(QStringLiteral("playerPickerBackdrop"));
    m_panel->setObjectName(QStringLiteral("playerPickerPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral(
        "#playerPickerPanel { background: #161B22; border: 1px solid #3FB950; border-radius: 14px; }"));
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(12, 10, 12, 10);

    auto* header = new QHBoxLayout;
    header->addWidget(playerSignLabel(
        shell::KitIcon::groups, kPickerInk, kHeaderSignSize, QStringLiteral("pickerTitleSign"), m_panel));
    header->addWidget(playerLabel(QStringLiteral("PLAYERS"), QStringLiteral("pickerTitle"),
        QStringLiteral("font-weight: 700;"), m_panel));
    header->addWidget(
        playerLabel(QString::number(distance) + QStringLiteral("m Range"), QStringLiteral("pickerDistance"),
            QStringLiteral("font-size: 11px; background: #21262D; border-radius: 6px; padding: 2px 6px;"),
            m_panel));
    header->addStretch(1);
    auto* close = new QToolButton(m_panel);
    close->setObjectName(QStringLiteral("pickerClose"));
    close->setText(QStringLiteral("\u00D7"));
    close->setAutoRaise(true);
    header->addWidget(close);
    column->addLayout(header);

    m_search->setObjectName(QStringLiteral("pickerSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search players..."));
    shell::addSearchSign(m_search);
    // The clear button shows only while the field holds text.
    m_search->setClearButtonEnabled(true);
    m_search->setFocusPolicy(Qt::ClickFocus);
    column->addWidget(m_search);

    m_scroll->setObjectName(QStringLiteral("pickerList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);

    auto* addNew = new QPushButton(QStringLiteral("+  Add New Player"), m_panel);
    addNew->setObjectName(QStringLiteral("pickerAddNew"));
    addNew->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid #3FB950; border-radius: 8px; padding: 6px; }")
        + shell::primaryButtonTextStyle());
    column->addWidget(addNew);

    connect(close, &QToolButton::clicked, this, [this] {
        if (m_callbacks.onClose) {
            m_callbacks.onClose();
        }
    });
    connect(addNew, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onAddNew) {
            m_callbacks.onAddNew();
        }
    });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { applySearch(text); });

    if (parentWidget() != nullptr) {
        parentWidget()->installEventFilter(this);
        setGeometry(parentWidget()->rect());
    }
    render();
    show();
    raise();
    loadPickerPlayers();
}

QStringList PlayerPickerPanel::shownPlayerIds() const
{
    QStringList ids;
    if (m_list == nullptr) {
        return ids;
    }
    for (QWidget* row : m_list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString id = row->property("playerId").toString();
        if (!id.isEmpty()) {
            ids << id;
        }
    }
    return ids;
}

QCoro::Task<> PlayerPickerPanel::loadPickerPlayers()
{
    QPointer<PlayerPickerPanel> self(this);
    const std::shared_ptr<PlayerRepository> players = m_players;
    const int distance = m_distance;
    QList<Player> all;
    QList<Player> candidates;
    if (players) {
        all = co_await players->getPlayersForRange(distance);
        if (!self) {
            co_return;
        }
        candidates = co_await players->getRecentlyActivePlayers();
    }
    if (!self) {
        co_return;
    }
    m_all = all;
    m_recent = recentPickerPlayers(candidates, distance);
    m_filtered = searchPickerPlayers(m_all, m_search->text());
    m_loading = false;
    render();
}

void PlayerPickerPanel::applySearch(const QString& text)
{
    m_filtered = searchPickerPlayers(m_all, text);
    render();
}

void PlayerPickerPanel::render()
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("pickerRows"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    if (m_loading) {
        rows->addWidget(playerBusyRing(QStringLiteral("pickerLoading"), list));
    } else if (m_all.isEmpty()) {
        rows->addWidget(playerSignLabel(shell::KitIcon::person, QColor(0x8B, 0x94, 0x9E), kEmptySignSize,
                            QStringLiteral("pickerEmptySign"), list),
            0, Qt::AlignHCenter);
        rows->addWidget(playerLabel(QStringLiteral("No players for ") + QString::number(m_distance)
                                + QStringLiteral("m events"),
                            QStringLiteral("pickerEmpty"), QStringLiteral("font-weight: 600;"), list),
            0, Qt::AlignHCenter);
        rows->addWidget(playerLabel(QStringLiteral("Add a player to get started"), QString(),
                            QStringLiteral("color: #8B949E;"), list),
            0, Qt::AlignHCenter);
    } else if (m_search->text().isEmpty()) {
        auto* section = new QWidget(list);
        auto* line = new QHBoxLayout(section);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(playerLabel(m_showAll ? QStringLiteral("ALL PLAYERS") : QStringLiteral("RECENT"),
            QStringLiteral("pickerSection"),
            QStringLiteral("font-size: 11px; font-weight: 700; color: #8B949E;"), section));
        line->addStretch(1);
        auto* flip = new QPushButton(
            m_showAll ? QStringLiteral("Show Recent") : QStringLiteral("Show All (%1)").arg(m_all.size()),
            section);
        flip->setObjectName(QStringLiteral("pickerShowAll"));
        flip->setFlat(true);
        flip->setStyleSheet(shell::primaryButtonTextStyle());
        line->addWidget(flip);
        rows->addWidget(section);
        connect(flip, &QPushButton::clicked, this, [this] {
            m_showAll = !m_showAll;
            render();
        });
        for (const Player& player : m_showAll ? m_all : m_recent) {
            rows->addWidget(playerRow(player, list));
        }
    } else if (m_filtered.isEmpty()) {
        rows->addWidget(playerLabel(QStringLiteral("No matching players"), QStringLiteral("pickerNoMatch"),
            QStringLiteral("color: #8B949E;"), list));
    } else {
        for (const Player& player : m_filtered) {
            rows->addWidget(playerRow(player, list));
        }
    }
    rows->addStretch(1);
    // The old rows may be running the click that led here.
    if (QWidget* old = m_scroll->takeWidget()) {
        old->deleteLater();
    }
    m_scroll->setWidget(list);
    m_list = list;
    placePanel();
}

QWidget* PlayerPickerPanel::playerRow(const Player& player, QWidget* parent)
{
    auto* row = new QPushButton(parent);
    row->setObjectName(QStringLiteral("pickerPlayer_") + player.id);
    row->setProperty("playerId", player.id);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    // Pressed or hovered, a flat button takes the theme's orange face, under which the grey details
    // ("AR 10m", "M") cannot be read; a darker tone keeps them at 4.5 : 1.
    row->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"
                                      " QPushButton:hover, QPushButton:pressed { background: #21262D;"
                                      " border-radius: 8px; }"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(6, 4, 6, 4);
    line->addWidget(players::ui::playerAvatar(player, 36, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(playerLabel(
        player.name, QStringLiteral("pickerPlayerName"), QStringLiteral("font-weight: 700;"), row));
    auto* details = new QHBoxLayout;
    details->addWidget(playerLabel(playerEventOrCategory(player), QStringLiteral("pickerPlayerEvent"),
        QStringLiteral("color: #8B949E; font-size: 12px;"), row));
    details->addWidget(playerLabel(pickerGenderText(player), QStringLiteral("pickerPlayerGender"),
        QStringLiteral("color: #8B949E; font-size: 12px;"), row));
    details->addStretch(1);
    texts->addLayout(details);
    line->addLayout(texts, 1);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(0);
    figures->addWidget(playerLabel(QString::number(player.totalSessions) + QStringLiteral(" sessions"),
                           QStringLiteral("pickerPlayerSessions"), QStringLiteral("font-size: 12px;"), row),
        0, Qt::AlignRight);
    if (player.averageScore > 0) {
        figures->addWidget(playerLabel(QStringLiteral("Avg: ") + QString::number(player.averageScore, 'f', 1),
                               QStringLiteral("pickerPlayerAverage"),
                               QStringLiteral("color: #8B949E; font-size: 12px;"), row),
            0, Qt::AlignRight);
    }
    line->addLayout(figures);
    line->addWidget(
        playerLabel(QStringLiteral("\u203A"), QString(), QStringLiteral("font-size: 18px;"), row));
    for (QLabel* label : row->findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    for (QWidget* avatar : row->findChildren<players::ui::PlayerAvatar*>()) {
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Measured with the style sheet's fonts and paddings, which apply only once polished.
    row->ensurePolished();
    row->setMinimumHeight(line->sizeHint().height());
    QPointer<PlayerPickerPanel> self(this);
    connect(row, &QPushButton::clicked, this, [self, player] {
        if (self) {
            self->openPlayerSheet(player);
        }
    });
    return row;
}

void PlayerPickerPanel::openPlayerSheet(const Player& player)
{
    auto* overlay = new shell::ModalOverlay(this, shell::ModalOverlay::Kind::bottomSheet);
    overlay->setObjectName(QStringLiteral("pickerPlayerSheet"));
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("pickerSheetContent"));
    sheet->setAttribute(Qt::WA_StyledBackground);
    sheet->setStyleSheet(QStringLiteral("#pickerSheetContent { background: #161B22; border-top-left-radius: "
                                        "16px; border-top-right-radius: 16px; }"));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 16, 16, 16);
    QHBoxLayout* header = playerSessionsHeader(player, 48, QStringLiteral("pickerSheet"), sheet);
    column->addLayout(header);
    QPushButton* assign = pickerSheetRow(shell::KitIcon::link, QStringLiteral("Assign to Lane"),
        QStringLiteral("Connect this player to a target"), QStringLiteral("pickerAssign"), sheet);
    column->addWidget(assign);
    const QString sessions = player.totalSessions < 1 ? QStringLiteral("No sessions yet")
                                                      : QString::number(player.totalSessions)
            + QStringLiteral(" saved sessions \u2022 Avg: ") + QString::number(player.averageScore, 'f', 1);
    QPushButton* view = pickerSheetRow(shell::KitIcon::history, QStringLiteral("View Sessions"), sessions,
        QStringLiteral("pickerViewSessions"), sheet);
    column->addWidget(view);
    overlay->setContent(sheet);

    QPointer<PlayerPickerPanel> self(this);
    QPointer<shell::ModalOverlay> where(overlay);
    const auto closeThen = [self, where, player](auto callback) {
        if (where) {
            where->close(QVariant());
        }
        if (self && self->m_callbacks.*callback) {
            (self->m_callbacks.*callback)(player);
        }
    };
    connect(assign, &QPushButton::clicked, sheet, [closeThen] { closeThen(&Callbacks::onAssignToLane); });
    connect(view, &QPushButton::clicked, sheet, [closeThen] { closeThen(&Callbacks::onViewSessions); });
    overlay->open();
}

bool PlayerPickerPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placePanel();
        // The window's own layout runs after this event and may move or remake the anchor.
        QTimer::singleShot(0, this, [this] { placePanel(); });
    }
    return QWidget::eventFilter(watched, event);
}

void PlayerPickerPanel::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 77));
}

void PlayerPickerPanel::mousePressEvent(QMouseEvent* event)
{
    if (!m_panel->geometry().contains(event->position().toPoint())) {
        if (m_callbacks.onClose) {
            m_callbacks.onClose();
        }
        return;
    }
    QWidget::mousePressEvent(event);
}

void PlayerPickerPanel::placePanel()
{
    QWidget* window = parentWidget();
    if (window == nullptr) {
        return;
    }
    if (!m_anchor && m_anchorLookup) {
        if (QWidget* found = m_anchorLookup()) {
            m_anchor = found;
        }
    }
    const bool anchored = m_anchor && m_anchor->window() == window->window();
    QRect anchor(0, 0, 100, 0);
    if (anchored) {
        anchor = QRect(m_anchor->mapTo(window, QPoint(0, 0)), m_anchor->size());
    }
    const int width = pickerPanelWidth(window->width());
    m_panel->setFixedWidth(width);
    // A list just built is not polished yet: its sizes would miss the style sheet's fonts and paddings.
    m_panel->ensurePolished();
    // The list's full height, within the panel's limit. The panel's layout may still hold the list's
    // size from before it was rebuilt, so the rest of the panel is measured item by item.
    QLayout* column = m_panel->layout();
    const QMargins margins = column->contentsMargins();
    int chrome = margins.top() + margins.bottom() + column->spacing() * std::max(0, column->count() - 1);
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem* item = column->itemAt(i);
        if (item->widget() != m_scroll) {
            chrome += item->sizeHint().height();
        }
    }
    const int listHeight = m_list != nullptr ? m_list->sizeHint().height() : 0;
    const int height = std::min(kPickerMaxHeight, chrome + listHeight + 2 * m_scroll->frameWidth());
    const int rightmost = std::max(0, window->width() - width);
    if (!anchored && m_placed) {
        // With its anchor gone the panel stays where the officer saw it, inside the window.
        m_panel->setGeometry(std::clamp(m_panel->x(), 0, rightmost),
            std::clamp(m_panel->y(), 0, std::max(0, window->height() - height)), width, height);
        return;
    }
    const int left = std::clamp(anchor.left() + anchor.width() / 2 - 100, 0, rightmost);
    m_panel->setGeometry(left, anchor.bottom() + 1 + 8, width, height);
    m_placed = true;
}

} // namespace tarvex::players

#include "moc_player_picker_panel.cpp"
