#pragma once

#include "target/lane_bio_status.h"
#include "target/shot_bio_snapshot.h"
#include "display_protocol/tv_view_data.h"

#include <QWidget>

#include <optional>

namespace tarvex::tv
{

// The TV records' biometric values in the form the shared biometric block takes.
target::LaneBioStatus tvBioForBlock(const display_protocol::LaneBioStatus& bio);
target::ShotBioSnapshot tvShotBioForBlock(const display_protocol::ShotBioSnapshot& shot);

// The compact focus (and heart rate) of one row: a focus bar with its figure, then the heart rate.
class TvBioChip : public QWidget
{
public:
    TvBioChip(std::optional<display_protocol::LaneBioStatus> bio, double base, QWidget* parent = nullptr);

    // The figures as shown: focus, then the heart rate when there is one.
    QStringList figures() const;
    // How much of the focus bar is filled, 0 to 1; 0 without readings.
    double barShare() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<display_protocol::LaneBioStatus> m_bio;
    double m_base;
};

// The tile's chip for bio at base size, made anew when there is none or the size changed.
TvBioChip* tvKeepBioChip(TvBioChip*& chip, double& chipBase,
    const std::optional<display_protocol::LaneBioStatus>& bio, double base, QWidget* tile);

} // namespace tarvex::tv
