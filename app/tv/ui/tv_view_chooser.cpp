/*
 * Shows a page of view cards and turns a chosen card into a role request for the controller. The
 * constructor builds one card per entry of the card table, paints the borders and gives the
 * leaderboard card the focus. Taps, keys and focus changes on the cards reach the event filter,
 * which repaints the borders or runs the card's action. The two lane roles go through a dialog
 * first, whose text is checked by the value functions before a lane filter is sent, while the
 * rotation card calls back to the owner instead.
 */
#include "tv/ui/tv_view_chooser.h"

#include "shell/responsive_metrics.h"
#include "shell/ui/app_dialog.h"
#include "tv/tv_ws_client.h"
#include "tv/ui/tv_ui_kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::tv
{

namespace
{

// The width fills %1 by itself, then the two-argument call fills %2 and %3 in one pass, so neither
// text is searched for markers again. A focused card gets 4 px at full accent, the others 2 px at
// 30 %. The # selector keeps the border off the labels inside the card.
QString chooserCardSheet(const QString& name, const QColor& accent, bool focused)
{
    return QStringLiteral("#%3 { background: #161B22; border: %1px solid %2; border-radius: 14px; }")
        .arg(focused ? 4 : 2)
        .arg(tvCss(tvFaded(accent, focused ? 1.0 : 0.3)), name);
}

// The digits hint picks an on-screen keyboard but does not reject typed letters, so the text still
// has to go through tvLaneFieldValue. Six characters leave room for a number above the highest
// lane, which then gets an error line.
QLineEdit* chooserLaneField(const QString& name, const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setMaxLength(6);
    return field;
}

QLabel* chooserErrorLine(const QString& name, QWidget* parent)
{
    QLabel* line = tvLabel(QString(), tv_colours::alarm, tvTextFont(12), name, parent);
    line->hide();
    return line;
}

void chooserShowError(QLabel* line, const QString& text)
{
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

} // namespace

// Surrounding spaces are dropped, and the rest must be a whole number for toInt to accept it;
// otherwise the fallback is taken without an error. With fallback 1, "" and "abc" give lane 1, "
// 12 " gives 12, and "1000" gives an error.
TvLaneFieldValue tvLaneFieldValue(const QString& text, int fallback)
{
    TvLaneFieldValue value;
    bool ok = false;
    const int lane = text.trimmed().toInt(&ok);
    value.lane = ok ? lane : fallback;
    // The check follows the choice of the fallback, so a fallback outside the range would be
    // refused too. On an error the lane still holds the bad number, so callers test error before
    // they use lane.
    if (value.lane < kTvLowestLane || value.lane > kTvHighestLane) {
        value.error = QStringLiteral("Lanes are %1 to %2").arg(kTvLowestLane).arg(kTvHighestLane);
    }
    return value;
}

// The defaults 1 and 10 are the texts the dialog opens its fields with. An emptied field counts as
// its default in the order check: "20" and "" become 20 and 10, which is refused.
TvLaneRangeValue tvLaneRangeValue(const QString& fromText, const QString& toText)
{
    const TvLaneFieldValue from = tvLaneFieldValue(fromText, 1);
    const TvLaneFieldValue to = tvLaneFieldValue(toText, 10);
    TvLaneRangeValue range;
    range.first = from.lane;
    range.last = to.lane;
    range.fromError = from.error;
    range.toError = to.error;
    // Order is compared once both lanes are valid by themselves, so a range error is not
    // overwritten here. Equal lanes pass: 7 to 7 shows one lane.
    if (range.ok() && range.last < range.first) {
        range.toError = QStringLiteral("“To Lane” cannot be below “From Lane”");
    }
    return range;
}

// Built on the first call and shared by reference afterwards. The order is that of the cards on
// screen, and paintFocus pairs the accent at index i with the card at index i. A new role that
// needs more input than a tap also needs its own case in activate.
const QList<TvChooserCardText>& tvChooserCards()
{
    static const QList<TvChooserCardText> cards {
        { display_protocol::TvDisplayRole::leaderboard, QStringLiteral("Leaderboard"),
            QStringLiteral("All shooters ranked by score"), shell::KitIcon::medal, QColor(0xFF, 0x6B, 0x35) },
        { display_protocol::TvDisplayRole::top8, QStringLiteral("Top 8"),
            QStringLiteral("Finals — top 8 only"), shell::KitIcon::trophy, QColor(0xFF, 0xD7, 0x00) },
        { display_protocol::TvDisplayRole::multiLane, QStringLiteral("Multi-Lane Grid"),
            QStringLiteral("All lanes at a glance"), shell::KitIcon::table, QColor(0x58, 0xA6, 0xFF) },
        { display_protocol::TvDisplayRole::laneGroup, QStringLiteral("Lane Group"),
            QStringLiteral("Specific lane range (e.g. 11-20)"), shell::KitIcon::layers,
            QColor(0x3F, 0xB9, 0x50) },
        { display_protocol::TvDisplayRole::singleLane, QStringLiteral("Single Lane"),
            QStringLiteral("Focus on one lane"), shell::KitIcon::person, QColor(0x35, 0xC3, 0xE8) },
        { display_protocol::TvDisplayRole::auto_, QStringLiteral("Auto (Controller Decides)"),
            QStringLiteral("Range officer decides what to show"), shell::KitIcon::stars,
            QColor(0xBC, 0x8C, 0xFF) },
        { display_protocol::TvDisplayRole::operations, QStringLiteral("Operations Monitor"),
            QStringLiteral("Live system health and event monitoring"), shell::KitIcon::heartMonitor,
            QColor(0xF8, 0x51, 0x49) },
        { display_protocol::TvDisplayRole::finals, QStringLiteral("Finals"),
            QStringLiteral("Champion of Champions — live ranking, commands, medal duel"),
            shell::KitIcon::trophySolid, QColor(0xFF, 0xD7, 0x00) },
        { display_protocol::TvDisplayRole::custom, QStringLiteral("Custom Rotation"),
            QStringLiteral("Build a playlist of rotating views"), shell::KitIcon::list,
            QColor(0xFF, 0x98, 0x00) },
    };
    return cards;
}

TvViewChooser::TvViewChooser(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("tv_view_chooser"));
    // A QWidget subclass paints its style sheet's background only with this attribute or a
    // paintEvent of its own.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#tv_view_chooser { background: #0D1117; }"));
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    auto* column = new QVBoxLayout(this);
    const int pad = qRound(m.pagePadding());
    column->setContentsMargins(pad, pad, pad, pad);
    column->addWidget(
        tvLabel(QStringLiteral("● Connected to Controller"), tv_colours::green,
            tvTextFont(m.bodyFontSize(), QFont::DemiBold), QStringLiteral("tv_chooser_connected"), this),
        0, Qt::AlignHCenter);
    column->addWidget(
        tvLabel(QStringLiteral("What do you want to show?"), Qt::white,
            tvTextFont(m.titleFontSize() * 1.2, QFont::Bold), QStringLiteral("tv_chooser_title"), this),
        0, Qt::AlignHCenter);
    const int cardWidth = m.isLargeDisplay() ? 280 : 180;
    // Each card is counted with one 16-pixel gap. With a width of 1920, a pad of 40 and large
    // cards, 1840 / 296 is 6.2, so six cards go in a row. The lower bound of 1 matters in a narrow
    // window, as the grid positions below are divided by perRow.
    const int perRow = std::max(1, static_cast<int>((m.width - 2 * pad) / (cardWidth + 16)));
    auto* gridBox = new QWidget(this);
    auto* grid = new QGridLayout(gridBox);
    grid->setSpacing(16);
    int index = 0;
    for (const TvChooserCardText& entry : tvChooserCards()) {
        auto* card = new QWidget(gridBox);
        card->setObjectName(QStringLiteral("tv_card_") + display_protocol::tvDisplayRoleName(entry.role));
        card->setProperty("role", display_protocol::tvDisplayRoleName(entry.role));
        card->setAttribute(Qt::WA_StyledBackground);
        card->setFocusPolicy(Qt::StrongFocus);
        card->setFixedWidth(cardWidth);
        // QLabel passes mouse releases on plain text to its parent, so a tap on a card's title
        // reaches this filter as well.
        card->installEventFilter(this);
        auto* inner = new QVBoxLayout(card);
        inner->addWidget(tvSignLabel(
            entry.sign, entry.accent, qRound(m.largeIconSize()), QStringLiteral("tv_card_sign"), card));
        QLabel* title
            = tvLabel(entry.title, Qt::white, tvTextFont(m.bodyFontSize() * 1.1, QFont::Bold), {}, card);
        title->setWordWrap(true);
        inner->addWidget(title);
        QLabel* subtitle = tvLabel(
            entry.subtitle, tvFaded(Qt::white, tv_shades::muted), tvTextFont(m.captionFontSize()), {}, card);
        subtitle->setWordWrap(true);
        inner->addWidget(subtitle);
        inner->addStretch(1);
        grid->addWidget(card, index / perRow, index % perRow);
        m_cards.append({ entry.role, card });
        ++index;
    }
    column->addWidget(gridBox, 0, Qt::AlignHCenter);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(tvFlatButton(
        QStringLiteral("← Back to Setup"), tvFaded(Qt::white, 0.7),
        [this] {
            if (m_inputs.backToSetup) {
                // The callback is copied and the copy is called, so the function object lives
                // through the call even if that call replaces or destroys m_inputs.
                const auto back = m_inputs.backToSetup;
                back();
            }
        },
        QStringLiteral("tv_back_to_setup"), this));
    auto* mainMenu = tvFlatButton(
        QStringLiteral("Back to Main Menu"), tvFaded(Qt::white, 0.7),
        [this] {
            if (m_inputs.leaveTvRole) {
                const auto leave = m_inputs.leaveTvRole;
                leave();
            }
        },
        QStringLiteral("tv_chooser_main_menu"), this);
    // The kit's painted house before the words: the TV's fonts drew the house character thin or
    // as an empty box.
    const int houseSide = static_cast<int>(m.bodyFontSize());
    mainMenu->setIcon(shell::kitIcon(shell::KitIcon::house, tvFaded(Qt::white, 0.7), houseSide));
    mainMenu->setIconSize(QSize(houseSide, houseSide));
    actions->addWidget(mainMenu);
    actions->addStretch(1);
    column->addLayout(actions);
    column->addStretch(1);
    // Gives the cards their first style sheets, so it has to follow the loop that fills m_cards.
    // The focus set next repaints them when its FocusIn arrives.
    paintFocus();
    if (QWidget* first = card(display_protocol::TvDisplayRole::leaderboard)) {
        first->setFocus();
    }
}

QWidget* TvViewChooser::card(display_protocol::TvDisplayRole role) const
{
    for (const auto& [each, widget] : m_cards) {
        if (each == role) {
            return widget;
        }
    }
    return nullptr;
}

// Each focus change restyles every card, so the one losing the focus needs no tracking. The index
// ties m_cards to tvChooserCards(): both must keep the same length and order, or a card takes
// another's accent.
void TvViewChooser::paintFocus()
{
    const QList<TvChooserCardText>& cards = tvChooserCards();
    for (int i = 0; i < m_cards.size(); ++i) {
        QWidget* widget = m_cards.at(i).second;
        widget->setStyleSheet(chooserCardSheet(widget->objectName(), cards.at(i).accent, widget->hasFocus()));
    }
}

// Focus events are acted on but still handed on, so the card receives them too. A tap or select
// key is consumed by returning true. Other keys, such as Tab, pass through and can move the focus
// as Qt does by default.
bool TvViewChooser::eventFilter(QObject* watched, QEvent* event)
{
    for (const auto& [role, widget] : m_cards) {
        if (widget != watched) {
            continue;
        }
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            paintFocus();
            break;
        case QEvent::MouseButtonRelease:
            activate(role);
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select
                || key == Qt::Key_Space) {
                activate(role);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The two lane roles need a filter, so nothing is sent until their dialog is confirmed. The custom
// role sends nothing here, and without an editor callback its card does nothing. The remaining
// roles, auto included, are requested at once without a filter.
void TvViewChooser::activate(display_protocol::TvDisplayRole role)
{
    switch (role) {
    case display_protocol::TvDisplayRole::laneGroup:
        openLaneRangeDialog();
        return;
    case display_protocol::TvDisplayRole::singleLane:
        openLaneDialog();
        return;
    case display_protocol::TvDisplayRole::custom:
        if (m_inputs.openRotationEditor) {
            const auto open = m_inputs.openRotationEditor;
            open();
        }
        return;
    default:
        requestRole(role);
        return;
    }
}

// The QPointer turns null when the client is destroyed, and then no request is sent.
void TvViewChooser::requestRole(display_protocol::TvDisplayRole role, std::optional<Json> filter)
{
    if (m_inputs.client) {
        m_inputs.client->requestTvRole(role, std::move(filter));
    }
}

// The click handler holds the chooser through a QPointer, so a chooser destroyed while the dialog
// is open is noticed and not called.
void TvViewChooser::openLaneDialog()
{
    QPointer<TvViewChooser> self(this);
    shell::openAppDialog(
        this,
        [self](shell::ModalOverlay* overlay) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("tv_lane_dialog"));
            auto* column = new QVBoxLayout(content);
            column->addWidget(
                tvLabel(QStringLiteral("Select Lane"), Qt::white, tvTextFont(20, QFont::Bold), {}, content));
            column->addWidget(new QLabel(QStringLiteral("Lane Number"), content));
            QLineEdit* field
                = chooserLaneField(QStringLiteral("tv_lane_field"), QStringLiteral("1"), content);
            column->addWidget(field);
            QLabel* error = chooserErrorLine(QStringLiteral("tv_lane_error"), content);
            column->addWidget(error);
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
            auto* show = new QPushButton(QStringLiteral("Show Lane"), content);
            cancel->setFlat(true);
            show->setFlat(true);
            QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
            QObject::connect(show, &QPushButton::clicked, overlay, [overlay, field, error, self] {
                // The value is read into a local before the dialog closes, as the field belongs to
                // the dialog's content. An empty field asks for lane 1, while "0" shows the error
                // and leaves the dialog open for another try.
                const TvLaneFieldValue value = tvLaneFieldValue(field->text(), 1);
                chooserShowError(error, value.error);
                if (!value.error.isEmpty()) {
                    return;
                }
                overlay->close(value.lane);
                if (self) {
                    self->requestRole(display_protocol::TvDisplayRole::singleLane,
                        display_protocol::singleLaneFilter(value.lane));
                }
            });
            buttons->addWidget(cancel);
            buttons->addWidget(show);
            column->addLayout(buttons);
            return content;
        },
        true);
}

void TvViewChooser::openLaneRangeDialog()
{
    QPointer<TvViewChooser> self(this);
    shell::openAppDialog(
        this,
        [self](shell::ModalOverlay* overlay) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("tv_lane_range_dialog"));
            auto* column = new QVBoxLayout(content);
            column->addWidget(tvLabel(
                QStringLiteral("Select Lane Range"), Qt::white, tvTextFont(20, QFont::Bold), {}, content));
            auto* fields = new QGridLayout;
            fields->addWidget(new QLabel(QStringLiteral("From Lane"), content), 0, 0);
            fields->addWidget(new QLabel(QStringLiteral("To Lane"), content), 0, 2);
            QLineEdit* from = chooserLaneField(QStringLiteral("tv_from_lane"), QStringLiteral("1"), content);
            QLineEdit* to = chooserLaneField(QStringLiteral("tv_to_lane"), QStringLiteral("10"), content);
            fields->addWidget(from, 1, 0);
            fields->addWidget(new QLabel(QStringLiteral(" to "), content), 1, 1);
            fields->addWidget(to, 1, 2);
            QLabel* fromError = chooserErrorLine(QStringLiteral("tv_from_lane_error"), content);
            QLabel* toError = chooserErrorLine(QStringLiteral("tv_to_lane_error"), content);
            fields->addWidget(fromError, 2, 0);
            fields->addWidget(toError, 2, 2);
            column->addLayout(fields);
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
            auto* show = new QPushButton(QStringLiteral("Show Lanes"), content);
            cancel->setFlat(true);
            show->setFlat(true);
            QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
            QObject::connect(
                show, &QPushButton::clicked, overlay, [overlay, from, to, fromError, toError, self] {
                    const TvLaneRangeValue range = tvLaneRangeValue(from->text(), to->text());
                    // Both lines are set on each click before the verdict is tested, so an earlier
                    // message goes away even when the other field is still wrong.
                    chooserShowError(fromError, range.fromError);
                    chooserShowError(toError, range.toError);
                    if (!range.ok()) {
                        return;
                    }
                    // The lanes travel in the request, so close gets a plain true here. "11" and
                    // "20" lead to laneGroupFilter(11, 20).
                    overlay->close(true);
                    if (self) {
                        self->requestRole(display_protocol::TvDisplayRole::laneGroup,
                            display_protocol::laneGroupFilter(range.first, range.last));
                    }
                });
            buttons->addWidget(cancel);
            buttons->addWidget(show);
            column->addLayout(buttons);
            return content;
        },
        true);
}

} // namespace tarvex::tv

#include "moc_tv_view_chooser.cpp"
