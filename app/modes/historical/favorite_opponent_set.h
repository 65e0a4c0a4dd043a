#pragma once

#include "modes/historical/favorite_opponent_store.h"

#include <QObject>
#include <QSet>

namespace tarvex::historical
{

// Whose favourites, in which list: a level name, or a tier's shadowFinalsKey.
struct FavoriteScope {
    QString playerId;
    QString eventGroup;
    QString level;

    bool operator==(const FavoriteScope&) const = default;
};

// The favourite names of one scope as a picker shows them. A toggle writes first and changes the
// set only after the write, so the set never shows a favourite the table does not hold.
class FavoriteOpponentSet : public QObject
{
    Q_OBJECT

public:
    FavoriteOpponentSet(FavoriteOpponentStore& store, FavoriteScope scope, QObject* parent = nullptr);

    // Reads the scope's names, replacing the set; a failed read leaves it empty and says false.
    QCoro::Task<bool> load();
    // Another level or tier: the set is read again.
    QCoro::Task<bool> setScope(FavoriteScope scope);
    // False when the write failed; the set is then unchanged.
    QCoro::Task<bool> toggleFavoriteOpponent(QString name, bool add);

    const FavoriteScope& scope() const { return m_scope; }
    const QSet<QString>& names() const { return m_names; }
    bool contains(const QString& name) const { return m_names.contains(name); }

signals:
    void changed();

private:
    FavoriteOpponentStore& m_store;
    FavoriteScope m_scope;
    QSet<QString> m_names;
};

} // namespace tarvex::historical
