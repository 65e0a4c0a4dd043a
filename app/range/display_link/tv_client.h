#pragma once

#include "platform/json.h"
#include "tv/tv_role.h"

#include <QString>

#include <memory>
#include <optional>

class QWebSocket;

namespace tarvex::range
{

// One registered TV screen.
struct TvClient {
    QString tvId;
    QString name = QStringLiteral("TV Display");
    int tvNumber = 0;
    tv::TvRole role = tv::TvRole::leaderboard;
    std::optional<Json> filter;
    QWebSocket* socket = nullptr;
    QString ip = QStringLiteral("unknown");
    qint64 lastSeenMs = 0;
    std::optional<Json> playlist;
};

using TvClientPtr = std::shared_ptr<TvClient>;

} // namespace tarvex::range
