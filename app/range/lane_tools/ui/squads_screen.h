#pragma once

#include "players/player.h"
#include "range/lane_tools/practice_group_service.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range
{

// Asks for a squad's name: one field holding the initial text, "Cancel" and "Save" (Enter saves).
class SquadNameDialog : public QWidget
{
    Q_OBJECT

public:
    SquadNameDialog(const QString& title, const QString& initial, shell::ModalOverlay* overlay,
        QWidget* parent = nullptr);

    // The field's text, none on Cancel or a tap outside.
    static QCoro::Task<std::optional<QString>> ask(QWidget* context, QString title, QString initial);

    QLineEdit* field() const { return m_field; }
    void save();

private:
    QPointer<shell::ModalOverlay> m_overlay;
    QLineEdit* m_field;
};

// Chooses a squad's members. The selection keeps the order of ticking: a player unticked and ticked
// again moves to the end; players hidden by the search keep their state.
class SquadMemberPicker : public QWidget
{
    Q_OBJECT

public:
    SquadMemberPicker(QList<players::Player> candidates, QStringList selection, shell::ModalOverlay* overlay,
        QWidget* parent = nullptr);

    // The selection in order, none on Cancel.
    static QCoro::Task<std::optional<QStringList>> ask(
        QWidget* context, QList<players::Player> candidates, QStringList selection);

    const QStringList& selection() const { return m_selection; }
    void setSearchText(const QString& text);
    void toggle(const QString& playerId, bool ticked);
    // The players the list shows now, in candidate order.
    QList<players::Player> shownPlayers() const;
    void save();

private:
    void redraw();

    QList<players::Player> m_candidates;
    QStringList m_selection;
    QString m_search;
    QPointer<shell::ModalOverlay> m_overlay;
    QLabel* m_title;
    QLineEdit* m_searchField;
    QWidget* m_list;
    QVBoxLayout* m_listColumn;
};

// The candidates of the member picker: sorted by name with a plain character-code comparison.
QList<players::Player> memberCandidates(QList<players::Player> players);
// "1 shooter", "<n> shooters".
QString squadShooterCount(int members);

// The squads page: one card per squad with its members, new, rename, delete and member editing.
class SquadsScreen : public QWidget
{
    Q_OBJECT

public:
    SquadsScreen(std::shared_ptr<PracticeGroupService> groups,
        std::shared_ptr<players::PlayerRepository> players, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    const QList<Squad>& squads() const { return m_squads; }
    QList<players::Player> membersOf(qint64 squadId) const { return m_members.value(squadId); }

    QCoro::Task<void> load();
    QCoro::Task<void> newSquad();
    QCoro::Task<void> renameSquad(Squad squad);
    QCoro::Task<void> deleteSquad(Squad squad);
    QCoro::Task<void> editMembers(Squad squad);

Q_SIGNALS:
    void loaded();

private:
    void redraw();
    QWidget* squadCard(const Squad& squad, QWidget* parent);

    std::shared_ptr<PracticeGroupService> m_groups;
    std::shared_ptr<players::PlayerRepository> m_players;
    bool m_loading = true;
    QList<Squad> m_squads;
    QHash<qint64, QList<players::Player>> m_members;
    QHash<QString, players::Player> m_playerIndex;
    QScrollArea* m_scroll;
};

} // namespace tarvex::range
