#pragma once

#include <QFont>

class QLabel;

namespace tarvex::clubs
{

// The club screens' and dialogs' titles: 16 pt, bold unless told otherwise.
void styleClubTitle(QLabel* label, QFont::Weight weight = QFont::Bold);

} // namespace tarvex::clubs
