#pragma once

#include <optional>

// The answer each button gives under a style, when it gives one.
namespace ReponsesMsgBox {
std::optional<int> Oui(int typeBoutons);
std::optional<int> No(int typeBoutons);
std::optional<int> Cancel(int typeBoutons);
}  // namespace ReponsesMsgBox
