#pragma once

#include <QWidget>

namespace tarvex::shell {

// The root's home: the first screen of every start.
class LaunchScreen : public QWidget {
    Q_OBJECT

public:
    explicit LaunchScreen(QWidget* parent = nullptr);
};

}  // namespace tarvex::shell
