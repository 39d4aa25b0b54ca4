#pragma once
// Contacts written as vCard 3.0 cards (RFC 2426): UTF-8, values escaped,
// lines ended by CR LF and folded at 75 octets.

#include "companies/CarteSociete.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Base;

// One contact with what its card tells of its company.
struct FicheVCard : ContactCarte {
  QString remarques, societe, adresse1, adresse2, cp, ville, pays;
};

namespace ExportVCard {

// Every card, one after the other.
QByteArray Ecrire(const QList<FicheVCard>& fiches);
// The contacts of these companies, by company then by contact, each with
// its company's name and address; telephone numbers in their display form.
QList<FicheVCard> Fiches(Base& base, const QList<qint64>& societes);
// Writes the cards into the file, replacing it; false when it cannot be
// written (nothing is left half-written).
bool EcrireFichier(const QString& chemin, const QList<FicheVCard>& fiches);

}  // namespace ExportVCard
