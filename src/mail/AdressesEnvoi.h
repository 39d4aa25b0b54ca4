#pragma once
// The recipients of a message as the sending routine reads its texts: ";"
// separates addresses like ","; one address may carry a display name before
// "<". An address that no mail server would take (blanks in it, no "@") is
// refused here, before any connection.

#include "platform/courrier/MessageSortant.h"

#include <optional>

namespace AdressesEnvoi {

// The To text: a lone bare address is named by its part before "@".
std::optional<QList<Courrier::Boite>> BoitesA(const QString& destinataires);
// The Cc or Bcc text: a lone bare address has no display name.
std::optional<QList<Courrier::Boite>> BoitesCopie(const QString& copies);
// The sender text: the address between the first "<" and the next ">",
// else the whole text; the display name before "<".
Courrier::Boite BoiteExpediteur(const QString& expediteur);

bool AdresseValide(const QString& adresse);

}  // namespace AdressesEnvoi
