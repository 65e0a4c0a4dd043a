/*
 * Asks at the end of a session which PDFs to make and hands the answer back through a modal
 * overlay. ask calls open, which puts the dialog into an overlay; each button closes that overlay
 * with the number of its PostSessionPdfChoice, and ask turns the number back into the enum. The
 * dialog keeps no result of its own. No overlay, no result and a number out of range all count as
 * later, so a caller has no separate cancelled case to handle.
 */
#include "range/lane_tools/ui/post_session_pdf_dialog.h"

#include "range/lane_tools/ui/new_records_panel.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

const QColor kSessionCompleteGreen { 0x3F, 0xB9, 0x50 };
// Repeated in decimal as rgba(255,140,0,30) for the fill in optionRow, so a new accent has to go
// there too.
const QColor kOptionAccent { 0xFF, 0x8C, 0x00 };
constexpr int kOptionSignSize = 22;

const QColor kOptionInk { 0xE6, 0xED, 0xF3 };

struct PdfOption {
    const char* objectName;
    const char* title;
    const char* subtitle;
    PostSessionPdfChoice choice;
    shell::KitIcon sign;
};

// Order matters: the dialog shows the entries from top to bottom and highlights the first. A new
// entry gets its button and click handling from the loop in the constructor, provided the number
// of its choice is not above that of later, since ask would turn it into later.
constexpr PdfOption kPdfOptions[] {
    { "generateBothOption", "Generate Both", "Per-shooter cards + squad leaderboard",
        PostSessionPdfChoice::both, shell::KitIcon::layers },
    { "perShooterOption", "Per-Shooter Cards", "One page per shooter, signature line",
        PostSessionPdfChoice::perShooterOnly, shell::KitIcon::person },
    { "leaderboardOption", "Squad Leaderboard", "One-page ranked results",
        PostSessionPdfChoice::leaderboardOnly, shell::KitIcon::rankedList },
};

const QColor kOptionArrowInk { 0x8B, 0x94, 0x9E };
constexpr int kOptionArrowSize = 20;

QIcon optionSign(const PdfOption& option, bool highlighted)
{
    return shell::kitIcon(option.sign, highlighted ? kOptionAccent : kOptionInk, kOptionSignSize);
}

QIcon checkCircleIcon()
{
    return shell::kitIcon(shell::KitIcon::checkCircle, kSessionCompleteGreen, 22);
}

// An option row: title and subtitle, a forward arrow; the recommended one in the accent colour.
QPushButton* optionRow(const PdfOption& option, bool highlighted, QWidget* parent)
{
    auto* row = new QPushButton(parent);
    row->setObjectName(QString::fromLatin1(option.objectName));
    row->setCursor(Qt::PointingHandCursor);
    // A push button takes its size hint from its own text and icon, not from a layout placed
    // inside it, so the height is given a floor here. Of the 56 pixels, the margins of 8 above and
    // below leave 40 for the title, the gap of 2 and the subtitle.
    row->setMinimumHeight(56);
    const QString border = highlighted ? kOptionAccent.name() : QStringLiteral("#30363D");
    const QString fill = highlighted ? QStringLiteral("rgba(255,140,0,30)") : QStringLiteral("transparent");
    row->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; background: %2; "
                       "text-align: left; padding: 0; }")
            .arg(border, fill));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(12);
    // Each option leads with its own sign, in the colour of its title.
    auto* sign = new QLabel(row);
    sign->setObjectName(QStringLiteral("optionSign"));
    sign->setPixmap(optionSign(option, highlighted).pixmap(kOptionSignSize, kOptionSignSize));
    sign->setFixedSize(kOptionSignSize, kOptionSignSize);
    sign->setStyleSheet(QStringLiteral("border: none; background: none;"));
    layout->addWidget(sign);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QString::fromUtf8(option.title), row);
    title->setObjectName(QStringLiteral("optionTitle"));
    title->setStyleSheet(
        QStringLiteral("color: %1; font-weight: 700; font-size: 14px; border: none; background: none;")
            .arg(highlighted ? kOptionAccent.name() : kOptionInk.name()));
    auto* subtitle = new QLabel(QString::fromUtf8(option.subtitle), row);
    subtitle->setObjectName(QStringLiteral("optionSubtitle"));
    subtitle->setStyleSheet(
        QStringLiteral("color: #8B949E; font-size: 12px; border: none; background: none;"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    // The kit's forward chevron, in the subtitle's grey.
    auto* arrow = new QLabel(row);
    arrow->setObjectName(QStringLiteral("optionArrow"));
    arrow->setPixmap(shell::kitIcon(shell::KitIcon::chevronRight, kOptionArrowInk, kOptionArrowSize)
                         .pixmap(kOptionArrowSize, kOptionArrowSize));
    arrow->setFixedSize(kOptionArrowSize, kOptionArrowSize);
    arrow->setStyleSheet(QStringLiteral("border: none; background: none;"));
    layout->addWidget(arrow);
    // The labels cover much of the button, so they let mouse events through and the whole row acts
    // as one click target.
    for (QLabel* label : { sign, title, subtitle, arrow }) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return row;
}

} // namespace

PostSessionPdfDialog::PostSessionPdfDialog(int shooterCount, const QList<PersonalRecordEntry>& records,
    QTime stoppedAt, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("postSessionPdfDialog"));
    setFixedWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 12);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(checkCircleIcon().pixmap(22, 22));
    auto* title = new QLabel(QStringLiteral("Session Complete"), this);
    title->setObjectName(QStringLiteral("sessionCompleteTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px;"));
    titleRow->addWidget(icon);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    auto* count = new QLabel(shooterCountText(shooterCount), this);
    count->setObjectName(QStringLiteral("shooterCount"));
    column->addWidget(count);
    // Seconds are dropped, so 14:05:59 reads "Stopped at 14:05". An invalid time formats as an
    // empty string and leaves only the words.
    auto* stopped
        = new QLabel(QStringLiteral("Stopped at ") + stoppedAt.toString(QStringLiteral("HH:mm")), this);
    stopped->setObjectName(QStringLiteral("stoppedAt"));
    column->addWidget(stopped);
    // With no new records the card is left out altogether, not shown with a bare title.
    if (!records.isEmpty()) {
        column->addWidget(new NewRecordsPanel(records, this));
    }
    auto* question = new QLabel(QStringLiteral("Generate post-session PDFs?"), this);
    question->setObjectName(QStringLiteral("pdfQuestion"));
    column->addSpacing(4);
    column->addWidget(question);
    bool first = true;
    for (const PdfOption& option : kPdfOptions) {
        QPushButton* row = optionRow(option, first, this);
        first = false;
        // The choice travels as an int and ask casts it back. Passing overlay as the context
        // object ties the connection to its lifetime, so the lambda isn't called on a deleted
        // overlay.
        const int value = static_cast<int>(option.choice);
        connect(row, &QPushButton::clicked, overlay, [overlay, value] { overlay->close(value); });
        column->addWidget(row);
    }
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* later = new QPushButton(QStringLiteral("Later"), this);
    later->setObjectName(QStringLiteral("laterButton"));
    later->setFlat(true);
    connect(later, &QPushButton::clicked, overlay,
        [overlay] { overlay->close(static_cast<int>(PostSessionPdfChoice::later)); });
    actions->addWidget(later);
    column->addLayout(actions);
}

shell::ModalOverlay* PostSessionPdfDialog::open(
    QWidget* context, int shooterCount, const QList<PersonalRecordEntry>& records, QTime stoppedAt)
{
    // The builder captures the arguments by reference, so it is valid only while open is running
    // and must not be kept for later.
    return shell::openAppDialog(
        context,
        [&](shell::ModalOverlay* overlay) {
            return new PostSessionPdfDialog(shooterCount, records, stoppedAt, overlay);
        },
        false);
}

QCoro::Task<PostSessionPdfChoice> PostSessionPdfDialog::ask(
    QWidget* context, int shooterCount, QList<PersonalRecordEntry> records, QTime stoppedAt)
{
    shell::ModalOverlay* overlay = open(context, shooterCount, records, stoppedAt);
    if (overlay == nullptr) {
        co_return PostSessionPdfChoice::later;
    }
    // After this wait only the returned value is used, so ask itself doesn't touch context or
    // overlay once the dialog has closed.
    const std::optional<QVariant> value = co_await overlay->result();
    if (!value) {
        co_return PostSessionPdfChoice::later;
    }
    const int choice = value->toInt();
    // The test relies on later having the highest number in the enum: if later were 3, then 0 to 3
    // would pass, and 4 or -1 would become later.
    co_return choice >= 0 && choice <= static_cast<int>(PostSessionPdfChoice::later)
        ? static_cast<PostSessionPdfChoice>(choice)
        : PostSessionPdfChoice::later;
}

} // namespace tarvex::range

#include "moc_post_session_pdf_dialog.cpp"
