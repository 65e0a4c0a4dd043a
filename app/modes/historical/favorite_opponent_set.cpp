/*
 * Keeps the favourite names of the current scope in memory, in step with the store. load and
 * toggleFavoriteOpponent copy the scope before they wait and compare it afterwards, so an answer
 * for a scope since left does not change the set. The changed signal follows when the set is
 * replaced, cleared or edited. The store is held by reference and must outlive this object.
 */
#include "modes/historical/favorite_opponent_set.h"

#include "platform/debug_log.h"

#include <QPointer>

namespace tarvex::historical
{

FavoriteOpponentSet::FavoriteOpponentSet(FavoriteOpponentStore& store, FavoriteScope scope, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_scope(std::move(scope))
{
}

QCoro::Task<bool> FavoriteOpponentSet::load()
{
    QPointer<FavoriteOpponentSet> self(this);
    const FavoriteScope scope = m_scope;
    QList<QString> names;
    bool ok = true;
    try {
        names = co_await m_store.getFavoriteOpponents(scope.playerId, scope.eventGroup, scope.level);
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[FavoriteOpponents] load failed: ") + QString::fromUtf8(error.what()));
        ok = false;
    }
    // A read of a scope that has since changed is dropped.
    if (!self || !(m_scope == scope)) {
        co_return false;
    }
    m_names = QSet<QString>(names.begin(), names.end());
    emit changed();
    co_return ok;
}

QCoro::Task<bool> FavoriteOpponentSet::setScope(FavoriteScope scope)
{
    m_scope = std::move(scope);
    // Emptied and announced before the read, so the old scope's names are not shown while the new
    // ones load.
    m_names.clear();
    emit changed();
    co_return co_await load();
}

QCoro::Task<bool> FavoriteOpponentSet::toggleFavoriteOpponent(QString name, bool add)
{
    QPointer<FavoriteOpponentSet> self(this);
    const FavoriteScope scope = m_scope;
    try {
        if (add) {
            co_await m_store.addFavoriteOpponent(scope.playerId, name, scope.eventGroup, scope.level);
        } else {
            co_await m_store.removeFavoriteOpponent(scope.playerId, name, scope.eventGroup, scope.level);
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[FavoriteOpponents] toggle failed: ") + QString::fromUtf8(error.what()));
        co_return false;
    }
    if (!self || !(m_scope == scope)) {
        // The write succeeded, so the answer is true even though the set now belongs to another
        // scope or is gone.
        co_return true;
    }
    if (add) {
        m_names.insert(name);
    } else {
        m_names.remove(name);
    }
    emit changed();
    co_return true;
}

} // namespace tarvex::historical

#include "moc_favorite_opponent_set.cpp"
