/*
 * Draws the page of squads as cards and runs the dialogs that create, rename, delete and refill
 * them. The screen keeps a snapshot of squads, members and a player index; load() gathers it into
 * locals, puts it in place in one go and has redraw() build a new page body from it. A card's
 * button or menu starts a coroutine that awaits a dialog, sends the answer to the group service
 * and then calls load() again, so the cards are drawn from stored data. Dialogs answer by closing
 * their overlay with a value; an empty result means nothing changes.
 */
#include "range/lane_tools/ui/squads_screen.h"

#include "platform/debug_log.h"
#include "players/player_repository.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/kit_icon_button.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/search_sign.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range
{

namespace
{

// Shared by the Delete button of the confirmation dialog and the bin in a card's menu, so both
// marks of the destructive action have one colour.
const QString kSquadRed = QStringLiteral("#F85149");

QPushButton* squadButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// Side length, in pixels, of the signs in worded buttons, menu entries and card heads. The empty
// page passes its own 64 to squadSign() instead.
constexpr int kSquadSignSize = 20;

// A worded button with the kit's sign before its text, in the ink of the text.
QPushButton* squadSignedButton(const QString& text, shell::KitIcon sign, const QString& name, QWidget* parent)
{
    QPushButton* button = squadButton(text, name, parent);
    // On the theme's orange face, in the ink its words take there.
    button->setIcon(shell::kitIcon(sign, shell::readableTextOn(shell::palette::primary), kSquadSignSize));
    button->setIconSize(QSize(kSquadSignSize, kSquadSignSize));
    return button;
}

// The squad's sign (a group of people) as a picture of its own; the text beside it stays the name.
QLabel* squadSign(int size, const QColor& ink, const QString& name, QWidget* parent)
{
    auto* sign = new QLabel(parent);
    sign->setObjectName(name);
    sign->setPixmap(shell::kitIcon(shell::KitIcon::groups, ink, size).pixmap(size, size));
    // The label is fixed to the size the pixmap was asked for, so a layout can neither stretch it
    // nor squeeze the picture.
    sign->setFixedSize(size, size);
    return sign;
}

// "Cancel" (no answer) and "Save" at the bottom right of a squad dialog; the caller connects Save.
QPushButton* addSquadDialogButtons(
    QVBoxLayout* column, const QString& prefix, QWidget* owner, QPointer<shell::ModalOverlay> overlay)
{
    // The prefix keeps the object names of the two dialogs apart: "squadName" gives
    // "squadNameCancel" and "squadNameSave", while "squadMember" gives "squadMemberCancel" and
    // "squadMemberSave".
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* cancel = squadButton(QStringLiteral("Cancel"), prefix + QStringLiteral("Cancel"), owner);
    QPushButton* save = squadButton(QStringLiteral("Save"), prefix + QStringLiteral("Save"), owner);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    // The overlay is captured as a QPointer, which turns null when the overlay is destroyed, so a
    // late click does nothing. Using the owner as context also ends the connection together with
    // the dialog's content.
    QObject::connect(cancel, &QPushButton::clicked, owner, [overlay] {
        if (overlay) {
            overlay->dismiss();
        }
    });
    return save;
}

// Resolves to true only when Delete was pressed. Cancel closes with false, a dismissed dialog
// leaves no answer, and a dialog that did not open returns early; the caller sees false for all
// three. The name is taken by value because the coroutine frame has to keep its own copy across
// the wait.
QCoro::Task<bool> askSquadDelete(QWidget* context, QString name)
{
    shell::ModalOverlay* overlay = shell::openAppDialog(
        context,
        [name](shell::ModalOverlay* where) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("squadDeleteDialog"));
            auto* column = new QVBoxLayout(content);
            auto* title = new QLabel(QStringLiteral("Delete \"%1\"?").arg(name), content);
            title->setObjectName(QStringLiteral("squadDeleteTitle"));
            title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold;"));
            auto* text = new QLabel(
                QStringLiteral("This removes the squad. Player records and past sessions are not affected."),
                content);
            text->setWordWrap(true);
            column->addWidget(title);
            column->addWidget(text);
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            QPushButton* cancel
                = squadButton(QStringLiteral("Cancel"), QStringLiteral("squadDeleteCancel"), content);
            QPushButton* confirm
                = squadButton(QStringLiteral("Delete"), QStringLiteral("squadDeleteConfirm"), content);
            // A red face with ink that reads on it: red words on the dialog's gold button did not.
            confirm->setStyleSheet(shell::filledButtonStyle(QColor(kSquadRed)));
            buttons->addWidget(cancel);
            buttons->addWidget(confirm);
            column->addLayout(buttons);
            // The overlay is both the context and the captured pointer, so the connection cannot
            // outlive the object that the lambda calls.
            QObject::connect(cancel, &QPushButton::clicked, where, [where] { where->close(false); });
            QObject::connect(confirm, &QPushButton::clicked, where, [where] { where->close(true); });
            return content;
        },
        true);
    if (overlay == nullptr) {
        co_return false;
    }
    const std::optional<QVariant> answer = co_await overlay->result();
    // The optional is tested before it is read: no answer counts as a refusal, so a squad is never
    // deleted by closing the dialog some other way.
    co_return answer && answer->toBool();
}

// Only the search redraws the list, never one of its own boxes: they can go at once.
void clearSquadLayout(QVBoxLayout* layout)
{
    // takeAt() hands over the layout item but not the widget inside it, so both are deleted here.
    // For the stretch at the end widget() is null, and deleting null does nothing. Taking index 0
    // each time empties the layout without tracking positions.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

QString squadShooterCount(int members)
{
    // Only 1 takes the singular; 0 gives "0 shooters".
    return members == 1 ? QStringLiteral("1 shooter") : QStringLiteral("%1 shooters").arg(members);
}

QList<players::Player> memberCandidates(QList<players::Player> players)
{
    // Character codes, no locale: every capital before every small letter.
    std::stable_sort(players.begin(), players.end(), [](const players::Player& a, const players::Player& b) {
        // With this order "Zoe" comes before "adam", because the code of "Z" is 90 and that of "a"
        // is 97. The list arrives by value, so sorting it leaves the caller's own list as it was.
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    return players;
}

SquadNameDialog::SquadNameDialog(
    const QString& title, const QString& initial, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_field(new QLineEdit(initial, this))
{
    setObjectName(QStringLiteral("squadNameDialog"));
    setFixedWidth(380);
    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("squadNameTitle"));
    heading->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold;"));
    column->addWidget(heading);
    m_field->setObjectName(QStringLiteral("squadNameField"));
    m_field->setPlaceholderText(QStringLiteral("e.g., Tuesday 6PM Squad"));
    column->addWidget(m_field);
    QPushButton* saveButton = addSquadDialogButtons(column, QStringLiteral("squadName"), this, m_overlay);
    // The button and the Enter key lead to the same slot, so both hand over the text in the same
    // way.
    connect(saveButton, &QPushButton::clicked, this, &SquadNameDialog::save);
    connect(m_field, &QLineEdit::returnPressed, this, &SquadNameDialog::save);
    // Focus given to the dialog as a whole lands in the field, so typing can start without a
    // click.
    setFocusProxy(m_field);
}

void SquadNameDialog::save()
{
    // The text goes out exactly as typed, even when blank. Trimming and refusing a blank name is
    // left to the callers, newSquad() and renameSquad(), which then change nothing although the
    // dialog has closed.
    if (m_overlay) {
        m_overlay->close(m_field->text());
    }
}

QCoro::Task<std::optional<QString>> SquadNameDialog::ask(QWidget* context, QString title, QString initial)
{
    shell::ModalOverlay* overlay = shell::openAppDialog(
        context,
        [title, initial](shell::ModalOverlay* where) { return new SquadNameDialog(title, initial, where); },
        true);
    // A dialog that could not be opened looks the same to the caller as one that was cancelled.
    if (overlay == nullptr) {
        co_return std::nullopt;
    }
    shell::focusAppDialogContent(overlay);
    const std::optional<QVariant> value = co_await overlay->result();
    if (!value || !value->canConvert<QString>()) {
        co_return std::nullopt;
    }
    co_return value->toString();
}

SquadMemberPicker::SquadMemberPicker(
    QList<players::Player> candidates, QStringList selection, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_candidates(std::move(candidates))
    , m_selection(std::move(selection))
    , m_overlay(overlay)
    , m_title(new QLabel(this))
    , m_searchField(new QLineEdit(this))
    , m_list(new QWidget)
{
    setObjectName(QStringLiteral("squadMemberPicker"));
    setFixedSize(420, 480);
    // Each id may appear once only: the title counts the entries, and the list is handed back as
    // the new membership. The first occurrence stays, so the order given by the caller survives.
    m_selection.removeDuplicates();
    auto* column = new QVBoxLayout(this);
    m_title->setObjectName(QStringLiteral("squadMemberTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold;"));
    column->addWidget(m_title);
    m_searchField->setObjectName(QStringLiteral("squadMemberSearch"));
    m_searchField->setPlaceholderText(QStringLiteral("Search players"));
    // The dialog's fields are lighter than the screens': the muted sign is lifted until it reads there.
    shell::addSearchSign(m_searchField,
        shell::readableInkOn(shell::palette::textMuted, shell::appDialogScheme().surfaceVariant));
    column->addWidget(m_searchField);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    m_list->setObjectName(QStringLiteral("squadMemberList"));
    m_listColumn = new QVBoxLayout(m_list);
    // The list widget was created without a parent; the scroll area takes ownership of it here.
    // Its layout is set before this call, as QScrollArea expects, and must also exist before
    // redraw() fills it.
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);
    QPushButton* saveButton = addSquadDialogButtons(column, QStringLiteral("squadMember"), this, m_overlay);
    connect(saveButton, &QPushButton::clicked, this, &SquadMemberPicker::save);
    connect(m_searchField, &QLineEdit::textChanged, this, &SquadMemberPicker::setSearchText);
    setFocusProxy(m_searchField);
    // The first fill happens here, since no search text has changed yet to trigger one.
    redraw();
}

QCoro::Task<std::optional<QStringList>> SquadMemberPicker::ask(
    QWidget* context, QList<players::Player> candidates, QStringList selection)
{
    shell::ModalOverlay* overlay = shell::openAppDialog(
        context,
        [candidates, selection](
            shell::ModalOverlay* where) { return new SquadMemberPicker(candidates, selection, where); },
        true);
    if (overlay == nullptr) {
        co_return std::nullopt;
    }
    shell::focusAppDialogContent(overlay);
    const std::optional<QVariant> value = co_await overlay->result();
    if (!value || !value->canConvert<QStringList>()) {
        co_return std::nullopt;
    }
    // An empty list is a valid answer and differs from no answer: it means Save was pressed with
    // nobody ticked, and the squad is to be left without members.
    co_return value->toStringList();
}

void SquadMemberPicker::setSearchText(const QString& text)
{
    // This ends the loop between the field and the method. Called from code, the method stores the
    // text and then writes it to the field; the field's textChanged calls back in, finds m_search
    // already equal and returns, so the list is rebuilt once. Storing the text after setText()
    // would break that.
    if (m_search == text) {
        return;
    }
    m_search = text;
    if (m_searchField->text() != text) {
        m_searchField->setText(text);
    }
    redraw();
}

void SquadMemberPicker::toggle(const QString& playerId, bool ticked)
{
    // Removing before appending keeps the id unique even when it is ticked twice in a row. With a,
    // b, c selected, toggling a on again gives b, c, a.
    m_selection.removeAll(playerId);
    if (ticked) {
        m_selection.append(playerId);
    }
    // Only the title is refreshed. Calling redraw() here would delete the check box whose toggled
    // signal is still being delivered.
    m_title->setText(QStringLiteral("Select Members (%1 selected)").arg(m_selection.size()));
}

QList<players::Player> SquadMemberPicker::shownPlayers() const
{
    QList<players::Player> shown;
    // Matching ignores case and looks anywhere in the name: "AN" finds both "Dana" and "Andy". An
    // empty search shows all candidates, but spaces are part of the search and are not trimmed.
    const QString needle = m_search.toLower();
    for (const players::Player& player : m_candidates) {
        if (needle.isEmpty() || player.name.toLower().contains(needle)) {
            shown.append(player);
        }
    }
    return shown;
}

void SquadMemberPicker::save()
{
    if (m_overlay) {
        // The whole selection is returned, including players the search hides at the moment and
        // ids that have no candidate in the list.
        m_overlay->close(m_selection);
    }
}

void SquadMemberPicker::redraw()
{
    m_title->setText(QStringLiteral("Select Members (%1 selected)").arg(m_selection.size()));
    clearSquadLayout(m_listColumn);
    for (const players::Player& player : shownPlayers()) {
        auto* box = new QCheckBox(player.name, m_list);
        box->setObjectName(QStringLiteral("squadMember_") + player.id);
        // The tick is restored before toggled is connected. The other way round, each redraw would
        // call toggle() for the ticked players and rearrange the selection into candidate order.
        box->setChecked(m_selection.contains(player.id));
        // The lambda needs an id of its own, because the player it comes from belongs to a
        // temporary list that is gone once the loop ends.
        const QString id = player.id;
        connect(box, &QCheckBox::toggled, this, [this, id](bool ticked) { toggle(id, ticked); });
        m_listColumn->addWidget(box);
    }
    // The stretch keeps a short search result at the top. The next clearSquadLayout() removes it
    // with the boxes, so stretches do not pile up.
    m_listColumn->addStretch(1);
}

SquadsScreen::SquadsScreen(std::shared_ptr<PracticeGroupService> groups,
    std::shared_ptr<players::PlayerRepository> players, QWidget* parent)
    : QWidget(parent)
    , m_groups(std::move(groups))
    , m_players(std::move(players))
    , m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("squadsScreen"));
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    QPushButton* back = shell::kitIconButton(QStringLiteral("squadsBack"), shell::KitIcon::arrowBack,
        QStringLiteral("Back"), this, shell::palette::text);
    auto* title = new QLabel(QStringLiteral("SQUADS"), this);
    title->setObjectName(QStringLiteral("squadsTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; letter-spacing: 2px;"));
    QPushButton* add = shell::kitIconButton(QStringLiteral("squadsNew"), shell::KitIcon::plus,
        QStringLiteral("New squad"), this, shell::palette::text);
    bar->addWidget(back);
    bar->addWidget(title, 1);
    bar->addWidget(add);
    column->addLayout(bar);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);
    connect(back, &QPushButton::clicked, this, [this] {
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    connect(add, &QPushButton::clicked, this, [this] { newSquad(); });
    redraw();
    // The task is not awaited, as a constructor cannot do so. QCoro starts a task at once, so
    // load() runs up to its first real wait here and continues from the event loop; the loaded()
    // signal tells when it is through.
    load();
}

// Reads players first and squads second, because member ids are turned into players through the
// index built from the first step. Results stay in locals until the end, so the fields never hold
// a half-read state during a wait.
QCoro::Task<void> SquadsScreen::load()
{
    m_loading = true;
    redraw();
    // The locals below keep the service and repository alive through the waits even if the screen
    // is destroyed, and the guarded pointer tells afterwards whether it was. No field may be
    // touched between the first wait and that check.
    QPointer<SquadsScreen> self(this);
    const std::shared_ptr<PracticeGroupService> groups = m_groups;
    const std::shared_ptr<players::PlayerRepository> repository = m_players;
    QHash<QString, players::Player> index;
    QList<Squad> squads;
    QHash<qint64, QList<players::Player>> members;
    try {
        if (repository) {
            const QList<players::Player> all = co_await repository->getRecentPlayers();
            for (const players::Player& player : all) {
                index.insert(player.id, player);
            }
        }
        if (groups) {
            squads = co_await groups->listGroups();
            for (const Squad& squad : squads) {
                // Without an id there is no key to ask members for; the squad still gets a card,
                // with an empty member list.
                if (!squad.id) {
                    continue;
                }
                const QStringList ids = co_await groups->getMemberIds(*squad.id);
                QList<players::Player>& list = members[*squad.id];
                for (const QString& id : ids) {
                    // An id without an entry in the index is passed over, so a card counts only
                    // the players it can name: three ids with one unknown give "2 shooters". The
                    // order of the stored ids is kept.
                    if (const auto it = index.constFind(id); it != index.constEnd()) {
                        list.append(*it);
                    }
                }
            }
        }
    } catch (const std::exception& error) {
        // The error is logged and the page is still drawn with what was read before it. If reading
        // members fails midway, the squads remain listed and those not reached show no members.
        debugPrint(
            QStringLiteral("[PracticeGroup] Loading squads failed: ") + QString::fromUtf8(error.what()));
    }
    if (!self) {
        co_return;
    }
    m_playerIndex = std::move(index);
    m_squads = std::move(squads);
    m_members = std::move(members);
    m_loading = false;
    redraw();
    // Sent after a failed load as well, so it means that loading has ended and not that it
    // succeeded. It comes after redraw(), when listeners find the new cards in place.
    Q_EMIT loaded();
}

QCoro::Task<void> SquadsScreen::newSquad()
{
    QPointer<SquadsScreen> self(this);
    const QString title = QStringLiteral("New Squad");
    const QString empty;
    const std::optional<QString> name = co_await SquadNameDialog::ask(this, title, empty);
    // The guarded pointer is tested first, since m_groups is a field of the screen and cannot be
    // read once that is gone. A cancelled dialog or a name of spaces only ends here without a
    // reload.
    if (!self || !name || name->trimmed().isEmpty() || !m_groups) {
        co_return;
    }
    const std::shared_ptr<PracticeGroupService> groups = m_groups;
    const QString trimmed = name->trimmed();
    try {
        co_await groups->createGroup(trimmed);
    } catch (const std::exception& error) {
        debugPrint(
            QStringLiteral("[PracticeGroup] Creating a squad failed: ") + QString::fromUtf8(error.what()));
    }
    // The reload also follows a failed call, which brings the page back to what is stored.
    if (self) {
        co_await load();
    }
}

// The squad is taken by value: a reload during the dialog replaces m_squads, and a reference into
// it would then dangle. deleteSquad() and editMembers() rely on the same copy.
QCoro::Task<void> SquadsScreen::renameSquad(Squad squad)
{
    if (!squad.id || !m_groups) {
        co_return;
    }
    QPointer<SquadsScreen> self(this);
    const QString title = QStringLiteral("Rename Squad");
    const std::optional<QString> name = co_await SquadNameDialog::ask(this, title, squad.name);
    if (!self || !name || name->trimmed().isEmpty()) {
        co_return;
    }
    const std::shared_ptr<PracticeGroupService> groups = m_groups;
    const QString trimmed = name->trimmed();
    try {
        co_await groups->renameGroup(*squad.id, trimmed);
    } catch (const std::exception& error) {
        debugPrint(
            QStringLiteral("[PracticeGroup] Renaming a squad failed: ") + QString::fromUtf8(error.what()));
    }
    if (self) {
        co_await load();
    }
}

QCoro::Task<void> SquadsScreen::deleteSquad(Squad squad)
{
    if (!squad.id || !m_groups) {
        co_return;
    }
    QPointer<SquadsScreen> self(this);
    const bool confirmed = co_await askSquadDelete(this, squad.name);
    if (!self || !confirmed) {
        co_return;
    }
    const std::shared_ptr<PracticeGroupService> groups = m_groups;
    try {
        co_await groups->deleteGroup(*squad.id);
    } catch (const std::exception& error) {
        debugPrint(
            QStringLiteral("[PracticeGroup] Deleting a squad failed: ") + QString::fromUtf8(error.what()));
    }
    if (self) {
        co_await load();
    }
}

QCoro::Task<void> SquadsScreen::editMembers(Squad squad)
{
    if (!squad.id || !m_groups) {
        co_return;
    }
    QPointer<SquadsScreen> self(this);
    const std::shared_ptr<PracticeGroupService> groups = m_groups;
    const qint64 id = *squad.id;
    try {
        // The ids are read afresh instead of taken from m_members, which leaves out ids without a
        // known player. The picker carries such ids along in its selection, so saving does not
        // drop them.
        const QStringList current = co_await groups->getMemberIds(id);
        if (!self) {
            co_return;
        }
        // The index is a hash and has no order of its own, so the candidates are sorted before
        // they are shown.
        const QList<players::Player> candidates = memberCandidates(m_playerIndex.values());
        const std::optional<QStringList> chosen = co_await SquadMemberPicker::ask(this, candidates, current);
        if (!self || !chosen) {
            co_return;
        }
        // The chosen list goes out as one complete replacement, in the picker's order, and not as
        // single additions and removals.
        co_await groups->setMembers(id, *chosen);
    } catch (const std::exception& error) {
        debugPrint(
            QStringLiteral("[PracticeGroup] Saving members failed: ") + QString::fromUtf8(error.what()));
    }
    if (self) {
        co_await load();
    }
}

QWidget* SquadsScreen::squadCard(const Squad& squad, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("squadCard_%1").arg(squad.id.value_or(0)));
    // A plain QWidget does not paint a stylesheet background without this attribute. The rule
    // below selects by the card's own object name, so the labels and buttons inside do not inherit
    // the background.
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(
        QStringLiteral("#%1 { background: #161B22; border-radius: 8px; }").arg(card->objectName()));
    auto* column = new QVBoxLayout(card);
    auto* head = new QHBoxLayout;
    const QList<players::Player> members = squad.id ? m_members.value(*squad.id) : QList<players::Player>();
    auto* name = new QLabel(squad.name, card);
    name->setObjectName(QStringLiteral("squadName"));
    name->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* count = new QLabel(squadShooterCount(static_cast<int>(members.size())), card);
    count->setObjectName(QStringLiteral("squadCount"));
    auto* menuButton = new QToolButton(card);
    menuButton->setObjectName(QStringLiteral("squadMenu"));
    menuButton->setText(QStringLiteral("\u22ee"));
    // The menu opens on the press itself, as the button has no action of its own. setMenu() does
    // not take ownership, which is why the menu is created as a child of the button.
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    QAction* rename
        = menu->addAction(shell::kitIcon(shell::KitIcon::pencil, shell::palette::text, kSquadSignSize),
            QStringLiteral("Rename"));
    rename->setObjectName(QStringLiteral("squadRename"));
    // A menu entry has no colour of its own: the red bin marks the one that destroys.
    QAction* remove = menu->addAction(
        shell::kitIcon(shell::KitIcon::bin, QColor(kSquadRed), kSquadSignSize), QStringLiteral("Delete"));
    remove->setObjectName(QStringLiteral("squadDelete"));
    menuButton->setMenu(menu);
    // Each lambda holds a copy of the squad, because the reference passed in points into m_squads,
    // which the next load replaces. The returned task is dropped on purpose of the call form: a
    // QCoro task keeps running without its handle.
    connect(rename, &QAction::triggered, this, [this, squad] { renameSquad(squad); });
    connect(remove, &QAction::triggered, this, [this, squad] { deleteSquad(squad); });
    head->addWidget(squadSign(kSquadSignSize, shell::palette::primary, QStringLiteral("squadSign"), card));
    head->addWidget(name, 1);
    head->addWidget(count);
    head->addWidget(menuButton);
    column->addLayout(head);
    if (members.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No members yet"), card);
        none->setObjectName(QStringLiteral("squadNoMembers"));
        none->setStyleSheet(QStringLiteral("color: #8B949E;"));
        column->addWidget(none);
    } else {
        QStringList names;
        for (const players::Player& member : members) {
            names.append(member.name);
        }
        auto* labels = new QLabel(names.join(QStringLiteral("  \u00b7  ")), card);
        labels->setObjectName(QStringLiteral("squadMembers"));
        labels->setWordWrap(true);
        column->addWidget(labels);
    }
    QPushButton* edit = squadSignedButton(
        QStringLiteral("Edit Members"), shell::KitIcon::pencil, QStringLiteral("squadEditMembers"), card);
    connect(edit, &QPushButton::clicked, this, [this, squad] { editMembers(squad); });
    column->addWidget(edit, 0, Qt::AlignLeft);
    return card;
}

void SquadsScreen::redraw()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("squadsBody"));
    auto* column = new QVBoxLayout(body);
    if (m_loading) {
        auto* progress = new QProgressBar(body);
        progress->setObjectName(QStringLiteral("squadsLoading"));
        // Equal minimum and maximum make the bar show a busy animation without a percentage.
        progress->setRange(0, 0);
        column->addWidget(progress);
    } else if (m_squads.isEmpty()) {
        column->addStretch(1);
        QLabel* icon = squadSign(64, shell::palette::textMuted, QStringLiteral("squadsEmptySign"), body);
        auto* none = new QLabel(QStringLiteral("No squads yet"), body);
        none->setObjectName(QStringLiteral("squadsEmpty"));
        none->setAlignment(Qt::AlignCenter);
        auto* hint = new QLabel(QStringLiteral("Group your shooters into squads (e.g., \"Tuesday 6PM\")\n"
                                               "to load them into Quick Start with one click."),
            body);
        hint->setObjectName(QStringLiteral("squadsHint"));
        hint->setAlignment(Qt::AlignCenter);
        QPushButton* first = squadSignedButton(QStringLiteral("Create First Squad"), shell::KitIcon::plus,
            QStringLiteral("squadsCreateFirst"), body);
        connect(first, &QPushButton::clicked, this, [this] { newSquad(); });
        column->addWidget(icon, 0, Qt::AlignHCenter);
        column->addWidget(none);
        column->addWidget(hint);
        column->addWidget(first, 0, Qt::AlignCenter);
        column->addStretch(1);
    } else {
        for (const Squad& squad : m_squads) {
            column->addWidget(squadCard(squad, body));
        }
        column->addStretch(1);
    }
    // The old body goes once the handler that asked for the redraw has returned.
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(body);
}

} // namespace tarvex::range

#include "moc_squads_screen.cpp"
