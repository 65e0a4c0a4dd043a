/*
 * Asks for consent to share an athlete's data, writes it through the consent service and tells the
 * waiting caller whether it was saved. showConsentDialog opens the overlay and waits for its
 * result, while the dialog inside closes that overlay with true after a successful write or false
 * on "Not now". The buttons follow from the check box, the guardian fields and the busy flag,
 * which refresh reads together, so a change to any of them has to be followed by a call to it. The
 * service is held by reference and must outlive both the dialog and a write still running.
 */
#include "accounts/clubs/ui/consent_dialog.h"

#include "accounts/clubs/ui/club_title.h"
#include "accounts/clubs/sync_consent_service.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::clubs
{

ConsentDialog::ConsentDialog(shell::ModalOverlay* overlay, bool minor, const QString& name, QString profileId,
    SyncConsentService& consents, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_minor(minor)
    , m_profileId(std::move(profileId))
    , m_consents(consents)
    , m_consented(new QCheckBox(
          minor ? QStringLiteral("I am this athlete's guardian and I consent") : QStringLiteral("I consent to sharing my data"),
          this))
    , m_failure(new QLabel(this))
    , m_notNow(new QPushButton(QStringLiteral("Not now"), this))
    , m_confirm(new QPushButton(QStringLiteral("CONFIRM"), this))
{
    setObjectName(QStringLiteral("consentDialog"));
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(minor ? QStringLiteral("Guardian consent") : QStringLiteral("Data sharing consent"), this);
    title->setObjectName(QStringLiteral("consentTitle"));
    styleClubTitle(title);
    layout->addWidget(title);
    const QString text = name
        + QStringLiteral(
            "'s training sessions, shot data and biometric training data (heart rate, focus) will be "
            "visible to the club and their coach, and synced to Tarvex cloud so it can be viewed from "
            "other devices. Sharing can be switched off any time from this profile.");
    // Rich text only for the line spacing of 1.4; the player's name is shown as typed, never as markup.
    auto* body = new QLabel(QStringLiteral("<div style=\"line-height: 140%;\">") + text.toHtmlEscaped()
            + QStringLiteral("</div>"),
        this);
    body->setObjectName(QStringLiteral("consentBody"));
    body->setTextFormat(Qt::RichText);
    // Gives assistive tools the plain sentence instead of the markup and escapes.
    body->setAccessibleName(text);
    body->setWordWrap(true);
    layout->addWidget(body);
    // The two guardian fields exist only for a minor and stay null otherwise, so other methods
    // must test m_minor before touching them.
    if (minor) {
        layout->addSpacing(16);
        m_guardian = new QLineEdit(this);
        m_guardian->setObjectName(QStringLiteral("consentGuardianName"));
        m_guardian->setPlaceholderText(QStringLiteral("Guardian name"));
        m_relation = new QLineEdit(this);
        m_relation->setObjectName(QStringLiteral("consentGuardianRelation"));
        m_relation->setPlaceholderText(QStringLiteral("Relation (mother / father / guardian)"));
        layout->addWidget(m_guardian);
        layout->addWidget(m_relation);
        connect(m_guardian, &QLineEdit::textChanged, this, &ConsentDialog::refresh);
        connect(m_relation, &QLineEdit::textChanged, this, &ConsentDialog::refresh);
    }
    m_consented->setObjectName(QStringLiteral("consentCheck"));
    layout->addWidget(m_consented);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_notNow->setObjectName(QStringLiteral("consentNotNow"));
    m_notNow->setFlat(true);
    m_confirm->setObjectName(QStringLiteral("consentConfirm"));
    buttons->addWidget(m_notNow);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    m_failure->setObjectName(QStringLiteral("consentFailure"));
    m_failure->setStyleSheet(QStringLiteral("color: #E53935;"));
    m_failure->hide();
    layout->addWidget(m_failure);
    connect(m_consented, &QCheckBox::toggled, this, &ConsentDialog::refresh);
    connect(m_notNow, &QPushButton::clicked, this, [this] { m_overlay->close(false); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    // Sets the first state: the box starts unticked, so CONFIRM starts disabled.
    refresh();
}

void ConsentDialog::refresh()
{
    // For an adult the test stops at the first operand and never reaches the null fields. For a
    // minor both fields need more than blanks.
    const bool guardianGiven = !m_minor
        || (!m_guardian->text().trimmed().isEmpty() && !m_relation->text().trimmed().isEmpty());
    m_confirm->setEnabled(m_consented->isChecked() && !m_busy && guardianGiven);
    m_notNow->setEnabled(!m_busy);
}

// The click handler drops the returned task; the coroutine runs on by itself, so failures have to
// be dealt with in here.
QCoro::Task<> ConsentDialog::confirm()
{
    QPointer<ConsentDialog> self(this);
    // Set before the write starts, so that refresh disables both buttons and a second click cannot
    // start another write.
    m_busy = true;
    m_failure->hide();
    refresh();
    // The dialog may be destroyed while the write is pending, so the service and the profile id
    // are held in the coroutine frame. The guardian's texts are read before the wait begins.
    SyncConsentService& consents = m_consents;
    const QString profileId = m_profileId;
    bool written = false;
    try {
        if (m_minor) {
            co_await consents.recordGuardianConsent(profileId, m_guardian->text().trimmed(), m_relation->text().trimmed());
        } else {
            co_await consents.recordSelfConsent(profileId);
        }
        written = true;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] consent write failed: ") + errorText(e));
    }
    // The guard pointer is tested first, because the members may be read only if the dialog still
    // exists.
    if (!self || !m_overlay || m_overlay->isFinished()) {
        co_return;
    }
    if (written) {
        // The busy flag stays set on success, so the buttons remain disabled while the overlay
        // closes.
        m_overlay->close(true);
        co_return;
    }
    // Cleared before the refresh below, which would otherwise leave the buttons disabled and allow
    // no second try.
    m_busy = false;
    m_failure->setText(QStringLiteral("Could not save the consent. Try again."));
    m_failure->show();
    refresh();
}

QCoro::Task<bool> showConsentDialog(
    QWidget* context, bool minor, QString name, QString profileId, SyncConsentService& consents)
{
    // The lambda copies this pointer; capturing the reference by value would try to copy the
    // service itself.
    SyncConsentService* service = &consents;
    QPointer<shell::ModalOverlay> overlay = shell::openAppDialog(
        context,
        [minor, name, profileId, service](shell::ModalOverlay* shown) -> QWidget* {
            return new ConsentDialog(shown, minor, name, profileId, *service);
        },
        false);
    // Without an overlay nobody was asked, which counts as no consent.
    if (!overlay) {
        co_return false;
    }
    const std::optional<QVariant> answer = co_await overlay->result();
    // An overlay that ends without an answer also gives false.
    co_return answer && answer->toBool();
}

} // namespace tarvex::clubs

#include "moc_consent_dialog.cpp"
