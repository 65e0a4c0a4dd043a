/*
 * Builds the header's control row once and then redraws it from a complete Inputs value on each
 * setInputs call. The bar keeps no copy of the inputs: what it shows lives in its child widgets,
 * and each tool button carries its sign and caption as properties for the next redraw. Presses
 * leave as signals and change nothing here. The position of a button in m_buttons decides which
 * signal it sends.
 */
#include "solo/views/control_bar.h"

#include "solo/views/panel_style.h"
#include "solo/views/zoom_speaker_block.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::solo
{

namespace
{

QWidget* verticalDivider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedWidth(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: #21262D;"));
    return line;
}

const QString kToolButton
    = QStringLiteral("QPushButton { background: transparent; color: white; border: none; padding: 2px 6px; } "
                     "QPushButton:hover { background: rgba(255, 255, 255, 20); border-radius: 8px; }");
// A button's sign over its caption, or alone and larger in a compact window.
constexpr int kBarSign = 16;
constexpr int kCompactBarSign = 20;

} // namespace

ControlBar::ControlBar(QWidget* parent)
    : QWidget(parent)
    , m_zoom(new ZoomSpeakerBlock(this))
    , m_connection(new QPushButton(this))
    , m_headband(new QWidget(this))
{
    setObjectName(QStringLiteral("controlBar"));
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The #controlBar selector limits the fill and the border to the bar; a rule without a
    // selector would pass on to its children.
    setStyleSheet(QStringLiteral("#controlBar { background: #161B22; border-bottom: 1px solid #21262D; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(10);
    // The stretch factors share the width 2 : 5 : 2 : 2 between zoom, buttons, connection and
    // headband. The dividers have none and stay 1 px wide.
    row->addWidget(m_zoom, 2);
    row->addWidget(verticalDivider(this));

    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("controlButtons"));
    auto* buttons = new QHBoxLayout(middle);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The kit's painted signs: the range machine's fonts draw the gear, sun and menu characters in
    // colour or as empty boxes.
    for (const auto& [sign, label] :
        QList<std::pair<shell::KitIcon, QString>> { { shell::KitIcon::gear, QStringLiteral("System") },
            { shell::KitIcon::sun, QStringLiteral("LED") }, { shell::KitIcon::page, QStringLiteral("Paper") },
            { shell::KitIcon::targetCross, QStringLiteral("Training") },
            { shell::KitIcon::menu, QStringLiteral("Review") } }) {
        QPushButton* button = toolbarButton(sign, label);
        buttons->addStretch();
        buttons->addWidget(button);
        // The order of the list above fixes the indexes used below and in setInputs: 0 System, 1
        // LED, 2 Paper, 3 Training, 4 Review. Moving an entry means changing those indexes too.
        m_buttons.append(button);
    }
    buttons->addStretch();
    row->addWidget(middle, 5);
    row->addWidget(verticalDivider(this));

    m_connection->setObjectName(QStringLiteral("connectionBlock"));
    m_connection->setCursor(Qt::PointingHandCursor);
    m_connection->setStyleSheet(
        QStringLiteral("QPushButton { background: #21262D; color: white; border-radius: 8px; "
                       "padding: 4px 8px; font-size: 12px; }"));
    // With an ignored width hint, a long target or host name cannot push the bar wider; the block
    // takes just its share.
    m_connection->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_connection, 2);
    m_headband->setObjectName(QStringLiteral("headbandControl"));
    auto* slot = new QHBoxLayout(m_headband);
    slot->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_headband, 2);

    connect(m_buttons[0], &QPushButton::clicked, this, &ControlBar::systemPressed);
    connect(m_buttons[1], &QPushButton::clicked, this, &ControlBar::ledPressed);
    connect(m_buttons[2], &QPushButton::clicked, this, &ControlBar::paperPressed);
    connect(m_buttons[3], &QPushButton::clicked, this, &ControlBar::trainingPressed);
    connect(m_buttons[4], &QPushButton::clicked, this, &ControlBar::reviewPressed);
    connect(m_connection, &QPushButton::clicked, this, &ControlBar::connectionPressed);
    // This must come after the buttons exist, because setInputs reads m_buttons[3] and draws the
    // signs. The bar starts out as "Not connected".
    setInputs({});
}

// panel must not be null. It is added to whatever the slot already holds, so a second call puts
// two panels side by side. The slot becomes its parent and owns it.
void ControlBar::setHeadbandPanel(QWidget* panel)
{
    panel->setParent(m_headband);
    m_headband->layout()->addWidget(panel);
}

QPushButton* ControlBar::toolbarButton(shell::KitIcon sign, const QString& label)
{
    auto* button = new QPushButton(this);
    const QString name = label.toLower();
    // The names come from the caption: "LED" gives ledButton, ledSign and ledCaption. setInputs
    // builds the same names to find the labels, so both places must agree.
    button->setObjectName(name + QStringLiteral("Button"));
    // Not "icon": that is the button's own QIcon property.
    button->setProperty("sign", static_cast<int>(sign));
    // The button's own text stays empty, so the caption is kept here for setInputs and button() to
    // read.
    button->setProperty("caption", label);
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    // The sign over the caption: a button's own icon sits beside its text, which five buttons do
    // not fit side by side.
    auto* column = new QVBoxLayout(button);
    column->setContentsMargins(6, 1, 6, 1);
    column->setSpacing(0);
    auto* drawn = new QLabel(button);
    drawn->setObjectName(name + QStringLiteral("Sign"));
    // Both labels cover the button, so they let the mouse through; otherwise a press on the sign
    // or caption would not land on the button itself.
    drawn->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* caption = new QLabel(label, button);
    caption->setObjectName(name + QStringLiteral("Caption"));
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: 12px;"));
    column->addWidget(drawn, 0, Qt::AlignHCenter);
    column->addWidget(caption, 0, Qt::AlignHCenter);
    return button;
}

void ControlBar::setInputs(const Inputs& inputs)
{
    // The sign is redrawn at 20 px when it stands alone and at 16 px above a caption, rather than
    // scaled from an earlier pixmap.
    const int side = inputs.compact ? kCompactBarSign : kBarSign;
    for (QPushButton* button : m_buttons) {
        const auto sign = static_cast<shell::KitIcon>(button->property("sign").toInt());
        const QString label = button->property("caption").toString();
        const QString name = label.toLower();
        // The lookup is not checked for null: it relies on toolbarButton having made both labels
        // under these names.
        button->findChild<QLabel*>(name + QStringLiteral("Sign"))
            ->setPixmap(shell::kitIcon(sign, Qt::white, side).pixmap(side, side));
        button->findChild<QLabel*>(name + QStringLiteral("Caption"))->setVisible(!inputs.compact);
        button->setToolTip(label);
        button->setStyleSheet(kToolButton);
        // A button sizes itself by its own text, which it has none of: its sign and caption ask.
        button->layout()->invalidate();
        // The size is taken after the sign and caption are updated. A hidden caption does not
        // count in the layout, so compact buttons may become smaller.
        button->setMinimumSize(button->layout()->sizeHint());
    }
    m_buttons[3]->setVisible(inputs.showTraining);
    // A connected link shows the target's name, or the host if there is none. With the name "Lane
    // 4" the block reads "● Lane 4" over host:port; when not connected it reads "○ Not connected"
    // over the same second line.
    QString link
        = inputs.connected ? inputs.targetName.value_or(inputs.host) : QStringLiteral("Not connected");
    m_connection->setText((inputs.connected ? QStringLiteral("\u25CF ") : QStringLiteral("\u25CB ")) + link
        + QLatin1Char('\n') + inputs.host + QLatin1Char(':') + QString::number(inputs.port));
    m_zoom->setInputs(inputs.zoom, inputs.autoZoom, inputs.narrowZoom, inputs.announcerEnabled, inputs.voice);
}

// The caption must match exactly, including case: "LED" finds its button, "led" gives null. A
// hidden Training button is still found.
QPushButton* ControlBar::button(const QString& label) const
{
    for (QPushButton* button : m_buttons) {
        if (button->property("caption").toString() == label) {
            return button;
        }
    }
    return nullptr;
}

QString ControlBar::connectionText() const
{
    return m_connection->text();
}

} // namespace tarvex::solo

#include "moc_control_bar.cpp"
