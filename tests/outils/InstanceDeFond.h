#pragma once
// The start-up launches the program running it again as its background
// instance (argument "Auto"): in a tool that starts the main window, that
// copy has nothing to do and ends at once, or each copy would start another.

#include <cstring>

inline bool EstInstanceDeFond(int argc, char* argv[]) { return argc > 1 && std::strcmp(argv[1], "Auto") == 0; }
