/*
 * Draws what a TV shows about its controller link: a LIVE or OFFLINE badge, a layer that covers a
 * view while the link is down, and a status block for the settings sheet. All three work alike:
 * they hold the client in a QPointer, connect its changed signal to follow(), and follow() reads
 * the client's present state afresh instead of taking it from the signal. The badge and the
 * overlay can be moved to another client through setClient(), while the status block keeps the one
 * it was built with. Without a client each of them shows the link as not up.
 */
#include "tv/ui/tv_link_widgets.h"

#include "shell/responsive_metrics.h"
#include "tv/tv_ws_client.h"
#include "tv/ui/tv_ui_kit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::tv
{

namespace
{

// The QPointer turns null when the client is destroyed, so a deleted client counts as a link that
// is down and is never dereferenced.
bool linkUp(const QPointer<TvWsClient>& client)
{
    return client && client->connected();
}

// The spinning ring of the reconnect card; it turns only while shown.
class TvSpinnerRing : public QWidget
{
public:
    explicit TvSpinnerRing(int side, QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(side, side);
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Each tick adds 18 degrees, so 20 ticks of 50 ms make one turn in a second. The
            // modulo keeps the angle between 0 and 342.
            m_angle = (m_angle + 18) % 360;
            update();
        });
    }

protected:
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(tv_colours::accent, 3, Qt::SolidLine, Qt::RoundCap));
        // The inset of 3 leaves room for the pen, which is 3 wide and reaches 1.5 outside the
        // arc's line. Without it the edge would be cut off.
        const QRectF ring = QRectF(rect()).adjusted(3, 3, -3, -3);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise. The negated start makes
        // the ring turn clockwise, and the span of 270 degrees leaves a quarter open so the
        // turning can be seen.
        p.drawArc(ring, -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

} // namespace

TvLinkBadge::TvLinkBadge(TvWsClient* client, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tv_link_badge"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_dot = new QWidget(this);
    m_dot->setFixedSize(12, 12);
    row->addWidget(m_dot);
    m_word = tvLabel(QString(), Qt::white, tvTextFont(14, QFont::Bold), QStringLiteral("tv_link_word"), this);
    row->addWidget(m_word);
    setClient(client);
}

void TvLinkBadge::setClient(TvWsClient* client)
{
    // Both tests are needed. On the first call m_client is already null, so a null client would
    // look unchanged and the badge would stay without its word. The empty connection handle lets
    // that call through to follow().
    if (m_client == client && m_changed) {
        return;
    }
    // The old client must be let go first, or its signals would go on calling follow() here.
    // Disconnecting an empty handle does nothing.
    disconnect(m_changed);
    m_client = client;
    if (client != nullptr) {
        m_changed = connect(client, &TvWsClient::changed, this, &TvLinkBadge::follow);
    }
    // The signal tells only of later changes, so the state the client has now is read once by
    // hand.
    follow();
}

QString TvLinkBadge::word() const
{
    return m_word->text();
}

void TvLinkBadge::follow()
{
    const bool up = linkUp(m_client);
    const QColor colour = up ? tv_colours::green : tv_colours::red;
    m_word->setText(up ? QStringLiteral("LIVE") : QStringLiteral("OFFLINE"));
    tvSetColour(m_word, colour);
    // A radius of 6 on the 12 by 12 square makes the dot round, so the two sizes must change
    // together.
    m_dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(tvCss(colour)));
    update();
}

void TvLinkBadge::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
}

TvReconnectOverlay::TvReconnectOverlay(TvWsClient* client, std::function<void()> mainMenu, QWidget* covered)
    : QWidget(covered)
{
    setObjectName(QStringLiteral("tv_reconnect_overlay"));
    // Mouse events the layer does not handle stop here instead of passing on to the covered
    // parent.
    setAttribute(Qt::WA_NoMousePropagation);
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(covered);
    auto* outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("tv_reconnect_card"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card's object name, so the labels and the button inside do not take
    // on the background and the rounding.
    card->setStyleSheet(QStringLiteral("#tv_reconnect_card { background: #21262D; border-radius: %1px; }")
                            .arg(qRound(m.cardPadding())));
    auto* column = new QVBoxLayout(card);
    const int pad = qRound(m.cardPadding() * 1.5);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(qRound(m.spacing()));
    column->setAlignment(Qt::AlignHCenter);
    column->addWidget(new TvSpinnerRing(qRound(m.largeIconSize() * 1.5), card), 0, Qt::AlignHCenter);
    column->addWidget(tvLabel(QStringLiteral("Reconnecting..."), Qt::white,
                          tvTextFont(m.titleFontSize(), QFont::Bold), {}, card),
        0, Qt::AlignHCenter);
    column->addWidget(tvLabel(QStringLiteral("Lost connection to Range Controller"),
                          tvFaded(Qt::white, tv_shades::dim), tvTextFont(m.bodyFontSize()), {}, card),
        0, Qt::AlignHCenter);
    column->addWidget(tvLabel(QStringLiteral("Retrying every 5 seconds..."),
                          tvFaded(Qt::white, tv_shades::faintest), tvTextFont(m.captionFontSize()), {}, card),
        0, Qt::AlignHCenter);
    m_mainMenu = tvFlatButton(
        QStringLiteral("Back to Main Menu"), tvFaded(Qt::white, tv_shades::dim),
        [this] {
            if (m_action) {
                // The call runs on a copy, so the callable stays alive even if it replaces
                // m_action or brings about the end of this overlay.
                const auto action = m_action;
                action();
            }
        },
        QStringLiteral("tv_back_to_main_menu"), card);
    // The kit's painted house before the words: the TV's fonts drew the house character thin or as
    // an empty box.
    const int houseSide = static_cast<int>(m.bodyFontSize());
    m_mainMenu->setIcon(shell::kitIcon(shell::KitIcon::house, tvFaded(Qt::white, tv_shades::dim), houseSide));
    m_mainMenu->setIconSize(QSize(houseSide, houseSide));
    column->addWidget(m_mainMenu, 0, Qt::AlignHCenter);
    outer->addWidget(card);
    // A child widget is not told when its parent changes size, so the overlay watches the parent's
    // events to keep covering it.
    covered->installEventFilter(this);
    setGeometry(covered->rect());
    // The button must exist before this call, which sets its visibility. setClient() comes last
    // because its follow() decides whether the finished layer is shown.
    setMainMenu(std::move(mainMenu));
    setClient(client);
}

void TvReconnectOverlay::setClient(TvWsClient* client)
{
    if (m_client == client && m_changed) {
        return;
    }
    disconnect(m_changed);
    m_client = client;
    if (client != nullptr) {
        m_changed = connect(client, &TvWsClient::changed, this, &TvReconnectOverlay::follow);
    }
    follow();
}

void TvReconnectOverlay::setMainMenu(std::function<void()> mainMenu)
{
    m_action = std::move(mainMenu);
    // An empty function converts to false, so a view that offers no way back gets no button.
    m_mainMenu->setVisible(static_cast<bool>(m_action));
}

void TvReconnectOverlay::follow()
{
    const bool down = !linkUp(m_client);
    setVisible(down);
    if (down) {
        // The geometry and the stacking are set again at each showing, so the layer fits the
        // parent and lies above its siblings.
        setGeometry(parentWidget()->rect());
        raise();
    }
}

bool TvReconnectOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()
        && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        setGeometry(parentWidget()->rect());
        if (isVisibleTo(parentWidget())) {
            raise();
        }
    }
    // The event is only observed: the base class answers, and the parent still gets to handle it.
    return QWidget::eventFilter(watched, event);
}

void TvReconnectOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), tvFaded(Qt::black, 0.54));
}

TvConnectionStatus::TvConnectionStatus(TvWsClient* client, QWidget* parent)
    : QWidget(parent)
    , m_client(client)
{
    setObjectName(QStringLiteral("tv_connection_status"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_state = tvLabel(
        QString(), Qt::white, tvTextFont(15, QFont::DemiBold), QStringLiteral("tv_status_state"), this);
    m_role = tvLabel(QString(), tvFaded(Qt::white, tv_shades::muted), tvTextFont(13),
        QStringLiteral("tv_status_role"), this);
    column->addWidget(m_state);
    column->addWidget(m_role);
    if (client != nullptr) {
        connect(client, &TvWsClient::changed, this, &TvConnectionStatus::follow);
    }
    follow();
}

QString TvConnectionStatus::stateText() const
{
    return m_state->text();
}

QString TvConnectionStatus::roleText() const
{
    return m_role->text();
}

void TvConnectionStatus::follow()
{
    // This waits for confirmed(), where the badge and the overlay ask for connected(). The block
    // can therefore still say it is connecting while the badge already says LIVE.
    const bool confirmed = m_client && m_client->confirmed();
    m_state->setText(QStringLiteral("● ")
        + (confirmed ? QStringLiteral("Connected") : QStringLiteral("Connecting to Controller…")));
    tvSetColour(m_state, confirmed ? tv_colours::green : QColor(0xFF, 0xB3, 0x00));
    m_role->setText(QStringLiteral("Role: ")
        + (m_client ? display_protocol::tvDisplayRoleName(m_client->role()) : QStringLiteral("leaderboard")));
}

} // namespace tarvex::tv

#include "moc_tv_link_widgets.cpp"
