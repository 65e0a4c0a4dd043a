#pragma once

#include <QString>

namespace tarvex::historical
{

// "All" and the five regions of the browsers' chips, in chip order.
inline constexpr const char* kRegionFilters[] = { "All", "Asia", "Europe", "Americas", "Africa", "Oceania" };

// The region of a three-letter nation code as stored (no trimming, no case change); empty for a
// code outside the table.
QString regionForNation(const QString& nation);

} // namespace tarvex::historical
