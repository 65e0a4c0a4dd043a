#pragma once

#include "platform/json.h"

#include <QString>
#include <QStringView>

namespace tarvex::target
{

// Parses one reply as JSON. Unlike the plain reader it keeps numbers too large
// for a double (1e999) as infinities instead of failing the whole reply, so
// the shot check can see and report the corrupted coordinates. Gives a
// discarded value when the text is not JSON; `error` then says why.
Json parseReply(QStringView text, QString* error = nullptr);

} // namespace tarvex::target
