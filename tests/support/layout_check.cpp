/*
 * Walks the live widgets of a window and returns a LayoutFault for each text or sign that is cut
 * off, drawn blank, hard to read or drawn in another size than the code gave it. layoutFaults and
 * beatenFontFaults work from metrics, fonts and geometry, while readabilityFaults and
 * dialogReadabilityFaults grab a picture and share colourFaults. Hidden widgets are mostly passed
 * over, so a window has to be shown and laid out first. Each fault carries a key of place and kind
 * without sizes, and a detail text with the measured values.
 */
#include "tests/support/layout_check.h"

#include "shell/ui/text_fields.h"
#include "tests/support/window_contrast.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace tarvex::test
{

namespace
{

// Room for rounding between the metrics and the style's own layout.
constexpr int kSlack = 1;

// Gives a button's text as it is drawn, without its mnemonic marks: "Save && &Quit" becomes "Save
// & Quit". A pair is consumed in one step, so its second ampersand is not taken for a mark of its
// own.
QString shownText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                shown += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        shown += text.at(i);
    }
    return shown;
}

// Each line is measured alone, since the width a text needs is that of its longest line and not of
// all its characters in a row.
int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

// The nearest enclosing screen: a page of a screen stack or the content of a dialog or sheet.
QString screenName(const QWidget& widget)
{
    // Falls back to the window itself when no stack or overlay encloses the widget. The climb
    // stops two levels below an overlay before it reaches one level below, so a sheet's content is
    // named rather than the frame that holds it. The overlay is matched by class name, which needs
    // no header of it here.
    const QWidget* screen = widget.window();
    for (const QWidget* up = &widget; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        const QWidget* parent = up->parentWidget();
        if (qobject_cast<const QStackedWidget*>(parent) != nullptr
            || (parent != nullptr && parent->inherits("tarvex::shell::ModalOverlay"))) {
            screen = up;
            break;
        }
        if (parent != nullptr && parent->parentWidget() != nullptr
            && parent->parentWidget()->inherits("tarvex::shell::ModalOverlay")) {
            screen = up;
            break;
        }
    }
    return QString::fromLatin1(screen->metaObject()->className());
}

QString widgetName(const QWidget& widget, const QString& text)
{
    // An object name wins over the text, so the fault's key stays the same when the wording
    // changes.
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.objectName().isEmpty()) {
        return name + QLatin1Char('#') + widget.objectName();
    }
    return name + QStringLiteral(" \"") + text.left(40) + QLatin1Char('"');
}

bool insideScrolledContent(const QWidget& widget)
{
    // A scroll area's content hangs under its viewport, which is the area's child, so an ancestor
    // whose parent is a scroll area means scrolled content. A direct child of the area does not
    // count.
    for (const QWidget* up = widget.parentWidget(); up != nullptr && !up->isWindow();
         up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(up->parentWidget()) != nullptr) {
            return true;
        }
    }
    return false;
}

// The part of the widget its ancestors and its window let the user see.
QRect visiblePart(const QWidget& widget, const QWidget& window)
{
    // All rectangles are brought to window coordinates before they are cut with each other. The
    // result is empty when an ancestor hides the widget whole; siblings drawn on top are not
    // considered.
    QRect visible(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    for (const QWidget* up = widget.parentWidget(); up != nullptr && up != &window; up = up->parentWidget()) {
        visible &= QRect(up->mapTo(&window, QPoint(0, 0)), up->size());
    }
    return visible & window.rect();
}

// A character no font on the machine has is drawn as an empty box (glyph 0). Only texts beyond
// ASCII are shaped, which keeps the walk cheap.
bool drawsEmptyBox(const QString& text, const QFont& font)
{
    const bool plainAscii
        = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (plainAscii) {
        return false;
    }
    QString shaped = text;
    // A line feed is a break and not a character to look up in a font, so it must not reach the
    // shaping.
    shaped.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(shaped, font);
    layout.beginLayout();
    // glyphRuns returns only the glyphs of lines that were created, so lines are made until none
    // is left; without this loop no empty box would be found.
    while (layout.createLine().isValid()) { }
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        if (std::find(glyphs.cbegin(), glyphs.cend(), 0U) != glyphs.cend()) {
            return true;
        }
    }
    return false;
}

// What a text needs beside what it has, in pixels. A button leaves height and roomHeight both at
// 0, which can never count as clipped.
struct Need {
    int width = 0;
    int room = 0;
    int height = 0;
    int roomHeight = 0;
};

std::optional<Need> labelNeed(const QLabel& label)
{
    if (label.text().isEmpty()) {
        return std::nullopt;
    }
    const QRect room = label.contentsRect();
    // An indent that was not set is negative and must not add room.
    const int indent = std::max(label.indent(), 0);
    const int margin = label.margin();
    const int roomWidth = room.width() - 2 * margin - indent;
    const int roomHeight = room.height() - 2 * margin;
    const bool rich = label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (label.wordWrap()) {
        // heightForWidth counts the margins and frame as well, so they are taken off again. With a
        // height of 40, room for 32 and a wanted height of 56, the text needs 56 - 8 = 48 and is
        // clipped. The width is left at 0 because the text wraps to it.
        return Need { 0, roomWidth, label.heightForWidth(label.width()) - (label.height() - roomHeight),
            roomHeight };
    }
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label.font());
        // The document's own default margin would be counted as text width. Only the width of rich
        // text is judged here.
        document.setDocumentMargin(0);
        document.setHtml(label.text());
        const QSizeF ideal(document.idealWidth(), document.size().height());
        return Need { qCeil(ideal.width()), roomWidth, 0, roomHeight };
    }
    const QFontMetrics metrics = label.fontMetrics();
    const int lines = static_cast<int>(label.text().count(QLatin1Char('\n'))) + 1;
    return Need { widestLine(metrics, label.text()), roomWidth,
        lines * metrics.height() - metrics.leading() * (lines - 1), roomHeight };
}

// Each kind of button is measured in the way its style lays it out. Nothing is returned for a
// button without text or a tool button that shows only its icon, as there is no text to clip.
std::optional<Need> buttonNeed(QAbstractButton& button)
{
    const QString text = shownText(button.text());
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const QFontMetrics metrics = button.fontMetrics();
    // The 4 added pixels are the gap between icon and text.
    const int iconWidth = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
    if (auto* push = qobject_cast<QPushButton*>(&button)) {
        QStyleOptionButton option;
        // initFrom fills in only what all widgets share, such as the enabled state and the
        // rectangle. What is particular to a push button has to be set by hand, or the style would
        // measure a plain one.
        option.initFrom(push);
        // The style sheet's rule for a chosen chip is the one that lays it out while it is chosen.
        if (push->isChecked()) {
            option.state |= QStyle::State_On;
        }
        if (push->isDown()) {
            option.state |= QStyle::State_Sunken;
        }
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        option.features = QStyleOptionButton::None;
        if (push->isFlat()) {
            option.features |= QStyleOptionButton::Flat;
        }
        if (push->menu() != nullptr) {
            option.features |= QStyleOptionButton::HasMenu;
        }
        if (push->isDefault() || push->autoDefault()) {
            option.features |= QStyleOptionButton::AutoDefaultButton;
        }
        // The contents rectangle is what the style leaves after its borders and padding, so a
        // style sheet's padding counts against the text.
        const QRect room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        int roomWidth = room.width();
        // The menu arrow is drawn inside the contents and takes its width from the text.
        if (push->menu() != nullptr) {
            roomWidth -= push->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, push);
        }
        return Need { widestLine(metrics, text) + iconWidth, roomWidth, 0, 0 };
    }
    if (auto* tool = qobject_cast<QToolButton*>(&button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) {
            return std::nullopt;
        }
        // The size hint already holds the icon, text and padding, so it is compared with the whole
        // width and not with the contents alone.
        const QSize hint = tool->sizeHint();
        return Need { hint.width(), tool->width(), 0, 0 };
    }
    // Here the hint includes the box or dot beside the text.
    if (qobject_cast<QCheckBox*>(&button) != nullptr || qobject_cast<QRadioButton*>(&button) != nullptr) {
        return Need { button.sizeHint().width(), button.width(), 0, 0 };
    }
    return Need { widestLine(metrics, text) + iconWidth, button.contentsRect().width(), 0, 0 };
}

// The dialogs and sheets shown over the window's screens, and the window itself when it is a dialog.
QList<QWidget*> shownDialogs(QWidget& window)
{
    QList<QWidget*> dialogs;
    if (qobject_cast<QDialog*>(&window) != nullptr) {
        dialogs.append(&window);
    }
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->inherits("tarvex::shell::ModalOverlay") && widget->isVisible()
            && widget->window() == &window) {
            // Only the one on top has the keyboard: one under another waits.
            const QWidget* top = window.childAt(widget->mapTo(&window, widget->rect().center()));
            // childAt gives the deepest widget at the overlay's centre. If that is neither the
            // overlay nor something inside it, another widget covers it and the overlay is left
            // out; the same goes for a centre where no child is found.
            if (top == widget || widget->isAncestorOf(top)) {
                dialogs.append(widget);
            }
        }
    }
    return dialogs;
}

QString menuName(const QMenu& menu)
{
    // A submenu's parent is a menu too, so the climb goes on to the widget the whole chain hangs
    // on. A submenu thus gets the same name as the menu it opens from.
    const QWidget* anchor = menu.parentWidget();
    while (qobject_cast<const QMenu*>(anchor) != nullptr) {
        anchor = anchor->parentWidget();
    }
    if (anchor == nullptr) {
        return QStringLiteral("QMenu");
    }
    return QStringLiteral("QMenu of ")
        + (anchor->objectName().isEmpty() ? QString::fromLatin1(anchor->metaObject()->className())
                                          : anchor->objectName());
}

} // namespace

namespace
{

using FaultReport = std::function<void(QWidget*, const QString&, const QString&, const QString&)>;

// The texts of root (a window, or a dialog or sheet inside one) that do not read against what
// picture (root as drawn) shows behind them, and the disabled buttons drawn in the enabled orange.
void colourFaults(QWidget& root, const QImage& picture, const FaultReport& report)
{
    // Areas are in root's coordinates, so the picture has to begin at root's top left corner. The
    // callback lets each caller word the fault for a window or a dialog.
    for (const LowContrastText& low : lowContrastWidgets(root, picture)) {
        report(low.widget, screenName(*low.widget) + QLatin1Char(' ') + widgetName(*low.widget, low.text),
            QStringLiteral("contrast"),
            QStringLiteral("\"%1\" reads at %2:1 (%3 on %4)")
                .arg(low.text.left(40))
                .arg(low.ratio, 0, 'f', 2)
                .arg(pictureInkWithin(picture, low.area).name(),
                    faceOf(pictureColoursWithin(picture, low.area)).name()));
    }
    // A disabled button is drawn as one: a face of the enabled orange says it can be pressed.
    for (QPushButton* button : root.findChildren<QPushButton*>()) {
        // Children that are windows of their own are not in this picture. The smallest size let
        // through, 8x8, still leaves 4x4 pixels once the edge is taken off below.
        if (button->isEnabled() || !button->isVisible() || button->window() != root.window()
            || drawnFaded(button, root) || button->width() < 8 || button->height() < 8) {
            continue;
        }
        // Two pixels are dropped on every side so that the border does not pass for the face.
        const QRect inside(button->mapTo(&root, QPoint(2, 2)), button->size() - QSize(4, 4));
        const QColor face = faceOf(pictureColoursWithin(picture, inside));
        const QColor orange(0xFF, 0x6B, 0x35);
        // Each channel may be off by 8. A face of 250, 100, 60 differs from 255, 107, 53 by 5, 7
        // and 7 and is reported; one of 255, 120, 53 is 13 off in green and is not.
        if (std::abs(face.red() - orange.red()) <= 8 && std::abs(face.green() - orange.green()) <= 8
            && std::abs(face.blue() - orange.blue()) <= 8) {
            report(button, screenName(*button) + QLatin1Char(' ') + widgetName(*button, button->text()),
                QStringLiteral("looks enabled"), QStringLiteral("disabled on %1").arg(face.name()));
        }
    }
}

} // namespace

// Checks contrast, disabled buttons and the focus of open dialogs. A menu takes a path of its own,
// because its entries are actions and not child widgets that colourFaults could find.
QList<LayoutFault> readabilityFaults(QWidget& window)
{
    QList<LayoutFault> faults;
    const auto report
        = [&](QWidget* widget, const QString& where, const QString& kind, const QString& detail) {
              faults.append(LayoutFault { kind, where + QLatin1Char(' ') + kind,
                  QStringLiteral("%1 %2 in a %3x%4 window")
                      .arg(where, detail)
                      .arg(window.width())
                      .arg(window.height()),
                  widget });
          };
    const QImage picture = window.grab().toImage();
    if (auto* menu = qobject_cast<QMenu*>(&window)) {
        for (QAction* action : menu->actions()) {
            if (!action->isVisible() || action->isSeparator() || action->text().isEmpty()) {
                continue;
            }
            // The entry is narrowed by 2 pixels a side to keep its edge out of the measurement.
            const QRect item = menu->actionGeometry(action).adjusted(2, 2, -2, -2);
            const double ratio = pictureContrastWithin(picture, item);
            // A text that counts as a sign passes from 3.0 and any other from 4.5, so a ratio of
            // 3.8 is enough for a sign but a fault for a word.
            if (ratio < (readAsSign(action->text()) ? 3.0 : 4.5)) {
                report(menu,
                    menuName(*menu) + QStringLiteral(" \"") + action->text().left(40) + QLatin1Char('"'),
                    QStringLiteral("contrast"), QStringLiteral("reads at %1:1").arg(ratio, 0, 'f', 2));
            }
        }
        return faults;
    }
    colourFaults(window, picture, report);
    // focusWidget remembers the child last given the focus even while the window is not active, so
    // the check does not depend on the window manager.
    QWidget* focused = window.focusWidget();
    for (QWidget* dialog : shownDialogs(window)) {
        const QList<QWidget*> fields = shell::editableTextFields(*dialog);
        // With no field, or with several, there is no single place where the focus must be.
        if (fields.size() != 1) {
            continue;
        }
        QWidget* field = fields.constFirst();
        // The focus may sit on an inner part of a composite field, which counts as the field. With
        // no focus at all isAncestorOf is false, and the fault names "nothing".
        if (focused != field && !field->isAncestorOf(focused)) {
            const QString inside
                = focused == nullptr ? QStringLiteral("nothing") : widgetName(*focused, QString());
            report(field, screenName(*field) + QLatin1Char(' ') + widgetName(*field, QString()),
                QStringLiteral("focus"),
                QStringLiteral("is the dialog's one field; the focus is on %1").arg(inside));
        }
    }
    return faults;
}

// Covers the colours of one dialog or sheet only, without the focus check, and can also judge a
// sheet that is already hidden.
QList<LayoutFault> dialogReadabilityFaults(QWidget& dialog)
{
    QList<LayoutFault> faults;
    const auto report
        = [&](QWidget* widget, const QString& where, const QString& kind, const QString& detail) {
              faults.append(LayoutFault { kind, where + QLatin1Char(' ') + kind,
                  QStringLiteral("%1 %2 in a %3x%4 dialog")
                      .arg(where, detail)
                      .arg(dialog.width())
                      .arg(dialog.height()),
                  widget });
          };
    // A sheet inside its window is drawn over the screens it dims, which show through where it is
    // see-through: the picture is of the window there. One going away is no longer drawn by its
    // window: it is laid over what the window draws there as it was.
    QImage picture;
    if (dialog.isWindow()) {
        picture = dialog.grab().toImage();
    } else {
        QWidget* window = dialog.window();
        // Only the sheet's own rectangle is grabbed, so that positions mapped to the sheet match
        // the picture.
        QPixmap shown = window->grab(QRect(dialog.mapTo(window, QPoint(0, 0)), dialog.size()));
        if (!dialog.isVisible()) {
            // DrawChildren without the window background leaves the grabbed pixels in place
            // wherever the sheet paints nothing. The painter ends with this block, before the
            // pixmap is turned into an image.
            QPainter painter(&shown);
            dialog.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        picture = shown.toImage();
    }
    colourFaults(dialog, picture, report);
    return faults;
}

// Pairs are skipped whole: "R&&D" shows no mnemonic, "&Open" does, and so does "&&&Open", whose
// third ampersand stands alone. A single ampersand at the very end counts too.
bool showsMnemonic(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) {
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

namespace
{

// An icon can be non-null and still paint nothing, so it is rendered and searched for a pixel that
// is not fully transparent. If no pixmap comes out, the image has no rows and the icon counts as
// blank.
bool drawsNothing(const QIcon& icon)
{
    if (icon.isNull()) {
        return true;
    }
    const QImage image = icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Checks each visible label, button and line edit of the window in one pass. A widget can yield
// several faults, since a clipped text may also lie outside the window.
QList<LayoutFault> layoutFaults(QWidget& window)
{
    QList<LayoutFault> faults;
    // Symbols are judged only where the fonts are set up as the application sets them up (its
    // colour emoji face registered); a bare widget test draws with the machine's fonts alone.
    const bool applicationFonts = QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji"));
    const auto report
        = [&](const QWidget& widget, const QString& text, const QString& kind, const QString& sizes) {
              const QString where = screenName(widget) + QLatin1Char(' ') + widgetName(widget, text);
              faults.append(LayoutFault { kind, where + QLatin1Char(' ') + kind,
                  QStringLiteral("%1 \"%2\" %3 in a %4x%5 window")
                      .arg(where, text, sizes)
                      .arg(window.width())
                      .arg(window.height()),
                  const_cast<QWidget*>(&widget) });
          };
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // A child that is a window of its own has other coordinates and needs its own call.
        if (!widget->isVisible() || widget->window() != &window || widget->width() <= 0
            || widget->height() <= 0) {
            continue;
        }
        if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            // A sign put in a field (a lock, a magnifier) that draws nothing leaves a bare gap.
            for (const QAction* action : field->actions()) {
                if (action->isVisible() && drawsNothing(action->icon())) {
                    report(*widget, field->placeholderText(), QStringLiteral("blank icon"),
                        QStringLiteral("a sign in the field draws nothing"));
                }
            }
            // A field scrolls its text, so a long one is not clipped and the text checks are
            // skipped.
            continue;
        }
        auto* label = qobject_cast<QLabel*>(widget);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (label == nullptr && button == nullptr) {
            continue;
        }
        const QString text = label != nullptr ? label->text() : button->text();
        // A button with only an icon goes on: its text needs no room, but its place in the window
        // is still checked below.
        if (text.isEmpty() && (button == nullptr || button->icon().isNull())) {
            continue;
        }
        if (button != nullptr && showsMnemonic(text)) {
            report(*widget, text, QStringLiteral("mnemonic"), QString());
        }
        const bool rich = label != nullptr
            && (label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)));
        // Rich text is left out because its string holds tags that are never drawn. A button's
        // text is checked without its mnemonic marks.
        if (applicationFonts && !rich
            && drawsEmptyBox(button != nullptr ? shownText(text) : text, widget->font())) {
            report(*widget, text, QStringLiteral("glyph"), QStringLiteral("draws an empty box"));
        }
        const std::optional<Need> need = label != nullptr ? labelNeed(*label) : buttonNeed(*button);
        // One pixel over is put down to rounding: a text of 121 in a room of 120 passes, one of
        // 122 is reported.
        if (need && (need->width > need->room + kSlack || need->height > need->roomHeight + kSlack)) {
            report(*widget, text, QStringLiteral("clipped"),
                QStringLiteral("needs %1x%2, has %3x%4")
                    .arg(need->width)
                    .arg(need->height)
                    .arg(need->room)
                    .arg(need->roomHeight));
        }
        // Content in a scroll area may lie out of view, as the user can scroll to it.
        if (!insideScrolledContent(*widget)) {
            const QRect whole(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            const QRect seen = visiblePart(*widget, window);
            // Past the window's edge, or cut by a parent; a widget a folded panel hides whole is
            // not shown at all.
            const bool pastEdge = !window.rect().contains(whole);
            // A label at x 300 and 60 wide in a 320 wide window is past the edge and reported even
            // if nothing of it is seen. One inside the window but in a panel folded to no height
            // has an empty seen part and is passed over.
            if (pastEdge || (seen != whole && !seen.isEmpty())) {
                report(*widget, text, QStringLiteral("outside"),
                    QStringLiteral("at %1,%2 %3x%4, seen %5x%6")
                        .arg(whole.x())
                        .arg(whole.y())
                        .arg(whole.width())
                        .arg(whole.height())
                        .arg(seen.width())
                        .arg(seen.height()));
            }
        }
    }
    return faults;
}

namespace
{

// The font the application's own sheet gives a plain widget of this one's kind. Qt sets such a font
// back on some widgets itself as it polishes them, which marks it as the widget's own.
QFont applicationSheetFont(const QWidget& widget)
{
    static QString sheetSeen;
    static QHash<QByteArray, QFont> fonts;
    // The fonts are kept per kind for as long as the application's sheet stays the same; after a
    // change of sheet they would be out of date.
    if (qApp->styleSheet() != sheetSeen) {
        sheetSeen = qApp->styleSheet();
        fonts.clear();
    }
    std::unique_ptr<QWidget> probe;
    QByteArray kind;
    // The casts also match subclasses, which are then compared with the plain widget. The probe
    // has no parent, so no sheet but the application's can reach it.
    if (qobject_cast<const QPushButton*>(&widget) != nullptr) {
        kind = "QPushButton";
        probe = std::make_unique<QPushButton>();
    } else if (qobject_cast<const QToolButton*>(&widget) != nullptr) {
        kind = "QToolButton";
        probe = std::make_unique<QToolButton>();
    } else if (qobject_cast<const QLabel*>(&widget) != nullptr) {
        kind = "QLabel";
        probe = std::make_unique<QLabel>();
    } else if (qobject_cast<const QLineEdit*>(&widget) != nullptr) {
        kind = "QLineEdit";
        probe = std::make_unique<QLineEdit>();
    } else {
        kind = "QWidget";
        probe = std::make_unique<QWidget>();
    }
    const auto found = fonts.constFind(kind);
    if (found != fonts.constEnd()) {
        return *found;
    }
    // A widget that was never shown has not been given its sheet font yet; polishing applies it.
    probe->ensurePolished();
    fonts.insert(kind, probe->font());
    return probe->font();
}

} // namespace

// Finds widgets whose font size was set in code but lost to a style sheet. It compares the font Qt
// kept from the code with the one the widget has now.
QList<LayoutFault> beatenFontFaults(QWidget& window)
{
    QList<LayoutFault> faults;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // A font set in code marks the widget; one that only an earlier sheet gave it does not.
        if (!widget->isVisible() || widget->window() != &window || !widget->testAttribute(Qt::WA_SetFont)) {
            continue;
        }
        // Where the widget is polished under a style sheet, Qt keeps the font the code gave it; a
        // size in it that the sheet's own then replaced is not drawn.
        const QVariant kept = widget->property("_q_styleSheetWidgetFont");
        // Without a kept font there is nothing to compare.
        if (!kept.canConvert<QFont>()) {
            continue;
        }
        const QFont own = kept.value<QFont>();
        // The resolve mask tells which attributes were set on purpose. A font that was only made
        // bold asks for no size.
        if ((own.resolveMask() & QFont::SizeResolved) == 0) {
            continue;
        }
        // QFontInfo gives pixels even for a size set in points, so both sizes can be compared.
        const int wanted = QFontInfo(own).pixelSize();
        const int drawn = QFontInfo(widget->font()).pixelSize();
        const QFont sheetFont = applicationSheetFont(*widget);
        // A size of 20 set in code and drawn at 14 under a sheet font of 14 is reported. If the
        // kept font has the sheet's own size and weight, it is taken as put there by Qt and
        // skipped, even when another size is drawn.
        if (wanted == drawn
            || (wanted == QFontInfo(sheetFont).pixelSize() && own.weight() == sheetFont.weight())) {
            continue;
        }
        const auto* label = qobject_cast<const QLabel*>(widget);
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        const QString text = label != nullptr ? label->text()
            : button != nullptr               ? button->text()
                                              : QString();
        const QString where = screenName(*widget) + QLatin1Char(' ') + widgetName(*widget, text);
        faults.append(LayoutFault { QStringLiteral("font"), where + QStringLiteral(" font"),
            QStringLiteral("%1 \"%2\" given %3 px in code, drawn at %4 px")
                .arg(where, text)
                .arg(wanted)
                .arg(drawn),
            widget });
    }
    return faults;
}

} // namespace tarvex::test
