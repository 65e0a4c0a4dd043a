#pragma once

#include "range/dashboard/dashboard_layout.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QHBoxLayout;

namespace tarvex::range
{

// What the app bar's controls do; an empty action does nothing.
struct AppBarActions {
    std::function<void()> home;
    std::function<void(AppBarControl control)> pressed;
    std::function<void(const QString& value)> moreChosen;
    // The identity chip, made by the screen.
    std::function<QWidget*(QWidget* parent)> identityChip;
    // The operations button with its badge, made by the screen; a plain button without it.
    std::function<QWidget*(QWidget* parent)> opsButton;
};

// What the app bar shows besides the show and enable rules.
struct AppBarView {
    AppBarFacts facts;
    shell::RangeType rangeType = shell::RangeType::range10m;
    bool playersHighlighted = false;
    bool laneDisplaysHighlighted = false;
    bool tvHighlighted = false;
    bool scanning = false;
    int liveLanes = 0;
    int knownLanes = 0;
    int tvCount = 0;
    int connectedTargets = 0;
};

// The dashboard's app bar: title, Home in practice mode, and the controls of
// the mode and width class, left to right; the More menu below full width.
class DashboardAppBar : public QWidget
{
    Q_OBJECT

public:
    explicit DashboardAppBar(AppBarActions actions, QWidget* parent = nullptr);

    // Rebuilds the row when the controls change, else updates them in place.
    void show(const AppBarView& view);
    // The live counts alone (lane counters, load gauge); cheap enough for every lane change: the bar
    // is measured and laid out again only when a counter's text changed.
    void showCounts(int liveLanes, int knownLanes, int connectedTargets, int tvCount, int laneDisplays);

    QList<AppBarControl> controls() const { return m_shown; }
    QWidget* control(AppBarControl control) const { return m_widgets.value(control); }
    QToolButton* homeButton() const { return m_home; }
    QString title() const;
    const QList<MoreMenuItem>& moreItems() const { return m_moreItems; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void update(const AppBarView& view);
    // True when a counter chip's text changed, which changes the room the controls take.
    bool applyCounts(int liveLanes, int knownLanes, int connectedTargets, int tvCount, int laneDisplays);
    // Every control measured as it will be drawn, whether the bar is shown yet or not.
    void remeasure();
    // The row and its nested rows laid out at once, when the bar is shown.
    void layOutNow();
    // The title gives way to the controls: elided to the room they leave, whole in its tooltip.
    void fitTitle();
    // The controls measured afresh, the title fitted to them and the row laid out at once.
    void fitControls();
    QWidget* make(AppBarControl control);
    QToolButton* button(AppBarControl control, const QString& wideText, const QString& tip);
    // "SCANNING..." turns its ring where the sign or nothing stood; the sign comes back after.
    void showScanRing(QToolButton* scan, bool scanning, bool signedWord);

    AppBarActions m_actions;
    AppBarView m_view;
    QList<AppBarControl> m_shown;
    QHash<AppBarControl, QWidget*> m_widgets;
    // What the counter chips and the gauge were last given: most shots change none of the counts,
    // and each would otherwise look its chips up among the bar's children again.
    std::optional<std::array<int, 5>> m_counts;
    QList<MoreMenuItem> m_moreItems;
    QToolButton* m_home;
    QLabel* m_title;
    QString m_fullTitle;
    QHBoxLayout* m_row;
    QWidget* m_controls;
};

} // namespace tarvex::range
