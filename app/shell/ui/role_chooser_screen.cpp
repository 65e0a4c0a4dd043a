/*
 * Shows the role cards and carries out the choice made on one. Each card's action holds only a
 * guarded pointer to its context; the controller and display roles replace the navigator's whole
 * stack, while the competition and management cards push a screen on top of it. Sizes derive from
 * one scale factor of the screen's width: relayout() applies it to the header and margins, and
 * layoutCards() places the cards by hand, from relayout() and again whenever the card area alone
 * changes size.
 */
#include "shell/ui/role_chooser_screen.h"

#include "platform/debug_log.h"
#include "shell/controller_session.h"
#include "shell/process_hooks.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/chooser_scale.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/logo_mark.h"
#include "shell/ui/navigator.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/settings_access.h"
#include "shell/ui/shell_icon.h"
#include "shell/ui/text_styles.h"
#include "shell/ui/version_footer.h"

#include <stdexcept>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::shell
{

namespace
{


// The screen of the navigator that holds widget is the top one.
bool isOnTop(const QWidget* widget)
{
    const Navigator* nav = Navigator::of(widget);
    if (nav == nullptr) {
        return false;
    }
    const QWidget* screen = widget;
    // Climbs to the widget whose parent is the navigator itself, the level that top() can be
    // compared with; widget may be the screen or anything inside it. Running out of parents leaves
    // null, which counts as not on top.
    while (screen != nullptr && screen->parentWidget() != nav) {
        screen = screen->parentWidget();
    }
    return screen != nullptr && screen == nav->top();
}

// The guarded pointer is taken by value, so the coroutine keeps its own copy, which turns null if
// the screen is destroyed during one of the two waits.
QCoro::Task<void> chooseDisplayRole(
    QPointer<QWidget> context, AppMode mode, QWidget* (*buildScreen)(const RoleScreens&))
{
    // Fetched before the first wait: the shared pointer keeps the repository alive, so the role is
    // still saved when the screen has gone by then.
    const std::shared_ptr<AppSettingsRepository> settings = appSettingsRepositoryOf(context);
    Navigator* nav = Navigator::of(context);
    co_await endControllerSession(nav != nullptr ? nav->shellRoutes().controllerTeardown : ControllerTeardown {});
    AppSettings record;
    record.appMode = mode;
    try {
        if (!settings) {
            // Sends a missing repository down the same path as a failed save: it is logged, and
            // the navigation below still happens.
            throw std::runtime_error("no settings repository");
        }
        co_await settings->saveAppSettings(record);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[RoleChooser] Could not save appMode=") + toStoredName(mode)
            + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    // The user may have left the screen during the waits, and replaceAll() would then discard the
    // stack they had moved on to.
    if (!context || !isOnTop(context)) {
        co_return;
    }
    // Looked up again, because the pointer found before the waits is a raw one and may no longer
    // be valid.
    if (Navigator* nav = Navigator::of(context)) {
        nav->replaceAll(buildScreen(nav->shellRoutes().roles));
    }
}

} // namespace

void chooseRangeController(QWidget* context)
{
    // The temporary shared pointer lives until the end of this statement, so the hooks outlast the
    // call. Outside a navigator the argument is null.
    activateController(processHooksOf(context).get());
    if (Navigator* nav = Navigator::of(context)) {
        nav->replaceAll(buildControllerSetupScreen(nav->shellRoutes().roles));
    }
}

QCoro::Task<void> chooseLaneDisplay(QWidget* context)
{
    // A QCoro task starts at the call and runs on even when the returned task is dropped, as the
    // card's action does.
    return chooseDisplayRole(QPointer<QWidget>(context), AppMode::display, &buildLaneDisplaySetupScreen);
}

QCoro::Task<void> chooseTvDisplay(QWidget* context)
{
    return chooseDisplayRole(QPointer<QWidget>(context), AppMode::tvDisplay, &buildTvDisplayScreen);
}

QList<RoleCard> RoleChooserScreen::cards(QWidget* context)
{
    // The actions may run long after this call, so they copy a guarded pointer instead of keeping
    // the raw context.
    QPointer<QWidget> where(context);
    // Does nothing once the context is gone or sits in no navigator. The screen is built only
    // after a navigator is found, so none is left without an owner.
    const auto push = [where](QWidget* (*build)(const RoleScreens&)) {
        if (Navigator* nav = where ? Navigator::of(where) : nullptr) {
            nav->push(build(nav->shellRoutes().roles));
        }
    };
    return {
        { QStringLiteral("RANGE\nCONTROLLER"), QStringLiteral("Multi-lane management"),
            QStringLiteral("Configure lanes, manage sessions, control multiple targets"),
            ShellIcon::remoteControl, QColor(0x58, 0xA6, 0xFF),
            [where] {
                if (where) {
                    chooseRangeController(where);
                }
            } },
        { QStringLiteral("LANE\nDISPLAY"), QStringLiteral("Per-lane tablet view"),
            QStringLiteral("Show live scores at firing point, receive commands from controller"),
            ShellIcon::tv, QColor(0x3F, 0xB9, 0x50), [where] { chooseLaneDisplay(where); } },
        { QStringLiteral("TV\nDISPLAY"), QStringLiteral("Leaderboard & big screen"),
            QStringLiteral("Show live rankings on Android TV, monitor or any large display"),
            ShellIcon::liveTv, QColor(0xFF, 0x6B, 0x35), [where] { chooseTvDisplay(where); } },
        { QStringLiteral("COMPE-\nTITIONS"), QStringLiteral("Competition management"),
            QStringLiteral("Create competitions, add events, register players, view results"),
            ShellIcon::trophy, QColor(0xE9, 0x1E, 0x63), [push] { push(&buildCompetitionListScreen); } },
        { QStringLiteral("MANAGE-\nMENT"), QStringLiteral("Club · Coaches · Players"),
            QStringLiteral("Club admin, coach workspace, player profiles, cloud view"), ShellIcon::groups,
            QColor(0xA3, 0x71, 0xF7), [push] { push(&buildAccountHubScreen); } },
    };
}

RoleChooserScreen::RoleChooserScreen(QWidget* parent)
    : QWidget(parent)
    , m_back(new QToolButton(this))
    , m_logo(new LogoMark(48, 38, this))
    , m_brand(new QLabel(QStringLiteral("TARVEX"), this))
    , m_pro(new QLabel(QStringLiteral("PRO"), this))
    , m_cardArea(new QWidget(this))
    , m_footer(new VersionFooter(this))
{
    setObjectName(QStringLiteral("roleChooserScreen"));

    m_back->setObjectName(QStringLiteral("roleChooserBack"));
    m_back->setToolTip(QStringLiteral("Back"));
    m_back->setIcon(shellIcon(ShellIcon::arrowBack, Qt::white, 24));
    m_back->setAutoRaise(true);
    // Keeps the back button out of the tab chain, so the keyboard moves among the cards.
    m_back->setFocusPolicy(Qt::NoFocus);
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this)) {
            nav->pop();
        }
    });
    m_brand->setObjectName(QStringLiteral("roleChooserBrand"));
    m_pro->setObjectName(QStringLiteral("roleChooserPro"));

    auto* brand = new QVBoxLayout;
    brand->setSpacing(0);
    brand->addWidget(m_brand);
    brand->addWidget(m_pro);
    auto* header = new QHBoxLayout;
    header->addWidget(m_back);
    header->addSpacing(8);
    header->addWidget(m_logo);
    header->addLayout(brand);
    header->addStretch();

    // The loop keeps the temporary list alive, so each card can be moved into its view instead of
    // copied.
    for (RoleCard& card : cards(this)) {
        auto* view = new RoleCardView(std::move(card), m_cardArea);
        // The size is read before the append, so the names count from roleCard0 to roleCard4.
        view->setObjectName(QStringLiteral("roleCard%1").arg(m_cards.size()));
        m_cards.append(view);
    }
    // The row keeps its card widths however narrow the window, so it is not a layout.
    m_cardArea->installEventFilter(this);
    for (int i = 1; i < m_cards.size(); ++i) {
        setTabOrder(m_cards[i - 1], m_cards[i]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* body = new QVBoxLayout;
    body->addLayout(header);
    body->addWidget(m_cardArea, 1);
    layout->addLayout(body, 1);
    layout->addWidget(m_footer);
    relayout();
}

double RoleChooserScreen::scaleFactor() const
{
    return chooserScaleFactor(width());
}

int RoleChooserScreen::cardWidth() const
{
    const double f = scaleFactor();
    const double margin = 24 * f;
    const double gap = 16 * f;
    const int count = int(m_cards.size());
    // At a factor of 1 and a width of 1280, five cards share 1280 - 48 - 64 = 1168, or 233 each
    // after truncation. At a width of 500 the share would be 77, and the lower bound of 100
    // applies. The constructor fills m_cards before its first relayout(), so count is not zero
    // there.
    const double available = width() - 2 * margin - gap * (count - 1);
    return int(std::clamp(available / count, double(kMinCardWidth), double(kMaxCardWidth)));
}

void RoleChooserScreen::relayout()
{
    const double f = scaleFactor();
    const int margin = int(24 * f);
    // Item 0 is the body column, which the constructor must add before the footer. Only this inner
    // column gets margins, so the footer keeps the full width.
    if (auto* body = qobject_cast<QVBoxLayout*>(layout()->itemAt(0)->layout())) {
        body->setContentsMargins(margin, int(16 * f), margin, int(8 * f));
    }
    layoutCards();
    const int logo = int(std::clamp(44 * f, 36.0, 110.0));
    m_logo->setFixedSize(logo, logo);
    TextStyle { kDisplayFamily, 400, palette::primary, std::clamp(24 * f, 18.0, 60.0) }.applyTo(m_brand);
    TextStyle { kArialFamily, 300, QColor(255, 255, 255, 179), std::clamp(11 * f, 9.0, 28.0) }.applyTo(m_pro);
    // Read back after applyTo(), so that the spacing is added to the styled font.
    QFont pro = m_pro->font();
    pro.setLetterSpacing(QFont::AbsoluteSpacing, 4 * f);
    m_pro->setFont(pro);
    m_back->setIconSize(QSize(int(24 * f), int(24 * f)));
}

void RoleChooserScreen::layoutCards()
{
    const double f = scaleFactor();
    const int gap = int(16 * f);
    const int cardW = cardWidth();
    const int count = int(m_cards.size());
    // With five cards of 233 and gaps of 16 the row is 1229 wide; in an area of 1232 it starts at
    // 1. A row wider than the area starts at 0 and runs off the right side. The height is 1.3
    // times the width, here 302, unless the area is lower.
    const int rowW = count * cardW + (count - 1) * gap;
    const int cardH = std::min(m_cardArea->height(), int(std::clamp(cardW * 1.3, 140.0, 650.0)));
    const int left = std::max(0, (m_cardArea->width() - rowW) / 2);
    const int top = std::max(0, (m_cardArea->height() - cardH) / 2);
    for (int i = 0; i < count; ++i) {
        m_cards[i]->setGeometry(left + i * (cardW + gap), top, cardW, cardH);
        m_cards[i]->setScale(f);
    }
}

bool RoleChooserScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cardArea && event->type() == QEvent::Resize) {
        // Margins changed in relayout() reach the card area only when the layout next activates,
        // after the cards were placed, so its resize places them again.
        layoutCards();
    }
    return QWidget::eventFilter(watched, event);
}

void RoleChooserScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette::background);
}

void RoleChooserScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void RoleChooserScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus is given on the first show only; later shows leave it where the user had it.
    if (!m_focusGiven && !m_cards.isEmpty()) {
        m_focusGiven = true;
        m_cards.first()->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace tarvex::shell

#include "moc_role_chooser_screen.cpp"
