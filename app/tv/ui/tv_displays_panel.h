#pragma once

#include <QPointer>
#include <QWidget>

namespace tarvex::range
{
class WsServer;
}

namespace tarvex::tv
{

// The controller's list of connected TVs: their numbers, roles and playlists.
class TvDisplaysPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TvDisplaysPanel(range::WsServer* server, QWidget* parent = nullptr);
    ~TvDisplaysPanel() override;

private:
    QPointer<range::WsServer> m_server;
};

} // namespace tarvex::tv
