#pragma once

#include "platform/json.h"

#include <QMap>
#include <QString>

#include <optional>

namespace tarvex::range
{

// How the competition dialogue reads the targets' replies and writes its log lines.

// True when the reply is an object whose key holds true.
bool compReplyFlag(const std::optional<Json>& reply, const char* key);
// The key's value as text (a string as it is, anything else as its JSON); empty when missing or null.
QString compReplyText(const Json& object, const char* key);
// "{3: 2, 5: 1}": lane to count, as the log lines show them.
QString compCountsText(const QMap<int, int>& counts);
// The competition session's log line.
void compLog(const QString& text);
// The Black Box sync's log line.
void compSyncLog(const QString& text);

} // namespace tarvex::range
