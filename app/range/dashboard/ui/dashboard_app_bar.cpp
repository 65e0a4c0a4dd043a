#include "range/dashboard/ui/dashboard_app_bar.h"

#include "range/dashboard/ui/count_badge.h"
#include "range/dashboard/ui/range_status_views.h"
#include "shell/ui/button_spinner.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <optional>

namespace tarvex::range
{

namespace
{

// The side padding is kept small: a practice bar at 1280 pixels holds a dozen controls beside the
// whole title, and wider padding pushed the last ones out of the window.
const char* const kBarStyle = "#dashboardAppBar { background: #161B22; border-bottom: 1px solid #30363D; }"
                              "#dashboardAppBar QToolButton { color: #C9D1D9; padding: 4px 6px; background: "
                              "transparent; border: 1px solid #30363D; border-radius: 4px; }"
                              "#dashboardAppBar QToolButton:hover { background: #21262D; }"
                              "#dashboardAppBar QToolButton:checked { color: #FF6B35; }"
                              "#dashboardAppBar QToolButton:disabled { color: %1; }";

QString chipText(int count, const char* what)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(what));
}

// Room for the distance or the first letters of the title.
constexpr int kTitleMinimumWidth = 48;

constexpr int kBarIconSize = 18;
constexpr int kScanRingSize = 12;
const QColor kBarIconColour { 0xC9, 0xD1, 0xD9 };
// The ink of a control while its panel is open: the same orange its text takes.
const QColor kBarHighlight { 0xFF, 0x6B, 0x35 };
// A stress test that runs marks its control and its More item green.
const QColor kStressRunning { 0x3F, 0xB9, 0x50 };

// A control's sign, in the highlight's ink while the control is checked (its panel open): a sign
// without text shows the highlight only this way.
QIcon barSign(shell::KitIcon sign, const QColor& ink = kBarIconColour)
{
    QIcon icon = shell::kitIcon(sign, ink, kBarIconSize);
    icon.addPixmap(shell::kitIcon(sign, kBarHighlight, kBarIconSize).pixmap(kBarIconSize, kBarIconSize),
        QIcon::Normal, QIcon::On);
    return icon;
}

// The sign an icon-only control carries, so that what it does shows without its tooltip.
std::optional<shell::KitIcon> barIcon(AppBarControl control)
{
    switch (control) {
    case AppBarControl::players:
        return shell::KitIcon::groups;
    case AppBarControl::squads:
        return shell::KitIcon::rankedList;
    case AppBarControl::practiceFinals:
        return shell::KitIcon::trophy;
    case AppBarControl::academyHistory:
        return shell::KitIcon::schoolCap;
    case AppBarControl::pastSessions:
        return shell::KitIcon::history;
    case AppBarControl::scan:
        return shell::KitIcon::search;
    case AppBarControl::laneDisplays:
        return shell::KitIcon::tablet;
    case AppBarControl::tvDisplays:
        return shell::KitIcon::tv;
    case AppBarControl::syncAllDisplays:
        return shell::KitIcon::refresh;
    case AppBarControl::opsBrowser:
        return shell::KitIcon::openExternal;
    case AppBarControl::settings:
        return shell::KitIcon::tools;
    case AppBarControl::firmwareUpdate:
        return shell::KitIcon::circuitBoard;
    case AppBarControl::stressTest:
        return shell::KitIcon::heartMonitor;
    case AppBarControl::zeroReviews:
        return shell::KitIcon::warning;
    case AppBarControl::exitCompetition:
        return shell::KitIcon::logOut;
    default:
        return std::nullopt;
    }
}

// The sign of a More item: the same as its control's on the bar.
std::optional<shell::KitIcon> moreItemSign(const QString& value)
{
    static const QHash<QString, AppBarControl> controls {
        { QStringLiteral("squads"), AppBarControl::squads },
        { QStringLiteral("past_sessions"), AppBarControl::pastSessions },
        { QStringLiteral("ops_browser"), AppBarControl::opsBrowser },
        { QStringLiteral("settings"), AppBarControl::settings },
        { QStringLiteral("ota"), AppBarControl::firmwareUpdate },
        { QStringLiteral("stress"), AppBarControl::stressTest },
    };
    const auto found = controls.constFind(value);
    return found == controls.cend() ? std::nullopt : barIcon(*found);
}

// The menus' panel is the theme's card face; a closed item's words take the disabled grey that
// reads there, as the menu's own closed items do.
const QColor kMenuFace = shell::palette::card;

// A closed item with its reason: the label and, on a line of its own under it, the reason, both in
// the disabled grey, the sign in it too. A menu item has one line of text, so the two lines are a
// face of their own.
QWidgetAction* reasonedMoreItem(
    QMenu* menu, const MoreMenuItem& item, const std::optional<shell::KitIcon>& sign)
{
    const QColor ink = shell::disabledTextOn(kMenuFace);
    auto* action = new QWidgetAction(menu);
    action->setText(item.label);
    auto* face = new QWidget;
    face->setObjectName(item.value + QStringLiteral("Item"));
    // On the menu's panel, not on the theme's page ground.
    face->setStyleSheet(QStringLiteral("#%1 { background: transparent; }").arg(face->objectName()));
    auto* row = new QHBoxLayout(face);
    // In line with the signs and words of the menu's own items.
    row->setContentsMargins(0, 4, 24, 4);
    row->setSpacing(15);
    if (sign) {
        auto* drawn = new QLabel(face);
        drawn->setObjectName(QStringLiteral("moreItemSign"));
        drawn->setPixmap(shell::kitIcon(*sign, ink, kBarIconSize).pixmap(kBarIconSize, kBarIconSize));
        row->addWidget(drawn, 0, Qt::AlignTop);
    }
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    auto* label = new QLabel(item.label, face);
    label->setObjectName(QStringLiteral("moreItemLabel"));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ink.name()));
    auto* reason = new QLabel(item.secondLine, face);
    reason->setObjectName(QStringLiteral("moreItemReason"));
    reason->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; font-size: 11px;").arg(ink.name()));
    lines->addWidget(label);
    lines->addWidget(reason);
    row->addLayout(lines, 1);
    action->setDefaultWidget(face);
    action->setEnabled(false);
    menu->addAction(action);
    return action;
}

} // namespace

DashboardAppBar::DashboardAppBar(AppBarActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_home(new QToolButton(this))
    , m_title(new QLabel(this))
    , m_row(new QHBoxLayout(this))
    , m_controls(nullptr)
{
    setObjectName(QStringLiteral("dashboardAppBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QString::fromLatin1(kBarStyle).arg(shell::disabledTextOn(shell::palette::card).name()));
    m_home->setObjectName(QStringLiteral("homeButton"));
    m_home->setIcon(shell::kitIcon(shell::KitIcon::house, Qt::white, kBarIconSize));
    m_home->setIconSize(QSize(kBarIconSize, kBarIconSize));
    m_home->setToolTip(QStringLiteral("Home"));
    connect(m_home, &QToolButton::clicked, this, [this] {
        if (m_actions.home) {
            m_actions.home();
        }
    });
    m_title->setObjectName(QStringLiteral("dashboardTitle"));
    m_title->setStyleSheet(QStringLiteral("color: white; font-size: 16px; font-weight: bold;"));
    // Its whole text would hold the window wider than the screen once the counts grow.
    m_title->setMinimumWidth(kTitleMinimumWidth);
    m_row->setContentsMargins(8, 4, 8, 4);
    m_row->addWidget(m_home);
    m_row->addWidget(m_title);
    m_row->addStretch(1);
}

QString DashboardAppBar::title() const
{
    return m_fullTitle;
}

bool DashboardAppBar::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest) {
        // A count that changes a control's width is set at once, but the control's new hint
        // reaches the bar only through the layout passes it asks for: fitted again after them,
        // the bar is the same whether the count landed before the window's last pass or after.
        fitTitle();
    }
    return handled;
}

void DashboardAppBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTitle();
}

void DashboardAppBar::remeasure()
{
    // Built or changed while the dashboard is not yet shown, the bar's layouts are not active: a
    // changed text or the style its first polish applies (padding, bold counts) clears the hint
    // of its own widget only, and the layouts above keep their old measures. Shown, the first
    // pass would lay the row out by those (the counter chips squeezed below their text) and only
    // the passes after it correct that. Polished and marked stale here, every measure is read
    // anew, so the first pass is already the last.
    ensurePolished();
    if (m_controls == nullptr) {
        return;
    }
    const QList<QWidget*> inside = m_controls->findChildren<QWidget*>();
    for (QWidget* widget : inside) {
        widget->updateGeometry();
    }
    m_controls->updateGeometry();
}

void DashboardAppBar::layOutNow()
{
    // Shown, a change would otherwise be laid out over the passes it asks for on later turns of
    // the loop, one nested layout at a time, and a frame drawn between them shows a chip squeezed
    // into its old width. Laid out here, outer first, each with the room its parent has just given.
    if (!isVisible()) {
        return;
    }
    m_row->activate();
    if (m_controls == nullptr) {
        return;
    }
    QList<QWidget*> nested { m_controls };
    nested += m_controls->findChildren<QWidget*>();
    for (QWidget* widget : nested) {
        if (QLayout* layout = widget->layout()) {
            layout->activate();
        }
    }
}

void DashboardAppBar::fitTitle()
{
    const QMargins margins = m_row->contentsMargins();
    int taken = margins.left() + margins.right();
    int items = 0;
    if (!m_home->isHidden()) {
        taken += m_home->sizeHint().width();
        ++items;
    }
    if (m_controls != nullptr) {
        taken += m_controls->sizeHint().width();
        ++items;
    }
    // The identity chip gives way first, down to its shortest form.
    if (QWidget* chip = m_widgets.value(AppBarControl::identityChip)) {
        const int shortest = chip->minimumWidth() > 0 ? chip->minimumWidth() : chip->minimumSizeHint().width();
        taken -= std::max(0, chip->sizeHint().width() - shortest);
    }
    // The spacing between the title, the stretch and the other items.
    taken += m_row->spacing() * (items + 1);
    const int room = std::max(kTitleMinimumWidth, width() - taken);
    const QString shown = m_title->fontMetrics().elidedText(m_fullTitle, Qt::ElideRight, room);
    if (shown != m_title->text()) {
        m_title->setText(shown);
    }
    // What is shown is not squeezed further: the chip takes the rest of a shortage.
    m_title->setMinimumWidth(std::max(kTitleMinimumWidth, m_title->fontMetrics().horizontalAdvance(shown)
            + m_title->contentsMargins().left() + m_title->contentsMargins().right()));
    m_title->setToolTip(shown == m_fullTitle ? QString() : m_fullTitle);
}

void DashboardAppBar::show(const AppBarView& view)
{
    const QList<AppBarControl> wanted = appBarControls(view.facts);
    const bool widthChanged = view.facts.width != m_view.facts.width;
    m_view = view;
    if (wanted != m_shown || widthChanged || m_controls == nullptr) {
        m_shown = wanted;
        rebuild();
    }
    update(view);
}

void DashboardAppBar::rebuild()
{
    delete m_controls;
    m_widgets.clear();
    m_counts.reset();
    m_controls = new QWidget(this);
    // The controls are made again for each width class, so a window made narrower lays them out
    // anew once it is: their sum must not hold the window at the wider class's width meanwhile.
    m_controls->setMinimumWidth(1);
    auto* row = new QHBoxLayout(m_controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (AppBarControl control : m_shown) {
        if (QWidget* widget = make(control)) {
            widget->setObjectName(appBarControlName(control));
            row->addWidget(widget);
            m_widgets.insert(control, widget);
        }
    }
    m_row->addWidget(m_controls);
    // Shown now rather than on the next turn of the loop, so that the room it takes is known
    // before the window lays it out.
    m_controls->show();
}

QToolButton* DashboardAppBar::button(AppBarControl control, const QString& wideText, const QString& tip)
{
    auto* tool = new QToolButton(m_controls);
    // Below the wide class, and for the icon-only controls, the control's sign with the tooltip.
    const bool named = isWide(m_view.facts.width) && !wideText.isEmpty();
    const std::optional<shell::KitIcon> sign = barIcon(control);
    // Of the worded controls, Players and Scan carry their sign before the word as well, at full
    // width: below it the two signs' room is the title's, which they would cut at 1280 pixels.
    const bool signedWord = m_view.facts.width == WidthClass::full
        && (control == AppBarControl::players || control == AppBarControl::scan);
    if (!sign || (named && !signedWord)) {
        tool->setText(named ? wideText : tip);
    } else if (named) {
        tool->setText(wideText);
        tool->setIcon(barSign(*sign));
        tool->setIconSize(QSize(kBarIconSize, kBarIconSize));
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        tool->setIcon(barSign(*sign));
        tool->setIconSize(QSize(kBarIconSize, kBarIconSize));
        tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // As narrow as the one-letter face it replaces, so the title keeps its room.
        tool->setStyleSheet(QStringLiteral("QToolButton { padding: 3px; }"));
    }
    tool->setToolTip(tip);
    tool->setAccessibleName(tip);
    connect(tool, &QToolButton::clicked, this, [this, control] {
        if (m_actions.pressed) {
            m_actions.pressed(control);
        }
    });
    return tool;
}

QWidget* DashboardAppBar::make(AppBarControl control)
{
    switch (control) {
    case AppBarControl::identityChip:
        return m_actions.identityChip ? m_actions.identityChip(m_controls) : nullptr;
    case AppBarControl::players: {
        QToolButton* players = button(control, QStringLiteral("PLAYERS"), QStringLiteral("Players"));
        players->setCheckable(true);
        return players;
    }
    case AppBarControl::squads:
        return button(control, {}, QStringLiteral("Squads"));
    case AppBarControl::practiceFinals:
        return button(control, {}, QStringLiteral("Practice Finals"));
    case AppBarControl::academyHistory:
        return button(control, {}, QStringLiteral("TX Academy History"));
    case AppBarControl::pastSessions:
        return button(control, {}, QStringLiteral("Past Sessions"));
    case AppBarControl::scan:
        return button(control, QStringLiteral("SCAN"), QStringLiteral("Scan"));
    case AppBarControl::laneCounters: {
        auto* counters = new QWidget(m_controls);
        auto* row = new QHBoxLayout(counters);
        // Close set: the scan's ring takes its room from here while it turns at 1280 pixels.
        row->setContentsMargins(2, 0, 2, 0);
        row->setSpacing(4);
        auto* live = new QLabel(counters);
        live->setObjectName(QStringLiteral("liveLanesChip"));
        auto* known = new QLabel(counters);
        known->setObjectName(QStringLiteral("knownLanesChip"));
        known->setStyleSheet(QStringLiteral("color: #C9D1D9;"));
        row->addWidget(live);
        row->addWidget(known);
        return counters;
    }
    case AppBarControl::laneDisplays: {
        QToolButton* displays = button(control, QStringLiteral("Displays"), QStringLiteral("Lane Displays"));
        displays->setCheckable(true);
        return displays;
    }
    case AppBarControl::tvDisplays: {
        QToolButton* tvs = button(control, QStringLiteral("TV"), QStringLiteral("TV Displays"));
        tvs->setCheckable(true);
        return tvs;
    }
    case AppBarControl::syncAllDisplays:
        return button(control, {}, QStringLiteral("Sync all Lane Displays now"));
    case AppBarControl::loadGauge:
        return new ServerLoadGauge(m_controls);
    case AppBarControl::opsButton:
        if (QWidget* made = m_actions.opsButton ? m_actions.opsButton(m_controls) : nullptr) {
            return made;
        }
        return button(control, QStringLiteral("OPS"), QStringLiteral("Operations"));
    case AppBarControl::opsBrowser:
        return button(control, {}, QStringLiteral("Open Ops Monitor in browser"));
    case AppBarControl::settings:
        return button(control, {}, QStringLiteral("Settings"));
    case AppBarControl::firmwareUpdate:
        return button(control, {}, QStringLiteral("Firmware Update"));
    case AppBarControl::stressTest:
        return button(control, {}, QStringLiteral("Stress Test"));
    case AppBarControl::zeroReviews:
        return button(control, {}, QStringLiteral("Zero-Score Reviews"));
    case AppBarControl::more: {
        auto* more = new QToolButton(m_controls);
        more->setText(QStringLiteral("⋮"));
        more->setToolTip(QStringLiteral("More"));
        more->setPopupMode(QToolButton::InstantPopup);
        more->setMenu(new QMenu(more));
        return more;
    }
    case AppBarControl::exitCompetition:
        return button(control, {}, QStringLiteral("Exit Competition"));
    }
    return nullptr;
}

void DashboardAppBar::showScanRing(QToolButton* scan, bool scanning, bool signedWord)
{
    auto* ring = scan->findChild<shell::ButtonSpinner*>(QString(), Qt::FindDirectChildrenOnly);
    if (!ring) {
        ring = new shell::ButtonSpinner(scan,
            shell::ProgressSpinner::Look { .size = kScanRingSize, .colour = kBarIconColour, .stroke = 1.5 });
    }
    if (scanning) {
        if (!ring->isRunning()) {
            scan->setProperty("idleStyle", int(scan->toolButtonStyle()));
            scan->setProperty("idleSheet", scan->styleSheet());
        }
        // The ring takes the room of the control's own side padding: at 1280 pixels the practice bar
        // has no more to give without cutting the title.
        scan->setStyleSheet(QStringLiteral("QToolButton { padding-left: 2px; padding-right: 2px; }"));
        scan->setIconSize(QSize(kScanRingSize, kScanRingSize));
        scan->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The control is closed while it scans: the ring turns in the closed words' ink.
        ring->start(shell::disabledTextOn(shell::palette::card));
        return;
    }
    if (!ring->isRunning()) {
        return;
    }
    ring->stop();
    scan->setStyleSheet(scan->property("idleSheet").toString());
    scan->setIconSize(QSize(kBarIconSize, kBarIconSize));
    scan->setToolButtonStyle(Qt::ToolButtonStyle(scan->property("idleStyle").toInt()));
    if (signedWord) {
        scan->setIcon(barSign(shell::KitIcon::search));
    }
}

void DashboardAppBar::update(const AppBarView& view)
{
    const bool practice = !view.facts.competition;
    m_home->setVisible(practice);
    m_fullTitle = dashboardTitle(view.facts.competition, view.rangeType);
    const auto tool
        = [this](AppBarControl control) { return qobject_cast<QToolButton*>(m_widgets.value(control)); };
    if (QToolButton* players = tool(AppBarControl::players)) {
        players->setChecked(view.playersHighlighted);
    }
    // The word or the sign of the display controls, with their count in a badge at the corner.
    if (QToolButton* displays = tool(AppBarControl::laneDisplays)) {
        displays->setChecked(view.laneDisplaysHighlighted);
        CountBadge::of(displays, QStringLiteral("laneDisplaysBadge"))->setCount(view.facts.laneDisplayCount);
    }
    if (QToolButton* tvs = tool(AppBarControl::tvDisplays)) {
        tvs->setChecked(view.tvHighlighted);
        CountBadge::of(tvs, QStringLiteral("tvDisplaysBadge"))->setCount(view.tvCount);
    }
    if (QToolButton* scan = tool(AppBarControl::scan)) {
        scan->setEnabled(!view.scanning);
        if (isWide(view.facts.width)) {
            scan->setText(view.scanning ? QStringLiteral("SCANNING...") : QStringLiteral("SCAN"));
            showScanRing(scan, view.scanning, view.facts.width == WidthClass::full);
        }
    }
    if (QToolButton* settings = tool(AppBarControl::settings)) {
        settings->setEnabled(!view.facts.anySessionActive);
        settings->setToolTip(settingsTooltip(view.facts));
    }
    if (QToolButton* firmware = tool(AppBarControl::firmwareUpdate)) {
        firmware->setEnabled(firmwareEnabled(view.facts));
        firmware->setToolTip(firmwareTooltip(view.facts));
    }
    if (QToolButton* stress = tool(AppBarControl::stressTest)) {
        stress->setEnabled(stressTestEnabled(view.facts));
        stress->setToolTip(stressTestTooltip(view.facts));
        // The control shows only its sign, so the sign is what turns green.
        stress->setIcon(view.facts.stressTestRunning ? barSign(shell::KitIcon::heartMonitor, kStressRunning)
                                                     : barSign(shell::KitIcon::heartMonitor));
    }
    if (QToolButton* more = tool(AppBarControl::more)) {
        m_moreItems = moreMenuItems(view.facts);
        QMenu* menu = more->menu();
        menu->clear();
        for (const MoreMenuItem& item : m_moreItems) {
            const std::optional<shell::KitIcon> sign = moreItemSign(item.value);
            QAction* action = nullptr;
            if (!item.enabled && !item.secondLine.isEmpty()) {
                action = reasonedMoreItem(menu, item, sign);
            } else {
                action = menu->addAction(item.label);
                action->setEnabled(item.enabled);
                if (sign) {
                    const bool running
                        = item.value == QStringLiteral("stress") && view.facts.stressTestRunning;
                    action->setIcon(
                        shell::kitIcon(*sign, running ? kStressRunning : kBarIconColour, kBarIconSize));
                }
            }
            action->setObjectName(item.value);
            const QString value = item.value;
            connect(action, &QAction::triggered, this, [this, value] {
                if (m_actions.moreChosen) {
                    m_actions.moreChosen(value);
                }
            });
        }
    } else {
        m_moreItems.clear();
    }
    applyCounts(
        view.liveLanes, view.knownLanes, view.connectedTargets, view.tvCount, view.facts.laneDisplayCount);
    fitControls();
    fitTitle();
}

void DashboardAppBar::showCounts(
    int liveLanes, int knownLanes, int connectedTargets, int tvCount, int laneDisplays)
{
    // Every shot reaches here; a bar laid out again for it would shape every text of the row.
    if (m_counts == std::array<int, 5> { liveLanes, knownLanes, connectedTargets, tvCount, laneDisplays }) {
        return;
    }
    if (!applyCounts(liveLanes, knownLanes, connectedTargets, tvCount, laneDisplays)) {
        return;
    }
    fitControls();
}

void DashboardAppBar::fitControls()
{
    remeasure();
    fitTitle();
    layOutNow();
}

bool DashboardAppBar::applyCounts(
    int liveLanes, int knownLanes, int connectedTargets, int tvCount, int laneDisplays)
{
    bool changed = false;
    if (QWidget* counters = m_widgets.value(AppBarControl::laneCounters)) {
        auto* live = counters->findChild<QLabel*>(QStringLiteral("liveLanesChip"));
        auto* known = counters->findChild<QLabel*>(QStringLiteral("knownLanesChip"));
        const QString liveText = chipText(liveLanes, "LIVE");
        if (live->text() != liveText) {
            changed = true;
            live->setText(liveText);
            live->setStyleSheet(liveLanes >= 1 ? QStringLiteral("color: #3FB950; font-weight: bold;")
                                               : QStringLiteral("color: #8B949E;"));
        }
        const QString knownText = chipText(knownLanes, "LANES");
        if (known->text() != knownText) {
            changed = true;
            known->setText(knownText);
        }
    }
    // The gauge keeps its size whatever it shows, and redraws itself only when a count changed.
    if (auto* gauge = qobject_cast<ServerLoadGauge*>(m_widgets.value(AppBarControl::loadGauge))) {
        gauge->setCounts(connectedTargets, tvCount, laneDisplays);
    }
    m_counts = { liveLanes, knownLanes, connectedTargets, tvCount, laneDisplays };
    return changed;
}

} // namespace tarvex::range

#include "moc_dashboard_app_bar.cpp"
