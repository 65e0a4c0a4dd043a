/*
 * Lays out two doors above a version footer, with an account control floating over them. The
 * constructor gets both door specs from doors(), hands them to the chooser together with the
 * ticker and shot sound, and lets the layout manage just the chooser and the footer. The account
 * control is outside the layout, so it is placed by hand once at construction and again on each
 * resize. The door actions run later and look up the navigator at that moment, which lets the
 * screen be built before it sits on a stack.
 */
#include "shell/ui/mode_selection_screen.h"

#include "shell/ui/account_menu_button.h"
#include "shell/ui/athlete_door_illustration.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_door_illustration.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/settings_access.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/shell_icon.h"
#include "shell/ui/training_door.h"
#include "shell/ui/version_footer.h"

#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::shell
{

namespace
{

// A factory in the options wins over the one in the screens. With neither, or when the factory
// throws, shotSound keeps its default value and the chooser is still built.
DoorChooser::Environment chooserEnvironment(
    const RoleScreens& screens, const ModeSelectionScreen::Options& options)
{
    DoorChooser::Environment environment;
    environment.ticker = options.ticker;
    const auto& factory = options.shotSound ? options.shotSound : screens.doorShotSound;
    if (factory) {
        try {
            environment.shotSound = factory();
        } catch (...) {
            // The launch simply runs without its sound.
        }
    }
    return environment;
}

// Takes over the screen in either case. It has no parent yet, so when the context is gone or no
// navigator holds it, it must be deleted here or it would leak.
void pushFrom(const QPointer<QWidget>& context, QWidget* screen)
{
    Navigator* nav = context ? Navigator::of(context) : nullptr;
    if (nav == nullptr) {
        delete screen;
        return;
    }
    nav->push(screen);
}

} // namespace

std::pair<DoorSpec, DoorSpec> ModeSelectionScreen::doors(QWidget* context)
{
    // The actions keep a guarded pointer, since they may be called after the context has been
    // destroyed.
    QPointer<QWidget> where(context);

    DoorSpec athlete;
    athlete.badge = QStringLiteral("Quillon");
    athlete.title = QStringLiteral("Athlete space");
    athlete.tags = { QStringLiteral("Practice"), QStringLiteral("TX Academy"), QStringLiteral("Analysis") };
    athlete.targets = QStringLiteral("Alder · Birch · Birch Score · Birch Pro");
    athlete.launchSequence = true;
    athlete.accent = QColor(0x3F, 0xB9, 0x50);
    athlete.background = QColor(0x0D, 0x11, 0x17);
    athlete.foreground = Qt::white;
    // The body has no co_await, so it runs to its end within the call and does not read the
    // capture after the closure could be gone. Keep that in mind before adding a suspension point.
    athlete.action = [where]() -> QCoro::Task<void> {
        // The navigator is needed before the screen can be built, because the constructor takes
        // its roles; that is why pushFrom does not fit here.
        if (Navigator* nav = where ? Navigator::of(where) : nullptr) {
            nav->push(new TrainingDoor(nav->shellRoutes().roles, appSettingsRepositoryOf(where)));
        }
        co_return;
    };
    athlete.illustration = [](double phase, const QColor& accent) {
        return std::make_unique<AthleteDoorIllustration>(phase, accent);
    };

    DoorSpec range;
    range.badge = QStringLiteral("PRO");
    range.title = QStringLiteral("Range operations");
    range.tags = { QStringLiteral("Controller"), QStringLiteral("Displays"), QStringLiteral("Competitions") };
    range.targets = QStringLiteral("Birch Pro");
    range.launchSequence = false;
    range.accent = QColor(0xFF, 0x6B, 0x35);
    range.background = QColor(0xF2, 0xF1, 0xED);
    range.foreground = QColor(0x15, 0x18, 0x1D);
    range.action = [where]() -> QCoro::Task<void> {
        pushFrom(where, new RoleChooserScreen);
        co_return;
    };
    range.illustration = [](double phase, const QColor& accent) {
        return std::make_unique<RangeDoorIllustration>(phase, accent);
    };
    return { std::move(athlete), std::move(range) };
}

ModeSelectionScreen::ModeSelectionScreen(const RoleScreens& screens, QWidget* parent)
    : ModeSelectionScreen(screens, Options {}, parent)
{
}

// m_doors starts as null because the chooser needs the specs, which are made in the body.
ModeSelectionScreen::ModeSelectionScreen(const RoleScreens& screens, Options options, QWidget* parent)
    : QWidget(parent)
    , m_doors(nullptr)
    , m_footer(new VersionFooter(this))
    , m_account(new AccountMenuButton({}, this))
{
    setObjectName(QStringLiteral("modeSelectionScreen"));
    auto [athlete, range] = doors(this);
    m_doors
        = new DoorChooser(std::move(athlete), std::move(range), chooserEnvironment(screens, options), this);
    m_doors->setObjectName(QStringLiteral("doorChooser"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_doors, 1);
    layout->addWidget(m_footer);

    m_account->raise();
    if (screens.accountChip) {
        // The chip becomes a child of this screen and so is owned by it. The plain button is
        // hidden, not removed, so accountButton() stays valid either way.
        m_accountChip = screens.accountChip({});
        m_accountChip->setParent(this);
        m_account->hide();
    }
    placeAccountButton();
}

void ModeSelectionScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette::background);
}

void ModeSelectionScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAccountButton();
}

// With the doors side by side, the right edge is measured from the middle of the screen. For a
// width of 1000 and a button 40 wide, fromRight is 12 + 500 = 512 and x is 448, so the button ends
// at 488, 12 short of the middle. Stacked, x is 1000 - 12 - 40 = 948.
void ModeSelectionScreen::placeAccountButton()
{
    // At the top right corner of the athlete door.
    const int fromRight
        = DoorChooser::stacksDoors(QSizeF(size())) ? kAccountInset : kAccountInset + width() / 2;
    m_account->move(width() - fromRight - m_account->width(), kAccountInset);
    m_account->raise();
    if (m_accountChip != nullptr) {
        // No layout sizes the chip, so it takes its preferred size here, before its width is used
        // for the position.
        m_accountChip->adjustSize();
        m_accountChip->move(width() - fromRight - m_accountChip->width(), kAccountInset);
        m_accountChip->raise();
    }
}

} // namespace tarvex::shell

#include "moc_mode_selection_screen.cpp"
