#pragma once
// The recipient lists of the composer without a window: the contacts of the
// company on screen offered beside each address field, what a pick of the
// plain list writes into its field, and how the ticks of the list with check
// boxes ("Tous" first) are kept in line with the Cc or Bcc field.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Base;

namespace ListesDestinataires {

inline const QString Tous = QStringLiteral("Tous");

// Which address field a list serves.
enum class Champ { Aucun, Destinataire, Copie, CopieI };

// "Nom Prénom<adresse>".
QString Entree(const QString& nom, const QString& prenom, const QString& email);
// Whether the address occurs in the text: a case-sensitive substring; an
// empty address occurs in every non-empty text.
bool Contient(const QString& texte, const QString& email);

// The entries of the company's contacts whose address occurs in none of the
// texts, in the order the database gives them; a contact without address is
// never offered. Nothing when the query fails.
std::optional<QStringList> ContactsProposes(Base& base, const QString& numSoc, const QStringList& textes);

// The address of a line: after its first "<", up to the next ">".
QString AdresseDeLigne(const QString& ligne);
// The company of the first contact with that address; nothing when none.
std::optional<QString> SocieteDeAdresse(Base& base, const QString& adresse);
// The Cc or Bcc field once a line of the plain list is picked into it.
QString AjouterAuChamp(const QString& champ, const QString& ligne);

// The list with check boxes: its lines, their ticks and the "Tous" flag of
// the field it serves.
struct EtatCoches {
  QStringList lignes;
  std::vector<bool> coches;
  bool tous = false;
};
// The tick of line i has just changed (the state holds the new tick):
// applies the "Tous" rules to the ticks and the flag, and gives the field
// brought in line with them.
QString Cocher(EtatCoches& etat, int i, const QString& champ);

}  // namespace ListesDestinataires
