/*
 * Keeps the opener in a function-local static, created empty on first use.
 */
#include "range/dashboard/ui/academy_history_slot.h"

namespace tarvex::range
{

AcademyHistoryOpener& academyHistorySheet()
{
    static AcademyHistoryOpener opener;
    return opener;
}

} // namespace tarvex::range
