/*
 * Builds the bottom sheet on which a tablet's new lane is picked, and waits for the answer.
 * showMoveLaneDisplaySheet takes the options from laneMoveOptions once, has moveSheetContent turn
 * them into tiles, opens the overlay and suspends until it has a result. A tile closes the overlay
 * with its lane number and Cancel dismisses it, so the overlay's result is the one channel from
 * the widgets back to the waiting coroutine. The tiles are not refreshed while the sheet is open:
 * they show the lanes as they were when it was opened.
 */
#include "range/dashboard/ui/lane_move_picker.h"

#include "range/dashboard/lane_move_options.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

// Used both as divisor for a tile's row and as modulus for its column, so the two stay in step.
constexpr int kMoveGridColumns = 5;
// The sheet's height as a share of the window: dragged between these, opening at the middle one.
constexpr double kMoveSheetLeastShare = 0.4;
constexpr double kMoveSheetStartShare = 0.6;
constexpr double kMoveSheetMostShare = 0.9;
constexpr double kMoveDisabledOpacity = 0.45;

// The legend and the tiles both take their colours from here, so they cannot drift apart. The
// current lane leaves the switch and gets the grey at the end, as would a value outside the enum.
QString moveStatusColour(LaneMoveStatus status)
{
    switch (status) {
    case LaneMoveStatus::free:
        return QStringLiteral("#3FB950");
    case LaneMoveStatus::inUse:
        return QStringLiteral("#D29922");
    case LaneMoveStatus::offline:
        return QStringLiteral("#F85149");
    case LaneMoveStatus::current:
        break;
    }
    return QStringLiteral("#8B949E");
}

// Builds the sheet's widgets from the options and returns them without a parent; the caller hands
// them to the overlay. The overlay is needed here already, as the tiles and Cancel report to it.
// It is also the context object of their connections, so they end with it.
QWidget* moveSheetContent(
    shell::ModalOverlay* overlay, const QString& label, const QList<LaneMoveOption>& options)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("moveLaneDisplaySheet"));
    content->setAttribute(Qt::WA_StyledBackground, true);
    content->setStyleSheet(
        QStringLiteral("#moveLaneDisplaySheet { background: #161B22; } QLabel { color: #E6EDF3; }"
                       " #laneMoveTiles, #laneMoveTiles > QWidget > QWidget { background: transparent; }"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 16);
    // The handle says the sheet can be dragged taller or shorter.
    auto* handle = new QFrame(content);
    handle->setObjectName(QStringLiteral("laneMoveHandle"));
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: #484F58; border-radius: 2px;"));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto* title = new QLabel(QStringLiteral("Move ") + label + QStringLiteral(" to:"), content);
    title->setObjectName(QStringLiteral("laneMoveTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    column->addWidget(title);
    auto* legend = new QLabel(content);
    legend->setObjectName(QStringLiteral("laneMoveLegend"));
    legend->setTextFormat(Qt::RichText);
    const auto dot = [](LaneMoveStatus status, const QString& text) {
        return QStringLiteral("<span style='color:%1'>●</span> %2").arg(moveStatusColour(status), text);
    };
    legend->setText(dot(LaneMoveStatus::free, QStringLiteral("free")) + QStringLiteral("&nbsp;&nbsp;&nbsp;")
        + dot(LaneMoveStatus::inUse, QStringLiteral("in use")) + QStringLiteral("&nbsp;&nbsp;&nbsp;")
        + dot(LaneMoveStatus::offline, QStringLiteral("offline")) + QStringLiteral("&nbsp;&nbsp;&nbsp;")
        + dot(LaneMoveStatus::current, QStringLiteral("current")));
    column->addWidget(legend);
    // A short sheet scrolls its tiles rather than cutting them.
    auto* scroll = new QScrollArea(content);
    scroll->setObjectName(QStringLiteral("laneMoveTiles"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The tiles' widget follows the width of the view, which is why the horizontal bar can stay
    // off; only the height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* tiles = new QWidget(scroll);
    auto* grid = new QGridLayout(tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (qsizetype i = 0; i < options.size(); ++i) {
        const LaneMoveOption option = options[i];
        auto* tile = new QPushButton(tiles);
        tile->setObjectName(QStringLiteral("laneMoveTile%1").arg(option.lane));
        // The dot is part of the tile's text and so takes the tile's status colour, matching its
        // entry in the legend.
        tile->setText(laneMoveTileLabel(option.lane) + QStringLiteral("\n●"));
        tile->setProperty("laneMoveStatus", static_cast<int>(option.status));
        tile->setMinimumHeight(56);
        tile->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: #21262D; border-radius: 8px; }")
                .arg(moveStatusColour(option.status)));
        if (!option.selectable()) {
            // Faded on the sheet, its lane and status still read.
            auto* dim = new QGraphicsOpacityEffect(tile);
            // kMoveDisabledOpacity is the wanted fade; readableFadeOpacity works out the one that
            // is set from the tile and the two palette colours.
            dim->setOpacity(shell::readableFadeOpacity(
                *tile, shell::palette::border, shell::palette::card, kMoveDisabledOpacity));
            tile->setGraphicsEffect(dim);
        } else {
            // Connected only for a selectable lane. The other tiles stay enabled buttons, but a
            // click on them does nothing.
            QObject::connect(tile, &QPushButton::clicked, overlay,
                [overlay, lane = option.lane] { overlay->close(lane); });
        }
        // Filled row by row: the seventh option, i = 6, lands in row 1, column 1.
        grid->addWidget(tile, static_cast<int>(i / kMoveGridColumns), static_cast<int>(i % kMoveGridColumns));
    }
    // The empty row below the last tile takes the spare height, so on a tall sheet the tiles stay
    // together at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    scroll->setWidget(tiles);
    column->addWidget(scroll, 1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
    cancel->setObjectName(QStringLiteral("laneMoveCancel"));
    cancel->setFlat(true);
    QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
    column->addWidget(cancel, 0, Qt::AlignRight);
    return content;
}

} // namespace

// The label is taken by value, so the coroutine holds its own copy across the wait. lanes is only
// a reference and is read before the coroutine suspends; context is not used after that point
// either. Keep it so, as both may be gone by the time the user answers.
QCoro::Task<std::optional<int>> showMoveLaneDisplaySheet(
    QWidget* context, int currentLane, QString tabletLabel, const LaneManager& lanes)
{
    if (context == nullptr) {
        co_return std::nullopt;
    }
    const QList<LaneMoveOption> options = laneMoveOptions(currentLane, lanes);
    QPointer<shell::ModalOverlay> overlay
        = new shell::ModalOverlay(context->window(), shell::ModalOverlay::Kind::bottomSheet);
    overlay->setSheetHeightShares(kMoveSheetLeastShare, kMoveSheetStartShare, kMoveSheetMostShare);
    overlay->setContent(moveSheetContent(overlay, tabletLabel, options));
    overlay->open();
    const std::optional<QVariant> chosen = co_await overlay->result();
    // No result, a result that is not a number and the tablet's present lane all come out as none,
    // so the caller has a single case for "do not move".
    if (!chosen || !chosen->canConvert<int>() || chosen->toInt() == currentLane) {
        co_return std::nullopt;
    }
    co_return chosen->toInt();
}

} // namespace tarvex::range
