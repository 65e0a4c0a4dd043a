#pragma once

#include "platform/json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace tarvex::target
{

// Targets are tolerated when they double a separator: ", ," and ",," read as ",".
QByteArray repairDoubledCommas(QByteArray text);

// Where the next object of a receive buffer lies: from the first "{" at or
// after `from` to the first "}" after that, inclusive (`end` is one past it).
// Only brace characters count: no nesting, no regard for strings.
struct ObjectSpan {
    qsizetype start = 0;
    qsizetype end = 0;
};
std::optional<ObjectSpan> findNextObject(QByteArrayView buffer, qsizetype from = 0);

// False when the text cannot be exactly one JSON object: past an optional byte
// order mark and JSON white space it must start with "{" and end with "}".
// Lets a chunk that is plainly a piece of a message skip the whole-chunk parse.
bool mayBeWholeObject(QByteArrayView utf8);

// Targets send one object a line, and a busy link delivers several lines in one read. The leading
// run of the read's lines that are each one whole JSON object, parsed, and where it ends (past its
// last line feed, or the end): those lines are taken one by one, the rest goes the buffer's way.
// `end` is 0 for a read of one line, or one whose first line is not a whole object.
struct WholeLine {
    QByteArrayView text;
    Json reply;
};
struct WholeLines {
    QList<WholeLine> lines;
    qsizetype end = 0;
};
WholeLines wholeLines(QByteArrayView text);
inline qsizetype wholeLinesPrefix(QByteArrayView text)
{
    return wholeLines(text).end;
}

// The length of UTF-8 text in UTF-16 code units, the characters of a QString.
qsizetype utf16Length(QByteArrayView utf8);

// How much of a target's text that has not ended yet (an unclosed object, a line without its end) a
// reader keeps: far more than any message of a target's, so a peer that never ends one is not kept
// in memory. The controller's line reader and the scan's probe bound the same stream by it.
inline constexpr qsizetype kUnendedTextLimit = 10000;

} // namespace tarvex::target
