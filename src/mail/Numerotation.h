#pragma once
// Placing a call by the method chosen on the "Téléphonie" page of the
// settings: the desktop's handler of "tel:" links (any softphone registered
// for them), the user's command line, or an HTTP request to a telephony
// server. The former Windows dialer driven by keystrokes is not offered: its
// keystrokes went to whichever window had the focus.

#include <QString>

// True when a method was started without error. Nothing configured: asks
// whether to open the settings, and false. The number reaches a command or
// a URL as international digits only (digits, "+", "*", "#"): it can neither
// add an argument nor change the request.
bool Numeroter(const QString& numero);
