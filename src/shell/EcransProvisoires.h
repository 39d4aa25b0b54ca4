#pragma once
// Screens that the guide page opens before their own folders bring them:
// each shows its title and offers what the guide reaches of it. A folder
// that registers the real screen later replaces its stand-in.

// Registers the stand-ins of the screens no folder has registered yet.
void EnregistrerEcransProvisoires();
