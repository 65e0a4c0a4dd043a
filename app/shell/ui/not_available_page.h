#pragma once

#include <QWidget>

namespace tarvex::shell {

// A plain page for a screen whose part of the application is not built yet.
class NotAvailablePage : public QWidget {
    Q_OBJECT

public:
    explicit NotAvailablePage(const QString& title, QWidget* parent = nullptr);
};

}  // namespace tarvex::shell
