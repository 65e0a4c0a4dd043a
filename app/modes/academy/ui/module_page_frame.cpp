/*
 * Provides the shell of a module page: a top bar above a stack that shows one of three views,
 * namely the spinner, the error or the scrolling content. The stack's current widget is the state
 * itself; isLoading and errorText read it instead of separate flags. A page starts on the spinner
 * and moves either to showError or through beginContent, filling the returned layout, and then
 * revealContent. Showing the page again later runs the reload function, if one was set.
 */
#include "modes/academy/ui/module_page_frame.h"

#include "modes/academy/ui/academy_label.h"
#include "shell/ui/navigator.h"
#include "shell/ui/solo_screen_route.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tarvex::academy
{

namespace
{

// The modules' headers and trophies: the Academy's amber, readable on the dark page.
const QColor kModuleAmber(0xF5, 0xA6, 0x23);

QLabel* proMark(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("PRO"), parent);
    label->setObjectName(QStringLiteral("academyModulePro"));
    label->setStyleSheet(QStringLiteral(
        "background: #D4A017; color: #1A1A1A; font-weight: bold; border-radius: 4px; padding: 1px 6px;"));
    return label;
}

} // namespace

// Members are initialised in the order the class declares them, and each view is created with an
// earlier member as its parent. The stack must therefore stay declared before its three views, and
// the error view before its label.
ModulePageFrame::ModulePageFrame(const QString& title, const QString& objectName, QWidget* parent)
    : QWidget(parent)
    , m_body(new QStackedWidget(this))
    , m_loading(new QWidget(m_body))
    , m_error(new QWidget(m_body))
    , m_errorText(new QLabel(m_error))
    , m_scroll(new QScrollArea(m_body))
{
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("academyModuleBack"));
    back->setText(QStringLiteral("\u2190"));
    back->setToolTip(QStringLiteral("Back to TX Academy"));
    connect(back, &QToolButton::clicked, this, &ModulePageFrame::closePage);
    bar->addWidget(back);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("academyModuleTitle"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
    bar->addWidget(heading);
    bar->addWidget(proMark(this));
    bar->addStretch();
    column->addLayout(bar);

    auto* spinnerColumn = new QVBoxLayout(m_loading);
    auto* spinner = new QProgressBar(m_loading);
    spinner->setObjectName(QStringLiteral("academyModuleSpinner"));
    // A range of 0 to 0 puts the progress bar into its busy state, which moves without showing a
    // value.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(160);
    spinnerColumn->addStretch();
    spinnerColumn->addWidget(spinner, 0, Qt::AlignCenter);
    spinnerColumn->addStretch();

    auto* errorColumn = new QVBoxLayout(m_error);
    // The kit's painted warning sign: the range machine's fonts draw the character in colour or as
    // an empty box.
    QLabel* icon = academySignLabel(shell::KitIcon::warning, QColor(0xE5, 0x53, 0x4B), 56, m_error,
        QStringLiteral("academyModuleErrorSign"));
    m_errorText->setObjectName(QStringLiteral("academyModuleError"));
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    auto* goBack = new QPushButton(QStringLiteral("Go Back"), m_error);
    goBack->setObjectName(QStringLiteral("academyModuleGoBack"));
    connect(goBack, &QPushButton::clicked, this, &ModulePageFrame::closePage);
    errorColumn->addStretch();
    errorColumn->addWidget(icon, 0, Qt::AlignCenter);
    errorColumn->addWidget(m_errorText);
    errorColumn->addWidget(goBack, 0, Qt::AlignCenter);
    errorColumn->addStretch();

    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_body->addWidget(m_loading);
    m_body->addWidget(m_error);
    m_body->addWidget(m_scroll);
    column->addWidget(m_body, 1);
    // Has to come after the addWidget calls, since the stack can only switch to a widget it
    // already holds.
    showLoading();
}

bool ModulePageFrame::isLoading() const
{
    return m_body->currentWidget() == m_loading;
}

// The label may hold text while another view is in front, so the text counts only when the error
// view is current.
QString ModulePageFrame::errorText() const
{
    return m_body->currentWidget() == m_error ? m_errorText->text() : QString();
}

void ModulePageFrame::showLoading()
{
    m_errorText->clear();
    m_body->setCurrentWidget(m_loading);
}

void ModulePageFrame::showError(const QString& text)
{
    m_errorText->setText(text);
    m_body->setCurrentWidget(m_error);
}

// Builds a fresh content widget and hands it to the scroll area, which takes ownership and deletes
// the previous one. Pointers to earlier sections or to the earlier layout are dead after this
// call. The stack is not switched here: the caller fills the layout first and then calls
// revealContent.
QVBoxLayout* ModulePageFrame::beginContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("academyModuleContent"));
    auto* layout = new QVBoxLayout(content);
    m_scroll->setWidget(content);
    return layout;
}

// Switches to the scroll area and starts two animations on its content. Both belong to the content
// widget, so replacing the content halfway through also removes them and their connections. If
// beginContent was never called there is nothing to animate and the empty scroll area is shown.
void ModulePageFrame::revealContent()
{
    m_body->setCurrentWidget(m_scroll);
    QWidget* content = m_scroll->widget();
    if (content == nullptr) {
        return;
    }
    // Fades in over 0.8 s while it rises from 30 % of its height over 1 s with an overshoot.
    auto* fade = new QGraphicsOpacityEffect(content);
    fade->setOpacity(0.0);
    content->setGraphicsEffect(fade);
    auto* opacity = new QPropertyAnimation(fade, "opacity", content);
    opacity->setDuration(800);
    opacity->setStartValue(0.0);
    opacity->setEndValue(1.0);
    opacity->setEasingCurve(QEasingCurve::InOutCubic);
    // Clearing the effect deletes it, so the content is painted directly again once the fade is
    // over. The slide runs 200 ms longer and does not depend on the effect.
    connect(
        opacity, &QPropertyAnimation::finished, content, [content] { content->setGraphicsEffect(nullptr); });
    opacity->start(QAbstractAnimation::DeleteWhenStopped);
    auto* slide = new QVariantAnimation(content);
    slide->setDuration(1000);
    slide->setStartValue(0.3);
    slide->setEndValue(0.0);
    slide->setEasingCurve(QEasingCurve::OutBack);
    QVBoxLayout* layout = qobject_cast<QVBoxLayout*>(content->layout());
    // The rise is made with the top margin, as the layout controls the position of everything
    // inside. At a content height of 600 the start value 0.3 gives a margin of 180 pixels. The
    // overshoot takes the value below zero, to about -0.03 or -18 pixels, and qMax holds the
    // margin at 0.
    connect(slide, &QVariantAnimation::valueChanged, content, [content, layout](const QVariant& value) {
        if (layout != nullptr) {
            const int top = qMax(0, qRound(value.toDouble() * content->height()));
            layout->setContentsMargins(9, top, 9, 9);
        }
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Shared by the back arrow and "Go Back". When the page is not under a navigator, the click has no
// effect.
void ModulePageFrame::closePage()
{
    if (shell::Navigator* navigator = shell::Navigator::of(this)) {
        navigator->pop();
    }
}

QLabel* ModulePageFrame::pageLabel(
    const QString& text, const QString& name, QWidget* parent, const QString& style)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

// Gives derived pages the same colour that addHeader uses, so their signs match the header.
QColor ModulePageFrame::amber()
{
    return kModuleAmber;
}

// The layout must already be installed on a widget, as the one from beginContent is, because that
// widget becomes the parent of the labels.
void ModulePageFrame::addHeader(QVBoxLayout* content, shell::KitIcon sign, const QString& title,
    const QString& tagline, const QString& intro)
{
    QWidget* host = content->parentWidget();
    content->addLayout(academySignedLine(sign, kModuleAmber,
        pageLabel(title, QStringLiteral("academyModuleHeader"), host,
            QStringLiteral("font-size: 20px; font-weight: bold;")),
        4));
    if (!tagline.isEmpty()) {
        content->addWidget(pageLabel(tagline, QStringLiteral("academyModuleTagline"), host));
    }
    content->addWidget(pageLabel(intro, QStringLiteral("academyModuleIntro"), host));
}

// The run is placed over this page instead of replacing it, so closing it shows the page again and
// showEvent can reload.
void ModulePageFrame::openShootingScreen(const training::SessionTimingPreset& preset)
{
    if (shell::Navigator* navigator = shell::Navigator::of(this)) {
        shell::openSoloScreen(*navigator, preset, std::nullopt, shell::SoloScreenPlacement::overTop);
    }
}

// Spontaneous events come from the window system, for example when a minimised window is restored,
// and do not count as a return to the page. The first real show only sets the flag, because the
// opening load is not this method's job; from the second one on, the reload runs. The flag is
// therefore set after the check.
void ModulePageFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    if (m_shownOnce && m_reload) {
        m_reload();
    }
    m_shownOnce = true;
}

} // namespace tarvex::academy

#include "moc_module_page_frame.cpp"
