#pragma once

#include "modes/ui/historical/lobbies/academy_lobby_frame.h"
#include "modes/ui/historical/lobbies/opponent_lobby_inputs.h"
#include "modes/ui/historical/opponent_picker.h"

#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;

namespace tarvex::historical
{

// The frame of the two lobbies that race one historical athlete: the list's loads of which only
// the newest is shown, the draws, and the favourites of the shown scope, one set for the lobby's
// life that an open browser reads.
class OpponentLobbyFrame : public AcademyLobbyFrame
{
    Q_OBJECT

public:
    const QSet<QString>& favouriteNames() const { return *m_favourites; }
    const std::optional<QString>& errorMessage() const { return m_error; }

protected:
    OpponentLobbyFrame(players::Player player, CompetitionData* data, const QString& title,
        training::MatchMode mode, const QString& startText, const QString& startKey, OpponentLobbyInputs inputs,
        const ModeHistoryHooks* history);

    // Where the stars of the shown list are kept.
    virtual FavoriteScope favouriteScope() const = 0;

    // Puts the spinner up for a new load and answers its number.
    int beginLoad();
    // Takes the spinner down when the load is still the newest; false when a later one has started.
    bool endLoad(int load);
    qsizetype drawIndex(qsizetype count) const { return m_inputs.random(count); }
    // The names starred in the scope; a failed read reaches the caller.
    QCoro::Task<QSet<QString>> readFavourites(FavoriteScope scope) const;
    void setFavourites(const QSet<QString>& names) { *m_favourites = names; }
    // Writes the star, and only then changes the set, when the scope is still the one shown.
    QCoro::Task<> toggleFavourite(QString name, bool add);
    // The browser's view of the set and its toggle.
    std::shared_ptr<const QSet<QString>> favouriteSet() const { return m_favourites; }
    ToggleFavorite favouriteToggle();

    // The end of a list's load as the lobby shows it: the failure said after failureText, an empty
    // list said, or the list kept with its favourites and one of it drawn; then the lobby redrawn.
    template <typename Entry>
    void settleLoad(QList<Entry>& shown, std::optional<Entry>& selected, QList<Entry> loaded,
        const QSet<QString>& names, const std::optional<QString>& failure, const QString& failureText,
        const QString& emptyText)
    {
        if (failure) {
            shown.clear();
            selected.reset();
            m_error = failureText + *failure;
        } else {
            shown = std::move(loaded);
            setFavourites(names);
            if (shown.isEmpty()) {
                selected.reset();
                m_error = emptyText;
            } else {
                m_error.reset();
                selected = shown.at(drawIndex(shown.size()));
            }
        }
        redraw();
    }

    // Another of the list drawn; nothing with an empty list.
    template <typename Entry> void drawAnew(const QList<Entry>& shown, std::optional<Entry>& selected)
    {
        if (shown.isEmpty()) {
            return;
        }
        selected = shown.at(drawIndex(shown.size()));
        redraw();
    }

    // The button that draws another: the kit's shuffle sign.
    QToolButton* shuffleButton(const QString& key, std::function<void()> draw);

    const OpponentLobbyInputs& inputs() const { return m_inputs; }
    std::optional<QString> m_error;

private:
    OpponentLobbyInputs m_inputs;
    std::shared_ptr<QSet<QString>> m_favourites = std::make_shared<QSet<QString>>();
    int m_loads = 0;
};

// A label with its object name and style.
QLabel* lobbyLabel(const QString& text, const QString& key, const QString& style = {});

} // namespace tarvex::historical
