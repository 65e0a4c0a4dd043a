#pragma once

#include <QByteArray>

namespace tarvex::range
{

// The operations monitor page served for every HTTP request on the display
// link port: one self-contained document that connects back by WebSocket as
// an operations TV and draws each ops_update. Every text goes in as plain text.
const QByteArray& opsPageHtml();

} // namespace tarvex::range
