/*
 * Builds the tree of deals that Charger returns: one grouped list of companies when a search text
 * is set, otherwise three branches added in order to a shared Resultat. Each query goes through
 * Lire, which reads its rows whole before any node is made; a failed query is reported by Echec
 * and the load carries on with the next branch. Companies and groups are found again by key in the
 * tree, which is how groups are shared and how branch 1 drops repeats. A parent is added before
 * its children, and the caption is worked out last because it counts the nodes.
 */
#include "sales/ListesAffaires.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/Logs.h"
#include "core/TraitementChaines.h"
#include "sales/MarqueurAffaire.h"

#include <QSet>

namespace ListesAffaires {

using ArbreAffaires::Noeud;

namespace {

// Values keep the order of the SELECT, and callers read them by position: in Branche1, l[8] is
// NumSoc and l[10] is Remarques. A column inserted in the middle of a query shifts all the indexes
// after it.
QVariantList Ligne(const Enregistrements& e) {
  QVariantList valeurs;
  for (int i = 0; i < e.NombreChamps(); ++i) valeurs << e.Champ(i);
  return valeurs;
}

// Every row of the query, read before any node is built; nullopt and
// erreur on failure.
std::optional<QList<QVariantList>> Lire(Base& base, const QString& sql, const QVariantList& parametres, ErreurBase& erreur) {
  Enregistrements e = base.OuvrirEnregistrements(sql, parametres);
  if (!e.EstOuvert()) {
    erreur = base.DerniereErreur();
    return std::nullopt;
  }
  QList<QVariantList> lignes;
  for (; !e.EstFin(); e.Suivant()) lignes << Ligne(e);
  // The loop also ends when reading breaks off, so the error is tested again here; without this a
  // partial list would pass for a complete one.
  if (e.Erreur().EstErreur()) {
    erreur = e.Erreur();
    return std::nullopt;
  }
  return lignes;
}

// An invalid QDate comes back when neither form can be read, and callers rely on that: Jour then
// gives an empty text and the grouping by date gives "N.C.".
QDate DateDe(const QVariant& valeur) {
  const QString texte = valeur.toString();
  // The store's own form first: "YYYY-MM-DD HH:MM:SS".
  if (texte.size() >= 10 && texte[4] == u'-' && texte[7] == u'-') {
    const QDate jour = QDate::fromString(texte.left(10), QStringLiteral("yyyy-MM-dd"));
    if (jour.isValid()) return jour;
  }
  const std::optional<QDateTime> date = Dates::LireDate(texte);
  return date ? date->date() : QDate();
}

// Makes a "contains" pattern in which the typed text stands for itself: "50%_a" becomes
// "%50\%\_a%". The backslash must be doubled first, or those put before % and _ would be doubled
// too. The query has to carry ESCAPE '\' for this to hold.
QString MotifContient(QString texte) {
  texte.replace(u'\\', QStringLiteral("\\\\"));
  texte.replace(u'%', QStringLiteral("\\%"));
  texte.replace(u'_', QStringLiteral("\\_"));
  return u'%' + texte + u'%';
}

// The key of a branch root is also its text, and its empty parent puts it at the top of the tree.
Noeud Racine(const QString& cle) {
  return Noeud{QString(), cle, cle, ArbreAffaires::kImageDossier, ArbreAffaires::kBleu, false, true};
}

// The group node of that label (key "G" + label), made when it is new.
QString Groupe(ArbreAffaires::Arbre& arbre, const QString& parent, const QString& libelle) {
  // The key depends on the label alone, not on the parent, so rows with the same label meet under
  // one node and groups stand in the order their first row came.
  const QString cle = QStringLiteral("G") + libelle;
  if (!arbre.Contient(cle))
    arbre.Ajouter(Noeud{parent, cle, libelle, ArbreAffaires::kImageDossier, ArbreAffaires::kBleu, false, true});
  return cle;
}

// The line shown when a branch has nothing to list. The caller gives the key, as the placeholders
// of branches 1 and 2 can stand in the tree together.
void Rien(ArbreAffaires::Arbre& arbre, const QString& parent, const QString& cle) {
  arbre.Ajouter(Noeud{parent, cle, ArbreAffaires::kAucuneAffaire, 0, ArbreAffaires::kGris, false, false});
}

// Each failure is logged, but only a busy or unreadable database gives the user a message, and the
// first one is kept: two branches failing for the same reason show one text.
void Echec(Resultat& resultat, const ErreurBase& erreur, const char* branche) {
  Logs::LogErreur(QStringLiteral("ListesAffaires.") + QLatin1String(branche), erreur.code, erreur.description);
  if (resultat.message.isEmpty() && (erreur.genre == GenreErreur::EnUsage || erreur.genre == GenreErreur::Illisible))
    resultat.message = TexteBaseIndisponible(erreur);
}

// The colour the outcome marker gives, over the one found before.
qint64 CouleurMarqueur(const QString& remarques, qint64 couleur) {
  const QString marqueur = MarqueurAffaire::Marqueur(remarques);
  if (marqueur == MarqueurAffaire::kGagnee) return ArbreAffaires::kVert;
  if (marqueur == MarqueurAffaire::kPerdue) return ArbreAffaires::kRouge;
  return couleur;
}

// Picks the group of a search row. The query reads companies without their documents, so the
// grouping by article has a single fixed label, and a missing category or date falls under "N.C.".
QString LibelleRecherche(Tri tri, const QVariantList& l, const QDate& aujourdhui) {
  // Columns: Num, RaisonSociale, Categorie, DateCreation, Remarques, Proprietaire.
  switch (tri) {
    case Tri::Categories: {
      const QString categorie = TraitementChaines::NormaliserTexte(l[2].toString());
      return categorie.isEmpty() ? QStringLiteral("N.C.") : categorie;
    }
    case Tri::Date: {
      const QDate creation = DateDe(l[3]);
      return creation.isValid() ? GroupeDate(creation, aujourdhui) : QStringLiteral("N.C.");
    }
    case Tri::Articles:
      return QStringLiteral("Article à définir ");
    case Tri::Utilisateurs:
      return QStringLiteral("Utilisateur : ") + l[5].toString();
  }
  return QString();
}

void ListeRecherche(Base& base, const Criteres& c, Resultat& resultat) {
  QString sql = QStringLiteral(
      "SELECT Num, RaisonSociale, Categorie, DateCreation, Remarques, Proprietaire FROM Societes "
      "WHERE RaisonSociale LIKE ? ESCAPE '\\'");
  QVariantList parametres{MotifContient(c.recherche)};
  // Without the right to see others, the user still finds companies that have no owner or belong
  // to "Tous", besides their own. The added condition brings one more placeholder, so the login is
  // bound after the pattern.
  if (!c.voitAutrui) {
    sql += QStringLiteral(" AND (Proprietaire = ? COLLATE NOCASE OR coalesce(Proprietaire, '') = '' OR "
                          "Proprietaire = 'Tous' COLLATE NOCASE)");
    parametres << c.login;
  }
  ErreurBase erreur;
  const auto lignes = Lire(base, sql, parametres, erreur);
  if (!lignes) return Echec(resultat, erreur, "Recherche");
  for (const QVariantList& l : *lignes) {
    const QString groupe = Groupe(resultat.arbre, QString(), LibelleRecherche(c.tri, l, c.aujourdhui));
    Noeud noeud;
    noeud.parent = groupe;
    noeud.cle = ArbreAffaires::CleAffaire(l[0].toLongLong());
    noeud.texte = QStringLiteral("AF") + l[0].toString() + u' ' + Jour(DateDe(l[3])) + QStringLiteral(" - ") +
                  Padded(l[1].toString(), 30);
    noeud.couleur = CouleurMarqueur(l[4].toString(), ArbreAffaires::kDefaut);
    resultat.arbre.Ajouter(noeud);
  }
}

// Lists companies by their documents since the start date, one node per company. The SQL grows
// piece by piece, and each piece that holds a "?" appends its value at once, so the values stay in
// the order of the placeholders: start date, user, then the 180-day limit.
void Branche1(Base& base, const Criteres& c, const QString& debut, const QString& limite180, Resultat& resultat) {
  ArbreAffaires::Arbre& arbre = resultat.arbre;
  arbre.Ajouter(Racine(ArbreAffaires::kRacineSuivies));
  QString sql = QStringLiteral(
      "SELECT Finance.Num, Article1, TypeDocument, Finance.DateCreation, Etat, RaisonSociale, TotalTTC, Categorie, "
      "NumSoc, Finance.Utilisateur, Remarques FROM Finance JOIN Societes ON Finance.NumSoc = Societes.Num "
      "WHERE (TypeDocument LIKE 'Proposition%' OR TypeDocument LIKE 'Devis%' OR TypeDocument LIKE 'bon de%') "
      "AND Finance.DateCreation > ?");
  QVariantList parametres{debut};
  if (c.utilisateurFiltre.compare(u"Tous", Qt::CaseInsensitive) != 0) {
    sql += QStringLiteral(" AND Finance.Utilisateur = ? COLLATE NOCASE");
    parametres << c.utilisateurFiltre;
  }
  switch (c.filtre) {
    case Filtre::Toutes:
      break;
    // A null state counts as empty here, as in the next case; a plain comparison with '' would
    // leave those rows out.
    case Filtre::EnCours:
      sql += QStringLiteral(" AND coalesce(Etat, '') = ''");
      break;
    case Filtre::Perdues:
      // A document without a state is taken as lost once it is older than 180 days. With today at
      // 30 June 2024 the limit is 2 January 2024, so an unanswered quote of 15 December 2023 is
      // listed here.
      sql += QStringLiteral(" AND (Etat LIKE 'Refu%' OR (Finance.DateCreation < ? AND coalesce(Etat, '') = ''))");
      parametres << limite180;
      break;
    case Filtre::Gagnees:
      sql += QStringLiteral(" AND (Etat LIKE 'Accept%' OR Etat LIKE 'Régl%')");
      break;
  }
  // Newest first matters beyond display: the loop keeps the first row of a company, so its latest
  // matching document decides the group, date and colour. Num settles equal dates.
  sql += QStringLiteral(" ORDER BY Finance.DateCreation DESC, Finance.Num DESC");
  ErreurBase erreur;
  const auto lignes = Lire(base, sql, parametres, erreur);
  if (!lignes) Echec(resultat, erreur, "Branche1");
  // A failed query ends like an empty one, with the placeholder under the root, so the branch is
  // never left bare.
  if (!lignes || lignes->isEmpty()) return Rien(arbre, ArbreAffaires::kRacineSuivies, ArbreAffaires::kCleRien);

  QString precedente;
  bool premiere = true;
  for (const QVariantList& l : *lignes) {
    const QString raison = l[5].toString();
    const QString date = l[3].toString();
    const QString identite = raison + date;
    // Neighbouring rows with the same company name and creation date count as one, and only the
    // first goes further.
    if (!premiere && identite == precedente) continue;
    premiere = false;
    precedente = identite;

    // Categories and Date make no groups in this branch; the companies then hang directly under
    // the root.
    QString parent = ArbreAffaires::kRacineSuivies;
    if (c.tri == Tri::Articles)
      parent = Groupe(arbre, ArbreAffaires::kRacineSuivies, QStringLiteral("Article : ") + l[1].toString());
    else if (c.tri == Tri::Utilisateurs)
      parent = Groupe(arbre, ArbreAffaires::kRacineSuivies, l[9].toString());

    // The company is listed already, for a newer document.
    const QString cle = ArbreAffaires::CleAffaire(l[8].toLongLong());
    if (arbre.Contient(cle)) continue;
    const QDate jour = DateDe(l[3]);
    Noeud noeud;
    noeud.parent = parent;
    noeud.cle = cle;
    noeud.texte = Padded(QStringLiteral("AF") + l[8].toString(), 8) + Jour(jour) + QStringLiteral(" - ") +
                  QString(Padded(raison, 24) + u' ' + Padded(l[7].toString(), 20)).trimmed();
    const QString etat = l[4].toString();
    qint64 couleur = ArbreAffaires::kDefaut;
    if (etat == u"Accepté") couleur = ArbreAffaires::kVert;
    // Red is tested after green, and the 180-day rule is the one the Perdues filter applies in
    // SQL, with the same limit compared as text. The marker in the remark comes last and overrides
    // both.
    if (etat.toLower().contains(u"refu") || (etat.isEmpty() && date < limite180)) couleur = ArbreAffaires::kRouge;
    noeud.couleur = CouleurMarqueur(l[10].toString(), couleur);
    noeud.image = 11;
    arbre.Ajouter(noeud);
  }
}

void Branche2(Base& base, const Criteres& c, const QString& debut, Resultat& resultat) {
  ArbreAffaires::Arbre& arbre = resultat.arbre;
  arbre.Ajouter(Racine(ArbreAffaires::kRacineSansProposition));
  // The subquery leaves out companies that have a document since the start date, so none listed by
  // branch 1 comes back here under the same key. NumSoc IS NOT NULL is needed: a single null in
  // the list would keep NOT IN from ever being true and empty the branch. The start date is bound
  // twice, once for each "?".
  const QString sql =
      QStringLiteral(
          "SELECT Num, RaisonSociale, Categorie, DateCreation, Remarques FROM Societes WHERE DateCreation > ? AND %1 "
          "LIKE 'Affaire%' AND Num NOT IN (SELECT NumSoc FROM Finance WHERE DateCreation >= ? AND NumSoc IS NOT NULL) "
          "ORDER BY Categorie")
          .arg(MarqueurAffaire::Sql());
  ErreurBase erreur;
  const auto lignes = Lire(base, sql, {debut, debut}, erreur);
  if (!lignes) Echec(resultat, erreur, "Branche2");
  // Indexed by the value of Filtre, so the order must follow the enum; the empty first entry
  // stands for Toutes, which the test below never looks up.
  static const QString kMots[] = {QString(), QStringLiteral("Affaire en cours"), QStringLiteral("Affaire gagnée"),
                                  QStringLiteral("Affaire perdue")};
  for (const QVariantList& l : lignes.value_or(QList<QVariantList>{})) {
    const QString remarques = l[4].toString();
    if (c.filtre != Filtre::Toutes && !remarques.contains(kMots[int(c.filtre)])) continue;
    if (MarqueurAffaire::Marqueur(remarques) == MarqueurAffaire::kNeCorrespondPas) continue;
    // The remark's first characters, on one line.
    QString debutRemarque = remarques.left(20);
    // The cut comes before the replacement, and CR LF turns into two blanks: "Affaire perdue", CR
    // LF, "Rappeler" gives "Affaire perdue  Rapp".
    debutRemarque.replace(u'\r', u' ').replace(u'\n', u' ');
    Noeud noeud;
    noeud.parent = ArbreAffaires::kRacineSansProposition;
    noeud.cle = ArbreAffaires::CleAffaire(l[0].toLongLong());
    noeud.texte = Padded(QStringLiteral("AF") + l[0].toString(), 8) + Jour(DateDe(l[3])) + QStringLiteral(" - ") +
                  Padded(l[1].toString(), 24) + u' ' + debutRemarque;
    noeud.image = 10;
    noeud.couleur = CouleurMarqueur(remarques, ArbreAffaires::kDefaut);
    arbre.Ajouter(noeud);
  }
  // Tested on the tree rather than on the rows, since the filter above may have skipped them all.
  if (arbre.NombreEnfants(ArbreAffaires::kRacineSansProposition) == 0)
    Rien(arbre, ArbreAffaires::kRacineSansProposition, ArbreAffaires::kCleRien2);
}

// Runs no query: it only places the root and the detection node.
void Branche3(Resultat& resultat) {
  resultat.arbre.Ajouter(Racine(ArbreAffaires::kRacineSupposees));
  resultat.arbre.Ajouter(Noeud{ArbreAffaires::kRacineSupposees, ArbreAffaires::kCleDetection,
                               ArbreAffaires::kTexteDetection, ArbreAffaires::kImagePointilles, ArbreAffaires::kGris,
                               false, false});
}

}  // namespace

// The last argument makes leftJustified cut as well as pad; without it a long name would push the
// following columns out of line.
QString Padded(const QString& texte, int largeur) { return texte.leftJustified(largeur, u' ', true); }

QString Jour(const QDate& date) {
  // Must come first: an invalid date has month 0, which would index the month list at -1.
  if (!date.isValid()) return QString();
  // The twelve month names are formatted once, at the first call, and not for each row.
  static const QStringList kMois = [] {
    QStringList mois;
    for (int m = 1; m <= 12; ++m) mois << Formats::Date(QDate(2000, m, 1), QStringLiteral("mmm"));
    return mois;
  }();
  return QString(QStringLiteral("%1 ").arg(date.day(), 2, 10, QChar(u'0')) + kMois[date.month() - 1]).left(6);
}

QString GroupeDate(const QDate& creation, const QDate& aujourdhui) {
  // Both dates go back to the first of their month, so companies created in the same month share
  // one label. Created 20 March and read on 5 June: 1 March to 1 June is 92 days, giving "( 92j)
  // ".
  const QDate debutCreation(creation.year(), creation.month(), 1);
  const QDate debutMois(aujourdhui.year(), aujourdhui.month(), 1);
  const qint64 jours = debutCreation.daysTo(debutMois);
  return u'(' + QString(QStringLiteral("   ") + QString::number(jours)).right(3) + QStringLiteral("j) ") +
         Formats::Date(creation, QStringLiteral("mmm yyyy"));
}

void PreparerIndex(Base& base) {
  static QSet<QString> preparees;
  if (preparees.contains(base.Fichier()) || base.EstLectureSeule()) return;
  const bool faits =
      base.Executer(QStringLiteral("CREATE INDEX IF NOT EXISTS IdxFinanceSocieteDate ON Finance (NumSoc, DateCreation)")) &&
      base.Executer(QStringLiteral("CREATE INDEX IF NOT EXISTS IdxSocietesDateCreation ON Societes (DateCreation)")) &&
      base.Executer(QStringLiteral("CREATE INDEX IF NOT EXISTS IdxEvenementsDateCreation ON Evenements (DateCreationEvt)"));
  // The file is remembered only when all three statements succeeded, so a failed attempt is made
  // again at the next load; IF NOT EXISTS makes repeating harmless.
  if (faits) preparees.insert(base.Fichier());
}

Resultat Charger(Base& base, const Criteres& criteres) {
  PreparerIndex(base);
  Resultat resultat;
  // A search ignores the start date and the state filter, and returns without a caption, so the
  // pane keeps the one it has.
  if (!criteres.recherche.isEmpty()) {
    ListeRecherche(base, criteres, resultat);
    return resultat;
  }
  // One reading of the day for the start date and the 180-day limit.
  const std::optional<QString> debut = Dates::DateSQL(criteres.dateDeb);
  const QString limite180 = Dates::DateSQL(criteres.aujourdhui.addDays(-180));
  if (debut) {
    Branche1(base, criteres, *debut, limite180, resultat);
    // The grouping by article leaves branch 2 out, here and in the fallback below.
    if (criteres.tri != Tri::Articles) Branche2(base, criteres, *debut, resultat);
  } else {
    // A start date that is no date lists nothing rather than everything.
    resultat.arbre.Ajouter(Racine(ArbreAffaires::kRacineSuivies));
    Rien(resultat.arbre, ArbreAffaires::kRacineSuivies, ArbreAffaires::kCleRien);
    if (criteres.tri != Tri::Articles) {
      resultat.arbre.Ajouter(Racine(ArbreAffaires::kRacineSansProposition));
      Rien(resultat.arbre, ArbreAffaires::kRacineSansProposition, ArbreAffaires::kCleRien2);
    }
  }
  Branche3(resultat);
  resultat.intitule = Intitule(resultat.arbre.Nombre());
  return resultat;
}

std::optional<QString> Intitule(int nombreNoeuds, int soustraire) {
  // The threshold looks at the full count, before the subtraction: 10 nodes leave the caption
  // alone, 11 with the default of 4 give "(7)".
  if (nombreNoeuds <= 10) return std::nullopt;
  return kIntitule + QStringLiteral(" (") + QString::number(nombreNoeuds - soustraire) + u')';
}

}  // namespace ListesAffaires
