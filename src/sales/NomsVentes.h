#pragma once
// Names of the sales screens that other folders reach through the registry.

#include <QString>

namespace NomsVentes {

// The editor of one financial document.
inline const QString FormDetailFinance = QStringLiteral("FormDetailFinance");
// Its boxes other screens write or read: the document's key (writing it
// loads the document), its company, type and currency, its discount.
inline const QString Num = QStringLiteral("Num");
inline const QString NumSoc = QStringLiteral("NumSoc");
inline const QString Soc = QStringLiteral("Soc");
inline const QString TypeDocument = QStringLiteral("TypeDocument");
inline const QString Devise = QStringLiteral("Devise");
inline const QString Remise = QStringLiteral("Remise");
inline const QString Pourcentage = QStringLiteral("Pourcentage");

// The list of financial documents and its slots ChargerListe(),
// ActualiserElement(), AfficherItem(num) (the deals screen shows a document
// with it) and ViderApercu() (no document shown).
inline const QString FormFinance = QStringLiteral("FormFinance");
inline constexpr const char* ChargerListe = "ChargerListe";
inline constexpr const char* ActualiserElement = "ActualiserElement";
inline constexpr const char* AfficherItem = "AfficherItem";
inline constexpr const char* ViderApercu = "ViderApercu";

}  // namespace NomsVentes
