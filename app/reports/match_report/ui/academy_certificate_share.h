#pragma once

#include "training/event_type.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QWidget;

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::match_report
{

// What an Academy certificate shares about its achievement.
struct AcademyAchievement {
    QString title {};
    training::EventType eventType = training::EventType::airPistol10m;
    QDateTime achievedAt {};
};

// The laid-out certificate view as PNG at pixel ratio 2; none when it is not on screen.
std::optional<QByteArray> captureAcademyCertificate(QWidget* view);
// The one picture file of a share in the temporary folder; the next share writes over it.
QString academyCertificatePicturePath();
// "🏆 <title>", "", the event name, "Achieved: yyyy-MM-dd", "", "Generated with Tarvex VE Divodavodo Academy".
QString academyCertificateShareText(const AcademyAchievement& achievement);

// The share of an Academy certificate screen: its picture in the temporary folder and its text to the
// share sheet, one share at a time. The Academy's certificate screens own one each.
class AcademyCertificateShare : public QObject
{
    Q_OBJECT

public:
    // generation 1: the certificate screen's "Share" button; 2: the share action of the newer view. The
    // share goes to the actions' share sheet (none: the desktop's own).
    AcademyCertificateShare(QWidget* screen, int generation, std::shared_ptr<shell::SystemActions> actions,
        std::chrono::milliseconds keepAfterShare = std::chrono::seconds(2));

    bool isSharing() const { return m_sharing; }
    // tapped: the control the second generation anchors the share sheet at.
    QCoro::Task<> shareAcademyCertificate(
        AcademyAchievement achievement, QPointer<QWidget> view, QPointer<QWidget> tapped = {});

Q_SIGNALS:
    void sharingChanged(bool sharing);

private:
    void setSharing(bool sharing);

    QPointer<QWidget> m_screen;
    int m_generation;
    std::shared_ptr<shell::SystemActions> m_actions;
    std::chrono::milliseconds m_keepAfterShare;
    bool m_sharing = false;
};

} // namespace tarvex::match_report
