#include "events/AnalyseDesContenus.h"

#include "core/Traduction.h"

QString TypeEvenement(const QString&) { return Traduire(QStringLiteral("Divers")); }

int TrouverSocieteDansTexte(const QString&) { return 0; }
