/*
 * Builds a push button whose face is a child widget with icon and label, next to a spinner, and
 * shows one or the other depending on the busy state. The button's own text and icon stay unset,
 * so the accessible name and the size hint are supplied here. Clicks reach the caller's function
 * through a check of the busy state.
 */
#include "shell/ui/provider_button.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/progress_spinner.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::shell
{

ProviderButton::ProviderButton(const QString& label, const QIcon& icon, bool busy,
    std::function<void()> onPressed, FrameTicker* ticker, QWidget* parent)
    : QPushButton(parent)
    , m_onPressed(std::move(onPressed))
{
    setObjectName(QStringLiteral("providerButton"));
    // The content sits in a layout of its own so the gap is exactly 10 pixels;
    // the button keeps the accessible text.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    m_content = new QWidget(this);
    // Presses on the icon or the words go straight to the button underneath.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The button draws the background; the application style would paint the
    // plain content widget over it.
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    m_iconLabel = new QLabel(m_content);
    m_iconLabel->setObjectName(QStringLiteral("providerButtonIcon"));
    m_iconLabel->setPixmap(icon.pixmap(kIconSize, kIconSize));
    m_iconLabel->setFixedSize(kIconSize, kIconSize);
    // A hidden label takes no room in the row, so without an icon the words are centred alone,
    // with no gap before them.
    m_iconLabel->setVisible(!icon.isNull());
    row->addWidget(m_iconLabel);
    m_textLabel = new QLabel(label, m_content);
    m_textLabel->setObjectName(QStringLiteral("providerButtonLabel"));
    m_textLabel->setStyleSheet(QStringLiteral("color: %1;").arg(ink().name()));
    row->addWidget(m_textLabel);
    // Equal stretches on both sides centre whichever of the content and the spinner is visible.
    outer->addStretch(1);
    outer->addWidget(m_content);
    m_spinner = new ProgressSpinner(ProgressSpinner::Look { .size = kSpinnerSize }, ticker, this);
    m_spinner->setObjectName(QStringLiteral("providerButtonSpinner"));
    outer->addWidget(m_spinner);
    outer->addStretch(1);
    setAccessibleName(label);

    connect(this, &QPushButton::clicked, this, [this] {
        if (!m_busy && m_onPressed) {
            m_onPressed();
        }
    });
    // setBusy() returns early when the state is unchanged, so the field first gets the opposite
    // value. That makes this call apply the enabled state and both visibilities.
    m_busy = !busy;
    setBusy(busy);
}

QColor ProviderButton::ink()
{
    return readableTextOn(palette::primary);
}

QString ProviderButton::label() const
{
    return m_textLabel->text();
}

void ProviderButton::setBusy(bool busy)
{
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    setEnabled(!busy);
    m_content->setVisible(!busy);
    m_spinner->setVisible(busy);
}

// The push button's own hint knows nothing of the child widgets, so the layout's hint is taken too
// and the larger value wins in each direction.
QSize ProviderButton::sizeHint() const
{
    const QSize content = layout() != nullptr ? layout()->sizeHint() : QSize();
    const QSize base = QPushButton::sizeHint();
    return QSize(std::max(base.width(), content.width()), std::max(base.height(), content.height()));
}

} // namespace tarvex::shell

#include "moc_provider_button.cpp"
