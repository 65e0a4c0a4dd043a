/*
 * Shares an Academy certificate as a picture with a text, one share at a time for each object. The
 * coroutine raises the sharing flag, captures the view as PNG, writes it to a fixed path in the
 * temporary folder and hands path and text to the share sheet. After a successful share it waits
 * before removing the picture. An exception on the way ends in a red snack bar. The flag drops
 * last, so listeners of sharingChanged see it raised through that whole wait.
 */
#include "reports/match_report/ui/academy_certificate_share.h"
#include "platform/exported_file.h"

#include "platform/paths.h"
#include "reports/match_report/ui/report_share.h"
#include "shell/system_actions.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <QCoroTimer>

#include <stdexcept>

namespace tarvex::match_report
{

std::optional<QByteArray> captureAcademyCertificate(QWidget* view)
{
    // A hidden or zero-sized view has no laid-out picture to give, so the answer is none and the
    // caller turns that into its error. The null test comes first because the others read the
    // widget.
    if (view == nullptr || !view->isVisible() || view->width() <= 0 || view->height() <= 0) {
        return std::nullopt;
    }
    return renderWidgetPng(view, 2.0);
}

QString academyCertificatePicturePath()
{
    // A fixed name: a share that is cancelled leaves one picture behind, not one per attempt.
    return Paths::temporary() + QStringLiteral("/certificate_academy.png");
}

QString academyCertificateShareText(const AcademyAchievement& achievement)
{
    const QString text = QStringLiteral("🏆 ") + achievement.title + QStringLiteral("\n\n")
        + training::eventFullName(achievement.eventType) + QStringLiteral("\nAchieved: ")
        + achievement.achievedAt.date().toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral("\n\nGenerated with Tarvex VE Divodavodo Academy");
    return text.trimmed();
}

AcademyCertificateShare::AcademyCertificateShare(QWidget* screen, int generation,
    std::shared_ptr<shell::SystemActions> actions, std::chrono::milliseconds keepAfterShare)
    : QObject(screen)
    , m_screen(screen)
    , m_generation(generation)
    , m_actions(shell::orDesktopSystemActions(std::move(actions)))
    , m_keepAfterShare(keepAfterShare)
{
}

void AcademyCertificateShare::setSharing(bool sharing)
{
    m_sharing = sharing;
    Q_EMIT sharingChanged(sharing);
}

QCoro::Task<> AcademyCertificateShare::shareAcademyCertificate(
    AcademyAchievement achievement, QPointer<QWidget> view, QPointer<QWidget> tapped)
{
    // A second call while one is running ends at once: both would write the same file, and the
    // first would remove it under the second.
    if (m_sharing) {
        co_return;
    }
    // The coroutine can outlive this object, which is a child of the screen. After a wait, members
    // may be touched only once self has been tested.
    QPointer<AcademyCertificateShare> self(this);
    setSharing(true);
    std::optional<QString> shared;
    try {
        std::optional<QRectF> origin;
        if (m_generation >= 2) {
            origin = shareOriginRect(tapped);
            if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(m_screen)) {
                // Led by the kit's painted refresh sign in the bar's ink: the range machine's fonts
                // draw the circle arrow character in colour or as an empty box.
                messenger->showSnackBarWithPicture(QStringLiteral("Preparing certificate..."),
                    QColor(QStringLiteral("#2563EB")), 2000, [](const QColor& ink) {
                        return shell::kitIcon(shell::KitIcon::refresh, ink, 18).pixmap(18, 18);
                    });
            }
            // The capture holds the thread, so these waits first give the event loop its turns to
            // paint the snack bar.
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!self || !m_screen) {
                co_return;
            }
        } else if (m_screen && m_screen->isVisible() && m_screen->width() > 0 && m_screen->height() > 0) {
            origin = QRectF(m_screen->mapToGlobal(QPoint(0, 0)), QSizeF(m_screen->size()));
        } else {
            origin = QRectF();
        }
        const std::optional<QByteArray> picture = captureAcademyCertificate(view);
        if (!picture) {
            throw std::runtime_error("Exception: Failed to capture certificate image");
        }
        const QString path = academyCertificatePicturePath();
        writeExportedFile(path, *picture);
        const QString status
            = shareFiles(m_actions, { path }, academyCertificateShareText(achievement), achievement.title, origin);
        if (status == QLatin1String("success")) {
            shared = path;
        }
    } catch (const std::exception& error) {
        if (self && m_screen) {
            if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(m_screen)) {
                messenger->showSnackBar(
                    QStringLiteral("Failed to share certificate: ") + QString::fromUtf8(error.what()),
                    QColor(QStringLiteral("#DC2626")), 4000);
            }
        }
    }
    // Only the status "success" sets the path. The picture then stays for m_keepAfterShare, 2
    // seconds by default, and is removed even when the screen has closed meanwhile, because the
    // path is a local of the coroutine.
    if (shared) {
        co_await QCoro::sleepFor(m_keepAfterShare);
        QFile::remove(*shared);
    }
    if (self && m_screen) {
        setSharing(false);
    }
}

} // namespace tarvex::match_report

#include "moc_academy_certificate_share.cpp"
