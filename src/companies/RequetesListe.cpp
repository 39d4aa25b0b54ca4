#include "companies/RequetesListe.h"

#include "companies/ReglesListe.h"
#include "core/CleRecherche.h"
#include "core/IndexNomsSocietes.h"
#include "core/Schema.h"
#include "core/TraitementChaines.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace RequetesListe {

namespace {

using namespace ReglesListe;

// Candidates and companies deleted in synchronised mode are never listed;
// a company without category is.
const QString kHorsSpeciales = QStringLiteral("(Categorie IS NULL OR Categorie NOT IN ('Candidats', 'DELETED'))");
const QString kHorsSupprimees = QStringLiteral("(Categorie IS NULL OR Categorie <> 'DELETED')");
const QString kColonnesSociete = QStringLiteral("Num, RaisonSociale, NomContact, Categorie, Proprietaire");
const QString kColonnesContact = QStringLiteral("Num, NumSoc, Nom, Prenom, Fonction");
const QString kPremiereLettreSociete = QStringLiteral("substr(RaisonSociale, 1, 1) COLLATE NOCASE");
const QString kPremiereLettreContact = QStringLiteral("substr(Nom, 1, 1) COLLATE NOCASE");
const QString kNumsTrouves = QStringLiteral("(SELECT value FROM json_each(?))");
// What the tree lists is sorted the French way, accents aside.
const QString kFr = QStringLiteral(" COLLATE FRANCAIS");

QString Et(const QStringList& conditions) { return conditions.join(QStringLiteral(" AND ")); }

QString Filtre(const Contexte& c) { return u'(' + c.conditionFiltre + u')'; }

// expression outside the heavy values; rows without a value stay unless the
// no-value rows are heavy themselves.
QString HorsLourds(const QString& expression, const QVariantList& valeurs, QVariantList& parametres) {
  bool sansValeurLourd = false;
  QStringList marques;
  for (const QVariant& valeur : valeurs) {
    if (valeur.isNull()) {
      sansValeurLourd = true;
      continue;
    }
    marques << QStringLiteral("?");
    parametres << valeur;
  }
  const QString dans = expression + QStringLiteral(" NOT IN (") + marques.join(QStringLiteral(", ")) + u')';
  if (!sansValeurLourd) return u'(' + expression + QStringLiteral(" IS NULL OR ") + dans + u')';
  if (marques.isEmpty()) return expression + QStringLiteral(" IS NOT NULL");
  return u'(' + expression + QStringLiteral(" IS NOT NULL AND ") + dans + u')';
}

QString ExpressionDuMode(const Contexte& c) {
  switch (c.mode) {
    case ParColonne: return c.colonne;
    case ParCategorie: return QStringLiteral("Categorie");
    case ParLettre: return kPremiereLettreSociete;
    case ParContact: return kPremiereLettreContact;
    default: return QString();
  }
}

QString ColonnesSociete(const Contexte& c) {
  if (c.mode == ParColonne) return kColonnesSociete + QStringLiteral(", ") + c.colonne + QStringLiteral(" AS ValeurRegroupement");
  if (c.mode == ParRegion) return kColonnesSociete + QStringLiteral(", CP, Pays");
  return kColonnesSociete;
}

// Companies equal on every key come by number, whichever index the engine
// walks.
const QString kParNumero = QStringLiteral(", Num");

QString OrdreSociete(const Contexte& c) {
  switch (c.mode) {
    case ParColonne: return c.colonne + kFr + QStringLiteral(", RaisonSociale") + kFr + kParNumero;
    case ParCategorie: return QStringLiteral("Categorie") + kFr + QStringLiteral(", RaisonSociale") + kFr + kParNumero;
    case ParLettre: return QStringLiteral("RaisonSociale") + kFr + kParNumero;
    default: return QStringLiteral("Pays") + kFr + QStringLiteral(", CP, RaisonSociale") + kFr + kParNumero;
  }
}

Requete Contacts(const Contexte& c) {
  Requete r;
  QString condition;
  if (!c.valeursLourdes.isEmpty())
    condition = HorsLourds(kPremiereLettreContact, c.valeursLourdes, r.parametres);
  else if (!c.conditionFiltre.isEmpty())
    condition = QStringLiteral("NumSoc IN (SELECT Num FROM Societes WHERE ") + Et({Filtre(c), kHorsSupprimees}) + u')';
  else
    condition = QStringLiteral("NumSoc IN (SELECT Num FROM Societes)");
  r.sql = QStringLiteral("SELECT ") + kColonnesContact + QStringLiteral(" FROM Contacts WHERE ") + condition +
          QStringLiteral(" ORDER BY Nom") + kFr + QStringLiteral(", Prenom") + kFr;
  return r;
}

// The numbers of a comma-separated list as a JSON array; a piece that is
// no number is left out. Whole numbers, the common case, are written as
// they are read, without going through a double.
QString ListeJson(const QString& liste) {
  QString json;
  json.reserve(liste.size() + 2);
  json += u'[';
  for (const QStringView morceau : QStringView(liste).split(u',')) {
    const QStringView nettoye = morceau.trimmed();
    bool nombre = false;
    const qint64 entier = nettoye.toLongLong(&nombre);
    if (nombre) {
      char chiffres[24];
      const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, entier).ptr;
      json += QLatin1StringView(chiffres, fin - chiffres);
    } else {
      const double valeur = nettoye.toDouble(&nombre);
      if (!nombre) continue;
      json += QString::number(valeur, 'g', 17);
    }
    json += u',';
  }
  if (json.endsWith(u',')) json.chop(1);
  json += u']';
  return json;
}

// The distinct numbers of a comma-separated list, in increasing order, as a
// JSON array. A piece that is no number, or no whole number within the
// integers a company number can be, equals no company: it is left out.
// A piece of plain digits, what the search writes, read without the
// general parse; false for anything else (sign, blanks, too many digits).
bool LireChiffres(QStringView morceau, qint64& entier) {
  if (morceau.isEmpty() || morceau.size() > 18) return false;
  qint64 valeur = 0;
  for (const QChar c : morceau) {
    if (c < u'0' || c > u'9') return false;
    valeur = valeur * 10 + (c.unicode() - u'0');
  }
  entier = valeur;
  return true;
}

QString ListeJsonDistincte(const QString& liste) {
  std::vector<qint64> nums;
  nums.reserve(liste.size() / 4 + 1);
  for (const QStringView morceau : QStringView(liste).tokenize(u',')) {
    qint64 entier = 0;
    if (LireChiffres(morceau, entier)) {
      nums.push_back(entier);
      continue;
    }
    const QStringView nettoye = morceau.trimmed();
    bool nombre = false;
    entier = nettoye.toLongLong(&nombre);
    if (!nombre) {
      const double valeur = nettoye.toDouble(&nombre);
      if (!nombre || std::floor(valeur) != valeur || valeur < -9223372036854775808.0 || valeur >= 9223372036854775808.0)
        continue;
      entier = qint64(valeur);
    }
    nums.push_back(entier);
  }
  std::sort(nums.begin(), nums.end());
  nums.erase(std::unique(nums.begin(), nums.end()), nums.end());
  QString json;
  json.reserve(qsizetype(nums.size()) * 8 + 2);
  json += u'[';
  for (const qint64 num : nums) {
    char chiffres[24];
    const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, num).ptr;
    json += QLatin1StringView(chiffres, fin - chiffres);
    json += u',';
  }
  if (json.endsWith(u',')) json.chop(1);
  json += u']';
  return json;
}

}  // namespace

Requete Groupes(const Contexte& c) {
  Requete r;
  switch (c.mode) {
    case ParColonne: {
      QStringList conditions{kHorsSpeciales};
      if (!c.conditionFiltre.isEmpty()) conditions << Filtre(c);
      r.sql = QStringLiteral("SELECT %1 AS Valeur, count(*) AS nb FROM Societes WHERE %2 GROUP BY %1 ORDER BY %1%3")
                  .arg(c.colonne, Et(conditions), kFr);
      break;
    }
    case ParCategorie:
      r.sql = QStringLiteral("SELECT Categorie AS Valeur, count(*) AS nb FROM Societes WHERE ") + kHorsSpeciales +
              QStringLiteral(" GROUP BY Categorie ORDER BY Categorie") + kFr;
      break;
    case ParLettre:
      r.sql = QStringLiteral("SELECT substr(RaisonSociale, 1, 1) AS Valeur, count(*) AS nb FROM Societes WHERE %1 "
                             "GROUP BY %2 ORDER BY Valeur%3")
                  .arg(kHorsSpeciales, kPremiereLettreSociete, kFr);
      break;
    case ParContact:
      r.sql = QStringLiteral("SELECT substr(Nom, 1, 1) AS Valeur, count(*) AS nb FROM Contacts GROUP BY %1 "
                             "ORDER BY Valeur%2")
                  .arg(kPremiereLettreContact, kFr);
      break;
    default:
      break;
  }
  return r;
}

Requete Societes(const Contexte& c) {
  if (c.mode == ParContact) return Contacts(c);
  Requete r;
  QStringList conditions{kHorsSpeciales};
  if (!c.valeursLourdes.isEmpty() && c.mode != ParRegion)
    conditions << HorsLourds(ExpressionDuMode(c), c.valeursLourdes, r.parametres);
  if (!c.conditionFiltre.isEmpty()) conditions << Filtre(c);
  r.sql = QStringLiteral("SELECT ") + ColonnesSociete(c) + QStringLiteral(" FROM Societes WHERE ") + Et(conditions) +
          QStringLiteral(" ORDER BY ") + OrdreSociete(c);
  return r;
}

Requete Recherche(const Contexte& c, const QString& resultatRecherche) {
  Requete r;
  r.parametres << ListeJson(resultatRecherche);
  if (c.mode == ParContact) {
    r.sql = QStringLiteral(
                "SELECT DISTINCT c.Num, c.NumSoc, c.Nom, c.Prenom, c.Fonction, s.RaisonSociale, s.Categorie, "
                "s.Proprietaire FROM Contacts c JOIN Societes s ON s.Num = c.NumSoc WHERE s.Num IN ") +
            kNumsTrouves + QStringLiteral(" ORDER BY c.Nom") + kFr + QStringLiteral(", c.Prenom") + kFr;
    return r;
  }
  const QString ordre = c.mode == ParColonne ? c.colonne + kFr + kParNumero : OrdreSociete(c);
  r.sql = QStringLiteral("SELECT ") + ColonnesSociete(c) + QStringLiteral(" FROM Societes WHERE Num IN ") +
          kNumsTrouves + QStringLiteral(" ORDER BY ") + ordre;
  return r;
}

// The list walked in its order, each number looked up once: no temporary
// index of the numbers is built, as "Num IN (list)" builds one to drop its
// repeats, since the list comes without repeats.
Requete RechercheSansTextes(const QString& resultatRecherche, bool indexEtroit) {
  const QString table = indexEtroit ? QStringLiteral("Societes s INDEXED BY ") + Schema::kIndexSocietesNumCategorie
                                    : QStringLiteral("Societes s");
  return {QStringLiteral("SELECT s.Num AS Num, s.Categorie AS Categorie, s.Proprietaire AS Proprietaire "
                         "FROM json_each(?) j CROSS JOIN ") +
              table + QStringLiteral(" ON s.Num = j.value"),
          {ListeJsonDistincte(resultatRecherche)}};
}

Requete TextesDeSocietes(const QList<qint64>& nums) {
  QString json;
  json.reserve(nums.size() * 8 + 2);
  json += u'[';
  for (const qint64 num : nums) json += QString::number(num) + u',';
  if (json.endsWith(u',')) json.chop(1);
  json += u']';
  return {QStringLiteral("SELECT Num, RaisonSociale, NomContact, Categorie FROM Societes WHERE Num IN ") + kNumsTrouves,
          {json}};
}

Requete SocietesParEmail(const QString& email) {
  return {QStringLiteral("SELECT NumSoc AS Num FROM Contacts WHERE Email = ? UNION ALL "
                         "SELECT Num FROM Societes WHERE Email = ? AND ") +
              kHorsSupprimees,
          {email, email}};
}

// Names are compared on their folded keys (core/CleRecherche), whose
// indexes the beginnings walk.
Requete SocietesParDebutDeNom(const QString& debut) {
  Requete r;
  r.sql = QStringLiteral("SELECT Num FROM Societes WHERE ") +
          CleRecherche::Debut(QStringLiteral("RaisonSociale"), debut, r.parametres) +
          QStringLiteral(" AND (Categorie IS NULL OR Categorie NOT IN ('CANDIDATS', 'DELETED'))");
  return r;
}

// One statement per column, each answered by its index alone (an OR of
// the two would read every contact's row). A contact found by both comes
// twice, which the list of found numbers takes as once.
Requete SocietesParDebutDeNomDeContact(const QString& debut) {
  Requete r;
  const QString nom = CleRecherche::Debut(QStringLiteral("Nom"), debut, r.parametres);
  const QString prenom = CleRecherche::Debut(QStringLiteral("Prenom"), debut, r.parametres);
  r.sql = QStringLiteral("SELECT NumSoc AS Num FROM Contacts WHERE ") + nom +
          QStringLiteral(" UNION ALL SELECT NumSoc FROM Contacts WHERE ") + prenom;
  return r;
}

Requete SocietesParNomContenuParcours(const QString& texte, const QString& siret) {
  const QString motif = u'%' + TraitementChaines::MotifLike(CleRecherche::Replier(texte)) + u'%';
  return {QStringLiteral("SELECT Num FROM Societes WHERE (%1 LIKE ? ESCAPE '\\' OR %2 LIKE ? ESCAPE '\\' OR Siret = ?) AND ")
                  .arg(CleRecherche::Sql(QStringLiteral("RaisonSociale")), CleRecherche::Sql(QStringLiteral("MaisonMere"))) +
              kHorsSupprimees + QStringLiteral(" ORDER BY Num"),
          {motif, motif, siret}};
}

// The trigram index gives the companies whose name or parent company holds
// the text; the Siret has its own index.
Requete SocietesParNomContenu(const QString& texte, const QString& siret) {
  Requete r;
  const QString nums =
      IndexNomsSocietes::NumsContenant(IndexNomsSocietes::Colonnes::NomEtMaisonMere, texte, r.parametres);
  if (nums.isEmpty()) return SocietesParNomContenuParcours(texte, siret);
  r.parametres << siret;
  r.sql = QStringLiteral("SELECT Num FROM Societes WHERE Num IN (") + nums +
          QStringLiteral(" UNION SELECT Num FROM Societes WHERE Siret = ?) AND ") + kHorsSupprimees +
          QStringLiteral(" ORDER BY Num");
  return r;
}

}  // namespace RequetesListe
