#pragma once
// While one exists, the program's windows take no input: clicks, keys,
// wheel turns, touches and close requests from the window system are
// dropped, not kept for later, and the mouse pointer shows the program is
// busy. The windows still repaint. For a wait the user cannot cut short,
// such as a print being handed to the print service.

#include <QObject>

class HeldInput : public QObject
{
public:
    HeldInput();
    ~HeldInput() override;
    HeldInput(const HeldInput &) = delete;
    HeldInput &operator=(const HeldInput &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
