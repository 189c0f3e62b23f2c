#pragma once
// frmSplash, the window the program opens on: the product name, the credit
// and the program picture in a plain frame, without a title bar. Its timer
// hands over to the tally sheet after 2.5 s (Timer1_Timer); nothing else on
// it reacts to anything.

#include <QFrame>

class frmSplash : public QFrame
{
    Q_OBJECT

public:
    frmSplash();
};

// The one tick of frmSplash's Timer1: unloads the splash, shows Mainform.
void Timer1_Timer();
