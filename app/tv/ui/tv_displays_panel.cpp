/*
 * Names the panel and keeps the server in a QPointer, which turns null when the server is
 * destroyed.
 */
#include "tv/ui/tv_displays_panel.h"

#include "range/display_link/ws_server.h"

namespace tarvex::tv
{

TvDisplaysPanel::TvDisplaysPanel(range::WsServer* server, QWidget* parent)
    : QWidget(parent)
    , m_server(server)
{
    setObjectName(QStringLiteral("tvDisplaysPanel"));
}

TvDisplaysPanel::~TvDisplaysPanel() = default;

} // namespace tarvex::tv
