#pragma once

#include <QString>

// The one line the About box shows; the box wraps it.
QString AboutText();

// About, About Korvane: shows the program's message and changes nothing.
void abst_Click();
