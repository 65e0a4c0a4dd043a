#include "shell/ui/snack_bar_messenger.h"

#include "shell/ui/readable_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace tarvex::shell
{

namespace
{

constexpr const char* kKeptClear = "keptClearOfMessages";

// Lays the window's shown message out again whenever a bar it keeps clear of appears, moves or goes;
// after the pass, when the bar's layout has given it its place.
class KeptClearWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize) {
            QPointer<QWidget> bar(qobject_cast<QWidget*>(watched));
            QTimer::singleShot(0, this, [bar] {
                if (bar.isNull()) {
                    return;
                }
                for (SnackBarMessenger* messenger : bar->window()->findChildren<SnackBarMessenger*>()) {
                    if (messenger->isShowing()) {
                        messenger->place();
                    }
                }
            });
        }
        return false;
    }
};

// A word at least this long (a code, a path) may break anywhere inside.
constexpr qsizetype kLongWord = 20;

// The text with a zero-width break point between the characters of each long word: a code's hyphens
// mostly stand before digits, where lines may not break, and a word wider than the bar was cut at
// its edge. Words that fit stay on their line as before.
QString withBreaksInLongWords(const QString& text)
{
    QString shown;
    shown.reserve(text.size() * 2);
    qsizetype wordStart = 0;
    const auto flush = [&](qsizetype end) {
        const QString word = text.mid(wordStart, end - wordStart);
        if (word.size() < kLongWord) {
            shown += word;
            return;
        }
        for (qsizetype i = 0; i < word.size(); ++i) {
            shown += word.at(i);
            if (i + 1 < word.size() && !word.at(i).isHighSurrogate()) {
                shown += QChar(0x200B);
            }
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace()) {
            flush(i);
            shown += text.at(i);
            wordStart = i + 1;
        }
    }
    flush(text.size());
    return shown;
}

} // namespace

SnackBarMessenger::SnackBarMessenger(QWidget* host)
    : QWidget(host)
    , m_icon(new QLabel(this))
    , m_label(new QLabel(this))
    , m_action(new QPushButton(this))
{
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    m_icon->setObjectName(QStringLiteral("snackBarIcon"));
    m_icon->hide();
    m_label->setObjectName(QStringLiteral("snackBarText"));
    m_label->setWordWrap(true);
    m_action->setObjectName(QStringLiteral("snackBarAction"));
    m_action->setFlat(true);
    m_action->hide();
    connect(m_action, &QPushButton::clicked, this, [this] {
        const std::function<void()> action = std::move(m_onAction);
        m_onAction = {};
        hideCurrent();
        if (action) {
            action();
        }
    });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_icon);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_action);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackBarMessenger::hideCurrent);
    host->installEventFilter(this);
    hide();
}

void SnackBarMessenger::showSnackBarWithAction(const QString& text, const QColor& background, int durationMs,
    const QString& actionLabel, std::function<void()> onAction)
{
    showSnackBar(text, background, durationMs, {}, actionLabel);
    m_onAction = std::move(onAction);
}

void SnackBarMessenger::showSnackBar(const QString& text, const QColor& background, int durationMs,
    const QString& icon, const QString& actionLabel)
{
    present(text, background, durationMs, icon, {}, actionLabel);
}

void SnackBarMessenger::showSnackBarWithPicture(const QString& text, const QColor& background, int durationMs,
    const std::function<QPixmap(const QColor& ink)>& picture, const QString& actionLabel)
{
    present(text, background, durationMs, {}, picture, actionLabel);
}

void SnackBarMessenger::present(const QString& text, const QColor& background, int durationMs,
    const QString& icon, const std::function<QPixmap(const QColor& ink)>& picture, const QString& actionLabel)
{
    // Sheets and dialogs are children of the window: a bar held lower down (the root's) would be
    // drawn under the very sheet whose action it answers, so it moves up to the window.
    if (QWidget* top = window(); top != this && parentWidget() != nullptr && parentWidget() != top) {
        parentWidget()->removeEventFilter(this);
        setParent(top);
        top->installEventFilter(this);
    }
    m_onAction = {};
    m_text = text;
    m_label->setText(withBreaksInLongWords(text));
    m_durationMs = durationMs;
    m_background = background;
    m_action->setText(actionLabel);
    m_action->setVisible(!actionLabel.isEmpty());
    // Without extras the label carries the whole bar, as before.
    const bool plain = icon.isEmpty() && !picture && actionLabel.isEmpty();
    setStyleSheet(plain ? QString()
                        : QStringLiteral("QWidget#snackBar { background-color: %1; border-radius: 8px; }")
                              .arg(background.name()));
    // White reads below 3 : 1 on the success green: the text takes the colour that reads on the bar.
    const QString ink = readableTextOn(background).name();
    if (picture) {
        m_icon->setPixmap(picture(QColor(ink)));
    } else {
        m_icon->setText(icon);
    }
    m_icon->setVisible(!icon.isEmpty() || picture);
    m_icon->setStyleSheet(
        QStringLiteral("color: %1; padding: 12px 0px 12px 16px; font-size: 16px;").arg(ink));
    m_action->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; padding: 8px 16px; border: none;"
                                           " background: transparent;")
                                .arg(ink));
    m_label->setStyleSheet(plain ? QStringLiteral("background-color: %1; color: %2; padding: 12px 16px;"
                                                  " border-radius: 8px; font-size: 14px;")
                                       .arg(background.name(), ink)
                                 : QStringLiteral("background: transparent; color: %1; padding: 12px 16px;"
                                                  " font-size: 14px;")
                                       .arg(ink));
    place();
    show();
    raise();
    m_timer.start(durationMs);
}

void SnackBarMessenger::hideCurrent()
{
    m_timer.stop();
    hide();
}

bool SnackBarMessenger::isShowing() const
{
    return !isHidden() && m_timer.isActive();
}

QString SnackBarMessenger::currentText() const
{
    return isShowing() ? m_text : QString();
}

QString SnackBarMessenger::currentIcon() const
{
    return isShowing() ? m_icon->text() : QString();
}

QString SnackBarMessenger::currentAction() const
{
    return isShowing() ? m_action->text() : QString();
}

SnackBarMessenger* SnackBarMessenger::of(QWidget* widget)
{
    if (widget == nullptr) {
        return nullptr;
    }
    QWidget* window = widget->window();
    if (auto* messenger = window->findChild<SnackBarMessenger*>(QString(), Qt::FindDirectChildrenOnly)) {
        return messenger;
    }
    if (auto* messenger = window->findChild<SnackBarMessenger*>()) {
        return messenger;
    }
    return new SnackBarMessenger(window);
}

void SnackBarMessenger::keepClearOf(QWidget* bar)
{
    if (bar == nullptr || bar->property(kKeptClear).toBool()) {
        return;
    }
    bar->setProperty(kKeptClear, true);
    bar->installEventFilter(new KeptClearWatch(bar));
}

bool SnackBarMessenger::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void SnackBarMessenger::place()
{
    QWidget* host = parentWidget();
    const int margin = 16;
    const int width = qMax(qMin(host->width() - 2 * margin, 640), 120);
    const int extras = (!m_icon->isHidden() ? m_icon->sizeHint().width() : 0)
        + (!m_action->isHidden() ? m_action->sizeHint().width() : 0);
    m_label->setFixedWidth(qMax(width - extras, 80));
    adjustSize();
    const int left = (host->width() - this->width()) / 2;
    int bottom = host->height() - margin;
    // Above every bar on screen it would cover; one in the upper half of the host is no bottom bar.
    for (QWidget* bar : host->window()->findChildren<QWidget*>()) {
        if (!bar->property(kKeptClear).toBool() || !bar->isVisible() || bar->window() != host->window()) {
            continue;
        }
        const QRect shown(host->mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))), bar->size());
        const bool across = shown.left() < left + this->width() && shown.right() >= left;
        const bool under = shown.top() < bottom && shown.bottom() > bottom - this->height();
        if (across && under && shown.top() > host->height() / 2) {
            bottom = shown.top() - margin / 2;
        }
    }
    move(left, qMax(0, bottom - this->height()));
}

} // namespace tarvex::shell

#include "moc_snack_bar_messenger.cpp"
