/*
 * Shows the result of a challenge run, either as a modal dialog of styled rows or, when a
 * certificate is given and a navigator is found, as a full page. Callers describe a dialog through
 * its content: title, sign, accent colour and a list of rows whose fields decide how each is
 * drawn. The constructor turns the rows into widgets once, and shownLines later reads the same
 * stored rows back as plain text. presentChallengeResult picks the form, puts it on screen and
 * suspends its caller until the player closes it or the widget is destroyed.
 */
#include "modes/ui/challenge_result_dialog.h"

#include "modes/academy/ui/solo_certificate_screen.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "platform/signal_wait.h"
#include "shell/readable_ink.h"
#include "shell/ui/home_icon.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace tarvex::modes
{

namespace
{

const QColor kResultHintGrey(0x8B, 0x94, 0x9E);
const QColor kResultLabelText(0xF0, 0xF6, 0xFC);
// Must stay equal to the dialog's stylesheet background, because sign colours are chosen for
// contrast against this value.
const QColor kResultFace(0x16, 0x1B, 0x22);

// Gives the colour a tinted box really shows, for picking a readable sign on it. The alpha of 40
// must match the one in resultTint. A red of 248 over the face's 22 shows as about 22 + 226 * 40 /
// 255, or 57.
QColor resultTintFace(const QColor& colour)
{
    QColor tint = colour;
    tint.setAlpha(40);
    return shell::shownFace(tint, kResultFace);
}

QString resultTint(const QColor& colour)
{
    return QStringLiteral("background: rgba(%1, %2, %3, 40); border: 1px solid %4; border-radius: 6px;")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.name());
}

} // namespace

// The row types only fill in the fields of a plain Row, and the constructor of the dialog looks at
// those fields alone. A value row with an empty value is therefore drawn as a boxed line of text.
ChallengeResultDialog::ResultValueRow::ResultValueRow(
    const QString& label, const QString& valueText, const QColor& tint)
    : Row { label, valueText, tint, true }
{
}

// Here the icon is a character placed in the text, so it also appears in shownLines. The overload
// below keeps its kit sign apart from the text, and shownLines leaves it out.
ChallengeResultDialog::ResultIconRow::ResultIconRow(
    const QString& icon, const QColor& tint, const QString& line)
    : Row { icon + QLatin1Char(' ') + line, {}, tint, true }
{
}

ChallengeResultDialog::ResultIconRow::ResultIconRow(
    shell::KitIcon sign, const QColor& tint, const QString& line)
    : Row { line, {}, tint, true, false, sign }
{
}

ChallengeResultDialog::ResultHintLine::ResultHintLine(const QString& line)
    : Row { line, {}, kResultHintGrey, false, true }
{
}

ChallengeResultDialog::ChallengeResultDialog(
    const QString& key, const QString& keyPrefix, Content content, QWidget* parent)
    : QDialog(parent)
    , m_content(std::move(content))
{
    setObjectName(key);
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: #161B22; }"));
    auto* column = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    // The sign is made without a parent; the dialog adopts it when the title row joins the main
    // column.
    QLabel* icon = historical::LaneChooserFrame::addSign(
        nullptr, m_content.sign, 32, shell::readableInkOn(m_content.accent, kResultFace));
    icon->setObjectName(keyPrefix + QStringLiteral("_dialog_sign"));
    titleRow->addWidget(icon);
    auto* title = new QLabel(m_content.title, this);
    title->setObjectName(keyPrefix + QStringLiteral("_dialog_title"));
    title->setStyleSheet(
        QStringLiteral("color: %1; font-size: 20px; font-weight: bold;").arg(m_content.accent.name()));
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* lines = new QVBoxLayout(body);
    for (const Row& row : m_content.rows) {
        // A value decides the form before anything else: such a row becomes a label and value
        // pair, and its italic and sign fields are not looked at. The other rows become one
        // wrapped line, where italic wins over boxed.
        if (!row.value.isEmpty()) {
            auto* box = new QFrame(body);
            box->setObjectName(keyPrefix + QStringLiteral("_dialog_row"));
            // This rule also reaches the labels inside, since QLabel is a QFrame. They switch off
            // border and background themselves, or each would draw a second tinted box.
            box->setStyleSheet(QStringLiteral("QFrame { %1 }").arg(resultTint(row.colour)));
            auto* pair = new QHBoxLayout(box);
            auto* label = new QLabel(row.text, box);
            label->setStyleSheet(
                QStringLiteral("color: %1; font-size: 14px; border: none; background: transparent;")
                    .arg(kResultLabelText.name()));
            auto* value = new QLabel(row.value, box);
            value->setStyleSheet(QStringLiteral(
                "color: %1; font-size: 18px; font-weight: bold; border: none; background: transparent;")
                                     .arg(row.colour.name()));
            pair->addWidget(label);
            pair->addStretch(1);
            pair->addWidget(value);
            lines->addWidget(box);
            continue;
        }
        auto* line = new QLabel(row.text, body);
        line->setObjectName(keyPrefix + QStringLiteral("_dialog_row"));
        line->setWordWrap(true);
        if (row.italic) {
            line->setStyleSheet(
                QStringLiteral("color: %1; font-size: 13px; font-style: italic;").arg(row.colour.name()));
        } else if (row.boxed) {
            line->setStyleSheet(
                QStringLiteral("color: %1; font-size: 14px; font-weight: 600; padding: 4px; %2")
                    .arg(row.colour.name(), resultTint(row.colour)));
        } else {
            line->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(row.colour.name()));
        }
        if (!row.sign) {
            lines->addWidget(line);
            continue;
        }
        // A signed line: the sign and the words side by side in the row's tinted box, if it has one.
        auto* holder = new QFrame(body);
        holder->setObjectName(keyPrefix + QStringLiteral("_dialog_signed_row"));
        auto* pair = new QHBoxLayout(holder);
        pair->setContentsMargins(0, 0, 0, 0);
        // The sign's contrast is measured against what lies behind it: the plain dialog face, or
        // the tinted face once the row has a box.
        QColor face = kResultFace;
        if (row.boxed && !row.italic) {
            holder->setStyleSheet(QStringLiteral("QFrame#%1 { padding: 4px; %2 }")
                                      .arg(holder->objectName(), resultTint(row.colour)));
            // Replaces the boxed style given to the line above, because the holder now draws the
            // box around both sign and words.
            line->setStyleSheet(QStringLiteral(
                "color: %1; font-size: 14px; font-weight: 600; border: none; background: transparent;")
                                    .arg(row.colour.name()));
            pair->setContentsMargins(6, 4, 6, 4);
            face = resultTintFace(row.colour);
        }
        QLabel* mark = historical::LaneChooserFrame::addSign(
            nullptr, *row.sign, 18, shell::readableInkOn(row.colour, face));
        mark->setObjectName(keyPrefix + QStringLiteral("_dialog_row_sign"));
        pair->addWidget(mark, 0, Qt::AlignTop);
        pair->addWidget(line, 1);
        lines->addWidget(holder);
    }
    lines->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    auto* close = new QPushButton(QStringLiteral("CLOSE"), this);
    close->setObjectName(keyPrefix + QStringLiteral("_dialog_close"));
    close->setStyleSheet(QStringLiteral("background: #58A6FF; color: %1; font-weight: bold;")
                             .arg(shell::readableTextOn(QColor(0x58, 0xA6, 0xFF)).name()));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close);
}

// The button is polished first so that a text colour set by its stylesheet has reached the
// palette, from which the icon takes its colour. Call this after the button's style is set, or the
// cap is drawn in the old colour.
void markBackToAcademy(QPushButton* button)
{
    button->ensurePolished();
    button->setIcon(
        shell::homeIcon(shell::HomeIcon::schoolCap, button->palette().color(QPalette::ButtonText), 24));
    button->setIconSize(QSize(20, 20));
}

void ChallengeResultDialog::leadBackToAcademy(const QString& text)
{
    // The dialog keeps no pointer to its close button and no key prefix, so the button is found by
    // the ending of its object name. Renaming that ending in the constructor would make this do
    // nothing.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->objectName().endsWith(QStringLiteral("_dialog_close"))) {
            button->setText(text);
            markBackToAcademy(button);
        }
    }
}

QStringList ChallengeResultDialog::shownLines() const
{
    QStringList shown;
    for (const Row& row : m_content.rows) {
        // Two spaces separate label and value: a row with the text Best and the value 12 reads
        // "Best  12".
        shown.append(row.value.isEmpty() ? row.text : row.text + QStringLiteral("  ") + row.value);
    }
    return shown;
}

// The arguments are taken by value because the coroutine's frame must own them across the wait. A
// certificate without a navigator to show it falls through to the dialog, while a shown
// certificate means makeDialog is not called. The subtitle is used by the certificate page only.
QCoro::Task<> presentChallengeResult(QWidget* screen, std::optional<TXTrainerCertificate> olympic,
    std::function<ChallengeResultDialog*(QWidget* screen)> makeDialog, std::optional<QString> subtitle,
    std::shared_ptr<shell::SystemActions> actions)
{
    shell::Navigator* navigator = shell::Navigator::of(screen);
    if (olympic && navigator != nullptr) {
        QPointer<academy::SoloCertificateScreen> page(
            new academy::SoloCertificateScreen(*olympic, subtitle, std::move(actions)));
        navigator->push(page);
        // The guarded pointer is tested again because the push may already have ended the page,
        // and a wait on a missing object would have no signal to end it.
        if (page) {
            // Done or the close icon ends the result at once; the page itself goes a moment later.
            SignalWait closing = SignalWait::withoutLimit()
                                     .on(page.data(), &academy::SoloCertificateScreen::closeRequested)
                                     .on(page.data(), &QObject::destroyed);
            co_await closing;
        }
        co_return;
    }
    QPointer<ChallengeResultDialog> dialog(makeDialog(screen));
    // The dialog deletes itself on closing, so nobody has to keep it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // open returns at once, so the wait is what holds the caller back. Destruction counts as an
    // end too, or closing the screen under the dialog would leave the caller suspended for good.
    SignalWait closing = SignalWait::withoutLimit()
                             .on(dialog.data(), &QDialog::finished)
                             .on(dialog.data(), &QObject::destroyed);
    co_await closing;
}

} // namespace tarvex::modes

#include "moc_challenge_result_dialog.cpp"
