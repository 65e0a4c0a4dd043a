#pragma once

class QAction;
class QColor;
class QLineEdit;

namespace tarvex::shell
{

// Puts the kit's magnifier in front of a search field, in the muted ink that reads on the theme's
// fields; the stock style's drawings are dark on dark. The sign is named "searchSign".
QAction* addSearchSign(QLineEdit* field);
// The same in the given ink, for a field on another face (a dialog's lighter field).
QAction* addSearchSign(QLineEdit* field, const QColor& ink);

} // namespace tarvex::shell
