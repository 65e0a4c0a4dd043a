#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tarvex::target
{

// Targets are tolerated when they double a separator: ", ," and ",," read as ",".
QString repairDoubledCommas(QString text);

// Where the next object of a receive buffer lies: from the first "{" at or
// after `from` to the first "}" after that, inclusive (`end` is one past it).
// Only brace characters count: no nesting, no regard for strings.
struct ObjectSpan {
    qsizetype start = 0;
    qsizetype end = 0;
};
std::optional<ObjectSpan> findNextObject(QStringView buffer, qsizetype from = 0);

// False when the text cannot be exactly one JSON object: past an optional byte
// order mark and JSON white space it must start with "{" and end with "}".
// Lets a chunk that is plainly a piece of a message skip the whole-chunk parse.
bool mayBeWholeObject(QStringView text);

} // namespace tarvex::target
