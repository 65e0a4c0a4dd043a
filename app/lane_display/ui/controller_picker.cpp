/*
 * Lists the controllers found as cards, offers a rescan and a typed address, and reports what the
 * user wants through signals; it connects to nothing itself. The setters store their input and
 * call rebuildCards(), which empties the card column and fills it from a freshly sorted list, or
 * with a scanning row when the list is empty. The manual row lives outside that column, so a new
 * list leaves a half-typed address alone.
 */
#include "lane_display/ui/controller_picker.h"

#include "lane_display/ui/lane_page_frame.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/progress_spinner.h"
#include "solo/views/panel_style.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::lane_display
{

namespace
{

const QColor kPickerAccent { 0x18, 0xFF, 0xFF };
const QColor kPickerError { 0xEF, 0x53, 0x50 };

QPushButton* pickerFilledButton(const QString& text, QWidget* parent, const QString& objectName)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: none;"
                                         " border-radius: 8px; padding: 8px 16px; font-weight: 700; }")
                              .arg(laneCss(kPickerAccent)));
    return button;
}

// An empty glyph gives the text alone; otherwise two spaces part them, as in "⌨  Enter IP
// manually". The "label" property keeps the bare words, which the button's text no longer is once
// a glyph stands before them.
QPushButton* pickerTextButton(
    const QString& glyph, const QString& text, QWidget* parent, const QString& objectName)
{
    auto* button = new QPushButton(glyph.isEmpty() ? text : glyph + QStringLiteral("  ") + text, parent);
    button->setObjectName(objectName);
    button->setProperty("label", text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none;"
                                         " padding: 6px 8px; font-weight: 600; }")
                              .arg(laneCss(kPickerAccent)));
    return button;
}

} // namespace

ControllerPicker::ControllerPicker(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("controllerPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The cards get a container of their own, since rebuildCards() clears its whole layout and
    // must not take the buttons and the manual row with it.
    auto* cards = new QWidget(this);
    m_cards = new QVBoxLayout(cards);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
    column->addWidget(cards);

    auto* actions = new QHBoxLayout;
    // The kit's turning arrows before the word, in its accent: the tablet's fonts draw the circle
    // arrow character in colour or as an empty box.
    auto* rescan
        = pickerTextButton(QString(), QStringLiteral("Rescan"), this, QStringLiteral("controllerRescan"));
    // The icon follows the font's height but never falls below 16: a height of 13 gives 16, one of
    // 24 gives 24.
    const int rescanSide = std::max(16, QFontMetrics(rescan->font()).height());
    rescan->setIcon(shell::kitIcon(shell::KitIcon::refresh, kPickerAccent, rescanSide));
    rescan->setIconSize(QSize(rescanSide, rescanSide));
    // A QIcon does not tell which sign it was made from, so the sign's number is kept on the
    // button.
    rescan->setProperty("sign", static_cast<int>(shell::KitIcon::refresh));
    connect(rescan, &QPushButton::clicked, this, [this] { Q_EMIT rescanRequested(); });
    auto* manual = pickerTextButton(QStringLiteral("⌨"), QStringLiteral("Enter IP manually"), this,
        QStringLiteral("controllerManualToggle"));
    connect(manual, &QPushButton::clicked, this, [this] { toggleManualEntry(); });
    actions->addWidget(rescan);
    actions->addStretch(1);
    actions->addWidget(manual);
    column->addLayout(actions);

    m_manualRow = new QWidget(this);
    m_manualRow->setObjectName(QStringLiteral("controllerManualRow"));
    auto* row = new QHBoxLayout(m_manualRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto* fieldColumn = new QVBoxLayout;
    m_field = new QLineEdit(m_manualRow);
    m_field->setObjectName(QStringLiteral("controllerManualField"));
    m_field->setPlaceholderText(QStringLiteral("Controller IP (e.g. 192.168.1.50)"));
    // Numbers are preferred, not enforced, because an address also needs dots, which a digits-only
    // keypad may not offer. Predictive text would alter what is typed.
    m_field->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: white; border: 1px solid %2;"
                                          " border-radius: 6px; padding: 8px; }")
                               .arg(laneCss(laneSurface::card), laneCss(laneSurface::border)));
    connect(m_field, &QLineEdit::returnPressed, this, [this] { submitManualAddress(); });
    m_errorLabel
        = solo::styledLabel({}, 12, 400, kPickerError, m_manualRow, QStringLiteral("controllerManualError"));
    m_errorLabel->hide();
    fieldColumn->addWidget(m_field);
    fieldColumn->addWidget(m_errorLabel);
    row->addLayout(fieldColumn, 1);
    auto* submit = pickerFilledButton(
        QStringLiteral("Connect"), m_manualRow, QStringLiteral("controllerManualConnect"));
    connect(submit, &QPushButton::clicked, this, [this] { submitManualAddress(); });
    // Aligned to the top so that the button stays level with the field when the error line appears
    // below it.
    row->addWidget(submit, 0, Qt::AlignTop);
    // Hidden explicitly, so it stays folded when the picker is shown, until toggleManualEntry()
    // opens it.
    m_manualRow->hide();
    column->addWidget(m_manualRow);

    // Gives a new picker its scanning row at once, before a list has been set.
    rebuildCards();
}

// The new list replaces the old one as a whole: nothing is merged, and the cards are built again
// even if the list is the same. Pointers to card widgets must not be kept across this call.
void ControllerPicker::setListings(const QList<ControllerListing>& listings)
{
    m_listings = listings;
    rebuildCards();
}

// The host affects both the order passed on by sortedListings() and the "Last used" tag, so the
// cards have to be rebuilt. With nullopt no card is tagged.
void ControllerPicker::setLastUsedHost(const std::optional<QString>& host)
{
    m_lastUsedHost = host;
    rebuildCards();
}

void ControllerPicker::toggleManualEntry()
{
    // A flag of its own is kept because isVisible() is also false while a parent is hidden.
    // Folding the row clears neither the typed text nor an error.
    m_manualShown = !m_manualShown;
    m_manualRow->setVisible(m_manualShown);
    if (m_manualShown) {
        // Focus moves to the field only on opening, so that typing can start without another tap.
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

void ControllerPicker::submitManualAddress()
{
    // Return and the button both end here. Text that does not parse stays in the field to be
    // corrected and no signal is sent; otherwise the signal carries the parsed address, not the
    // raw text.
    const std::optional<QString> address = parseControllerAddress(m_field->text());
    if (!address) {
        m_error = QStringLiteral("Enter a valid IP (e.g. 192.168.1.50)");
        m_errorLabel->setText(m_error);
        m_errorLabel->show();
        return;
    }
    Q_EMIT manualAddressEntered(*address);
}

void ControllerPicker::rebuildCards()
{
    // The old content has to go first, or the new cards would be added below it.
    dropLayoutContent(m_cards);
    // The sorted list is kept apart from m_listings, which stays in the order it was given, so a
    // changed last-used host can be sorted in again without a new list.
    m_shown = sortedListings(m_listings, m_lastUsedHost);
    if (m_shown.isEmpty()) {
        // The layout's parentWidget() is the cards container, so the row belongs to the widget it
        // is laid out in.
        auto* scanning = new QWidget(m_cards->parentWidget());
        scanning->setObjectName(QStringLiteral("controllerScanning"));
        auto* row = new QHBoxLayout(scanning);
        row->setContentsMargins(8, 12, 8, 12);
        // The kit's turning arc: a busy bar squeezed into a square drew a plain orange block.
        auto* ring = new shell::ProgressSpinner(
            shell::ProgressSpinner::Look { .size = 18, .colour = laneSurface::muted }, nullptr, scanning);
        ring->setObjectName(QStringLiteral("controllerScanningSpinner"));
        row->addWidget(ring);
        row->addWidget(solo::styledLabel(QStringLiteral("Scanning for controllers…"), 14, 400,
            laneSurface::muted, scanning, QStringLiteral("controllerScanningText")));
        row->addStretch(1);
        m_cards->addWidget(scanning);
        return;
    }
    for (const ControllerListing& listing : m_shown) {
        m_cards->addWidget(card(listing));
    }
}

// Builds one card with sign, name, detail line and button. Only the button reacts to a tap, not
// the card around it.
QWidget* ControllerPicker::card(const ControllerListing& listing)
{
    auto* card = new QFrame(m_cards->parentWidget());
    // Host and port together form the name: host "alpha" with port 8080 gives "ctrl_alpha_8080".
    card->setObjectName(QStringLiteral("ctrl_%1_%2").arg(listing.host).arg(listing.port));
    // The style rule selects by this property, as the object names differ from card to card. A
    // bare QFrame selector would also match the labels inside, since QLabel is a QFrame, and draw
    // a border round each.
    card->setProperty("controllerCard", true);
    card->setStyleSheet(
        QStringLiteral("QFrame[controllerCard=\"true\"] { background: %1; border: 1px solid %2;"
                       " border-radius: 12px; }")
            .arg(laneCss(laneSurface::card), laneCss(laneSurface::border)));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(solo::styledLabel(QStringLiteral("◎"), 26, 400, kPickerAccent, card));

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    // Fitted to the room the card gives it: a long name ends in an ellipsis, never cut mid-letter.
    auto* name = new shell::ElidedLinesLabel(listing.name, 1, card);
    name->setObjectName(QStringLiteral("controllerName"));
    solo::styleLabel(name, 16, 700, Qt::white);
    // The label may show a shortened name, so the whole one is kept as a property.
    name->setProperty("fullText", listing.name);
    nameRow->addWidget(name, 1);
    // The host alone decides, so two listings that share it but differ in port both carry the tag.
    if (m_lastUsedHost && listing.host == *m_lastUsedHost) {
        auto* tag = solo::styledLabel(
            QStringLiteral("Last used"), 11, 700, kPickerAccent, card, QStringLiteral("controllerLastUsed"));
        // setStyleSheet() replaces the whole sheet, so the border is appended to what
        // styledLabel() has set instead of overwriting it.
        tag->setStyleSheet(tag->styleSheet()
            + QStringLiteral(" QLabel { border: 1px solid %1; border-radius: 4px; padding: 1px 6px; }")
                  .arg(laneCss(kPickerAccent, 0.6)));
        nameRow->addWidget(tag);
    }
    nameRow->addStretch(0);
    text->addLayout(nameRow);
    text->addWidget(solo::styledLabel(
        listingDetailLine(listing), 13, 400, laneSurface::muted, card, QStringLiteral("controllerDetail")));
    row->addLayout(text, 1);

    auto* connectButton
        = pickerFilledButton(QStringLiteral("CONNECT"), card, QStringLiteral("controllerConnect"));
    // The listing is captured by value: the reference points into m_shown, which the next rebuild
    // replaces, while a click can come at a later time.
    connect(
        connectButton, &QPushButton::clicked, this, [this, listing] { Q_EMIT connectRequested(listing); });
    row->addWidget(connectButton);
    return card;
}

} // namespace tarvex::lane_display

#include "moc_controller_picker.cpp"
