#include "solo/views/control_bar.h"

#include "solo/views/panel_style.h"
#include "solo/views/zoom_speaker_block.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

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

const QString kToolButton = QStringLiteral(
    "QPushButton { background: transparent; color: white; border: none; font-size: %1px; padding: 2px 6px; } "
    "QPushButton:hover { background: rgba(255, 255, 255, 20); border-radius: 8px; }");

} // namespace

ControlBar::ControlBar(QWidget* parent)
    : QWidget(parent)
    , m_zoom(new ZoomSpeakerBlock(this))
    , m_connection(new QPushButton(this))
    , m_headband(new QWidget(this))
{
    setObjectName(QStringLiteral("controlBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#controlBar { background: #161B22; border-bottom: 1px solid #21262D; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(10);
    row->addWidget(m_zoom, 2);
    row->addWidget(verticalDivider(this));

    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("controlButtons"));
    auto* buttons = new QHBoxLayout(middle);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (const auto& [icon, label] :
        QList<std::pair<QString, QString>> { { QStringLiteral("\u2699"), QStringLiteral("System") },
            { QStringLiteral("\u2600"), QStringLiteral("LED") },
            { QStringLiteral("\u25A4"), QStringLiteral("Paper") },
            { QStringLiteral("\u25CE"), QStringLiteral("Training") },
            { QStringLiteral("\u2630"), QStringLiteral("Review") } }) {
        QPushButton* button = toolbarButton(icon, label);
        buttons->addStretch();
        buttons->addWidget(button);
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
    setInputs({});
}

void ControlBar::setHeadbandPanel(QWidget* panel)
{
    panel->setParent(m_headband);
    m_headband->layout()->addWidget(panel);
}

QPushButton* ControlBar::toolbarButton(const QString& icon, const QString& label)
{
    auto* button = new QPushButton(this);
    button->setObjectName(label.toLower() + QStringLiteral("Button"));
    // Not "icon": that is the button's own QIcon property, which a text does not survive.
    button->setProperty("sign", icon);
    button->setProperty("caption", label);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void ControlBar::setInputs(const Inputs& inputs)
{
    for (QPushButton* button : m_buttons) {
        const QString icon = button->property("sign").toString();
        const QString label = button->property("caption").toString();
        button->setText(inputs.compact ? icon : icon + QLatin1Char('\n') + label);
        button->setToolTip(label);
        button->setStyleSheet(kToolButton.arg(inputs.compact ? 16 : 12));
    }
    m_buttons[3]->setVisible(inputs.showTraining);
    QString link
        = inputs.connected ? inputs.targetName.value_or(inputs.host) : QStringLiteral("Not connected");
    m_connection->setText((inputs.connected ? QStringLiteral("\u25CF ") : QStringLiteral("\u25CB ")) + link
        + QLatin1Char('\n') + inputs.host + QLatin1Char(':') + QString::number(inputs.port));
    m_zoom->setInputs(inputs.zoom, inputs.autoZoom, inputs.narrowZoom, inputs.announcerEnabled, inputs.voice);
}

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
