/*
 * Draws the announcement button in the colour of the announcer's state and builds its pop-up
 * afresh at each opening, so the controls start from the values in force at that moment. Scores,
 * stages, volume and speed go straight to the announcer and then to onChange, while the enable
 * switch and the voice go to the screen through their handlers. The menu keeps its own switch,
 * gender and accent beside the last values the screen handed over, and takes new ones when the
 * screen's values change. The announcer is held weakly, so its uses check for null.
 */
#include "audio/ui/announcement_settings_menu.h"

#include "audio/announcement_service.h"
#include "audio/voice_selection.h"
#include "platform/debug_log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::audio::ui
{

namespace
{

constexpr int kEntryHeight = 48;

// All points are fractions of size, so the shape scales with the icon. A cross replaces the sound
// waves when muted.
QPixmap speakerIcon(int size, const QColor& colour, bool muted)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double s = size;
    QPainterPath body;
    body.moveTo(0.10 * s, 0.38 * s);
    body.lineTo(0.30 * s, 0.38 * s);
    body.lineTo(0.55 * s, 0.15 * s);
    body.lineTo(0.55 * s, 0.85 * s);
    body.lineTo(0.30 * s, 0.62 * s);
    body.lineTo(0.10 * s, 0.62 * s);
    body.closeSubpath();
    painter.drawPath(body);
    // A twelfth of the size, but at least 1.5 pixels: a 24 pixel icon gets a 2 pixel line, and
    // sizes below 18 stay at 1.5.
    QPen pen(colour, std::max(1.5, s / 12.0), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (muted) {
        painter.drawLine(QPointF(0.66 * s, 0.36 * s), QPointF(0.92 * s, 0.64 * s));
        painter.drawLine(QPointF(0.92 * s, 0.36 * s), QPointF(0.66 * s, 0.64 * s));
    } else {
        // Qt counts arc angles in sixteenths of a degree: from -50 degrees over a span of 100,
        // which opens the wave to the right.
        painter.drawArc(QRectF(0.45 * s, 0.30 * s, 0.30 * s, 0.40 * s), -50 * 16, 100 * 16);
        painter.drawArc(QRectF(0.45 * s, 0.15 * s, 0.45 * s, 0.70 * s), -50 * 16, 100 * 16);
    }
    return pixmap;
}

// Rounds instead of truncating, because a product such as 0.29 * 100.0 falls just below 29 in
// floating point and would show as 28%.
QString percent(double value)
{
    return QString::number(std::lround(value * 100.0)) + QLatin1Char('%');
}

// The row has no parent yet and takes ownership of the control through its layout; addRow later
// hands the row to the pop-up.
QWidget* titled(const QString& title, const QString& subtitle, QWidget* control)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 8, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new QLabel(title));
    if (!subtitle.isEmpty()) {
        auto* sub = new QLabel(subtitle);
        sub->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 11px;"));
        texts->addWidget(sub);
    }
    layout->addLayout(texts, 1);
    layout->addWidget(control);
    return row;
}

} // namespace

AnnouncementSettingsMenu::AnnouncementSettingsMenu(AnnouncementService& announcer, bool enabled,
    Handlers handlers, shell::VoicePreferences voice, int iconSize, int spacing, QWidget* parent)
    : QToolButton(parent)
    , m_announcer(&announcer)
    , m_handlers(std::move(handlers))
    , m_inputEnabled(enabled)
    , m_inputVoice(voice)
    , m_enabled(enabled)
    , m_gender(voice.gender)
    , m_accent(voice.accent)
    , m_iconSize(iconSize)
    , m_spacing(spacing)
{
    setObjectName(QStringLiteral("announcementSettingsButton"));
    setToolTip(QStringLiteral("Announcement Settings"));
    setAutoRaise(true);
    setIconSize(QSize(iconSize, iconSize));
    setContentsMargins(spacing, spacing, spacing, spacing);
    connect(this, &QToolButton::clicked, this, &AnnouncementSettingsMenu::openMenu);
    // The signal covers later changes of readiness; the call below draws the first icon.
    connect(&announcer, &AnnouncementService::readyChanged, this, &AnnouncementSettingsMenu::refreshIcon);
    refreshIcon();
}

void AnnouncementSettingsMenu::setAnnouncerEnabled(bool enabled)
{
    // Compared with the screen's last value, not with m_enabled. If the user switches off while
    // the screen still hands over true, true equals m_inputEnabled and the user's choice stands; a
    // change to false is then taken over.
    if (enabled != m_inputEnabled) {
        m_inputEnabled = enabled;
        m_enabled = enabled;
        refreshIcon();
    }
}

void AnnouncementSettingsMenu::setVoicePreferences(const shell::VoicePreferences& voice)
{
    // Follows the same rule as the switch: repeating the old voice does not undo a choice made in
    // the menu. A pop-up that is already open keeps the entries it shows.
    if (!(voice == m_inputVoice)) {
        m_inputVoice = voice;
        m_gender = voice.gender;
        m_accent = voice.accent;
    }
}

// The switch outranks readiness, so a switched-off menu is grey even with a ready announcer. An
// announcer that no longer exists counts as not ready and gives orange.
AnnouncementSettingsMenu::IconState AnnouncementSettingsMenu::iconState() const
{
    if (!m_enabled) {
        return IconState::mutedGrey;
    }
    return m_announcer && m_announcer->ready() ? IconState::speakerGreen : IconState::mutedOrange;
}

void AnnouncementSettingsMenu::refreshIcon()
{
    switch (iconState()) {
    case IconState::mutedGrey:
        setIcon(speakerIcon(m_iconSize, QColor(0x9E, 0x9E, 0x9E), true));
        break;
    case IconState::speakerGreen:
        setIcon(speakerIcon(m_iconSize, QColor(0x43, 0xA0, 0x47), false));
        break;
    case IconState::mutedOrange:
        setIcon(speakerIcon(m_iconSize, QColor(0xFB, 0x8C, 0x00), true));
        break;
    }
}

void AnnouncementSettingsMenu::openMenu()
{
    // The closed pop-up is deleted later by the event loop, but buildPopup points m_popup at the
    // new one at once, so the two do not get mixed up.
    if (m_popup) {
        m_popup->close();
    }
    buildPopup();
    m_popup->adjustSize();
    // The pop-up is a window of its own and needs screen coordinates: its top left corner goes
    // m_spacing below the button's lower edge.
    m_popup->move(mapToGlobal(QPoint(0, height() + m_spacing)));
    m_popup->show();
}

// Needs m_popup with its layout in place, which then owns the row. Disabling the row disables the
// control and the labels inside it as well.
QWidget* AnnouncementSettingsMenu::addRow(QWidget* row, bool selectable)
{
    row->setMinimumHeight(kEntryHeight);
    row->setEnabled(selectable);
    m_popup->layout()->addWidget(row);
    return row;
}

void AnnouncementSettingsMenu::buildPopup()
{
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("announcementSettingsMenu"));
    // Deletion on close also clears the QPointer, which is how popup() comes to return null after
    // the user clicks elsewhere.
    m_popup->setAttribute(Qt::WA_DeleteOnClose);
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    // Fixed for the life of this pop-up: turning the switch on or off leaves the other rows as
    // they are until the menu is opened again.
    m_enabledAtOpen = m_enabled;
    AnnouncementService* announcer = m_announcer;

    auto* enable = new QCheckBox;
    enable->setObjectName(QStringLiteral("enableAnnouncements"));
    // The value is set before the signal is connected, here and in the rows below, so that filling
    // in the menu does not count as a change by the user.
    enable->setChecked(m_enabled);
    // The announcer is not called here; switching it is left to onSwitch. The menu's own state and
    // icon are already up to date when the handler runs.
    connect(enable, &QCheckBox::toggled, this, [this](bool on) {
        m_enabled = on;
        refreshIcon();
        if (m_handlers.onSwitch) {
            m_handlers.onSwitch(on);
        }
    });
    addRow(titled(QStringLiteral("Enable Announcements"), {}, enable), true);

    auto* scores = new QCheckBox;
    scores->setObjectName(QStringLiteral("announceScores"));
    scores->setChecked(announcer && announcer->announceScores());
    connect(scores, &QCheckBox::toggled, this, [this](bool on) {
        // The announcer is set before onChange runs, since onChange carries no value and a handler
        // that reads the announcer must find the new one.
        if (m_announcer) {
            m_announcer->setAnnounceScores(on);
        }
        if (m_handlers.onChange) {
            m_handlers.onChange();
        }
    });
    addRow(titled(QStringLiteral("Announce Scores"), QStringLiteral("With clock position"), scores),
        m_enabledAtOpen);

    auto* stages = new QCheckBox;
    stages->setObjectName(QStringLiteral("announceStages"));
    stages->setChecked(announcer && announcer->announceStages());
    connect(stages, &QCheckBox::toggled, this, [this](bool on) {
        if (m_announcer) {
            m_announcer->setAnnounceStages(on);
        }
        if (m_handlers.onChange) {
            m_handlers.onChange();
        }
    });
    addRow(titled(QStringLiteral("Announce Stages"), QStringLiteral("Finals, preparation, etc."), stages),
        m_enabledAtOpen);

    // Maps a value in tenths to slider steps, with 10 as 1.0. The label starts from the exact
    // value: 0.46 shows 46% while the slider stands at step 5, and moving it to step 6 gives 0.6
    // and 60%.
    const auto sliderRow = [this](const QString& caption, const QString& name, int minimum, double value,
                               std::function<void(double)> apply) {
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(8, 0, 8, 0);
        rowLayout->addWidget(new QLabel(caption));
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(name);
        slider->setRange(minimum, 10);
        slider->setPageStep(1);
        slider->setValue(static_cast<int>(std::lround(value * 10.0)));
        auto* label = new QLabel(percent(value));
        label->setObjectName(name + QStringLiteral("Label"));
        label->setMinimumWidth(40);
        rowLayout->addWidget(slider, 1);
        rowLayout->addWidget(label);
        // apply is captured by copy because the signal fires long after this lambda's parameters
        // are gone.
        connect(slider, &QSlider::valueChanged, this, [this, label, apply](int step) {
            const double newValue = step / 10.0;
            label->setText(percent(newValue));
            apply(newValue);
            if (m_handlers.onChange) {
                m_handlers.onChange();
            }
        });
        return row;
    };
    addRow(sliderRow(QStringLiteral("Volume"), QStringLiteral("volumeSlider"), 0,
               announcer ? announcer->volume() : 1.0,
               [this](double volume) {
                   if (m_announcer) {
                       m_announcer->setVolume(volume);
                   }
               }),
        m_enabledAtOpen);
    // The slider starts at step 1, so the lowest speed that can be chosen is 0.1, whereas the
    // volume goes down to 0.
    addRow(sliderRow(QStringLiteral("Speed"), QStringLiteral("speedSlider"), 1,
               announcer ? announcer->rate() : 0.5,
               [this](double rate) {
                   if (m_announcer) {
                       m_announcer->setRate(rate);
                   }
               }),
        m_enabledAtOpen);

    auto* heading = new QLabel(QStringLiteral("Voice Settings"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; padding-left: 8px;"));
    addRow(heading, false);

    auto* gender = new QComboBox;
    gender->setObjectName(QStringLiteral("voiceGender"));
    gender->addItem(QStringLiteral("Male"), QStringLiteral("male"));
    gender->addItem(QStringLiteral("Female"), QStringLiteral("female"));
    // findData gives -1 for a value that is not in the list; the first entry is then shown, while
    // m_gender keeps the unknown value until the user chooses.
    gender->setCurrentIndex(std::max(0, gender->findData(m_gender)));
    // activated comes from the user's choice and not from setCurrentIndex. It also comes when the
    // same entry is picked again, which chooseGender ignores.
    connect(gender, &QComboBox::activated, this,
        [this, gender](int index) { chooseGender(gender->itemData(index).toString()); });
    addRow(titled(QStringLiteral("Voice Gender"), {}, gender), m_enabledAtOpen);

    auto* accent = new QComboBox;
    accent->setObjectName(QStringLiteral("voiceAccent"));
    accent->addItem(QStringLiteral("Indian English"), QStringLiteral("indian"));
    accent->addItem(QStringLiteral("US English"), QStringLiteral("us"));
    accent->addItem(QStringLiteral("UK English"), QStringLiteral("uk"));
    accent->setCurrentIndex(std::max(0, accent->findData(m_accent)));
    connect(accent, &QComboBox::activated, this,
        [this, accent](int index) { chooseAccent(accent->itemData(index).toString()); });
    addRow(titled(QStringLiteral("Voice Accent"), {}, accent), m_enabledAtOpen);

    auto* test = new QPushButton(QStringLiteral("▶ Test Voice"));
    test->setObjectName(QStringLiteral("testVoice"));
    test->setFlat(true);
    test->setToolTip(QStringLiteral("Hear a sample announcement"));
    connect(test, &QPushButton::clicked, this, &AnnouncementSettingsMenu::testVoice);
    addRow(titled(QStringLiteral("Test Voice"), QStringLiteral("Hear a sample announcement"), test),
        m_enabledAtOpen);

    auto* error = new QLabel;
    error->setObjectName(QStringLiteral("lastError"));
    error->setStyleSheet(QStringLiteral("color: #E53935; padding-left: 8px;"));
    error->setWordWrap(true);
    const auto showError = [error](const QString& text) {
        error->setText(text.isEmpty() ? QString() : QStringLiteral("Last Error: ") + text);
        error->setVisible(!text.isEmpty());
    };
    showError(announcer ? announcer->lastError() : QString());
    if (announcer) {
        // The label is the context object, so the connection ends with the pop-up. The menu lives
        // longer, and with it as context a later error would reach a deleted label.
        connect(announcer, &AnnouncementService::lastErrorChanged, error, showError);
    }
    // Added without addRow, so it has no minimum height and takes no room while hidden.
    layout->addWidget(error);
}

// Passes the new gender together with the current accent: from male and indian, choosing female
// hands over female and indian. The announcer's voice is left to the handler, and m_inputVoice
// changes when the screen hands the voice back.
void AnnouncementSettingsMenu::chooseGender(const QString& gender)
{
    if (gender == m_gender) {
        return;
    }
    m_gender = gender;
    debugPrint(QStringLiteral("🎙️ UI: Gender changed to: ") + gender);
    if (m_handlers.onVoice) {
        m_handlers.onVoice({ m_gender, m_accent });
    }
    debugPrint(QStringLiteral("✅ UI: Gender change completed"));
}

// The counterpart of chooseGender: the gender chosen earlier goes along, so two choices in a row
// add up.
void AnnouncementSettingsMenu::chooseAccent(const QString& accent)
{
    if (accent == m_accent) {
        return;
    }
    m_accent = accent;
    if (m_handlers.onVoice) {
        m_handlers.onVoice({ m_gender, m_accent });
    }
}

void AnnouncementSettingsMenu::testVoice()
{
    debugPrint(QStringLiteral("🔊 UI: Test voice button pressed"));
    debugPrint(QStringLiteral("🔊 UI: Current voice preferences: ") + voicePreferenceLabel(m_inputVoice));
    if (m_announcer) {
        m_announcer->announce(QStringLiteral("9.8 at 3 o'clock. Excellent shot!"));
    }
    if (m_popup) {
        // Closing from the button's own click is possible because the pop-up is deleted by the
        // event loop, after this slot has returned.
        m_popup->close();
    }
}

} // namespace tarvex::audio::ui

#include "moc_announcement_settings_menu.cpp"
