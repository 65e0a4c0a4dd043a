#pragma once

#include "range/display_link/lane_biometrics_hub.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace tarvex::range
{

// Every live headband value of one lane, following the hub while open; "CLOSE" ends it.
class LaneBiometricsPanel : public QWidget
{
    Q_OBJECT

public:
    LaneBiometricsPanel(LaneBiometricsHub& hub, int lane, std::optional<QString> shooterName,
        std::function<void()> close, QWidget* parent = nullptr);

    QString titleText() const;
    // The rows shown, as "label: value", in order.
    QStringList rowTexts() const;

private:
    void rebuild();

    QPointer<LaneBiometricsHub> m_hub;
    int m_lane;
    std::optional<QString> m_shooter;
    QLabel* m_title;
    QWidget* m_body;
    QVBoxLayout* m_rows;
};

// Opens the lane's panel over the window of context.
void showLaneBiometricsPanel(QWidget* context, LaneBiometricsHub& hub, int lane, const std::optional<QString>& shooterName);

} // namespace tarvex::range
