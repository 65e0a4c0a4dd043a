/*
 * A dialog for picking players to add to a club, with an optional coach for all of them. The check
 * boxes hold the choice; each change recounts them to update the title and the ADD button. On ADD
 * the choice leaves the overlay as one flat string list with the coach first, and
 * showAddPlayersDialog turns that list back into a typed result or into no result at all.
 */
#include "accounts/clubs/ui/add_players_dialog.h"

#include "accounts/clubs/ui/club_title.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::clubs
{

AddPlayersToClubDialog::AddPlayersToClubDialog(
    shell::ModalOverlay* overlay, QList<players::Player> candidates, CoachChoices coaches, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_add(new QPushButton(QStringLiteral("ADD"), this))
{
    setObjectName(QStringLiteral("addPlayersDialog"));
    auto* layout = new QVBoxLayout(this);
    styleClubTitle(m_title);
    m_title->setObjectName(QStringLiteral("addPlayersTitle"));
    layout->addWidget(m_title);
    auto* area = new QWidget(this);
    area->setFixedSize(420, 420);
    auto* areaLayout = new QVBoxLayout(area);
    auto* quick = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("Select all"), area);
    all->setObjectName(QStringLiteral("addPlayersAll"));
    all->setFlat(true);
    auto* none = new QPushButton(QStringLiteral("None"), area);
    none->setObjectName(QStringLiteral("addPlayersNone"));
    none->setFlat(true);
    quick->addWidget(all);
    quick->addWidget(none);
    quick->addStretch();
    areaLayout->addLayout(quick);
    auto* scroll = new QScrollArea(area);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setAlignment(Qt::AlignTop);
    for (const players::Player& player : candidates) {
        auto* box = new QCheckBox(player.name, list);
        box->setObjectName(QStringLiteral("addPlayersPick_") + player.id);
        connect(box, &QCheckBox::toggled, this, [this] { refresh(); });
        listLayout->addWidget(box);
        // Boxes and ids are parallel lists: the box at an index belongs to the id at the same
        // index, so both must grow together.
        m_boxes << box;
        m_ids << player.id;
    }
    scroll->setWidget(list);
    areaLayout->addWidget(scroll, 1);
    if (!coaches.isEmpty()) {
        areaLayout->addWidget(new QLabel(QStringLiteral("Assign all to coach (optional)"), area));
        m_coach = new QComboBox(area);
        m_coach->setObjectName(QStringLiteral("addPlayersCoach"));
        // "No coach" carries an empty string as its data, which later reads the same as having no
        // combo box.
        m_coach->addItem(QStringLiteral("No coach"), QString());
        for (const auto& [id, name] : coaches) {
            m_coach->addItem(name, id);
        }
        areaLayout->addWidget(m_coach);
    }
    layout->addWidget(area);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("addPlayersCancel"));
    cancel->setFlat(true);
    m_add->setObjectName(QStringLiteral("addPlayersAdd"));
    actions->addWidget(cancel);
    actions->addWidget(m_add);
    layout->addLayout(actions);
    // Copied into both click handlers, so it lives on after the constructor has returned.
    const auto tickAll = [this](bool ticked) {
        for (QCheckBox* box : std::as_const(m_boxes)) {
            // Holds back the toggled signal of this box, so ticking 30 boxes leads to one refresh
            // after the loop and not to 30, each of which would count all boxes.
            const QSignalBlocker quiet(box);
            box->setChecked(ticked);
        }
        refresh();
    };
    connect(all, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [tickAll] { tickAll(false); });
    connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
    // The coach id goes first even when it is empty, so the reader can rely on its place: two
    // players without a coach give ["", "p1", "p2"].
    connect(m_add, &QPushButton::clicked, overlay, [this, overlay] { overlay->close(QStringList { coachId() } + selected()); });
    // Nothing is ticked yet, so this sets the title to 0 selected and disables ADD.
    refresh();
}

// Ids come out in the order of the candidates, not in the order of ticking.
QStringList AddPlayersToClubDialog::selected() const
{
    QStringList ids;
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes.at(i)->isChecked()) {
            ids << m_ids.at(i);
        }
    }
    return ids;
}

// Empty both when no coaches were offered and when "No coach" is chosen.
QString AddPlayersToClubDialog::coachId() const
{
    return m_coach != nullptr ? m_coach->currentData().toString() : QString();
}

// Keeping ADD disabled at zero means a closed dialog hands over at least one player id after the
// coach.
void AddPlayersToClubDialog::refresh()
{
    const int count = static_cast<int>(selected().size());
    m_title->setText(QStringLiteral("Add players to the club (%1 selected)").arg(count));
    m_add->setEnabled(count > 0);
}

QCoro::Task<std::optional<AddPlayersChoice>> showAddPlayersDialog(
    QWidget* context, QList<players::Player> candidates, AddPlayersToClubDialog::CoachChoices coaches)
{
    // The builder keeps its own copies of the lists, so it does not depend on this function's
    // parameters when it is called.
    shell::ModalBuilder builder = [candidates, coaches](shell::ModalOverlay* overlay) -> QWidget* {
        return new AddPlayersToClubDialog(overlay, candidates, coaches);
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // No answer becomes an empty list. A real answer has at least the coach entry, so an empty
    // list can stand for a cancelled dialog.
    QStringList values = answer ? answer->toStringList() : QStringList();
    if (values.isEmpty()) {
        co_return std::nullopt;
    }
    AddPlayersChoice choice;
    // Taking the coach off the front leaves just the player ids: ["k", "p1"] becomes coach "k" and
    // players ["p1"].
    const QString coach = values.takeFirst();
    // An empty coach leaves the field unset, so callers need not test for an empty id.
    if (!coach.isEmpty()) {
        choice.coachId = coach;
    }
    choice.playerIds = values;
    co_return choice;
}

} // namespace tarvex::clubs

#include "moc_add_players_dialog.cpp"
