/*
 * Sets size and weight on a copy of the label's font, keeping its family.
 */
#include "accounts/clubs/ui/club_title.h"

#include "shell/ui/own_font.h"

#include <QLabel>

namespace tarvex::clubs
{

void styleClubTitle(QLabel* label, QFont::Weight weight)
{
    QFont font = label->font();
    font.setPointSize(16);
    font.setWeight(weight);
    shell::setOwnFont(label, font);
}

} // namespace tarvex::clubs
