#pragma once

#include <QString>

namespace tarvex::reports
{

// The publisher's address printed at the right of the report footers.
QString publisherAddress();

} // namespace tarvex::reports
