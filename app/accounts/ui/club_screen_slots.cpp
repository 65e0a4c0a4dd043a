/*
 * Holds the one shared set of slots, built at first call.
 */
#include "accounts/ui/club_screen_slots.h"

namespace tarvex::accounts
{

ClubScreenSlots& clubScreenSlots()
{
    static ClubScreenSlots screenSlots;
    return screenSlots;
}

} // namespace tarvex::accounts
