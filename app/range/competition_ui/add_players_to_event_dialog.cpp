/*
 * Lets the user tick several players from a fixed candidate list and hands the ticked ones back to
 * the caller. The search text and the set of ticked ids are the state; a change to either ends in
 * rebuild(), which makes the rows and button texts afresh from them. choose() shows the dialog,
 * keeps the players that addPressed carries and returns them once the overlay has answered.
 */
#include "range/competition_ui/add_players_to_event_dialog.h"

#include "range/competition_ui/competition_ui_support.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/search_sign.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

AddPlayersToEventDialog::AddPlayersToEventDialog(
    QList<competition::CompPlayer> candidates, competition::CompEvent event, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_candidates(std::move(candidates))
{
    setObjectName(QStringLiteral("addPlayersToEventDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeLabel(QStringLiteral("dialogTitle"),
        QStringLiteral("Add to ") + event.matchNumber.value_or(QStringLiteral("event")), this, 16, true));
    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Search..."));
    shell::addSearchSign(m_searchField);
    connect(
        m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) { setSearchText(text); });
    layout->addWidget(m_searchField);
    auto* countLine = new QHBoxLayout;
    m_count = makeLabel(QStringLiteral("availableCount"), QString(), this);
    m_selectAll = makeButton(QStringLiteral("selectAll"), QString(), this);
    m_selectAll->setFlat(true);
    connect(m_selectAll, &QPushButton::clicked, this, [this] { selectAllOrNone(); });
    countLine->addWidget(m_count, 1);
    countLine->addWidget(m_selectAll);
    layout->addLayout(countLine);
    m_rows = addScrollingRows(layout, this, 450, &m_list);
    m_add = addCancelAndConfirm(
        layout, this, overlay, QStringLiteral("addButton"), [this] { Q_EMIT addPressed(chosen()); });
    // rebuild() writes to the labels, buttons and row layout made above, so it has to come after
    // them.
    rebuild();
}

QCoro::Task<std::optional<QList<competition::CompPlayer>>> AddPlayersToEventDialog::choose(
    QWidget* context, QList<competition::CompPlayer> candidates, competition::CompEvent event)
{
    // Shared, because the builder and the signal handler each hold a copy of the pointer, and the
    // handler fills the list that is read after the wait.
    auto chosen = std::make_shared<QList<competition::CompPlayer>>();
    shell::ModalBuilder builder = [candidates, event, chosen](shell::ModalOverlay* overlay) {
        auto* dialog = new AddPlayersToEventDialog(candidates, event, overlay);
        QObject::connect(dialog, &AddPlayersToEventDialog::addPressed, overlay,
            [chosen](const QList<competition::CompPlayer>& players) { *chosen = players; });
        return dialog;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // The answer only tells adding from cancelling; its value is not read, as the players come by
    // way of the shared list.
    if (!answer) {
        co_return std::nullopt;
    }
    co_return *chosen;
}

QList<competition::CompPlayer> AddPlayersToEventDialog::visibleCandidates() const
{
    if (m_search.isEmpty()) {
        return m_candidates;
    }
    // Both sides are lower-cased, and a bib matches on any run of its digits: "12" finds 12, 112
    // and 1205.
    const QString q = m_search.toLower();
    QList<competition::CompPlayer> visible;
    for (const competition::CompPlayer& player : m_candidates) {
        if (player.name.toLower().contains(q)
            || (player.bibNumber && QString::number(*player.bibNumber).contains(q))) {
            visible << player;
        }
    }
    return visible;
}

// Goes through all candidates, not the visible ones, so a player ticked before the search was
// narrowed stays in the result. The order is that of the candidates, not of the ticks.
QList<competition::CompPlayer> AddPlayersToEventDialog::chosen() const
{
    QList<competition::CompPlayer> chosen;
    for (const competition::CompPlayer& player : m_candidates) {
        if (m_selected.contains(player.id)) {
            chosen << player;
        }
    }
    return chosen;
}

void AddPlayersToEventDialog::setSearchText(const QString& text)
{
    m_search = text;
    rebuild();
}

// Ticks are kept by id and not in the check boxes, because rebuild() replaces the boxes after each
// change.
void AddPlayersToEventDialog::toggle(const QString& playerId)
{
    if (m_selected.contains(playerId)) {
        m_selected.remove(playerId);
    } else {
        m_selected.insert(playerId);
    }
    rebuild();
}

void AddPlayersToEventDialog::selectAllOrNone()
{
    const QList<competition::CompPlayer> visible = visibleCandidates();
    if (m_selected.size() == visible.size()) {
        m_selected.clear();
    } else {
        for (const competition::CompPlayer& player : visible) {
            m_selected.insert(player.id);
        }
    }
    rebuild();
}

void AddPlayersToEventDialog::rebuild()
{
    const QList<competition::CompPlayer> visible = visibleCandidates();
    m_count->setText(QStringLiteral("%1 available").arg(visible.size()));
    m_selectAll->setText(
        m_selected.size() == visible.size() ? QStringLiteral("Deselect All") : QStringLiteral("Select All"));
    m_add->setText(QStringLiteral("Add %1").arg(m_selected.size()));
    m_add->setEnabled(!m_selected.isEmpty());
    retireItems(m_rows, 1);
    int index = 0;
    for (const competition::CompPlayer& player : visible) {
        auto* box = new QCheckBox(m_list);
        box->setObjectName(QStringLiteral("candidate_") + player.id);
        const QString club = player.club.value_or(QString());
        // With bib 12 the second line is "BIB 12 | " and the club; without a bib it is the club
        // alone, empty when there is none. The club is filled in last, so a percent sign in it
        // stays as typed.
        const QString second
            = player.bibNumber ? QStringLiteral("BIB %1 | %2").arg(*player.bibNumber).arg(club) : club;
        box->setText(player.name + QLatin1Char('\n') + second);
        box->setChecked(m_selected.contains(player.id));
        // The handler keeps its own copy of the id, as player refers into a list that ends with
        // this call.
        const QString id = player.id;
        connect(box, &QCheckBox::clicked, this, [this, id] { toggle(id); });
        m_rows->insertWidget(index++, box);
    }
}

} // namespace tarvex::range::contest

#include "moc_add_players_to_event_dialog.cpp"
