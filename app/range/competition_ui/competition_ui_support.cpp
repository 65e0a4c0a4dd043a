/*
 * Holds what the competition screens share: gathering their services, opening a screen and waiting
 * for its answer, asking yes or no, and building title bars, cards, labels and buttons in one
 * style. pushAndWait() and CompetitionResultScreen work as a pair: finish() emits the answer and
 * then pops, and the waiting coroutine reads the answer once the screen has left the navigator.
 * Screens and overlays can be destroyed during a wait or a callback, so the code that continues
 * afterwards holds them in QPointer and tests them again.
 */
#include "range/competition_ui/competition_ui_support.h"

#include "competition/competition_documents.h"
#include "competition/competition_publishing.h"
#include "competition/competition_repository.h"
#include "platform/signal_wait.h"
#include "range/controller/controller_seams.h"
#include "range/usb_resume/usb_resume_service.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/button_text.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/kit_icon_button.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/own_font.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

// makeDefault is a callable and not a finished object, so the default is constructed only when the
// locator has no such service.
template <typename T, typename Default>
std::shared_ptr<T> registeredOr(shell::ServiceLocator& locator, Default makeDefault)
{
    if (auto service = shell::registeredOrNull<T>(locator)) {
        return service;
    }
    return makeDefault();
}

} // namespace

// The repository is looked up without a default, while the publisher, the USB backup and the
// documents get one. Such a default is made anew on each call and is not registered, so two
// screens built without a registered service don't share an instance.
CompetitionUiServices CompetitionUiServices::registered(
    shell::ServiceLocator& locator, const CompetitionScreens* screens)
{
    CompetitionUiServices services;
    services.screens = screens;
    services.repository = locator.lookup<competition::CompetitionRepository>();
    services.publisher = registeredOr<competition::FirebaseCompetitionSyncService>(
        locator, [] { return std::make_shared<competition::FirebaseCompetitionSyncService>(); });
    services.usbBackup = registeredOr<range::UsbBackupService>(
        locator, [] { return std::make_shared<range::InactiveUsbBackup>(); });
    services.documents = registeredOr<competition::CompetitionDocuments>(
        locator, [] { return std::make_shared<competition::CompetitionDocuments>(); });
    services.actions = shell::registeredSystemActions(locator);
    // Stored as a function so that the lookup happens at each use: a service registered later is
    // still found, and the caller must expect null. It refers to the locator, which must outlive
    // these services and their copies.
    services.usbResume = [&locator] { return shell::registeredOrNull<range::UsbResumeService>(locator); };
    return services;
}

// Day and month get no leading zero, so the fifth day of the third month starts with 5/3/. An
// invalid time gives 0/0/0, as QDate returns 0 for the parts of an invalid date.
QString formatDayMonthYear(const QDateTime& time)
{
    const QDate date = time.date();
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

CompetitionResultScreen::CompetitionResultScreen(QWidget* parent)
    : QWidget(parent)
{
}

// The answer goes out before the pop, because the pop can wake pushAndWait(), which then reads it.
// Leaving by another way emits nothing, and the waiter's answer stays false.
void CompetitionResultScreen::finish()
{
    // A second call, such as from a double click, would otherwise emit again and could pop the
    // screen underneath.
    if (m_finished) {
        return;
    }
    m_finished = true;
    Q_EMIT finished(true);
    if (auto* nav = shell::Navigator::of(this)) {
        nav->pop();
    }
}

// Gives true only after a CompetitionResultScreen has finished; for another kind of widget the
// result is false however it closes.
QCoro::Task<bool> pushAndWait(QWidget* context, QWidget* screen)
{
    shell::Navigator* nav = context ? shell::Navigator::of(context) : nullptr;
    if (nav == nullptr) {
        // This function takes over the screen even when it can't show it, so the caller must not
        // use the pointer afterwards.
        delete screen;
        co_return false;
    }
    // Shared with the connection below, because the screen can live on after it left the stack and
    // this coroutine has ended; a plain local would then be written through a dangling reference.
    auto answer = std::make_shared<bool>(false);
    QPointer<QWidget> watched(screen);
    if (auto* result = qobject_cast<CompetitionResultScreen*>(screen)) {
        QObject::connect(
            result, &CompetitionResultScreen::finished, result, [answer](bool v) { *answer = v; });
    }
    // The navigator too can be destroyed during the wait, and a null stack ends the loop below.
    QPointer<shell::Navigator> stack(nav);
    nav->push(screen);
    // Closed once it left the stack (popped or replaced), whenever it is deleted.
    while (watched && stack && stack->indexOf(watched.data()) >= 0) {
        // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
        SignalWait closing = SignalWait::withoutLimit()
                                 .on(watched.data(), &QObject::destroyed)
                                 .on(stack.data(), &shell::Navigator::topChanged);
        // A wake-up is not yet the end: the loop condition asks the stack again and waits once
        // more while the screen still has an index of 0 or above.
        co_await closing;
    }
    co_return *answer;
}

// Meant for the code after a co_await, where the screen may have been destroyed: the null test has
// to come before the navigator is asked.
bool isStillShown(const QPointer<QWidget>& screen)
{
    return screen && shell::isOnNavigator(screen.data());
}

// The widget may be the sender of the signal being handled, such as a button in a row that gets
// rebuilt, so deletion is left to the event loop. Unparenting takes it out of the parent's
// children at once, so a search by object name doesn't find the old widget beside its successor.
void retire(QWidget* widget)
{
    if (widget == nullptr) {
        return;
    }
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

// Takes items from the front until keepLast are left. With five rows and a closing stretch the
// count is 6, so keepLast 1 removes the five rows and leaves the stretch that addScrollingRows()
// put in.
void retireItems(QLayout* layout, int keepLast)
{
    while (layout->count() > keepLast) {
        QLayoutItem* item = layout->takeAt(0);
        // A spacer has no widget, which retire() accepts as null. takeAt() gives up ownership of
        // the item, so it is deleted here, apart from its widget.
        retire(item->widget());
        delete item;
    }
}

// The text is dropped when the screen is null or no longer on a navigator, so a task that ends
// late can report without checking first. The pointer itself must still be valid or null.
void showSnack(QWidget* screen, const QString& text, const QColor& colour, int durationMs)
{
    if (screen == nullptr || !shell::isOnNavigator(screen)) {
        return;
    }
    if (auto* messenger = shell::SnackBarMessenger::of(screen)) {
        messenger->showSnackBar(text, colour, durationMs);
    }
}

// The buttons answer through the overlay, false for No and true for Yes. The overlay is also the
// context of both connections, so they end with it.
void addNoYesButtons(QVBoxLayout* layout, QWidget* content, shell::ModalOverlay* overlay,
    const QString& noLabel, const QString& yesLabel, const QColor& yesColour)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* no = makeButton(QStringLiteral("confirmNo"), noLabel, content);
    no->setFlat(true);
    auto* yes = makeButton(QStringLiteral("confirmYes"), yesLabel, content, yesColour);
    QObject::connect(no, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
    QObject::connect(yes, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
    buttons->addWidget(no);
    buttons->addWidget(yes);
    layout->addLayout(buttons);
}

// Rethrowing is the way to reach the object behind an exception_ptr. The pointer must not be null,
// as std::rethrow_exception requires one that holds an exception.
QString caughtErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The question is taken by value and copied into the builder, so neither depends on the caller's
// object while the dialog is open.
QCoro::Task<bool> askQuestion(QWidget* context, ConfirmQuestion question)
{
    shell::ModalBuilder builder = [question](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("questionDialog"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 24, 24, 16);
        layout->addWidget(makeLabel(QStringLiteral("questionTitle"), question.title, content, 16, true));
        auto* text = makeLabel(QStringLiteral("questionText"), question.text, content);
        text->setWordWrap(true);
        layout->addWidget(text);
        addNoYesButtons(layout, content, overlay, question.noLabel, question.yesLabel, question.yesColour);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // A dialog that ended without a value counts as No.
    co_return answer && answer->toBool();
}

CompetitionTitleBar::CompetitionTitleBar(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_back(new QToolButton(this))
    , m_title(new shell::ElidedLinesLabel(title, 1, this))
{
    m_title->setObjectName(QStringLiteral("screenTitle"));
    QFont font = m_title->font();
    font.setPixelSize(18);
    font.setBold(true);
    shell::setOwnFont(m_title, font);
    setObjectName(QStringLiteral("competitionTitleBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setText(QStringLiteral("\u2190"));
    m_back->setToolTip(QStringLiteral("Back"));
    layout->addWidget(m_back);
    // The stretch gives the title the spare width, so the back button stays at the left and later
    // actions line up at the right in the order they are added.
    layout->addWidget(m_title, 1);
    // The bar just reports the click; what going back means is decided by the screen or by
    // layOutScreen().
    connect(m_back, &QToolButton::clicked, this, &CompetitionTitleBar::backRequested);
}

void CompetitionTitleBar::setTitle(const QString& title)
{
    m_title->setFullText(title);
}

// In its default style a QToolButton shows an icon in place of its text, so the way back to the
// arrow has to clear the icon as well as set the text.
void CompetitionTitleBar::showBackAsClose(bool close)
{
    m_back->setText(close ? QString() : QStringLiteral("\u2190"));
    if (close) {
        setActionIcon(m_back, shell::KitIcon::close);
        m_back->setIconSize(QSize(24, 24));
    } else {
        m_back->setIcon(QIcon());
    }
}

QString CompetitionTitleBar::title() const
{
    return m_title->fullText();
}

// Appends at the right end and leaves the clicked signal to the caller. The bar is the parent and
// so owns the button.
QToolButton* CompetitionTitleBar::addAction(
    const QString& objectName, const QString& text, const QString& toolTip)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(toolTip);
    layout()->addWidget(button);
    return button;
}

QToolButton* CompetitionTitleBar::addIconAction(
    const QString& objectName, shell::KitIcon icon, const QString& toolTip, const QColor& ink)
{
    QToolButton* button = addAction(objectName, QString(), toolTip);
    setActionIcon(button, icon, ink);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    return button;
}

QToolButton* CompetitionTitleBar::addFilledAction(
    const QString& objectName, shell::KitIcon icon, const QString& text, const QColor& face)
{
    QToolButton* button = addAction(objectName, text, text);
    // One ink serves icon and text, chosen to be readable on the face, so a new face colour needs
    // no matching text colour from the caller.
    const QColor ink = shell::readableTextOn(face);
    button->setIcon(shell::kitIcon(icon, ink, 18));
    button->setIconSize(QSize(18, 18));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setStyleSheet(
        QStringLiteral("QToolButton { background-color: %1; color: %2; border: none; border-radius: 4px;"
                       " padding: 4px 10px; font-weight: bold; }")
            .arg(face.name(), ink.name()));
    return button;
}

// An invalid ink stands for the bar's window text colour, read at the time of the call; after a
// palette change the icon has to be set again.
void CompetitionTitleBar::setActionIcon(QToolButton* button, shell::KitIcon icon, const QColor& ink) const
{
    button->setIcon(shell::kitIcon(icon, ink.isValid() ? ink : palette().color(QPalette::WindowText), 24));
}

// The inactive state passes an invalid colour, which setActionIcon() turns into the normal text
// colour.
void CompetitionTitleBar::showUsbBackupState(QToolButton* button, bool active) const
{
    // A running backup's plug is green, as its dialogs draw it.
    setActionIcon(button, active ? shell::KitIcon::usb : shell::KitIcon::usbOff,
        active ? shell::palette::success : QColor());
    button->setToolTip(active ? QStringLiteral("USB Backup Active") : QStringLiteral("Setup USB Backup"));
}

void CompetitionTitleBar::addWidget(QWidget* widget)
{
    widget->setParent(this);
    layout()->addWidget(widget);
}

// With backPops false nothing is connected to the back button, and the screen must handle
// backRequested itself. Otherwise the navigator is looked up at the click, since the screen is
// usually not on one yet while it is being laid out.
QVBoxLayout* layOutScreen(QWidget* screen, CompetitionTitleBar* bar, bool backPops)
{
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    if (backPops) {
        QObject::connect(bar, &CompetitionTitleBar::backRequested, screen, [screen] {
            if (auto* nav = shell::Navigator::of(screen)) {
                nav->pop();
            }
        });
    }
    return layout;
}

// Tells a tap from a hold of 500 ms: released after 200 ms it is a tap, while at 700 ms the long
// press has already run and the release does nothing. The timeout calls m_onLongPress without a
// test, which holds because the timer is started only when that callback is set.
TapCard::TapCard(std::function<void()> onTap, QWidget* parent, std::function<void()> onLongPress)
    : QFrame(parent)
    , m_onTap(std::move(onTap))
    , m_onLongPress(std::move(onLongPress))
{
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
    m_hold.setSingleShot(true);
    m_hold.setInterval(500);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        // Set before the callback, so a release that arrives while it runs, for example under a
        // dialog it opened, is not taken for a tap.
        m_held = true;
        m_onLongPress();
    });
}

// The base handler is not called, as QWidget's would ignore the press and let it travel on to the
// parent. Without a long press callback m_held stays false and a hold of whatever length ends as a
// tap.
void TapCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_onLongPress) {
        m_held = false;
        m_hold.start();
    }
}

void TapCard::mouseReleaseEvent(QMouseEvent* event)
{
    m_hold.stop();
    // Moving off the card before letting go cancels the tap, as with an ordinary button.
    if (event->button() == Qt::LeftButton && !m_held && rect().contains(event->position().toPoint())) {
        m_onTap();
    }
}

// The size is applied in pixels, and 0 or less keeps the label's own. An invalid colour leaves the
// inherited one, and HexArgb keeps the transparency that the plain colour name would lose.
QLabel* makeLabel(const QString& objectName, const QString& text, QWidget* parent, int pointSize, bool bold,
    const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    if (pointSize > 0) {
        font.setPixelSize(pointSize);
    }
    font.setBold(bold);
    if (colour.isValid()) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb)));
    }
    shell::setOwnFont(label, font);
    return label;
}

QLabel* makeSignLabel(
    const QString& objectName, shell::KitIcon icon, QWidget* parent, int side, const QColor& ink)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    showSign(label, icon, side, ink);
    return label;
}

QWidget* makeSignedLine(const QString& objectName, shell::KitIcon icon, const QString& text, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QLabel* words = makeLabel(objectName, text, line);
    // The sign follows the height of the text but doesn't go below 14: a font height of 19 gives
    // 19, one of 11 gives 14.
    const int side = std::max(14, words->fontMetrics().height());
    row->addWidget(
        makeSignLabel(objectName + QStringLiteral("Sign"), icon, line, side, shell::palette::text));
    row->addWidget(words, 1);
    return line;
}

// Without a valid ink the label needs a parent, whose placeholder colour is used. The icon's
// number is kept as a property, because a pixmap doesn't tell which icon it was drawn from.
void showSign(QLabel* label, shell::KitIcon icon, int side, const QColor& ink)
{
    const QColor shown
        = ink.isValid() ? ink : label->parentWidget()->palette().color(QPalette::PlaceholderText);
    label->setPixmap(shell::kitIcon(icon, shown, side).pixmap(side, side));
    label->setProperty("sign", static_cast<int>(icon));
}

QPushButton* makeButton(const QString& objectName, const QString& text, QWidget* parent, const QColor& colour)
{
    auto* button = new QPushButton(shell::literalButtonText(text), parent);
    button->setObjectName(objectName);
    // The text takes the colour that reads on the face: white on the brand orange or a light
    // green reads below 3 : 1.
    if (colour.isValid()) {
        button->setStyleSheet(shell::filledButtonStyle(colour));
    } else {
        button->setStyleSheet(shell::primaryButtonTextStyle());
    }
    return button;
}

QPushButton* makeIconButton(const QString& objectName, shell::KitIcon icon, const QString& toolTip,
    QWidget* parent, const QColor& ink)
{
    return shell::kitIconButton(objectName, icon, toolTip, parent, ink);
}

// Gives back the layout for the rows and, through list, the widget holding them; list must not be
// null. The closing stretch keeps a few rows at the top, so new rows belong in front of it. A
// height above 0 fixes the area, otherwise it takes the spare space of the outer layout.
QVBoxLayout* addScrollingRows(QVBoxLayout* layout, QWidget* owner, int height, QWidget** list)
{
    auto* scroll = new QScrollArea(owner);
    scroll->setWidgetResizable(true);
    if (height > 0) {
        scroll->setFixedHeight(height);
    }
    *list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(*list);
    rows->addStretch(1);
    scroll->setWidget(*list);
    layout->addWidget(scroll, height > 0 ? 0 : 1);
    return rows;
}

// The confirm button is returned without a label, so the caller has to set its text and can
// disable it while the input is incomplete.
QPushButton* addCancelAndConfirm(QVBoxLayout* layout, QWidget* owner, shell::ModalOverlay* overlay,
    const QString& confirmName, std::function<void()> onConfirm)
{
    QPointer<shell::ModalOverlay> sheet(overlay);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = makeButton(QStringLiteral("cancelButton"), QStringLiteral("Cancel"), owner);
    cancel->setFlat(true);
    QObject::connect(cancel, &QPushButton::clicked, owner, [sheet] {
        if (sheet) {
            sheet->dismiss();
        }
    });
    auto* confirm = makeButton(confirmName, QString(), owner);
    QObject::connect(confirm, &QPushButton::clicked, owner, [sheet, onConfirm = std::move(onConfirm)] {
        // Runs while the sheet is still open, so the callback can read its fields. It may also
        // bring the sheet down, which is why the pointer is tested afterwards.
        onConfirm();
        if (sheet) {
            sheet->close(true);
        }
    });
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    return confirm;
}

} // namespace tarvex::range::contest

#include "moc_competition_ui_support.cpp"
