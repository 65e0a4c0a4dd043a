#pragma once

#include <QObject>

namespace tarvex::shell
{

// A wheel turn over a choice box, a number box or a slider that the user has not picked scrolls the
// page it sits in: a user scrolling down a form never changes a field on the way. Once the field
// has the keyboard focus (clicked or tabbed to), or where nothing scrolls around it, the wheel
// steps it as before. Installed once on the application.
class FieldScrollGuard : public QObject
{
    Q_OBJECT

public:
    explicit FieldScrollGuard(QObject* parent = nullptr);

    // Installs one for the application; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tarvex::shell
