#pragma once
// Names that other folders use to reach what the events folder offers
// through the registry: the follow-up pane of the company screen.

#include <QString>

namespace NomsEvenements {

// Reloads the follow-up tree of the company shown (slot of the company
// screen, whose right pane belongs to this folder).
inline constexpr const char* kInitSuivi = "InitSuivi";

}  // namespace NomsEvenements
