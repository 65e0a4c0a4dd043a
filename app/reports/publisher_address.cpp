/*
 * Returns one fixed text, so its callers print the same address.
 */
#include "reports/publisher_address.h"

namespace tarvex::reports
{

QString publisherAddress()
{
    return QStringLiteral("www.tarvex.app");
}

} // namespace tarvex::reports
