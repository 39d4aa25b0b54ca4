#include "events/AnalyseDesContenus.h"

int TrouverSocieteDansTexte(const QString&) { return 0; }
