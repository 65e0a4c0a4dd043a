#pragma once

#include "target/firmware_version.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;
class QLabel;
class QPushButton;

namespace tarvex::shell
{
class ProgressSpinner;
}

namespace tarvex::range
{
class ControllerService;
class LaneManager;
} // namespace tarvex::range

namespace tarvex::range::firmware
{

class RangeOtaBatch;

// The range's "Firmware Update" page: the pro-line targets with their firmware status, the image to
// send (checked against its manifest before anything is offered) and the batch's progress.
class RangeFirmwareUpdateScreen : public QWidget
{
    Q_OBJECT

public:
    RangeFirmwareUpdateScreen(std::shared_ptr<ControllerService> controller,
        std::shared_ptr<LaneManager> lanes, std::shared_ptr<RangeOtaBatch> batch, QWidget* parent = nullptr);
    ~RangeFirmwareUpdateScreen() override;

    void toggleTargetSelection(const QString& address);
    void selectAllTargets();
    void selectOutdatedTargets();
    // Takes a chosen file only when a manifest of the same name plus ".json" beside it accepts it.
    void takeFirmwareFile(const QString& path);
    void startRangeFirmwareUpdate();
    const QStringList& selection() const { return m_selection; }

private:
    void pickFirmwareFile();
    void runConfirmed();
    void rebuild();
    void buildTargetList(QVBoxLayout* column);
    void buildProgress(QVBoxLayout* column);
    QString targetLabel(const QString& address) const;

    std::shared_ptr<ControllerService> m_controller;
    std::shared_ptr<LaneManager> m_lanes;
    std::shared_ptr<RangeOtaBatch> m_batch;
    QByteArray m_image;
    QString m_source = QStringLiteral("bundled");
    QString m_imageVersionLabel;
    std::optional<target::FirmwareVersion> m_imageVersion;
    QStringList m_selection;
    bool m_runningView = false;
    QString m_notice;
    QPointer<QWidget> m_body;
    QVBoxLayout* m_layout = nullptr;
    QPushButton* m_back = nullptr;
    // The spinners of the rows under way, by row: the view is laid out anew on every step of the
    // batch, and a spinner made anew each time would never get past the top of its turn.
    QHash<int, QPointer<shell::ProgressSpinner>> m_spinners;
};

} // namespace tarvex::range::firmware
