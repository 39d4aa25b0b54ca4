#pragma once
// Reading of French free text: the company and contact fields of signatures
// and captured text. The company a text names is TrouverSocieteDansTexte, in
// ModEvenements.h.
