#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace tarvex::finals
{

class FinalsSessionService;

// The console's grid of the finalists' targets; a tap opens that lane's view.
class LaneTargetsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit LaneTargetsPanel(std::shared_ptr<FinalsSessionService> session, QWidget* parent = nullptr);
    ~LaneTargetsPanel() override;

    // The live control's zoom switch; the tiles and the lane view follow it.
    void setAutoZoom(bool on);
    bool autoZoom() const { return m_autoZoom; }

private:
    std::shared_ptr<FinalsSessionService> m_session;
    bool m_autoZoom = true;
};

} // namespace tarvex::finals
