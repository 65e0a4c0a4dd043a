/*
 * Draws a banner whose look and texts are replaced as a whole by each setInputs call. It holds no
 * timer and counts nothing, so whoever runs the countdown calls setInputs again for every change.
 * The button only reports its press through buttonPressed.
 */
#include "solo/views/countdown_banner.h"

#include "solo/views/panel_style.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::solo
{

namespace
{

// The kit's painted sign: the range machine's fonts draw a star or clock character in colour or as
// an empty box.
constexpr int kBannerSign = 28;

} // namespace

CountdownBanner::CountdownBanner(const QString& objectName, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_sign(new QLabel(this))
    , m_title(new QLabel(this))
    , m_subtitle(new QLabel(this))
    , m_button(new QPushButton(this))
{
    // The name must be set before setInputs, which puts it in the style sheet selector. It also
    // prefixes the children's names: "demo" gives demoSign, demoTitle, demoSubtitle and
    // demoButton. It has to be usable as a style sheet id, so it cannot contain spaces.
    setObjectName(objectName);
    // Without this attribute a QWidget subclass would not paint the gradient and border from its
    // style sheet.
    setAttribute(Qt::WA_StyledBackground);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 120));
    setGraphicsEffect(shadow);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(m_sign);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->addWidget(m_button);
    m_sign->setObjectName(objectName + QStringLiteral("Sign"));
    m_sign->setFixedSize(kBannerSign, kBannerSign);
    m_title->setObjectName(objectName + QStringLiteral("Title"));
    m_subtitle->setObjectName(objectName + QStringLiteral("Subtitle"));
    m_button->setObjectName(objectName + QStringLiteral("Button"));
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, this, &CountdownBanner::buttonPressed);
    setInputs(inputs);
}

void CountdownBanner::setInputs(const Inputs& inputs)
{
    // The opacity is applied to a copy of the accent, so only the border fades; the sign and the
    // button keep the full colour. Changing borderOpacity from call to call makes the border
    // pulse.
    QColor border = inputs.accent;
    border.setAlphaF(inputs.borderOpacity);
    setStyleSheet(QStringLiteral("#%1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1A1F27, "
                                 "stop:1 #0D1117); border: 2px solid %2; border-radius: 14px; }")
                      .arg(objectName(), cssColour(border)));
    m_sign->setPixmap(
        shell::kitIcon(inputs.sign, inputs.accent, kBannerSign).pixmap(kBannerSign, kBannerSign));
    m_title->setText(inputs.title);
    styleLabel(m_title, 16, 700, soloColours::text);
    // The spacing is added to the font as it stands after styleLabel, and it is set again on each
    // call because styleLabel runs each time.
    QFont font = m_title->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_title->setFont(font);
    m_subtitle->setText(inputs.subtitle);
    styleLabel(m_subtitle, 13, 400, QColor(255, 255, 255, 204));
    m_button->setText(inputs.buttonText);
    m_button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: #0D1117; font-weight: 700; "
                                           "border-radius: 8px; padding: 8px 16px; }")
                                .arg(cssColour(inputs.accent)));
}

QString CountdownBanner::title() const
{
    return m_title->text();
}

QString CountdownBanner::subtitle() const
{
    return m_subtitle->text();
}

} // namespace tarvex::solo

#include "moc_countdown_banner.cpp"
