#pragma once
// The company filter builder. Until it is built it opens as an empty screen
// with its caption.

void EnregistrerFormFiltre();
