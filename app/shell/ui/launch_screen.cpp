/*
 * Shows a gradient splash with logo, word mark and spinner, then hands the start over to the
 * launch router. The constructor sets two independent timers: one loads the settings after the
 * chosen delay and routes by them, the other fetches the process hooks and schedules the account
 * sync. Loading is a coroutine during which this screen may be destroyed, so the step guards
 * itself before going on. A failed load still routes, with default settings.
 */
#include "shell/ui/launch_screen.h"

#include "platform/debug_log.h"
#include "shell/process_hooks.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/launch_router.h"
#include "shell/ui/logo_mark.h"
#include "shell/ui/navigator.h"
#include "shell/ui/progress_spinner.h"
#include "shell/ui/settings_access.h"
#include "shell/ui/text_styles.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::shell
{

namespace
{

// Mixes each channel linearly and drops alpha, so the result is opaque. Amount runs from 0 (from)
// to 1 (to): a channel going from 0.2 to 0.7 at 0.1 gives 0.25.
QColor blend(const QColor& from, const QColor& to, double amount)
{
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * amount),
        static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * amount),
        static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * amount));
}

} // namespace

LaunchScreen::LaunchScreen(QWidget* parent)
    : LaunchScreen(Options {}, parent)
{
}

LaunchScreen::LaunchScreen(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("launchScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* logo = new LogoMark(120, 96, this);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    auto* mark = new QLabel(QStringLiteral("TARVEX"), this);
    mark->setObjectName(QStringLiteral("launchWordMark"));
    mark->setAlignment(Qt::AlignCenter);
    TextStyle style { kDisplayFamily, 400, palette::primary, 42 };
    style.applyTo(mark);
    // Read back after the style is applied, so the letter spacing adds to the styled font.
    QFont font = mark->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    mark->setFont(font);
    layout->addWidget(mark);
    layout->addSpacing(24);
    auto* spinner = new ProgressSpinner(
        ProgressSpinner::Look { .size = 32, .colour = palette::primary, .spanDegrees = 100, .inset = 3.0 },
        nullptr, this);
    spinner->setObjectName(QStringLiteral("launchSpinner"));
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addStretch();

    // A negative delay counts as 0. With this as the context, the call is dropped if the screen is
    // destroyed first.
    QTimer::singleShot(std::max(0, m_options.delayMs), this, [this] { runLaunchStep(); });
    // The hooks come with the navigator, which holds this screen by the next turn of the loop.
    QTimer::singleShot(0, this, [this] {
        // The inner timer's lambda holds its own shared pointer, which keeps the hooks alive after
        // this screen is gone.
        std::shared_ptr<const ProcessHooks> hooks = processHooksOf(this);
        if (!hooks) {
            return;
        }
        // Not awaited and not tied to this screen: routing replaces it long before a sync ends.
        QTimer::singleShot(kStartupAccountSyncDelayMs, QCoreApplication::instance(), [hooks] {
            if (hooks->startupAccountSync) {
                hooks->startupAccountSync();
            }
        });
    });
}

bool LaunchScreen::isCurrent() const
{
    if (const Navigator* nav = Navigator::of(this)) {
        return nav->top() == this;
    }
    return isVisible();
}

bool LaunchScreen::showsLogoFallback() const
{
    const auto* logo = findChild<LogoMark*>();
    return logo != nullptr && logo->showsFallback();
}

void LaunchScreen::paintEvent(QPaintEvent*)
{
    // The gradient is built from the current size at each paint, so it follows a resize.
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, palette::background);
    gradient.setColorAt(1, blend(palette::background, palette::primary, 0.1));
    painter.fillRect(rect(), gradient);
}

QCoro::Task<void> LaunchScreen::runLaunchStep()
{
    // If another screen took over during the delay, nothing is loaded or routed.
    if (!isCurrent()) {
        co_return;
    }
    // Taken before the first suspension; after it, no member may be touched until this pointer has
    // been checked.
    QPointer<LaunchScreen> self(this);
    AppSettings settings;
    try {
        if (m_options.loadSettings) {
            settings = co_await m_options.loadSettings();
        } else if (const std::shared_ptr<AppSettingsRepository> repository = appSettingsRepositoryOf(this)) {
            settings = co_await repository->loadAppSettings();
        } else {
            // Thrown so that a missing repository ends in the same fallback as a failed load.
            throw std::runtime_error("no settings repository");
        }
    } catch (const std::exception& e) {
        // Nothing to route by: the door choice is the safe first screen.
        debugPrint(
            QStringLiteral("[AppLaunch] Settings could not be loaded: ") + QString::fromUtf8(e.what()));
        settings = AppSettings {};
    }
    if (!self) {
        co_return;
    }
    co_await launchRouter(std::move(settings), self);
}

} // namespace tarvex::shell

#include "moc_launch_screen.cpp"
