/*
 * A push button that draws its text through child labels in a layout instead of its own text, so
 * that the subtitle can wrap. The size methods all go back to that layout, which makes the
 * button's height follow the width it is given.
 */
#include "accounts/clubs/ui/choice_option.h"

#include "shell/ui/own_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::clubs
{

namespace
{

constexpr int kOptionSignSize = 24;

} // namespace

ChoiceOption::ChoiceOption(const QString& title, const QString& subtitle, QWidget* parent, const QIcon& sign)
    : QPushButton(parent)
    , m_title(new QLabel(title, this))
    , m_subtitle(new QLabel(subtitle, this))
{
    setFlat(true);
    // The button has no text of its own, so a screen reader gets the title from here.
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 8, 20, 8);
    row->setSpacing(16);
    // Without an icon no label is made and no gap is left, and hasSign() stays false.
    if (!sign.isNull()) {
        m_sign = new QLabel(this);
        m_sign->setObjectName(QStringLiteral("choiceOptionSign"));
        m_sign->setPixmap(sign.pixmap(kOptionSignSize, kOptionSignSize));
        m_sign->setFixedSize(kOptionSignSize, kOptionSignSize);
        m_sign->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        row->addWidget(m_sign, 0, Qt::AlignVCenter);
    }
    auto* layout = new QVBoxLayout;
    layout->setSpacing(2);
    row->addLayout(layout, 1);
    m_title->setObjectName(QStringLiteral("choiceOptionTitle"));
    m_subtitle->setObjectName(QStringLiteral("choiceOptionSubtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setProperty("muted", true);
    QFont small = m_subtitle->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    shell::setOwnFont(m_subtitle, small);
    for (QLabel* label : { m_title, m_subtitle }) {
        // Presses go to the button underneath.
        label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        layout->addWidget(label);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Marks the height as depending on the width, since a narrower button wraps the subtitle into
    // more lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString ChoiceOption::subtitle() const
{
    return m_subtitle->text();
}

QSize ChoiceOption::sizeHint() const
{
    // The 40 is the row's left and right margin of 20 each. A title 250 wide gives 290 and is
    // raised to 320; one 300 wide gives 340.
    const int width = std::max(m_title->sizeHint().width() + 40, 320);
    return { width, heightForWidth(width) };
}

QSize ChoiceOption::minimumSizeHint() const
{
    const int width = m_title->minimumSizeHint().width() + 40;
    // The width may be reported below 320, but the height is worked out for at least 320.
    // Otherwise a short title would ask for the tall column its subtitle fills at that narrow
    // width.
    return { width, heightForWidth(std::max(width, 320)) };
}

int ChoiceOption::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

} // namespace tarvex::clubs

#include "moc_choice_option.cpp"
