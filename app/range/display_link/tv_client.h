#pragma once

#include "platform/json.h"
#include "display_protocol/tv_role.h"
#include "range/display_link/outgoing_text.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QWebSocket;

namespace tarvex::range
{

// One registered TV screen.
struct TvClient {
    QString tvId;
    QString name = QStringLiteral("TV Display");
    int tvNumber = 0;
    display_protocol::TvRole role = display_protocol::TvRole::leaderboard;
    std::optional<Json> filter;
    QWebSocket* socket = nullptr;
    QString ip = QStringLiteral("unknown");
    qint64 lastSeenMs = 0;
    std::optional<Json> playlist;
    // The newest board messages, held while an earlier one is still being written to the
    // socket; they leave once it has, and a newer refresh replaces them.
    std::vector<OutgoingText> heldBoards;
    // The boards last given to the screen and when: the same boards again show nothing new, and a
    // screen takes at most one set per pace interval, the newest waiting in `pacedBoards`.
    std::vector<OutgoingText> lastBoards;
    std::optional<qint64> lastBoardsMs;
    std::vector<OutgoingText> pacedBoards;
    // When `pacedBoards` leave: a pace interval after the last set.
    std::optional<qint64> boardsDueMs;
};

using TvClientPtr = std::shared_ptr<TvClient>;

} // namespace tarvex::range
