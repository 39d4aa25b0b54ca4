/*
 * Looks for companies that behave like deals nobody has recorded and hangs them as nodes in the
 * deal tree. Detecter first works out the average number of events per new company, then reads the
 * candidate companies into memory, then counts their events in one grouped query. DansLaFenetre
 * keeps the companies whose activity lies around that average, Groupe names the folder node they
 * go under and Image picks their picture. Both candidate queries share ConditionCandidats, so they
 * must be given the same start date. Company nodes are added only after the average and the
 * candidate list have been read without error.
 */
#include "sales/DetectionAffaires.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "sales/MarqueurAffaire.h"

#include <QHash>
#include <cmath>

namespace DetectionAffaires {

using ArbreAffaires::Noeud;

namespace {

// The candidates: created on or after the start date, outside the
// categories "Candidat...", no financial document since that date, not
// rejected (the marker line is not "NPAFF"; a NULL remark is left out as
// the comparison leaves it out).
QString ConditionCandidats() {
  // Holds two placeholders, both for the start date, so each query using it binds that date twice.
  // The NumSoc IS NOT NULL test matters: a single NULL in the list would make NOT IN true for no
  // company at all.
  return QStringLiteral(
             "Categorie NOT LIKE 'Candidat%' AND DateCreation >= ? AND Num NOT IN (SELECT NumSoc FROM Finance WHERE "
             "DateCreation >= ? AND NumSoc IS NOT NULL) AND %1 <> 'NPAFF'")
      .arg(MarqueurAffaire::Sql());
}

// The zero defaults serve companies without events: the grouped query returns no row for them and
// the lookup in Detecter then yields this empty pair.
struct Comptes {
  qint64 nbE = 0;
  qint64 nbI = 0;
};

// A busy or unreadable database gets the shared wording of TexteBaseIndisponible; other kinds of
// error show their own description.
QString TexteErreur(const ErreurBase& erreur) {
  return erreur.genre == GenreErreur::EnUsage || erreur.genre == GenreErreur::Illisible ? TexteBaseIndisponible(erreur)
                                                                                        : erreur.description;
}

}  // namespace

// Dividing as double keeps the half: for a = 3 the bounds are 1.5 and 9, so 2 to 8 events pass.
// For a = 0 no count passes.
bool DansLaFenetre(qint64 nbE, qint64 a) { return double(a) / 2.0 < double(nbE) && nbE < 3 * a; }

// The tests run from low to high and the last one that holds wins. For a = 6, 4 events give 8, 5
// give 9, 7 give 10 and 10 give 11.
int Image(qint64 nbE, qint64 nbI, qint64 a) {
  const double e = double(nbE), moyenne = double(a);
  int image = 8;
  if (e > moyenne / 1.5) image = 9;
  if (e > moyenne) image = 10;
  if (e > 1.5 * moyenne) image = 11;
  if (nbI > 0 && nbE > 1) image = 11;
  return image;
}

// The returned text is both the caption of the folder node and, behind a "G", its key, so
// companies with equal texts share one folder.
QString Groupe(ListesAffaires::Tri tri, const QString& categorie, const QString& proprietaire, const QDate& creation,
               const QDate& aujourdhui) {
  switch (tri) {
    case ListesAffaires::Tri::Categories:
      return categorie.isEmpty() ? QStringLiteral("N.C.") : categorie.toUpper();
    case ListesAffaires::Tri::Date:
      return creation.isValid() ? ListesAffaires::GroupeDate(creation, aujourdhui) : QStringLiteral("N.C.");
    case ListesAffaires::Tri::Articles:
      // The same text for every company, which puts them all in a single folder.
      return QStringLiteral("Article à définir ");
    case ListesAffaires::Tri::Utilisateurs:
      return QStringLiteral("Utilisateur : ") + proprietaire;
  }
  return QString();
}

Resultat Detecter(Base& base, ArbreAffaires::Arbre& arbre, const QString& dateDeb, ListesAffaires::Tri tri,
                  const QDate& aujourdhui) {
  Resultat resultat;
  // Done before any check, so a search that stops on a message has removed this node too.
  arbre.Retirer(ArbreAffaires::kCleDetection);
  ListesAffaires::PreparerIndex(base);
  const std::optional<QString> debut = Dates::DateSQL(dateDeb);
  if (!debut) {
    resultat.message = QStringLiteral("La date de début « ") + dateDeb + QStringLiteral(" » n'est pas une date.");
    return resultat;
  }
  // The average counts companies created strictly after the start, whereas the candidates include
  // those created exactly on it.
  const ValeurLue nbSoc = base.Valeur(
      QStringLiteral("SELECT count(*) FROM Societes WHERE DateCreation > ? AND Categorie <> 'Candidats'"), {*debut});
  const ValeurLue nbEvt = base.Valeur(QStringLiteral("SELECT count(*) FROM Evenements WHERE DateCreationEvt > ?"), {*debut});
  if (nbSoc.Echec() || nbEvt.Echec()) {
    resultat.message = TexteErreur(nbSoc.Echec() ? nbSoc.erreur : nbEvt.erreur);
    return resultat;
  }
  resultat.moyenne.nbSoc = nbSoc.valeur.toLongLong();
  resultat.moyenne.nbEvt = nbEvt.valeur.toLongLong();
  // Guards the division below. The message can dereference LireDate because DateSQL has already
  // accepted the same text.
  if (resultat.moyenne.nbSoc <= 0) {
    resultat.message = QStringLiteral("Recherche impossible : aucune société n'a été créée après le ") +
                       Dates::LireDate(dateDeb)->date().toString(QStringLiteral("dd/MM/yyyy")) + u'.';
    return resultat;
  }
  // The current rounding mode of the process rounds a half to the even neighbour.
  const qint64 a = qint64(std::nearbyint(double(resultat.moyenne.nbEvt) / double(resultat.moyenne.nbSoc)));
  // With 10 companies, 25 events give 2.5 and a = 2, while 35 give 3.5 and a = 4. Five events give
  // 0, and then no company passes the window.
  resultat.moyenne.a = a;

  // The candidates, then both counts of each of them in one grouped query.
  Enregistrements candidats = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, RaisonSociale, Categorie, Proprietaire, DateCreation, Remarques FROM Societes WHERE ") +
          ConditionCandidats() + QStringLiteral(" ORDER BY Categorie, DateCreation DESC"),
      {*debut, *debut});
  if (!candidats.EstOuvert()) {
    resultat.message = TexteErreur(base.DerniereErreur());
    return resultat;
  }
  // The members follow the column order of the SELECT, since the rows are appended by position.
  struct Candidat {
    qint64 num;
    QString raison, categorie, proprietaire, creation, remarques;
  };
  QList<Candidat> liste;
  for (; !candidats.EstFin(); candidats.Suivant())
    liste.append({candidats.Entier(0), candidats.Texte(1), candidats.Texte(2), candidats.Texte(3), candidats.Texte(4),
                  candidats.Texte(5)});
  // Tested after the loop so that a list cut short by a read error is not taken for the whole
  // list.
  if (candidats.Erreur().EstErreur()) {
    resultat.message = TexteErreur(candidats.Erreur());
    return resultat;
  }
  candidats.Fermer();
  QHash<qint64, Comptes> comptes;
  // The counts cover all events of a candidate, whatever their date. A NULL Detail falls into ELSE
  // and adds nothing to either sum. A detail starting with "PRC" is left out of the first sum but
  // can still count in the second.
  Enregistrements groupes = base.OuvrirEnregistrements(
      QStringLiteral(
          "SELECT NumSoc, sum(CASE WHEN Detail NOT LIKE 'PRC%' THEN 1 ELSE 0 END), sum(CASE WHEN Detail LIKE "
          "'%intéressé%' OR Detail LIKE '%pouvez-vous%' OR Detail LIKE '%pourriez-vous%' OR Detail LIKE "
          "'%pourriez vous%' THEN 1 ELSE 0 END) FROM Evenements WHERE NumSoc IN (SELECT Num FROM Societes WHERE ") +
          ConditionCandidats() + QStringLiteral(") GROUP BY NumSoc"),
      {*debut, *debut});
  // A count that cannot be read leaves the candidates out, as a failing
  // count of one candidate did.
  for (; groupes.EstOuvert() && !groupes.EstFin(); groupes.Suivant())
    comptes.insert(groupes.Entier(0), {groupes.Entier(1), groupes.Entier(2)});
  groupes.Fermer();

  // The flag is needed because an empty group name would equal the initial value of precedent, and
  // its folder would never be added.
  QString precedent;
  bool premier = true;
  for (const Candidat& c : liste) {
    // Case-sensitive, and matched anywhere in the remarks, unlike the SQL condition, which
    // compares the marker with one exact value.
    if (c.remarques.contains(u"Affaire")) continue;
    const Comptes compte = comptes.value(c.num);
    if (!DansLaFenetre(compte.nbE, a)) continue;
    // An unreadable creation date becomes an invalid QDate, which Groupe files under "N.C." when
    // grouping by date.
    const QDate creation = Dates::LireDate(c.creation).value_or(QDateTime()).date();
    const QString groupe = Groupe(tri, c.categorie, c.proprietaire, creation, aujourdhui);
    const QString cleGroupe = QStringLiteral("G") + groupe;
    // The list is sorted by category and date whatever the grouping, so a group can come back
    // later, for instance when owners alternate. The same folder key is then handed to Ajouter
    // again.
    if (premier || groupe != precedent) {
      arbre.Ajouter(Noeud{ArbreAffaires::kRacineSupposees, cleGroupe, groupe, ArbreAffaires::kImageDossier,
                          ArbreAffaires::kBleu, false, true});
      precedent = groupe;
      premier = false;
    }
    Noeud noeud;
    noeud.parent = cleGroupe;
    noeud.cle = ArbreAffaires::CleAffaire(c.num);
    noeud.texte = QStringLiteral("AF") + QString::number(c.num) + u' ' + ListesAffaires::Jour(creation) +
                  QStringLiteral(" - ") + c.raison.left(30).trimmed();
    noeud.image = Image(compte.nbE, compte.nbI, a);
    // Only nodes that Ajouter reports as added are counted.
    if (arbre.Ajouter(noeud)) ++resultat.ajoutees;
  }
  // Taken before the "no deal" line goes in, so that line has no part in the number.
  resultat.intitule = ListesAffaires::Intitule(arbre.Nombre(), 3);
  if (arbre.Contient(ArbreAffaires::kRacineSupposees) && arbre.NombreEnfants(ArbreAffaires::kRacineSupposees) == 0)
    arbre.Ajouter(Noeud{ArbreAffaires::kRacineSupposees, ArbreAffaires::kCleRien3, ArbreAffaires::kAucuneAffaire, 0,
                        ArbreAffaires::kGris, false, false});
  resultat.termine = true;
  return resultat;
}

}  // namespace DetectionAffaires
