#pragma once

#include <string>

// Qt aborts with a core dump when it cannot reach a display. Before the
// application object is made, say so in one plain line instead; empty when
// a display (or another Qt platform) is there to use.
std::string MissingDisplayMessage();
