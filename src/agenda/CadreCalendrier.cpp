/*
 * Computes the calendar screen's size and stretch ratios, steps the consulted date, and builds the
 * list of logins with their pictures. Nothing here touches a widget: the results are plain values.
 * The list comes either from the logins handed in or from the Utilisateurs table, filtered by the
 * service found in each row's settings text.
 */
#include "agenda/CadreCalendrier.h"

#include "core/Base.h"
#include "core/Droits.h"
#include "core/TraitementChaines.h"

namespace Calendrier {

Dimensions Dimensionner(const Fenetre& m, int largeurConception, int hauteurConception) {
  Dimensions d;
  const int hauteurUtile = m.hauteur - m.hauteurBandeau - m.hauteurBasDePage;
  d.hauteur = hauteurUtile - 400;
  if (m.largeurAgenda) {
    d.largeur = m.largeur - *m.largeurAgenda - 200;
    const int base = m.largeur - *m.largeurAgenda - 100;
    // A control's place is divided by this ratio: a design width of 15000 over a base of 20000
    // gives 0.75, so a left of 3000 becomes 4000. A base of zero or less keeps the ratio at 1.
    d.rW = base > 0 ? double(largeurConception) / base : 1;
  } else {
    d.largeur = m.largeur - 200;
    d.rW = m.largeur > 0 ? double(largeurConception) / m.largeur : 1;
  }
  d.rH = hauteurUtile > 0 ? double(hauteurConception + 200) / hauteurUtile : 1;
  return d;
}

Dimensions AjusterALaPlace(const Dimensions& d, int largeur, int hauteur) {
  if (largeur <= 0 || hauteur <= 0 || d.largeur <= 0 || d.hauteur <= 0) return d;
  Dimensions ajustees = d;
  ajustees.largeur = largeur;
  ajustees.hauteur = hauteur;
  // The product of ratio and size stays constant: 0.75 at a width of 19800 becomes 1.5 at 9900,
  // which halves every control.
  ajustees.rW = d.rW * d.largeur / largeur;
  ajustees.rH = d.rH * d.hauteur / hauteur;
  return ajustees;
}

QDate PeriodeVoisine(const QDate& consultee, Vue vue, bool suivante) {
  const int pas = vue == Vue::Mois ? 30 : 7;
  return consultee.addDays(suivante ? pas : -pas);
}

int ImageUtilisateur(const QString& nom) {
  if (nom == u"Systeme" || nom == u"Reprise") return 3;
  QString prenom = nom;
  const qsizetype blanc = nom.indexOf(u' ');
  if (blanc >= 0) {
    const QString premier = nom.left(blanc);
    // Either order of names works: when the first word is no known first name, all that follows
    // the first blank is tried instead.
    prenom = TraitementChaines::EstPrenom(premier) ? premier : nom.mid(blanc + 1);
  }
  return TraitementChaines::EstPrenomFeminin(prenom) ? 2 : 1;
}

QString ServiceDesParametres(const QString& parametres) {
  static const QString kCle = QStringLiteral("MonService=");
  const qsizetype p = parametres.indexOf(kCle);
  if (p < 0) return QString();
  const qsizetype debut = p + kCle.size();
  const qsizetype fin = parametres.indexOf(QStringLiteral("\r\n"), debut);
  return fin < 0 ? parametres.mid(debut) : parametres.mid(debut, fin - debut);
}

ListeUtilisateurs ConstruireListeUtilisateurs(Base* base, const QString& monService, const QStringList& logins,
                                              const QString& login) {
  ListeUtilisateurs liste;
  const auto ajouter = [&](const QString& nom) {
    liste.elements << Utilisateur{nom, ImageUtilisateur(nom)};
    // The login is matched without regard to case, and a later match replaces an earlier one.
    if (nom.compare(login, Qt::CaseInsensitive) == 0) liste.selection = int(liste.elements.size()) - 1;
  };
  if (monService.isEmpty()) {
    for (const QString& nom : logins)
      if (!nom.isEmpty()) ajouter(nom);
    return liste;
  }
  if (!base) return liste;
  // The rows are read first: the rights look-up queries the same table.
  QList<std::pair<QString, QString>> lignes;
  {
    Enregistrements utilisateurs = base->OuvrirEnregistrements(QStringLiteral("SELECT Utilisateur, Parametres FROM Utilisateurs"));
    // A query that fails to open skips the loop, so the list comes back empty.
    for (; utilisateurs.EstOuvert() && !utilisateurs.EstFin(); utilisateurs.Suivant())
      lignes.append({utilisateurs.Texte(QStringLiteral("Utilisateur")), ServiceDesParametres(utilisateurs.Texte(QStringLiteral("Parametres")))});
  }
  for (const auto& [nom, service] : lignes)
    if (DroitModifSociete(service)) ajouter(nom);
  return liste;
}

}  // namespace Calendrier
