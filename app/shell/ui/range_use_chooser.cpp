/*
 * Works out the positions of a heading row and three cards from the window size, and moves the
 * user on when a card or the Home button is clicked. forSize() is a pure function of the size;
 * relayout() applies its numbers to the child widgets, once from the constructor and again on each
 * resize. The card actions look up the Navigator only when they run, while Home stores the
 * controller lock, changes the screen and then ends the controller session.
 */
#include "shell/ui/range_use_chooser.h"

#include "platform/preference_store.h"
#include "shell/controller_lock.h"
#include "shell/controller_session.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/chooser_scale.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/shell_icon.h"
#include "shell/ui/text_styles.h"
#include "shell/ui/dark_theme.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

namespace tarvex::shell
{

namespace
{


} // namespace

// With a factor of 1, a 1000 by 700 window gives margins and gaps of 32, a header of 56 and a
// bottom gap of 16. That leaves a row of 872 by 628, so columns and cards are about 290.7 wide.
// The card height stops at 600, and the spare 28 is halved, which puts the card tops at 56 + 14 =
// 70.
RangeUseLayout RangeUseLayout::forSize(const QSizeF& size)
{
    RangeUseLayout l;
    l.factor = chooserScaleFactor(size.width());
    l.margin = std::clamp(32 * l.factor, 16.0, 100.0);
    l.gap = std::clamp(32 * l.factor, 16.0, 64.0);
    l.headerHeight = std::clamp(56 * l.factor, 40.0, 120.0);
    l.bottomGap = std::clamp(16 * l.factor, 8.0, 40.0);
    const double rowWidth = size.width() - 2 * l.margin - 2 * l.gap;
    const double rowHeight = size.height() - l.headerHeight - l.bottomGap;
    // The lower limit of 160 can be more than a narrow window's column holds, so this is a cap and
    // not the card's width. In a column of 100 the cap is 160 and the card is still 100 wide.
    l.cardMaxWidth = std::clamp(rowWidth / 3, 160.0, 600.0);
    l.cardMaxHeight = std::clamp(rowHeight, 160.0, 600.0);
    l.questionFontSize = std::clamp(0.4 * l.headerHeight, 14.0, 32.0);

    // A window smaller than its margins makes the row negative; zero keeps the card rectangles
    // from getting a negative size.
    const double column = std::max(0.0, rowWidth / 3);
    const double cardWidth = std::min(column, l.cardMaxWidth);
    const double cardHeight = std::min(std::max(0.0, rowHeight), l.cardMaxHeight);
    for (int i = 0; i < 3; ++i) {
        const double left = l.margin + i * (column + l.gap);
        // Columns share the row evenly and a capped card sits in the middle of its own: in a
        // column of 700 a card of 600 has 50 free on either side.
        l.cards.append(QRectF(left + (column - cardWidth) / 2,
            l.headerHeight + (std::max(0.0, rowHeight) - cardHeight) / 2, cardWidth, cardHeight));
    }
    return l;
}

// The actions may run long after this call, so they hold context through a QPointer and do nothing
// once it is gone or no navigator is found for it.
QList<RangeUseChoice> RangeUseChooser::choices(QWidget* context)
{
    QPointer<QWidget> where(context);
    const auto navigator = [where]() -> Navigator* { return where ? Navigator::of(where) : nullptr; };
    return {
        { QStringLiteral("PRACTICE\nMODE"), QStringLiteral("Free training"),
            QStringLiteral("Individual lane setup\nUnlimited or timed sessions\nNo competition tracking"),
            ShellIcon::dumbbell, QColor(0x3F, 0xB9, 0x50),
            [navigator] {
                if (Navigator* nav = navigator()) {
                    // Practice takes the place of the current screen, whereas the other two
                    // choices are pushed on top of it.
                    nav->replace(buildRangeDashboard(nav->shellRoutes().roles));
                }
            } },
        { QStringLiteral("COMPETITION\nMODE"), QStringLiteral("Organized match"),
            QStringLiteral(
                "Select competition & event\nAuto-assign players to lanes\nLive scoring & rankings"),
            ShellIcon::trophy, QColor(0xFF, 0x6B, 0x35),
            [navigator] {
                if (Navigator* nav = navigator()) {
                    nav->push(buildCompetitionRelayRunScreen(nav->shellRoutes().roles));
                }
            } },
        { QStringLiteral("TX ACADEMY"), QStringLiteral("Race the Olympic field"),
            QStringLiteral("Pick a real ISSF event\nFire alongside the historical field\nLive leaderboard vs "
                           "the legends"),
            ShellIcon::schoolCap, QColor(0x7C, 0x4D, 0xFF),
            [navigator] {
                if (Navigator* nav = navigator()) {
                    nav->push(buildChampionshipSimulationChooser(nav->shellRoutes().roles));
                }
            } },
    };
}

RangeUseChooser::RangeUseChooser(QWidget* parent)
    : QWidget(parent)
    , m_home(new QToolButton(this))
    , m_question(new QLabel(QStringLiteral("How do you want to use the range?"), this))
{
    setObjectName(QStringLiteral("rangeUseChooser"));
    m_home->setObjectName(QStringLiteral("rangeUseHome"));
    m_home->setText(QStringLiteral("Home"));
    m_home->setIcon(shellIcon(ShellIcon::house, Qt::white, 20));
    m_home->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_home->setAutoRaise(true);
    connect(m_home, &QToolButton::clicked, this, &RangeUseChooser::goHome);

    m_question->setObjectName(QStringLiteral("rangeUseQuestion"));
    m_question->setAlignment(Qt::AlignCenter);

    int index = 0;
    // The returned list lives until the loop ends, so each choice can be moved out of it into its
    // card.
    for (RangeUseChoice& choice : choices(this)) {
        auto* card = new RangeUseCard(std::move(choice), this);
        card->setObjectName(QStringLiteral("rangeUseCard%1").arg(index++));
        m_cards.append(card);
    }
    // Gives the children their fonts and geometry without waiting for a first resize event.
    relayout();
}

void RangeUseChooser::goHome()
{
    {
        // The inner scope ends the store's life once the lock is written, before any screen
        // changes.
        PreferenceStore preferences;
        setControllerLocked(preferences, true);
    }
    // The teardown is taken into a local before replace(), and nothing after that call uses this
    // widget or the navigator. Without a navigator the session is still ended, with a default
    // teardown.
    ControllerTeardown teardown;
    if (Navigator* nav = Navigator::of(this)) {
        teardown = nav->shellRoutes().controllerTeardown;
        nav->replace(new ModeSelectionScreen(nav->shellRoutes().roles));
    }
    // The door choice is shown at once; the controller is torn down behind it.
    endControllerSession(std::move(teardown));
}

void RangeUseChooser::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette::background);
}

void RangeUseChooser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void RangeUseChooser::relayout()
{
    const RangeUseLayout l = currentLayout();
    TextStyle { kArialFamily, 700, Qt::white, l.questionFontSize }.applyTo(m_question);
    TextStyle { kArialFamily, 500, Qt::white, std::clamp(l.questionFontSize * 0.7, 12.0, 24.0) }.applyTo(
        m_home);
    const int iconSize = int(std::clamp(20 * l.factor, 16.0, 44.0));
    m_home->setIconSize(QSize(iconSize, iconSize));

    // The size hint depends on the font and the icon size, so both must be set before it is read.
    const QSize homeSize = m_home->sizeHint();
    m_home->setGeometry(
        int(l.margin), int((l.headerHeight - homeSize.height()) / 2), homeSize.width(), homeSize.height());
    // The same inset is kept on the right, where there is no button, so that the question stays
    // centred in the window. With a margin of 32 and a button 90 wide the inset is 130, which
    // leaves 740 of a width of 1000.
    const int questionInset = int(l.margin) + homeSize.width() + 8;
    m_question->setGeometry(questionInset, 0, std::max(0, width() - 2 * questionInset), int(l.headerHeight));
    for (int i = 0; i < m_cards.size() && i < l.cards.size(); ++i) {
        m_cards[i]->setGeometry(l.cards[i].toRect());
        m_cards[i]->setMaxWidth(l.cardMaxWidth);
    }
}

} // namespace tarvex::shell

#include "moc_range_use_chooser.cpp"
