#pragma once

#include <QObject>

class QApplication;

namespace tarvex::shell
{

// Labels show their text as typed. A QLabel left at Qt::AutoText draws anything that looks like
// markup as rich text, so a player, club or competition name such as "<b>Ana</b>" or "<img src=x>"
// would be drawn bold or fetch an image instead of reading as the name. This filter, installed once
// on the application, turns every label still at Qt::AutoText into Qt::PlainText when it is
// polished (before it is first drawn or measured on screen); a label that means to show markup
// says so with setTextFormat(Qt::RichText) and escapes every value it interpolates. Qt's own
// message boxes keep their format: they choose it themselves.
class PlainLabelText : public QObject
{
    Q_OBJECT

public:
    // Installs the filter on app unless it already has one.
    static void installOn(QApplication& app);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PlainLabelText(QObject* parent);
};

} // namespace tarvex::shell
