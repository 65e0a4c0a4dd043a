#pragma once

#include "players/ui/match_report_slot.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>

class QPushButton;

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::match_report
{

// "Congratulations!": the certificate of achievement of a completed match, saved or shared as a PNG
// picture of its card.
class CertificatePage : public QWidget
{
    Q_OBJECT

public:
    // The share goes to the actions' share sheet (none: the desktop's own).
    explicit CertificatePage(players::ui::CertificateRequest request,
        std::shared_ptr<shell::SystemActions> actions = nullptr, QWidget* parent = nullptr);

    // tarvex_certificate_<today as yyyyMMdd>.png in the temporary folder.
    static QString certificateFilePath();
    // "Check out my achievement on Tarvex! <score> in <title>".
    QString shareText() const;
    QWidget* card() const { return m_card; }
    bool isProcessing() const { return m_processing; }

    QCoro::Task<> saveCertificate();
    QCoro::Task<> shareCertificate();

private:
    QCoro::Task<> captureThen(bool share);
    void setProcessing(bool processing);
    // Writes the card's picture; false when the encoder gave nothing. Raises when the file cannot be written.
    bool capture();

    players::ui::CertificateRequest m_request;
    std::shared_ptr<shell::SystemActions> m_actions;
    QWidget* m_card = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_share = nullptr;
    bool m_processing = false;
};

} // namespace tarvex::match_report
