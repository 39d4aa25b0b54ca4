/*
 * Reads, saves and deletes the rows of Liens, and converts a link to and from one line of tabbed
 * text. Saving looks the normalised title up first, then updates the row found or inserts a new
 * one. Deletion compares the title as given, so it needs the stored form that Charger returns.
 */
#include "settings/LiensInternet.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/TraitementChaines.h"

namespace LiensInternet {

namespace {
const QString kTabulations = QStringLiteral("\t\t\t");
}

QList<Lien> Charger(Base& base) {
  QList<Lien> liens;
  Enregistrements lignes = base.OuvrirEnregistrements(QStringLiteral("SELECT TitreLien, Lien FROM Liens"));
  for (; lignes.EstOuvert() && !lignes.EstFin(); lignes.Suivant()) liens.append({lignes.Texte(0), lignes.Texte(1)});
  return liens;
}

QString TexteElement(const Lien& lien) { return lien.titre + kTabulations + lien.adresse; }

Lien DepuisElement(const QString& texte) {
  const int tab = texte.indexOf(u'\t');
  if (tab < 0) return {texte, QString()};
  // Three tabs are skipped as one separator, otherwise only the first: "A", three tabs, "B" has
  // tab = 1 and the address at 4; with a single tab it is at 2.
  const int adresse = texte.indexOf(kTabulations, tab) == tab ? tab + kTabulations.size() : tab + 1;
  return {texte.left(tab), texte.mid(adresse)};
}

QString Enregistrer(Base& base, const QString& titre, const QString& adresse) {
  if (titre.isEmpty() || adresse.isEmpty()) return kSaisirTitreEtLien;
  const QString cle = TraitementChaines::NormaliserTexte(titre);
  const QString lien = adresse.left(kLongueurAdresse);
  const QString maintenant = Horloge::MaintenantTexteBase();
  // Should several rows share the title, the lowest Num is the one updated and the others keep
  // their address.
  const ValeurLue existant =
      base.Valeur(QStringLiteral("SELECT Num FROM Liens WHERE TitreLien = ? ORDER BY Num LIMIT 1"), {cle});
  // A failed look-up must stop here: taken for a missing row, it would lead to an INSERT and
  // possibly a second row of the same title.
  if (existant.Echec()) return TexteEchecEcriture(existant.erreur);
  const bool ecrit =
      existant.Trouvee()
          ? base.Executer(QStringLiteral("UPDATE Liens SET TitreLien = ?, Lien = ?, DtMAJ = ? WHERE Num = ?"),
                          {cle, lien, maintenant, existant.valeur})
          : base.Executer(QStringLiteral("INSERT INTO Liens (TitreLien, Lien, DtMAJ) VALUES (?, ?, ?)"),
                          {cle, lien, maintenant});
  return ecrit ? QString() : TexteEchecEcriture(base.DerniereErreur());
}

bool Supprimer(Base& base, const QString& titre) {
  return base.Executer(QStringLiteral("DELETE FROM Liens WHERE TitreLien = ?"), {titre});
}

}  // namespace LiensInternet
