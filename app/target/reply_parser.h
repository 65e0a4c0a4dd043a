#pragma once

#include "platform/json.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tarvex::target
{

// Parses one reply as JSON. Unlike the plain reader it keeps numbers too large
// for a double (1e999) as infinities instead of failing the whole reply, so
// the shot check can see and report the corrupted coordinates. Gives a
// discarded value when the text is not JSON; `error` then says why.
Json parseReply(QByteArrayView utf8, QString* error = nullptr);
Json parseReply(QStringView text, QString* error = nullptr);

// A reply that is JSON but for the bare words NaN, Infinity or -Infinity where
// values stand (what some writers make of a non-finite number), with those
// read as the numbers they name; discarded when it is not even that.
Json parseReplyWithBareNonFinite(QByteArrayView utf8);

} // namespace tarvex::target
