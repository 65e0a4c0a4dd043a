/*
 * Shows a certificate card with a Save and a Share button and turns the card into a PNG file in
 * the temporary folder. Both buttons end in captureThen, which disables them, lets the event loop
 * turn once, has capture write the file and then either confirms or opens the share sheet. The
 * card is built once from the request in the constructor, and the same widget is what the capture
 * renders, so whatever the card holds also goes into the picture. Errors go to the log in detail
 * and to a snack bar in general words.
 */
#include "reports/match_report/ui/certificate_page.h"
#include "platform/exported_file.h"

#include "platform/app_logger.h"
#include "platform/paths.h"
#include "platform/preference_store.h"
#include "reports/match_report/ui/report_app_bar.h"
#include "reports/match_report/ui/report_share.h"
#include "shell/system_actions.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/own_font.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QDir>
#include <QFontInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroTimer>

#include <stdexcept>

namespace tarvex::match_report
{

namespace
{

// The maker's addresses in the footer; settings, so that a deployment names its own.
const QString kWebAddressKey = QStringLiteral("certificate_web_address");
const QString kEmailAddressKey = QStringLiteral("certificate_email_address");

// The one maker of the card's text lines. Ink and transparent ground are set on each label, so
// that the white card shows behind the text instead of a ground from the application's theme.
QLabel* certificateLine(const QString& text, QWidget* parent, double scale = 1.0, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #1F2937; background: transparent;"));
    QFont font = label->font();
    // QFontInfo gives the size in points even when the font was set in pixels, where QFont itself
    // answers -1. With a 10 point base, the name's scale of 1.8 gives 18 points.
    font.setPointSizeF(QFontInfo(font).pointSizeF() * scale);
    font.setBold(bold);
    shell::setOwnFont(label, font);
    return label;
}

// A footer row: the painted sign before the text, both centred. An emoji globe drew in its own
// colours on the card, or as an empty box without an emoji face, and it goes into the saved picture.
QWidget* contactLine(shell::KitIcon sign, const QString& text, const QString& name, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(name);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* icon = new QLabel(line);
    icon->setObjectName(QStringLiteral("certificateContactSign"));
    // The same ink as the #1F2937 of certificateLine, so that sign and text match; change the two
    // together.
    icon->setPixmap(shell::kitIcon(sign, QColor(0x1F, 0x29, 0x37), 16).pixmap(16, 16));
    row->addWidget(icon);
    row->addWidget(certificateLine(text, line, 0.9));
    row->addStretch(1);
    return line;
}

void certificateLog(const QString& line)
{
    AppLogger::log(line, QStringLiteral("AppLogger"));
}

// Without a messenger for the widget the message is dropped, so callers need no test of their own.
void certificateSnack(QWidget* on, const QString& text, const QColor& colour)
{
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(on)) {
        messenger->showSnackBar(text, colour, 4000);
    }
}

// The order of the addWidget calls is the order from top to bottom, on screen and in the picture.
QWidget* certificateCard(const players::ui::CertificateRequest& request, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("certificateCard"));
    // The selector names the card by its object name because QLabel is a QFrame too: a plain
    // QFrame rule would draw the border around each line of text. The name and the rule must
    // change together.
    card->setStyleSheet(QStringLiteral(
        "QFrame#certificateCard { background: white; border: 1px solid #E5E7EB; border-radius: 16px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 40));
    card->setGraphicsEffect(shadow);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(8);
    auto* brand = new QHBoxLayout;
    brand->addStretch(1);
    auto* logo = new QLabel(card);
    // The logo fits into 40 by 40 and keeps its shape: an image of 200 by 100 comes out as 40 by
    // 20.
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/logotransparent.png"))
                        .scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    brand->addWidget(logo);
    brand->addWidget(certificateLine(QStringLiteral("Tarvex"), card, 1.4, true));
    brand->addStretch(1);
    column->addLayout(brand);
    QLabel* heading = certificateLine(QStringLiteral("CERTIFICATE OF ACHIEVEMENT"), card, 1.2, true);
    // Starts from the heading's present font, so the scale and bold weight from certificateLine
    // stay and only the letter spacing is added.
    QFont spaced = heading->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
    shell::setOwnFont(heading, spaced);
    column->addWidget(heading);
    column->addWidget(certificateLine(QStringLiteral("This is to certify that"), card));
    QLabel* name = certificateLine(request.name, card, 1.8, true);
    name->setObjectName(QStringLiteral("certificateName"));
    column->addWidget(name);
    column->addWidget(certificateLine(QStringLiteral("Age: %1").arg(request.age), card));
    column->addWidget(certificateLine(QStringLiteral("has successfully completed"), card));
    QLabel* title = certificateLine(request.matchTitle, card, 1.3, true);
    title->setObjectName(QStringLiteral("certificateMatchTitle"));
    column->addWidget(title);
    column->addWidget(certificateLine(QStringLiteral("with a score of"), card));
    QLabel* score = certificateLine(request.scoreText, card, 1.5, true);
    score->setObjectName(QStringLiteral("certificateScore"));
    // This replaces the label's whole style sheet from certificateLine, so the text colour has to
    // be given again. The centred placing below keeps the coloured badge as wide as its text
    // rather than the column.
    score->setStyleSheet(
        QStringLiteral("color: #1E3A8A; background: #DBEAFE; border-radius: 8px; padding: 6px 16px;"));
    column->addWidget(score, 0, Qt::AlignHCenter);
    // The day is that of the machine's time zone: a match stored at 23:30 UTC reads as the next
    // day two hours east of it. The English locale keeps the month's name from following the
    // system language.
    QLabel* date = certificateLine(QStringLiteral("on ")
            + QLocale(QLocale::English)
                  .toString(request.date.toLocalTime().date(), QStringLiteral("MMMM dd, yyyy")),
        card);
    date->setObjectName(QStringLiteral("certificateDate"));
    column->addWidget(date);
    auto* rule = new QFrame(card);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #E5E7EB;"));
    column->addWidget(rule);
    column->addWidget(certificateLine(QStringLiteral("Stay Connected"), card, 1.0, true));
    // The addresses are read while the card is built; a changed setting shows on the next
    // certificate page, not on an open one.
    PreferenceStore preferences;
    column->addWidget(contactLine(shell::KitIcon::globe,
        preferences.getString(kWebAddressKey, QStringLiteral("www.tarvex.example")),
        QStringLiteral("certificateWeb"), card));
    column->addWidget(contactLine(shell::KitIcon::mail,
        preferences.getString(kEmailAddressKey, QStringLiteral("hello@tarvex.example")),
        QStringLiteral("certificateMail"), card));
    return card;
}

} // namespace

CertificatePage::CertificatePage(
    players::ui::CertificateRequest request, std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : QWidget(parent)
    , m_request(std::move(request))
    , m_actions(shell::orDesktopSystemActions(std::move(actions)))
{
    setObjectName(QStringLiteral("certificatePage"));
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    addBackAndTitle(bar, this, QStringLiteral("Congratulations!"), QStringLiteral("certificate"));
    column->addLayout(bar);

    // A card taller than the window scrolls while the bar above and the buttons below stay in
    // place. The stretches and the centred alignment keep a small card in the middle at its own
    // width.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(scroll);
    auto* centred = new QVBoxLayout(holder);
    m_card = certificateCard(m_request, holder);
    centred->addStretch(1);
    centred->addWidget(m_card, 0, Qt::AlignHCenter);
    centred->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("certificateSave"));
    // The theme's orange buttons write in dark ink; the save sign takes it.
    m_save->setIcon(shell::kitIcon(shell::KitIcon::save, QColor(0x0D, 0x11, 0x17), 18));
    m_share = new QPushButton(QStringLiteral("Share"), this);
    m_share->setObjectName(QStringLiteral("certificateShare"));
    // The kit's share sign in the same dark ink, not an arrow character.
    m_share->setIcon(shell::kitIcon(shell::KitIcon::share, QColor(0x0D, 0x11, 0x17), 18));
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    buttons->addWidget(m_share);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // The click starts the coroutine and leaves. The continuation is empty because captureThen
    // reports its own result and enables the buttons again.
    connect(m_save, &QPushButton::clicked, this, [this] { QCoro::connect(saveCertificate(), this, [] {}); });
    connect(
        m_share, &QPushButton::clicked, this, [this] { QCoro::connect(shareCertificate(), this, [] {}); });
}

QString CertificatePage::certificateFilePath()
{
    // The name holds the day only, so a later capture on the same day writes to the same path.
    return Paths::temporary() + QStringLiteral("/tarvex_certificate_")
        + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".png");
}

QString CertificatePage::shareText() const
{
    // A score text of "585" and a title of "60 Shots" give "Check out my achievement on Tarvex!
    // 585 in 60 Shots".
    return QStringLiteral("Check out my achievement on Tarvex! ") + m_request.scoreText
        + QStringLiteral(" in ") + m_request.matchTitle;
}

// Both buttons go together, since saving and sharing write the same file; while they are disabled
// no click can start another capture.
void CertificatePage::setProcessing(bool processing)
{
    m_processing = processing;
    m_save->setEnabled(!processing);
    m_share->setEnabled(!processing);
}

bool CertificatePage::capture()
{
    // Pixel ratio 3 gives three picture pixels for each logical one along both sides: a card of
    // 400 by 600 becomes 1200 by 1800.
    const std::optional<QByteArray> png = renderWidgetPng(m_card, 3.0);
    if (!png) {
        return false;
    }
    const QByteArray& bytes = *png;
    writeExportedFile(certificateFilePath(), bytes);
    return true;
}

// Not a coroutine itself: it hands on the task of captureThen, which has already run up to its
// first wait.
QCoro::Task<> CertificatePage::saveCertificate()
{
    return captureThen(false);
}

QCoro::Task<> CertificatePage::shareCertificate()
{
    return captureThen(true);
}

QCoro::Task<> CertificatePage::captureThen(bool share)
{
    // The page may be closed during the wait below, so the coroutine keeps a guarded pointer and
    // leaves without touching a member once that is null.
    QPointer<CertificatePage> self(this);
    setProcessing(true);
    // The buttons show disabled before the capture holds the thread.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self) {
        co_return;
    }
    try {
        if (capture()) {
            if (share) {
                shareFiles(m_actions, { certificateFilePath() }, shareText(), QStringLiteral("My Tarvex Achievement"),
                    std::nullopt, m_card);
            } else {
                certificateSnack(this, QStringLiteral("Certificate saved successfully!"),
                    QColor(QStringLiteral("#16A34A")));
            }
        }
    } catch (const std::exception& error) {
        // The log gets the exception's own text, the user a fixed sentence. Catching here also
        // lets the method run on to the line that enables the buttons.
        certificateLog((share ? QStringLiteral("Error sharing certificate: ")
                              : QStringLiteral("Error capturing certificate: "))
            + QString::fromStdString(error.what()));
        certificateSnack(this,
            share ? QStringLiteral("Failed to share certificate. Please try again.")
                  : QStringLiteral("Failed to save certificate. Please try again."),
            QColor(QStringLiteral("#DC2626")));
    }
    // Reached after success, after an empty capture and after a caught error alike, so the buttons
    // come back in each case.
    setProcessing(false);
}

} // namespace tarvex::match_report

#include "moc_certificate_page.cpp"
