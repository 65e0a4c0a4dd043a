/*
 * Builds a stack of three sign-in pages and runs each sign-in as a coroutine against the shared
 * auth service. An action sets a busy flag for the wait, and refresh() carries the state fields
 * over to the widgets after each change. Google and phone sign-ins end in handleOutcome(), which
 * shows a failure with a Retry, reports an account conflict, or offers a shooter link, starts the
 * sync and closes the screen. The e-mail path stops at its "Check your email" step. The screen can
 * be destroyed during a wait, so the coroutines test a QPointer before they touch members again.
 */
#include "accounts/ui/sign_in_screen.h"

#include "accounts/account_sync_coordinator.h"
#include "accounts/auth_gateway.h"
#include "accounts/auth_service.h"
#include "accounts/ui/account_icons.h"
#include "accounts/ui/account_top_bar.h"
#include "accounts/ui/shooter_link.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/own_font.h"
#include "shell/ui/provider_button.h"
#include "shell/ui/shell_icon.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvex::accounts
{

namespace
{

const QColor kFailureRed { 0xD3, 0x2F, 0x2F };
// The failure message stays until Retry or a dismissal.
constexpr int kUntilDismissedMs = 24 * 60 * 60 * 1000;

// A pointSize of 0 keeps the label's default size, and with bold also false the font is not
// touched at all. The title passes 22 and true and takes both branches; the grey hint lines pass 0
// and false and change only the colour.
QLabel* textLine(const QString& text, QWidget* parent, int pointSize = 0, bool bold = false,
    const char* colour = "#E5E7EB")
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    if (pointSize > 0 || bold) {
        QFont font = label->font();
        if (pointSize > 0) {
            font.setPointSize(pointSize);
        }
        font.setBold(bold);
        shell::setOwnFont(label, font);
    }
    return label;
}

// Hands back two things: the page as the result and its layout through the reference parameter, so
// that the builders can go on adding rows. The page owns the layout.
QWidget* column(QWidget* parent, QVBoxLayout*& layout)
{
    auto* page = new QWidget(parent);
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(12);
    return page;
}

// A plain button among the provider buttons writes in their label's size and weight and stands as
// tall as its neighbour: the application's button style drew it larger and bolder than the buttons
// beside it, as if it were the one choice to take.
void matchProviderButton(QPushButton* button, QPushButton* neighbour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { font-size: 14px; font-weight: 400; }"));
    // "Change number" has no provider button beside it and passes nullptr, so it gets the font
    // rule and keeps its own height.
    if (neighbour != nullptr) {
        // A size hint depends on the style, and Qt applies a style sheet when the widget is
        // polished, normally at its first show. Polishing here makes the hint read below the final
        // one.
        neighbour->ensurePolished();
        button->ensurePolished();
        button->setMinimumHeight(neighbour->sizeHint().height());
        button->setMaximumHeight(neighbour->sizeHint().height());
    }
}

} // namespace

// m_auth is copied from the member m_services, since the parameter has been moved from by then.
// This relies on m_services being declared before m_auth, as members are initialised in
// declaration order.
SignInScreen::SignInScreen(AccountScreenServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_auth(m_services.auth)
{
    setObjectName(QStringLiteral("signInScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_back = addAccountTopBar(this, layout, QStringLiteral("Sign in"), QStringLiteral("signInBack"));
    connect(m_back, &QPushButton::clicked, this, &SignInScreen::goBack);

    m_pages = new QStackedWidget(this);
    // refresh() uses the SubPage value as the page index, so the pages must be added in enum
    // order: main 0, phone 1, email 2. The build functions also create the widgets that refresh()
    // dereferences, so the first refresh() has to come after them.
    m_pages->addWidget(buildMainPage());
    m_pages->addWidget(buildPhonePage());
    m_pages->addWidget(buildEmailPage());
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_pages);
    layout->addWidget(scroll, 1);
    refresh();
}

SignInScreen::~SignInScreen() = default;

QWidget* SignInScreen::buildMainPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(this, layout);
    page->setObjectName(QStringLiteral("signInMainPage"));
    auto* icon = new QLabel(page);
    icon->setPixmap(
        shell::shellIcon(shell::ShellIcon::targetCross, QColor(0xD2, 0x99, 0x22), 64).pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(icon);
    layout->addWidget(textLine(QStringLiteral("Tarvex Pro"), page, 22, true));
    layout->addWidget(textLine(
        QStringLiteral("Sign in to sync your training data across devices."), page, 0, false, "#8B93A1"));
    layout->addSpacing(16);
    // The click drops the task that googleSignIn() returns. A QCoro task starts at once and runs
    // on without its handle, so the sign-in continues after the lambda has ended.
    m_google = new shell::ProviderButton(
        QStringLiteral("Continue with Google"),
        accountIcon(AccountIcon::google, shell::ProviderButton::ink(), shell::ProviderButton::kIconSize),
        false, [this] { googleSignIn(); }, nullptr, page);
    m_google->setObjectName(QStringLiteral("signInGoogle"));
    layout->addWidget(m_google);
    auto* phone = new shell::ProviderButton(
        QStringLiteral("Continue with Phone"),
        accountIcon(AccountIcon::phone, shell::ProviderButton::ink(), shell::ProviderButton::kIconSize),
        false, [this] { showSubPage(SubPage::phone); }, nullptr, page);
    phone->setObjectName(QStringLiteral("signInPhone"));
    layout->addWidget(phone);
    auto* divider = new QHBoxLayout;
    auto line = [page] {
        auto* rule = new QFrame(page);
        rule->setFrameShape(QFrame::HLine);
        rule->setStyleSheet(QStringLiteral("color: #374151;"));
        return rule;
    };
    divider->addWidget(line(), 1);
    divider->addWidget(textLine(QStringLiteral("or"), page, 0, false, "#8B93A1"));
    divider->addWidget(line(), 1);
    layout->addLayout(divider);
    auto* email = new QPushButton(QStringLiteral("Continue with Email"), page);
    email->setObjectName(QStringLiteral("signInEmail"));
    email->setProperty("outlined", true);
    email->setIcon(accountIcon(AccountIcon::email, QColor(0xD2, 0x99, 0x22), shell::ProviderButton::kIconSize));
    email->setIconSize(QSize(shell::ProviderButton::kIconSize, shell::ProviderButton::kIconSize));
    connect(email, &QPushButton::clicked, this, [this] { showSubPage(SubPage::email); });
    // m_google has to exist by this point, because its size hint sets the height of the e-mail
    // button.
    matchProviderButton(email, m_google);
    layout->addWidget(email);
    layout->addStretch();
    return page;
}

QWidget* SignInScreen::buildPhonePage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(this, layout);
    page->setObjectName(QStringLiteral("signInPhonePage"));
    layout->addStretch();
    layout->addWidget(textLine(QStringLiteral("Enter your phone number"), page, 18, true));
    layout->addWidget(
        textLine(QStringLiteral("We'll send a one-time code to verify."), page, 0, false, "#8B93A1"));
    // The steps go in by PhoneStep order, enterPhone 0 and enterCode 1, because refresh() uses the
    // enum value as the index here too.
    m_phoneSteps = new QStackedWidget(page);

    auto* enterPhone = new QWidget(m_phoneSteps);
    auto* phoneLayout = new QVBoxLayout(enterPhone);
    m_phoneField = new QLineEdit(enterPhone);
    m_phoneField->setObjectName(QStringLiteral("signInPhoneField"));
    m_phoneField->setPlaceholderText(QStringLiteral("+1 555 010 0000"));
    m_phoneField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_sendCode = new shell::ProviderButton(
        QStringLiteral("Send Code"), QIcon(), false, [this] { sendCode(); }, nullptr, enterPhone);
    m_sendCode->setObjectName(QStringLiteral("signInSendCode"));
    phoneLayout->addWidget(m_phoneField);
    phoneLayout->addWidget(m_sendCode);
    m_phoneSteps->addWidget(enterPhone);

    auto* enterCode = new QWidget(m_phoneSteps);
    auto* codeLayout = new QVBoxLayout(enterCode);
    codeLayout->addWidget(textLine(QStringLiteral("Enter the 6-digit code"), enterCode));
    m_codeField = new QLineEdit(enterCode);
    m_codeField->setObjectName(QStringLiteral("signInCodeField"));
    m_codeField->setPlaceholderText(QStringLiteral("------"));
    // Longer input is cut to six characters, so a pasted 1234567 becomes 123456. A shorter code is
    // not held back: checkCode() turns away only an empty one.
    m_codeField->setMaxLength(6);
    m_codeField->setAlignment(Qt::AlignCenter);
    m_codeField->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont codeFont = m_codeField->font();
    codeFont.setPointSize(22);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    shell::setOwnFont(m_codeField, codeFont);
    m_verify = new shell::ProviderButton(
        QStringLiteral("Verify"), QIcon(), false, [this] { checkCode(); }, nullptr, enterCode);
    m_verify->setObjectName(QStringLiteral("signInVerify"));
    auto* change = new QPushButton(QStringLiteral("Change number"), enterCode);
    change->setObjectName(QStringLiteral("signInChangeNumber"));
    change->setFlat(true);
    // Keeps the typed number so that it can be corrected, but drops the code typed for it.
    // m_verification stays until sendCode() replaces it.
    connect(change, &QPushButton::clicked, this, [this] {
        m_phoneStep = PhoneStep::enterPhone;
        m_codeField->clear();
        refresh();
    });
    matchProviderButton(change, nullptr);
    codeLayout->addWidget(m_codeField);
    codeLayout->addWidget(m_verify);
    codeLayout->addWidget(change);
    m_phoneSteps->addWidget(enterCode);
    layout->addWidget(m_phoneSteps);
    layout->addStretch();
    return page;
}

QWidget* SignInScreen::buildEmailPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(this, layout);
    page->setObjectName(QStringLiteral("signInEmailPage"));
    m_emailSteps = new QStackedWidget(page);

    auto* entry = new QWidget(m_emailSteps);
    auto* entryLayout = new QVBoxLayout(entry);
    entryLayout->addWidget(textLine(QStringLiteral("Enter your email"), entry, 18, true));
    entryLayout->addWidget(
        textLine(QStringLiteral("We'll send a passwordless sign-in link."), entry, 0, false, "#8B93A1"));
    m_emailField = new QLineEdit(entry);
    m_emailField->setObjectName(QStringLiteral("signInEmailField"));
    m_emailField->setPlaceholderText(QStringLiteral("you@example.com"));
    m_emailField->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText);
    m_sendLink = new shell::ProviderButton(
        QStringLiteral("Send Sign-in Link"), QIcon(), false, [this] { sendLink(); }, nullptr, entry);
    m_sendLink->setObjectName(QStringLiteral("signInSendLink"));
    entryLayout->addWidget(m_emailField);
    entryLayout->addWidget(m_sendLink);
    m_emailSteps->addWidget(entry);

    // Index 1 of m_emailSteps, shown while m_linkSent is true; the entry form above is index 0.
    // The step has no button of its own and is left through the top bar, where goBack() resets
    // m_linkSent.
    auto* sent = new QWidget(m_emailSteps);
    sent->setObjectName(QStringLiteral("signInLinkSent"));
    auto* sentLayout = new QVBoxLayout(sent);
    auto* mark = new QLabel(sent);
    mark->setObjectName(QStringLiteral("signInLinkSentIcon"));
    mark->setPixmap(accountIcon(AccountIcon::mailRead, QColor(0x22, 0xC5, 0x5E), 64).pixmap(64, 64));
    mark->setFixedSize(64, 64);
    sentLayout->addWidget(mark, 0, Qt::AlignHCenter);
    sentLayout->addWidget(textLine(QStringLiteral("Check your email"), sent, 18, true));
    sentLayout->addWidget(
        textLine(QStringLiteral("We sent a sign-in link to your email.\nOpen it on this device to continue."),
            sent, 0, false, "#8B93A1"));
    m_emailSteps->addWidget(sent);
    layout->addStretch();
    layout->addWidget(m_emailSteps);
    layout->addStretch();
    return page;
}

// Methods change the state fields and then call this. A stack index set directly on a widget would
// be overwritten by the next call.
void SignInScreen::refresh()
{
    m_pages->setCurrentIndex(static_cast<int>(m_subPage));
    m_phoneSteps->setCurrentIndex(static_cast<int>(m_phoneStep));
    m_emailSteps->setCurrentIndex(m_linkSent ? 1 : 0);
    m_back->setToolTip(
        m_subPage == SubPage::main ? QStringLiteral("Back") : QStringLiteral("Sign-in options"));
    m_google->setBusy(m_googleBusy);
    // Sending a code and checking it share m_phoneBusy, so both buttons show busy together and
    // neither request can start during the other.
    m_sendCode->setBusy(m_phoneBusy);
    m_verify->setBusy(m_phoneBusy);
    m_sendLink->setBusy(m_emailBusy);
}

void SignInScreen::showSubPage(SubPage page)
{
    m_subPage = page;
    refresh();
}

void SignInScreen::goBack()
{
    if (m_subPage == SubPage::main) {
        if (auto* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
        return;
    }
    // From a sub-page, back goes up one level and resets both step fields, so the phone and e-mail
    // pages open at their first step again. The busy flags are left alone, since a request already
    // sent runs on and must still block a second one.
    m_subPage = SubPage::main;
    m_phoneStep = PhoneStep::enterPhone;
    m_linkSent = false;
    refresh();
}

// Without a SnackBarMessenger to be found from this widget the text is dropped. The message lasts
// 4000 ms, unlike the one with Retry in handleOutcome().
void SignInScreen::showError(const QString& text)
{
    if (auto* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, kFailureRed, 4000);
    }
}

QCoro::Task<> SignInScreen::sendLink()
{
    if (!m_auth || m_emailBusy) {
        co_return;
    }
    const QString email = m_emailField->text().trimmed();
    if (email.isEmpty()) {
        co_return;
    }
    // self turns null when the screen is destroyed. auth is a copy held in the coroutine frame, so
    // the service outlives the wait even if the screen and its m_auth are gone. The other request
    // coroutines do the same.
    QPointer<SignInScreen> self(this);
    std::shared_ptr<AuthService> auth = m_auth;
    m_emailBusy = true;
    refresh();
    const bool sent = co_await auth->sendEmailLink(email);
    if (!self) {
        co_return;
    }
    m_emailBusy = false;
    // A failed send writes false, which keeps the address form and its text in view for another
    // try.
    m_linkSent = sent;
    refresh();
    if (!sent) {
        showError(QStringLiteral("Could not send the sign-in link. Try again."));
    }
}

QCoro::Task<> SignInScreen::sendCode()
{
    if (!m_auth || m_phoneBusy) {
        co_return;
    }
    const QString phone = m_phoneField->text().trimmed();
    if (phone.isEmpty()) {
        co_return;
    }
    QPointer<SignInScreen> self(this);
    std::shared_ptr<AuthService> auth = m_auth;
    m_phoneBusy = true;
    refresh();
    std::optional<PhoneVerification> verification;
    // A throw and an empty result end the same way: verification stays empty, and the code below
    // clears the busy flag, stays on the number step and shows the message.
    try {
        verification = co_await auth->startPhoneVerification(phone);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[AuthService] phone verification failed: ") + errorText(e));
    }
    if (!self) {
        co_return;
    }
    m_phoneBusy = false;
    if (verification) {
        // Stored only on success, so a failed request leaves an earlier verification in place.
        m_verification = verification;
        m_phoneStep = PhoneStep::enterCode;
    }
    refresh();
    if (!verification) {
        showError(QStringLiteral("Could not send OTP. Check the number and try again."));
    }
}

QCoro::Task<> SignInScreen::checkCode()
{
    // m_verification comes from a successful sendCode(); without it the call returns silently. It
    // is kept after the attempt, so a second click or Retry uses it again.
    if (!m_auth || m_phoneBusy || !m_verification) {
        co_return;
    }
    const QString code = m_codeField->text().trimmed();
    if (code.isEmpty()) {
        co_return;
    }
    QPointer<SignInScreen> self(this);
    std::shared_ptr<AuthService> auth = m_auth;
    m_phoneBusy = true;
    refresh();
    const AuthOutcome outcome = co_await auth->signInWithPhoneCode(*m_verification, code);
    if (!self) {
        co_return;
    }
    // Cleared before the outcome is handled, because handleOutcome() can wait on a dialog for as
    // long as the user takes.
    m_phoneBusy = false;
    refresh();
    co_await handleOutcome(outcome, QStringLiteral("Phone"));
}

QCoro::Task<> SignInScreen::googleSignIn()
{
    if (!m_auth || m_googleBusy) {
        co_return;
    }
    QPointer<SignInScreen> self(this);
    std::shared_ptr<AuthService> auth = m_auth;
    m_googleBusy = true;
    refresh();
    const AuthOutcome outcome = co_await auth->signInWithGoogle();
    if (!self) {
        co_return;
    }
    m_googleBusy = false;
    refresh();
    // The label is shown to the user and also compared in retry(), which knows "Google" and
    // "Phone". A different spelling here would leave Retry without effect.
    co_await handleOutcome(outcome, QStringLiteral("Google"));
}

// notKept was fixed when the failure message appeared, which can be long before Retry is pressed,
// so the gateway is asked again whether it still holds the sign-in. If not, the whole sign-in runs
// again. label comes by value because the coroutine can outlast the click handler that passed it.
QCoro::Task<> SignInScreen::retry(QString label, bool notKept)
{
    QPointer<SignInScreen> self(this);
    std::shared_ptr<AuthService> auth = m_auth;
    if (!auth) {
        co_return;
    }
    // The service accepted the sign-in and only the store failed: keeping it again asks nothing of the
    // service, whose one-time code is spent by now.
    if (notKept && auth->gateway().hasUnkeptSignIn()) {
        const bool kept = co_await auth->gateway().keepUnkeptSignIn();
        if (!self) {
            co_return;
        }
        // Another failure to keep brings up a message with a new Retry, while success goes on to
        // the shooter link just as a first attempt would.
        co_await handleOutcome(kept ? AuthOutcome::ok : AuthOutcome::failed, label);
        co_return;
    }
    if (label == u"Google") {
        co_await googleSignIn();
    } else if (label == u"Phone") {
        // Reads the code field anew, so a code corrected before Retry is the one sent.
        co_await checkCode();
    }
}

// failed and mergeRequired return early and leave the screen open; other outcomes run on below.
// That part dereferences m_auth, which the callers have tested before asking the service.
QCoro::Task<> SignInScreen::handleOutcome(AuthOutcome outcome, QString label)
{
    QPointer<SignInScreen> self(this);
    if (outcome == AuthOutcome::failed) {
        if (auto* messenger = shell::SnackBarMessenger::of(this)) {
            // Picks the message and, captured by the action below, also what Retry does: keep the
            // accepted sign-in or start over.
            const bool notKept = m_auth && m_auth->gateway().lastSignInNotKept();
            const QString text = notKept ? label
                    + QStringLiteral(" sign-in could not be kept: the system's secret store is locked or did "
                                     "not answer. Unlock it and try again.")
                                         : label + QStringLiteral(" sign-in failed. Please try again.");
            // The message can outlive the screen, so the action captures the guarded pointer and
            // tests it before the call.
            messenger->showSnackBarWithAction(
                text, kFailureRed, kUntilDismissedMs, QStringLiteral("Retry"), [self, label, notKept] {
                    if (self) {
                        self->retry(label, notKept);
                    }
                });
        }
        co_return;
    }
    if (outcome == AuthOutcome::mergeRequired) {
        // Nothing touches the screen after this wait, so self needs no test. The label completes
        // the sentence, as in "This Google account is already linked to another Tarvex account."
        co_await shell::showAppDialog(this, [label](shell::ModalOverlay* overlay) -> QWidget* {
            auto* dialog = new QWidget;
            dialog->setObjectName(QStringLiteral("accountExistsDialog"));
            auto* layout = new QVBoxLayout(dialog);
            auto* title = new QLabel(QStringLiteral("Account already exists"), dialog);
            title->setObjectName(QStringLiteral("accountExistsTitle"));
            QFont font = title->font();
            font.setBold(true);
            font.setPointSize(16);
            shell::setOwnFont(title, font);
            auto* text = new QLabel(QStringLiteral("This ") + label
                    + QStringLiteral(" account is already linked to another Tarvex account. Account merge is "
                                     "coming soon."),
                dialog);
            text->setObjectName(QStringLiteral("accountExistsText"));
            text->setWordWrap(true);
            auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
            ok->setObjectName(QStringLiteral("accountExistsOk"));
            ok->setFlat(true);
            QObject::connect(ok, &QPushButton::clicked, dialog, [overlay] { overlay->close(QVariant()); });
            layout->addWidget(title);
            layout->addWidget(text);
            layout->addWidget(ok, 0, Qt::AlignRight);
            return dialog;
        });
        co_return;
    }
    std::shared_ptr<AuthService> auth = m_auth;
    const AuthState state = auth->state();
    if (state.signedIn()) {
        try {
            co_await offerShooterLink(
                this, m_services.links, m_services.players, state.user->email, state.user->uid, false);
        } catch (const std::exception& e) {
            // Uses no member, so it may run after the screen is gone. A failed read or tie ends
            // the method: nothing undoes the sign-in, but no sync starts, signedIn is not emitted
            // and the screen stays open.
            debugPrint(QStringLiteral("[AuthService] shooter link failed: ") + errorText(e));
            co_return;
        }
        if (!self) {
            co_return;
        }
        // m_services.sync may be unset, in which case nullptr is passed on. The call is not
        // awaited before the screen closes.
        AccountSyncCoordinator::startSyncAll(m_services.sync ? m_services.sync() : nullptr);
    }
    if (!self) {
        co_return;
    }
    // Emitted before the pop, so listeners run while the screen is still in place.
    Q_EMIT signedIn();
    if (auto* nav = shell::Navigator::of(this)) {
        nav->pop();
    }
}

} // namespace tarvex::accounts

#include "moc_sign_in_screen.cpp"
