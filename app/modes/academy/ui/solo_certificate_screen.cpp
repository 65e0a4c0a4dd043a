/*
 * Shows an earned certificate and lets it be shared as seen or closed. The constructor puts the
 * card alone into a capture widget, which share() hands to the share helper along with the
 * certificate's data. The helper reports when a share begins and ends, and the button follows it.
 * Both closing buttons end in close(), which tells listeners first and then leaves the navigator.
 */
#include "modes/academy/ui/solo_certificate_screen.h"

#include "modes/academy/certificate_texts.h"
#include "modes/academy/ui/certificate_card.h"
#include "reports/match_report/ui/academy_certificate_share.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroTask>

namespace tarvex::academy
{

SoloCertificateScreen::SoloCertificateScreen(
    const modes::TXTrainerCertificate& certificate, const std::optional<QString>& subtitle,
    std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : QWidget(parent)
    , m_certificate(certificate)
{
    // The style sheet below finds the page by this name, so the two must change together.
    setObjectName(QStringLiteral("soloCertificateScreen"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#soloCertificateScreen { background: #0B1120; }"));
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    auto* closeIcon = new QToolButton(this);
    closeIcon->setObjectName(QStringLiteral("solo_tx_trainer_certificate_close"));
    // The kit's painted cross in white: the range machine's fonts draw the character in colour or
    // as an empty box.
    closeIcon->setIcon(shell::kitIcon(shell::KitIcon::close, Qt::white, 22));
    closeIcon->setIconSize(QSize(22, 22));
    closeIcon->setToolTip(QStringLiteral("Close"));
    // The button has no caption, so screen readers need this name.
    closeIcon->setAccessibleName(QStringLiteral("Close"));
    closeIcon->setStyleSheet(QStringLiteral("border: none;"));
    connect(closeIcon, &QToolButton::clicked, this, &SoloCertificateScreen::close);
    top->addWidget(closeIcon);
    column->addLayout(top);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(20, 20, 20, 20);
    inner->setSpacing(0);
    // Holds nothing but the card, without margins, so the buttons and the page's padding stay out
    // of the captured area.
    m_capture = new QWidget(body);
    m_capture->setObjectName(QStringLiteral("solo_certificate_capture"));
    auto* captured = new QVBoxLayout(m_capture);
    captured->setContentsMargins(0, 0, 0, 0);
    captured->addWidget(new CertificateCard(certificate, subtitle, m_capture));
    inner->addWidget(m_capture);
    inner->addSpacing(20);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_shareButton = new QPushButton(QStringLiteral("Share"), body);
    m_shareButton->setObjectName(QStringLiteral("solo_tx_trainer_certificate_share"));
    // The kit's share sign in the ink the caption takes on the button's face.
    m_shareButton->ensurePolished();
    m_shareButton->setIcon(
        shell::kitIcon(shell::KitIcon::share, m_shareButton->palette().color(QPalette::ButtonText), 20));
    m_shareButton->setIconSize(QSize(20, 20));
    connect(m_shareButton, &QPushButton::clicked, this, &SoloCertificateScreen::share);
    buttons->addWidget(m_shareButton, 1);
    auto* done = new QPushButton(QStringLiteral("← Done"), body);
    done->setObjectName(QStringLiteral("solo_tx_trainer_certificate_done"));
    connect(done, &QPushButton::clicked, this, &SoloCertificateScreen::close);
    buttons->addWidget(done, 1);
    inner->addLayout(buttons);
    inner->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    m_share = new match_report::AcademyCertificateShare(this, 1, std::move(actions));
    // Keeps a second share from being started while one is running.
    connect(m_share, &match_report::AcademyCertificateShare::sharingChanged, this,
        [this](bool sharing) { m_shareButton->setEnabled(!sharing); });
}

// Hides QWidget::close(), so the buttons run this method and the page leaves by the navigator
// instead of merely being hidden.
void SoloCertificateScreen::close()
{
    // Sent before pop(), which may destroy the page, and also when there is no navigator to leave.
    Q_EMIT closeRequested();
    if (shell::Navigator* navigator = shell::Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop();
    }
}

void SoloCertificateScreen::share()
{
    // Filled from the page's own copy of the certificate, so sharing does not depend on the
    // caller's object still existing.
    match_report::AcademyAchievement achievement;
    achievement.title = certificateTitle(m_certificate);
    achievement.eventType = m_certificate.eventType;
    achievement.achievedAt = m_certificate.achievementDate;
    // The guarded pointer turns null if the page goes away during the share. Nothing is done with
    // the end of the task, hence the empty callback.
    QCoro::connect(m_share->shareAcademyCertificate(achievement, QPointer<QWidget>(m_capture)), this, [] {});
}

} // namespace tarvex::academy

#include "moc_solo_certificate_screen.cpp"
