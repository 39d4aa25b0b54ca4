/*
 * Lists, reads, edits and deletes the rows of table Utilisateurs, and converts two of their
 * columns between stored text and usable values. Service and AvecService handle one line inside
 * Parametres, DroitsCoches and TexteDroits the flags of Droits. Enregistrer combines the writing
 * halves of both pairs in a single UPDATE.
 */
#include "settings/Utilisateurs.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/TraitementChaines.h"
#include "platform/Environnement.h"

namespace Utilisateurs {

namespace {

const QString kCle = QStringLiteral("MonService=");
const QString kFinLigne = QStringLiteral("\r\n");

}  // namespace

QList<Element> Liste(Base& base) {
  QList<Element> elements;
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, Utilisateur, ComputerName FROM Utilisateurs ORDER BY Utilisateur"));
  // A query that fails to open gives an empty list, the same result as an empty table.
  for (; lignes.EstOuvert() && !lignes.EstFin(); lignes.Suivant()) {
    const QString nom = lignes.Texte(1);
    const QString poste = lignes.Texte(2);
    elements.append({poste.isEmpty() ? nom : nom + QStringLiteral(" sur ") + poste, lignes.Entier(0)});
  }
  return elements;
}

std::optional<Ligne> Lire(Base& base, qint64 num) {
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, UserName, ComputerName, Utilisateur, DateConnexion, Droits, Parametres "
                     "FROM Utilisateurs WHERE Num = ?"),
      {num});
  if (!lignes.EstOuvert() || lignes.EstFin()) return std::nullopt;
  return Ligne{lignes.Entier(0), lignes.Texte(1), lignes.Texte(2), lignes.Texte(3),
               lignes.Texte(4),  lignes.Texte(5), lignes.Texte(6)};
}

QString Service(const QString& parametres) {
  const int debut = parametres.indexOf(kCle);
  if (debut < 0) return QString();
  const int valeur = debut + kCle.size();
  const int fin = parametres.indexOf(kFinLigne, valeur);
  // A length of -1 takes the rest of the text when no line end follows. From "MonService=Vente"
  // and CR LF, the result is "Vente".
  return parametres.mid(valeur, fin < 0 ? -1 : fin - valeur);
}

QString AvecService(const QString& parametres, const QString& service) {
  if (!parametres.contains(kCle)) return parametres + kCle + service + kFinLigne;
  QStringList lignes = parametres.split(kFinLigne);
  // The text ends with a line end: its last piece is no line.
  if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
  QString texte;
  for (const QString& ligne : lignes) {
    // With "compta" as service, the line "MonService=Vente" becomes "MonService=COMPTA"; lines
    // that do not start with the key are copied as they are.
    texte += ligne.left(kCle.size()) == kCle ? kCle + service.toUpper() : ligne;
    texte += kFinLigne;
  }
  return texte;
}

QList<bool> DroitsCoches(const QString& droits, QList<bool> precedents) {
  // The list is a copy, so the caller's stays unchanged; padding it first makes every index below
  // NombreDroits valid in the loop.
  precedents.resize(NombreDroits, true);
  if (droits.isEmpty()) return QList<bool>(NombreDroits, true);
  QStringList morceaux = droits.split(u';');
  // The piece after the final ";" is no flag.
  morceaux.removeLast();
  // "1;0;" sets the first two flags and leaves the others at their previous values; pieces beyond
  // NombreDroits are ignored.
  for (int i = 0; i < morceaux.size() && i < NombreDroits; ++i) precedents[i] = morceaux.at(i) == u"1";
  return precedents;
}

QString TexteDroits(const QList<bool>& coches) {
  QString texte;
  // A list that is too short is completed with "0;", so a missing flag is stored as refused.
  for (int i = 0; i < NombreDroits; ++i) texte += coches.value(i, false) ? QStringLiteral("1;") : QStringLiteral("0;");
  return texte;
}

bool EstProtegee(const Ligne& ligne) {
  if (ligne.userName == u"Systeme") return true;
  return ligne.userName == Environnement::UserName() && ligne.computerName == Environnement::ComputerName();
}

namespace {

// Both names are compared in normalised form, so variants that NormaliserTexte brings to the same
// text are caught as well.
bool NomReserve(const QString& nom) {
  const QString normalise = TraitementChaines::NormaliserTexte(nom);
  return normalise == u"SYSTEME" || normalise == u"SYSTEM";
}

}  // namespace

QString Enregistrer(Base& base, const Ligne& ligne, const Modification& modification) {
  if (ligne.computerName.isEmpty()) return kSelectionner;
  // The shared row keeps its name, and no user takes the shared row's.
  if (NomReserve(ligne.userName) || NomReserve(modification.nom)) return kNomInterdit;
  // Parametres is read again from the database, not taken from ligne, so the other lines are kept
  // as they stand at the time of saving.
  const ValeurLue parametres =
      base.Valeur(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE Num = ?"), {ligne.num});
  if (parametres.Echec()) return TexteEchecEcriture(parametres.erreur);
  if (parametres.AucuneLigne()) return QStringLiteral("Cet utilisateur n'est plus dans la base.");
  const bool ecrit = base.Executer(
      QStringLiteral("UPDATE Utilisateurs SET Parametres = ?, Droits = ?, Utilisateur = ? WHERE Num = ?"),
      {AvecService(parametres.valeur.toString(), modification.service), TexteDroits(modification.droits),
       modification.nom, ligne.num});
  if (!ecrit) return TexteEchecEcriture(base.DerniereErreur());
  // The row can disappear between the reading and the update; a count other than 1 gives the same
  // message as a row not found.
  if (base.LignesModifiees() != 1) return QStringLiteral("Cet utilisateur n'est plus dans la base.");
  return QString();
}

// The row is chosen by number alone and EstProtegee is not consulted here, so that test belongs to
// the caller.
bool Supprimer(Base& base, qint64 num) {
  return base.Executer(QStringLiteral("DELETE FROM Utilisateurs WHERE Num = ?"), {num});
}

}  // namespace Utilisateurs
