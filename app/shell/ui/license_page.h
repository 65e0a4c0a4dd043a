#pragma once

#include <QWidget>

class QLabel;

namespace tarvex::shell
{

// The licence page: the application's name and version, every open-source
// component it is built with and that component's licence, and the
// toolkit's own About Qt box.
class LicensePage : public QWidget
{
    Q_OBJECT

public:
    explicit LicensePage(const QString& versionText, QWidget* parent = nullptr);

    // Pushed on the navigator that holds from; a window of its own without one.
    static LicensePage* open(QWidget* from, const QString& versionText);
};

} // namespace tarvex::shell
