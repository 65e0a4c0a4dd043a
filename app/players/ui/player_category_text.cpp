/*
 * Forwards player and day unchanged to the label functions of the enclosing namespace, which hold
 * the rules.
 */
#include "players/ui/player_category_text.h"

#include "players/player_labels.h"

namespace tarvex::players::ui
{

QString playerAgeClass(const players::Player& player, const QDate& today)
{
    return players::ageCategory(player, today);
}

QString eventFullName(const players::Player& player, const QDate& today)
{
    // The prefix selects the outer function, as the bare name would also find this one.
    return players::eventFullName(player, today);
}

QString playerCategoryLabel(const players::Player& player, const QDate& today)
{
    return players::playerCategoryLabel(player, today);
}

} // namespace tarvex::players::ui
