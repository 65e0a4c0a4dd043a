#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace tarvex::test
{

// Whether the code point is a picture character (emoji, dingbats, the miscellaneous symbols and
// arrows, the clockwise circle arrow, the watch, hourglass and media-key signs): the range machine's
// fonts draw these in the colour face's own colours or as empty boxes, so a screen shows the kit's
// painted sign instead.
inline bool isPictureCharacter(char32_t c)
{
    return (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF)
        || c == 0x27F3 || c == 0x21EA || c == 0x231A || c == 0x231B || (c >= 0x23E9 && c <= 0x23FA);
}

inline bool holdsPictureCharacter(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    for (const uint c : points) {
        if (isPictureCharacter(c)) {
            return true;
        }
    }
    return false;
}

// Every label and button under root that is shown (or would be, once root is) with a picture
// character in its text, as "objectName: text"; those under apart (a part another screen owns) aside.
inline QStringList shownPictureCharacters(QWidget& root, const QWidget* apart = nullptr)
{
    QStringList found;
    const auto note = [&found, &root, apart](QWidget* widget, const QString& text) {
        if (apart != nullptr && (widget == apart || apart->isAncestorOf(widget))) {
            return;
        }
        if (widget->isVisibleTo(&root) && holdsPictureCharacter(text)) {
            found << widget->objectName() + QStringLiteral(": ") + text;
        }
    };
    for (QLabel* label : root.findChildren<QLabel*>()) {
        note(label, label->text());
    }
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        note(button, button->text());
    }
    return found;
}

} // namespace tarvex::test
