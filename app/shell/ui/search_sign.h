#pragma once

class QAction;
class QLineEdit;

namespace tarvex::shell
{

// Puts the kit's magnifier in front of a search field, in the muted ink that reads on the theme's
// fields; the stock style's drawings are dark on dark. The sign is named "searchSign".
QAction* addSearchSign(QLineEdit* field);

} // namespace tarvex::shell
