#pragma once

#include "platform/json.h"

#include <QList>

#include <QCoroTask>

#include <stdexcept>

namespace tarvex::range
{

// The store of TV playlists shared by the TVs. The TV module fills it; until
// then every call fails, and the server logs the failure and sends nothing.
class PlaylistRepo
{
public:
    virtual ~PlaylistRepo() = default;
    // Newest update first, each in its map form.
    virtual QCoro::Task<QList<Json>> loadAll() = 0;
    // Insert or replace by id; the saved {"id", "name"}.
    virtual QCoro::Task<Json> save(Json playlist, QString name) = 0;
};

class UnavailablePlaylistRepo : public PlaylistRepo
{
public:
    QCoro::Task<QList<Json>> loadAll() override
    {
        throw std::runtime_error("playlist store not available");
        co_return {};
    }
    QCoro::Task<Json> save(Json, QString) override
    {
        throw std::runtime_error("playlist store not available");
        co_return {};
    }
};

} // namespace tarvex::range
