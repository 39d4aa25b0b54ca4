#pragma once
// The SMS composer. Until it is built it opens as an empty screen with its
// caption.

void EnregistrerFormEnvoiSMS();
