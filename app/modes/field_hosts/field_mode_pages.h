#pragma once

namespace tarvex::field
{

// Puts the field pages (result pages and the TX Finals standings) into the desktop field modes' presenter.
void installFieldModePages();

} // namespace tarvex::field
