#pragma once

#include "modes/challenges/trainer_certificate.h"

#include <QWidget>

#include <memory>
#include <optional>

class QPushButton;

namespace tarvex::match_report
{
class AcademyCertificateShare;
}

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::academy
{

// The lane display's certificate page after a challenge run that earned its Olympic certificate:
// the compact card in a capture area, "Share" (off while a share runs) and "Done". The close icon and
// "Done" close the page.
class SoloCertificateScreen : public QWidget
{
    Q_OBJECT

public:
    // The share goes to the actions' share sheet (none: the desktop's own).
    SoloCertificateScreen(const modes::TXTrainerCertificate& certificate, const std::optional<QString>& subtitle,
        std::shared_ptr<shell::SystemActions> actions = nullptr, QWidget* parent = nullptr);

    QWidget* captureArea() const { return m_capture; }

Q_SIGNALS:
    void closeRequested();

private:
    void close();
    void share();

    modes::TXTrainerCertificate m_certificate;
    QWidget* m_capture = nullptr;
    QPushButton* m_shareButton = nullptr;
    match_report::AcademyCertificateShare* m_share = nullptr;
};

} // namespace tarvex::academy
