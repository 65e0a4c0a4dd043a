#pragma once

#include "players/player.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tarvex::players
{

class PlayerRepository;

// The players of the recent list: those of the recently active whose primary event is at the
// distance (a player without one counts as a 10 m player), in the given order.
QList<Player> recentPickerPlayers(const QList<Player>& recentlyActive, int distance);
// The players of the list whose name holds the text, in any case; all of them for an empty text.
QList<Player> searchPickerPlayers(const QList<Player>& all, const QString& text);
// The panel's width in a window: 360, or the window's width less 32 on a window narrower than 400.
int pickerPanelWidth(int windowWidth);

// The floating "PLAYERS" panel of the range controller over a dimmed window: the shooters of the
// range's distance, recent ones first, a search, and for a chosen shooter "Assign to Lane" and
// "View Sessions". It stores nothing and never closes itself; its host removes it.
class PlayerPickerPanel : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void()> onClose {};
        std::function<void(const Player& player)> onAssignToLane {};
        std::function<void(const Player& player)> onViewSessions {};
        std::function<void()> onAddNew {};
    };

    static constexpr int kHeaderSignSize = 18;
    static constexpr int kEmptySignSize = 40;
    static constexpr int kSheetSignSize = 22;

    // Covers the window of anchor; the panel hangs under the anchor. Without an anchor, window
    // must be given and the panel sits at its top-left corner.
    PlayerPickerPanel(QWidget* anchor, int distance, Callbacks callbacks,
        std::shared_ptr<PlayerRepository> players, QWidget* window = nullptr);

    // Where to find the anchor again once the one given is gone (a bar that rebuilds its buttons
    // when the window changes size).
    void setAnchorLookup(std::function<QWidget*()> lookup) { m_anchorLookup = std::move(lookup); }

    int distance() const { return m_distance; }
    bool isLoading() const { return m_loading; }
    bool showsAll() const { return m_showAll; }
    const QList<Player>& allPlayers() const { return m_all; }
    const QList<Player>& recentPlayers() const { return m_recent; }
    const QList<Player>& filteredPlayers() const { return m_filtered; }
    // The floating panel itself, inside the backdrop.
    QWidget* panel() const { return m_panel; }
    // The ids of the rows shown, in order.
    QStringList shownPlayerIds() const;
    // A row's tap: the player sheet.
    void openPlayerSheet(const Player& player);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QCoro::Task<> loadPickerPlayers();
    void applySearch(const QString& text);
    void render();
    void placePanel();
    QWidget* playerRow(const Player& player, QWidget* parent);

    QPointer<QWidget> m_anchor;
    std::function<QWidget*()> m_anchorLookup;
    bool m_placed = false;
    int m_distance;
    Callbacks m_callbacks;
    std::shared_ptr<PlayerRepository> m_players;
    QList<Player> m_all;
    QList<Player> m_recent;
    QList<Player> m_filtered;
    bool m_loading = true;
    bool m_showAll = false;
    QWidget* m_panel;
    QLineEdit* m_search;
    QScrollArea* m_scroll;
    QWidget* m_list = nullptr;
};

} // namespace tarvex::players
