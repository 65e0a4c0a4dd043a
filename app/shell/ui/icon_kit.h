#pragma once

#include "shell/ui/line_icon.h"

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace tarvex::shell
{

// Every hand-drawn icon of the program, each drawn once, on the 24 x 24 grid of paintLineIcon. The
// screen sets (the entry screens, the solo home, the accounts and the club PIN pad, the headband
// panels, the simulation cards, the connection screens, the lane session's summary and PDF dialog,
// the TV operations board) name the ones they show; a sign two sets show is one icon, drawn one way.
enum class KitIcon {
    // Entry screens and the solo home.
    targetCross,
    remoteControl,
    tv,
    liveTv,
    trophy,
    trophySolid,
    groups,
    dumbbell,
    schoolCap,
    house,
    arrowBack,
    person,
    personAdd,
    personSearch,
    medal,
    stars,
    chart,
    book,
    history,
    play,
    info,
    globe,
    telephone,
    openExternal,
    // Accounts.
    google,
    phone,
    mail,
    mailRead,
    manageAccounts,
    logOut,
    // Simulation cards.
    accessibility,
    plus,
    // Connection screens.
    lan,
    router,
    accessPoint,
    hub,
    radar,
    star,
    starOutline,
    wifi,
    wifiOff,
    wifiSearch,
    lock,
    // A shield: the guard of a PIN.
    shield,
    eye,
    eyeOff,
    send,
    check,
    checkCircle,
    close,
    refresh,
    arrowRight,
    chevronRight,
    dropDown,
    expandMore,
    expandLess,
    devices,
    warning,
    error,
    power,
    linkOff,
    tools,
    // The competitions list's restore, cleanup and import; a competition's USB backup not set up.
    usb,
    usbOff,
    broom,
    fileImport,
    search,
    label,
    addCircle,
    remove,
    // The club PIN pad, the lane session's summary and its PDF dialog, the TV operations board.
    backspace,
    page,
    rankedList,
    table,
    heartMonitor,
    circuitBoard,
    tablet,
    pencil,
    bin,
    hourglass,
    timer,
    // The analysis screens' section headers.
    trendingUp,
    grain,
    batteryLow,
    whistle,
    compareArrows,
    compare,
    psychology,
    // The headband analysis screen's sections and its promotion.
    meditation,
    equaliser,
    lightning,
    lightbulb,
    checklist,
    scatterPlot,
    speedometer,
    timeline,
    bluetooth,
    bluetoothOff,
    headset,
    // The account screen's device rows and actions.
    laptop,
    desktop,
    download,
    // The match report's Match Video action.
    film,
    save,
    // The account's club cards: sharing with clubs, invite codes, claiming a profile.
    share,
    key,
    personCheck,
    // A competition's reprint and its web copy.
    printer,
    cloud,
    // A code to scan: the club's coach invite.
    qrCode,
    // Two sheets, one over the other: copy to the clipboard.
    copy,
    // The analysis summary tiles' figures: falling trend, half-on-half arrows, the average and a
    // neutral dash.
    trendingDown,
    arrowUp,
    arrowDown,
    average,
    dash,
    // A toothed wheel: settings.
    gear,
    // The lane choosers' tiers and levels: a flag on its pole, a folded map, a walking and a running
    // figure, the crossed arrows of a random draw and a ball.
    flag,
    map,
    walking,
    running,
    shuffle,
    ball,
    // The screens' remaining signs: media keys, boxes to tick, the range's and the everyday symbols.
    pause,
    stop,
    skipNext,
    pistol,
    flame,
    handshake,
    camera,
    unlock,
    checkBox,
    checkBoxEmpty,
    microphone,
    microphoneOff,
    sun,
    menu,
    calendar,
    speaker,
    speakerOff,
    pin,
    hand,
    male,
    female,
    plug,
    link,
    folder,
    swords,
    smile,
    // Headband panels, drawn in fractions of their side.
    head,
    list,
    opacity,
    minimise,
    closeWide,
    chevronDown,
    grip,
    frameSize,
    layers,
    layersFilled,
    eyeWide,
    eyeShut,
    heart,
    touch,
    refreshWide,
};

// The grid sets the pen and the fit of every icon but the headband panels' (from head on): they
// are laid out in fractions of the box's shorter side, with a pen of a twelfth of it and never
// thinner than 1.2 pixels.
void paintKitIcon(
    QPainter& painter, KitIcon icon, const QRectF& box, const QColor& colour, LineIconGrid grid = {});
// The icon as a QIcon of the given size, for buttons.
QIcon kitIcon(KitIcon icon, const QColor& colour, int size = 24, LineIconGrid grid = {});

} // namespace tarvex::shell
