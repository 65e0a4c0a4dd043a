#pragma once

#include "platform/json.h"
#include "property_violation.h"

#include <QString>

#include <stdexcept>

namespace tarvex::fuzz
{

// A stored-row reader either refuses the row with std::runtime_error or reads a record whose map
// reads back to the same map.
template <typename Read, typename Write>
void rowReadsBack(const Json& row, const char* name, Read read, Write write)
{
    Json written;
    try {
        written = write(read(row));
    } catch (const std::runtime_error&) {
        return;
    } catch (const std::exception&) {
        throw PropertyViolation(
            QStringLiteral("%1 raised something other than runtime_error").arg(QString::fromLatin1(name)));
    }
    try {
        if (write(read(written)) != written) {
            throw PropertyViolation(
                QStringLiteral("%1 did not read back what it wrote").arg(QString::fromLatin1(name)));
        }
    } catch (const std::runtime_error& e) {
        throw PropertyViolation(QStringLiteral("%1 refused its own map: %2")
                                    .arg(QString::fromLatin1(name), QString::fromUtf8(e.what())));
    }
}

} // namespace tarvex::fuzz
