/*
 * Copies companies with their contacts, events and finance documents from one database into
 * another, adding what the destination lacks and leaving its existing rows as they are. Fusionner
 * opens both files, works out the columns the two share, selects source companies and hands their
 * numbers one by one to Passe::Copier. Copier reads a company whole, looks for it in the
 * destination by content, since numbers differ between copies, and writes under one transaction
 * per company. Links between rows are rewritten with the destination's numbers, and a company that
 * fails does not stop the others.
 */
#include "sync/FusionCopie.h"

#include "core/CleRecherche.h"

#include "automation/RegleProcessus.h"
#include "core/Base.h"
#include "core/Dates.h"
#include "core/Droits.h"
#include "core/EcritureFinance.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "core/Schema.h"
#include "core/TraitementChaines.h"

#include <QHash>
#include <QRegularExpression>
#include <memory>
#include <optional>

namespace FusionCopie {

namespace {

const QString kProcedure = QStringLiteral("FormSynchronisation.SynchroniserBases");

// Holds the hook Fusionner runs between counting the companies and listing them; empty, it is
// skipped.
std::function<void()>& ApresComptage() {
  static std::function<void()> crochet;
  return crochet;
}

// A column name of the other copy's schema goes into the statements' text
// only when it is a plain name, quoted.
bool NomSimple(const QString& nom) {
  // "CodePostal" passes; "Code Postal", "2e" and a name with a quote in it do not.
  static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return simple.match(nom).hasMatch();
}

// Quotes inside the name are not doubled: it relies on Preparer having let through only names
// NomSimple accepts.
QString Guillemets(const QString& nom) { return u'"' + nom + u'"'; }

// The columns of a table that a copy carries over, as the destination
// spells them: those both copies have, less the key, the distant number,
// the change date and the company (both set by the copy).
struct TableCopiee {
  QString table;
  QStringList colonnes;
  QString selection;  // Num, then the columns, of the source
  QString insertion;  // the columns, then NumSoc when asked, then DtMAJ

  // The position found is also that of the value in Ligne::valeurs, since Lire fills the values in
  // the order of colonnes. -1 means that the copy does not carry the column.
  int Index(const QString& colonne) const {
    for (int i = 0; i < colonnes.size(); ++i)
      if (colonnes[i].compare(colonne, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
};

// Fails when the columns of either copy cannot be read. Otherwise the result holds both statements
// ready made, so they are built once per table and not once per row.
std::optional<TableCopiee> Preparer(Base& source, Base& destination, const QString& table, bool avecSociete) {
  const QStringList enSource = source.Colonnes(table);
  if (source.DerniereErreur().EstErreur()) return std::nullopt;
  const QStringList enDestination = destination.Colonnes(table);
  if (destination.DerniereErreur().EstErreur()) return std::nullopt;
  TableCopiee t{table, {}, {}, {}};
  for (const QString& colonne : enDestination) {
    // A column only one of the copies has is passed over, so two copies whose tables differ can
    // still be merged. Case is ignored, as SQLite does for column names.
    if (!NomSimple(colonne) || !enSource.contains(colonne, Qt::CaseInsensitive)) continue;
    bool exclue = false;
    // The destination gives its own Num; DtMAJ and, when asked, NumSoc are added again below with
    // values of the copy, so they must not appear twice in the statement.
    for (const char* nom : {"Num", "NumDist", "DtMAJ", "NumSoc"})
      exclue = exclue || colonne.compare(QLatin1String(nom), Qt::CaseInsensitive) == 0;
    if (!exclue) t.colonnes << colonne;
  }
  // Num comes first, which puts column i of colonnes at field i + 1 of the record.
  QStringList lues{QStringLiteral("Num")};
  for (const QString& c : t.colonnes) lues << Guillemets(c);
  t.selection = QStringLiteral("SELECT %1 FROM %2").arg(lues.join(QStringLiteral(", ")), table);
  QStringList ecrites;
  for (const QString& c : t.colonnes) ecrites << Guillemets(c);
  if (avecSociete) ecrites << QStringLiteral("NumSoc");
  ecrites << QStringLiteral("DtMAJ");
  // For Contacts with the shared columns Nom and Email and a company number, this gives INSERT
  // INTO Contacts ("Nom", "Email", NumSoc, DtMAJ) VALUES (?,?,?,?). Inserer binds its values in
  // this same order.
  t.insertion = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, ecrites.join(QStringLiteral(", ")), QStringList(ecrites.size(), QStringLiteral("?")).join(u','));
  return t;
}

// A source row: its Num, then the values of the table's columns in order.
struct Ligne {
  // The number in the source, of no meaning in the destination; it serves the log and the map of
  // contacts.
  qint64 num = 0;
  QVariantList valeurs;
};

// A column that is not carried over gives a null value, the same as a column left empty in the
// row.
QVariant Valeur(const TableCopiee& t, const Ligne& ligne, const QString& colonne) {
  const int i = t.Index(colonne);
  return i < 0 ? QVariant() : ligne.valeurs.value(i);
}

// Null becomes an empty text, which Cle then looks for as a missing value.
QString Texte(const TableCopiee& t, const Ligne& ligne, const QString& colonne) {
  const QVariant v = Valeur(t, ligne, colonne);
  return v.isNull() ? QString() : v.toString();
}

// The rows of a selection, read whole before anything is written.
std::optional<QList<Ligne>> Lire(Base& base, const TableCopiee& t, const QString& condition, const QVariantList& parametres) {
  Enregistrements rs = base.OuvrirEnregistrements(t.selection + QStringLiteral(" WHERE ") + condition, parametres);
  if (rs.Erreur().EstErreur()) return std::nullopt;
  QList<Ligne> lignes;
  for (; !rs.EstFin(); rs.Suivant()) {
    Ligne ligne{rs.Entier(0), {}};
    ligne.valeurs.reserve(t.colonnes.size());
    // Field 0 is Num, read above, so the values start at 1.
    for (int i = 1; i <= t.colonnes.size(); ++i) ligne.valeurs << rs.Champ(i);
    lignes << ligne;
  }
  // A read that breaks off may end the loop just as the last row does: without this second test a
  // partial list would pass for the whole.
  if (rs.Erreur().EstErreur()) return std::nullopt;
  return lignes;
}

// A key column of a look-up: equal to the value as the company search
// compares names (case and accents folded: "SOCIÉTÉ GÉNÉRALE" is "Société
// générale"), a missing value and an empty text taken as the same.
void Cle(QString& sql, QVariantList& parametres, const QString& colonne, const QString& valeur) {
  // An empty key adds a condition but no parameter; a filled one adds exactly one of each, which
  // keeps the "?" and the parameters in step.
  if (valeur.isEmpty()) {
    sql += QStringLiteral(" AND (%1 IS NULL OR %1 = '')").arg(colonne);
    return;
  }
  // Both sides must be folded alike, the column by the SQL expression and the value by Replier, or
  // equal names would no longer meet.
  sql += QStringLiteral(" AND ") + CleRecherche::Sql(colonne) + QStringLiteral(" = ?");
  parametres << CleRecherche::Replier(valeur);
}

// The Num of the first matching row; 0 when none; nullopt when the look-up
// failed.
std::optional<qint64> Chercher(Base& base, const QString& table, const QString& conditions, const QVariantList& parametres) {
  // "1 = 1" lets each condition begin with AND. When several rows match, the lowest Num wins, so a
  // later pass over the same rows picks the same one.
  const ValeurLue lue = base.Valeur(
      QStringLiteral("SELECT Num FROM %1 WHERE 1 = 1%2 ORDER BY Num LIMIT 1").arg(table, conditions), parametres);
  if (lue.Echec()) return std::nullopt;
  // 0 stands for "no such row", and callers test for it apart from the failure above.
  return lue.Trouvee() ? lue.valeur.toLongLong() : 0;
}

std::optional<qint64> Inserer(Base& base, const TableCopiee& t, const Ligne& ligne, std::optional<qint64> numSoc,
                              const QString& maintenant) {
  // The order follows t.insertion: the columns, NumSoc, then DtMAJ. numSoc must be given exactly
  // when the table was prepared with avecSociete, or the values no longer match the number of "?".
  QVariantList valeurs = ligne.valeurs;
  if (numSoc) valeurs << *numSoc;
  valeurs << maintenant;
  if (!base.Executer(t.insertion, valeurs)) return std::nullopt;
  // Read straight after the insertion, before another one can replace it.
  return base.DernierNum();
}

// A company's day of creation as the start and end of that day, for a
// document's look-up.
std::optional<std::pair<QString, QString>> Journee(const QString& dateTexte) {
  // Only the day counts: "2024-03-05 14:30:00" gives the bounds of 5 and 6 March, the second one
  // excluded by the caller's "<". An empty or unreadable date gives nothing.
  const QDate jour = QDate::fromString(dateTexte.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!jour.isValid()) return std::nullopt;
  return std::pair{Dates::DateSQL(jour), Dates::DateSQL(jour.addDays(1))};
}

struct Tables {
  TableCopiee societes, contacts, evenements, finance;
};

// One source company and what hangs on it.
struct SocieteSource {
  Ligne societe;
  QList<Ligne> contacts, evenements, documents;
};

struct Compte {
  int societes = 0, contacts = 0, evenements = 0, documents = 0;
};

// Carries the two bases, the prepared tables and the event limit from one company to the next. It
// keeps references, so the bases and tables must outlive it, as the locals of Fusionner do.
class Passe {
 public:
  Passe(Base& source, Base& destination, const Tables& tables, std::optional<QString> depuisEvenements)
      : m_source(source), m_destination(destination), m_t(tables), m_depuisEvenements(std::move(depuisEvenements)) {}

  // False when the company was left out (its look-up or its write failed).
  bool Copier(qint64 numSource, Compte& compte);

 private:
  std::optional<SocieteSource> LireSource(qint64 numSource);
  bool Ecrire(const SocieteSource& s, qint64 numDestination, bool nouvelle, Compte& compte);
  // The row of the destination company equal to the source row on these
  // key columns.
  std::optional<qint64> ChercherSous(const TableCopiee& t, const Ligne& ligne, qint64 numSoc, std::initializer_list<const char*> cles);
  std::optional<qint64> ChercherDocument(const Ligne& d, qint64 numSoc);
  bool Echouer(const SocieteSource& s, const QString& quoi);
  // A row the destination refused for its values is left out (logged); any
  // other failure leaves the whole company out.
  bool RefusDeValeur() const { return m_destination.DerniereErreur().genre == GenreErreur::Refus; }

  Base& m_source;
  Base& m_destination;
  const Tables& m_t;
  // Without a limit no event is read, and so none is copied.
  std::optional<QString> m_depuisEvenements;
  // Read once when the pass is built, so the same answer holds for all its companies.
  const bool m_droitEvenements = Habilitation(Droit::CreationEvenements);
};

// Reads everything before the destination is touched. One table that cannot be read gives up the
// company rather than copying it without, say, its documents; a company deleted since the list was
// made ends the same way.
std::optional<SocieteSource> Passe::LireSource(qint64 numSource) {
  SocieteSource s;
  const auto societe = Lire(m_source, m_t.societes, QStringLiteral("Num = ?"), {numSource});
  if (!societe || societe->isEmpty()) return std::nullopt;
  s.societe = societe->first();
  const auto contacts = Lire(m_source, m_t.contacts, QStringLiteral("NumSoc = ? ORDER BY Num"), {numSource});
  if (!contacts) return std::nullopt;
  s.contacts = *contacts;
  if (m_depuisEvenements) {
    const auto evenements = Lire(m_source, m_t.evenements, QStringLiteral("NumSoc = ? AND DateEvenement >= ? ORDER BY Num"),
                                 {numSource, *m_depuisEvenements});
    if (!evenements) return std::nullopt;
    s.evenements = *evenements;
  }
  const auto documents = Lire(m_source, m_t.finance, QStringLiteral("NumSoc = ? ORDER BY Num"), {numSource});
  if (!documents) return std::nullopt;
  s.documents = *documents;
  return s;
}

// Logs the last error of the destination, so it must come before another statement runs there. The
// false it returns lets a caller end with it; Ecrire also calls it for a single refused row and
// then ignores the result.
bool Passe::Echouer(const SocieteSource& s, const QString& quoi) {
  const ErreurBase& e = m_destination.DerniereErreur();
  Logs::LogErreur(kProcedure, e.code,
                  QStringLiteral("%1 de la société %2 (%3) : %4")
                      .arg(quoi, Texte(m_t.societes, s.societe, QStringLiteral("RaisonSociale")))
                      .arg(s.societe.num)
                      .arg(e.description));
  return false;
}

bool Passe::Copier(qint64 numSource, Compte& compte) {
  const std::optional<SocieteSource> s = LireSource(numSource);
  if (!s) {
    Logs::LogErreur(kProcedure, m_source.DerniereErreur().code,
                    QStringLiteral("lecture de la société %1 : %2").arg(numSource).arg(m_source.DerniereErreur().description));
    return false;
  }
  QString conditions;
  QVariantList parametres;
  // Name and postcode together identify a company: the same name under another postcode counts as
  // a different company, and one without a postcode matches only one without.
  Cle(conditions, parametres, QStringLiteral("RaisonSociale"), Texte(m_t.societes, s->societe, QStringLiteral("RaisonSociale")));
  Cle(conditions, parametres, QStringLiteral("CP"), Texte(m_t.societes, s->societe, QStringLiteral("CP")));
  const std::optional<qint64> trouvee = Chercher(m_destination, QStringLiteral("Societes"), conditions, parametres);
  if (!trouvee) return Echouer(*s, QStringLiteral("recherche"));

  // Opened after the look-up, and it covers all the writes of this company: a return before
  // Valider leaves the company out.
  Transaction transaction(m_destination);
  if (!transaction.EstOuverte()) return Echouer(*s, QStringLiteral("écriture"));
  // Counted apart and added to the totals only after Valider: if three contacts go in and a
  // document then fails, the totals do not move.
  Compte ajoute;
  qint64 numDestination = *trouvee;
  // Only a company that was not found is inserted. One that is found keeps its own fields and
  // merely receives the contacts, events and documents it lacks.
  if (numDestination == 0) {
    // The row goes in with the source's NumContact for the moment; Ecrire replaces it once the
    // contacts have their numbers here.
    const std::optional<qint64> num =
        Inserer(m_destination, m_t.societes, s->societe, std::nullopt, Horloge::MaintenantTexteBase());
    if (!num) return Echouer(*s, QStringLiteral("copie"));
    numDestination = *num;
    ajoute.societes = 1;
  }
  if (!Ecrire(*s, numDestination, ajoute.societes == 1, ajoute)) return false;
  if (!transaction.Valider()) return Echouer(*s, QStringLiteral("validation"));
  compte.societes += ajoute.societes;
  compte.contacts += ajoute.contacts;
  compte.evenements += ajoute.evenements;
  compte.documents += ajoute.documents;
  return true;
}

std::optional<qint64> Passe::ChercherSous(const TableCopiee& t, const Ligne& ligne, qint64 numSoc,
                                          std::initializer_list<const char*> cles) {
  // Limits the search to one company, so the same contact name under another company does not
  // count as a match.
  QString conditions = QStringLiteral(" AND NumSoc = ?");
  QVariantList parametres{numSoc};
  for (const char* cle : cles) Cle(conditions, parametres, QLatin1String(cle), Texte(t, ligne, QLatin1String(cle)));
  return Chercher(m_destination, t.table, conditions, parametres);
}

std::optional<qint64> Passe::ChercherDocument(const Ligne& d, qint64 numSoc) {
  QString conditions = QStringLiteral(" AND NumSoc = ?");
  QVariantList parametres{numSoc};
  // The day of creation, whatever time a copy stored with it.
  if (const auto jour = Journee(Texte(m_t.finance, d, QStringLiteral("DateCreation")))) {
    conditions += QStringLiteral(" AND DateCreation >= ? AND DateCreation < ?");
    parametres << jour->first << jour->second;
  } else {
    // A document whose date is missing or unreadable is matched with one that has no date: the
    // empty text turns the condition into "null or empty".
    Cle(conditions, parametres, QStringLiteral("DateCreation"), QString());
  }
  // Together with the day, the type and the first article make up the identity of a document; its
  // other values are not compared.
  Cle(conditions, parametres, QStringLiteral("TypeDocument"), Texte(m_t.finance, d, QStringLiteral("TypeDocument")));
  Cle(conditions, parametres, QStringLiteral("Article1"), Texte(m_t.finance, d, QStringLiteral("Article1")));
  return Chercher(m_destination, QStringLiteral("Finance"), conditions, parametres);
}

// Adds what the company numDestination lacks. False gives up the whole company; a row refused for
// its values is logged and passed over. Contacts come first because the main contact needs their
// new numbers.
bool Passe::Ecrire(const SocieteSource& s, qint64 numDestination, bool nouvelle, Compte& compte) {
  const QString maintenant = Horloge::MaintenantTexteBase();
  // The contact numbers of the source in the destination, for the company's
  // main contact.
  QHash<qint64, qint64> contacts;
  for (const Ligne& c : s.contacts) {
    // Searched in the destination as it stands, rows of this transaction included: of two source
    // contacts with the same name and address, the second finds the first and is not inserted.
    const std::optional<qint64> trouve = ChercherSous(m_t.contacts, c, numDestination, {"Nom", "Email"});
    // A failed look-up cannot tell whether the contact is there already; inserting it anyway could
    // double it.
    if (!trouve) continue;
    if (*trouve > 0) {
      contacts.insert(c.num, *trouve);
      continue;
    }
    const std::optional<qint64> num = Inserer(m_destination, m_t.contacts, c, numDestination, maintenant);
    if (!num) {
      // The kind of error is read before anything else runs on the destination, since it is the
      // last error that is tested.
      if (!RefusDeValeur()) return Echouer(s, QStringLiteral("copie d'un contact"));
      Echouer(s, QStringLiteral("contact %1 refusé").arg(c.num));
      continue;
    }
    contacts.insert(c.num, *num);
    ++compte.contacts;
  }
  const int indexContact = m_t.societes.Index(QStringLiteral("NumContact"));
  // Only for a company just created; an existing one keeps its own main contact. If the source
  // names contact 12 and that contact has number 57 here, NumContact becomes 57; if 12 was not
  // copied, it becomes null, so that it does not point to a stranger's row.
  if (nouvelle && indexContact >= 0 && !s.societe.valeurs.value(indexContact).isNull()) {
    // The copied company's main contact is its contact here, or none.
    const QVariant principal = contacts.contains(s.societe.valeurs.value(indexContact).toLongLong())
                                   ? QVariant(contacts.value(s.societe.valeurs.value(indexContact).toLongLong()))
                                   : QVariant();
    if (!m_destination.Executer(QStringLiteral("UPDATE Societes SET NumContact = ? WHERE Num = ?"), {principal, numDestination}))
      return Echouer(s, QStringLiteral("contact principal"));
  }

  if (m_droitEvenements) {
    for (const Ligne& e : s.evenements) {
      const QString utilisateur = Texte(m_t.evenements, e, QStringLiteral("Utilisateur"));
      const QString detail = Texte(m_t.evenements, e, QStringLiteral("Detail"));
      // The source's copy executes its own pending tasks.
      if (RegleProcessus::LireTache(utilisateur, detail)) continue;
      // Same date and same text under the same company means the event is there already. A failed
      // look-up skips it as well, as for contacts.
      const std::optional<qint64> trouve = ChercherSous(m_t.evenements, e, numDestination, {"DateEvenement", "Detail"});
      if (!trouve || *trouve > 0) continue;
      // Events are written by the journal and not by Inserer, so these fields are what goes over,
      // whatever other columns the two tables share.
      JournalEvenements::Entree entree;
      entree.numSoc = numDestination;
      entree.dateEvenement = Texte(m_t.evenements, e, QStringLiteral("DateEvenement"));
      entree.dateCreation = Texte(m_t.evenements, e, QStringLiteral("DateCreationEvt"));
      entree.utilisateur = utilisateur;
      entree.detail = detail;
      entree.dtMAJ = maintenant;
      if (!JournalEvenements::Ajouter(m_destination, entree)) {
        if (!RefusDeValeur()) return Echouer(s, QStringLiteral("copie d'un évènement"));
        Echouer(s, QStringLiteral("évènement %1 refusé").arg(e.num));
        continue;
      }
      ++compte.evenements;
    }
  }

  for (const Ligne& d : s.documents) {
    const std::optional<qint64> trouve = ChercherDocument(d, numDestination);
    // Present already, or not known to be absent: in both cases nothing is written.
    if (!trouve || *trouve > 0) continue;
    EcritureFinance::Document document;
    document.numSoc = numDestination;
    // Names and values pair up by position because Lire read them from this same list. NumSoc was
    // taken out by Preparer and is added below with the number it has here.
    for (int i = 0; i < m_t.finance.colonnes.size(); ++i) document.valeurs.append({m_t.finance.colonnes[i], d.valeurs[i]});
    document.valeurs.append({QStringLiteral("NumSoc"), numDestination});
    const EcritureFinance::Resultat ecrit = EcritureFinance::Ecrire(m_destination, document);
    if (!ecrit.ecrit) {
      // An invoice number this copy gave already: that document stays out,
      // the rest of the company goes on.
      if (!ecrit.numeroEnDouble && ecrit.erreur.genre != GenreErreur::Refus) return Echouer(s, QStringLiteral("copie d'un document"));
      Logs::LogErreur(kProcedure, ecrit.erreur.code,
                      QStringLiteral("document %1 de la société %2 non copié : %3")
                          .arg(d.num)
                          .arg(Texte(m_t.societes, s.societe, QStringLiteral("RaisonSociale")), EcritureFinance::TexteEchec(ecrit)));
      continue;
    }
    ++compte.documents;
  }
  return true;
}

struct Ouverture {
  std::shared_ptr<Base> base;
  QString message;
};

// Gives either an open base or the message that says why there is none; callers test base.
Ouverture Ouvrir(const QString& fichier, ModeOuverture mode) {
  ErreurBase erreur;
  const Schema::NatureFichier nature = Schema::Reconnaitre(fichier, &erreur);
  // Decided before the opening, so a file of another kind is not opened for writing.
  if (nature == Schema::NatureFichier::Vide || nature == Schema::NatureFichier::Etranger)
    return {nullptr, QStringLiteral("Le fichier indiqué n'est pas une base de données Brennix")};
  const auto impossible = [&fichier](const ErreurBase& e) {
    return Ouverture{nullptr, QStringLiteral("La base %1 ne peut pas être ouverte : %2").arg(fichier, e.description)};
  };
  if (nature == Schema::NatureFichier::Inaccessible) return impossible(erreur);
  auto base = Base::Ouvrir(fichier, mode, &erreur);
  if (!base) return impossible(erreur);
  // An opening asked for writing can still give a read-only base. Refused here, it makes one clear
  // message instead of a failed write for each company.
  if (mode == ModeOuverture::LectureEcriture && base->EstLectureSeule())
    return {nullptr, QStringLiteral("La base %1 n'est accessible qu'en lecture : rien n'a été copié").arg(fichier)};
  return {base, {}};
}

}  // namespace

// A number that is not negative has a blank where the minus sign would be: 3 of 12 gives
// "Synchronisation  3/ 12", with two blanks before the 3.
QString TexteAvancement(int compteur, int total) {
  const auto nombre = [](int n) { return n < 0 ? QString::number(n) : u' ' + QString::number(n); };
  return QStringLiteral("Synchronisation ") + nombre(compteur) + u'/' + nombre(total);
}

// Replaces the hook before; an empty function takes it away.
void DefinirApresComptage(std::function<void()> crochet) { ApresComptage() = std::move(crochet); }

// A refusal comes before the first company, so nothing has been copied by then. Later issues leave
// in place what was copied: each company is validated on its own, and neither a stop nor a failed
// final check takes it back.
Bilan Fusionner(const QString& source, const QString& destination, const QString& depuis, const Suivi& suivi) {
  Bilan bilan;
  const auto refuser = [&bilan](const QString& message) {
    bilan.issue = Issue::Refusee;
    bilan.message = message;
    return bilan;
  };
  // The source is only read.
  const Ouverture depart = Ouvrir(source, ModeOuverture::LectureSeule);
  if (!depart.base) return refuser(depart.message);
  const Ouverture arrivee = Ouvrir(destination, ModeOuverture::LectureEcriture);
  if (!arrivee.base) return refuser(arrivee.message);
  Base& src = *depart.base;
  Base& dst = *arrivee.base;

  Tables tables;
  // Only Societes is prepared without NumSoc; the rows of the other three belong to a company.
  const auto societes = Preparer(src, dst, QStringLiteral("Societes"), false);
  const auto contacts = Preparer(src, dst, QStringLiteral("Contacts"), true);
  const auto evenements = Preparer(src, dst, QStringLiteral("Evenements"), true);
  const auto finance = Preparer(src, dst, QStringLiteral("Finance"), true);
  // All four are tried before the test, and one message serves for them; the source's error is
  // shown first if there is one.
  if (!societes || !contacts || !evenements || !finance)
    return refuser(QStringLiteral("Les tables des bases ne peuvent pas être lues : ") +
                   (src.DerniereErreur().EstErreur() ? src.DerniereErreur() : dst.DerniereErreur()).description);
  tables = {*societes, *contacts, *evenements, *finance};

  // A since-text that is a date takes the companies with an event on or
  // after that day, and their events from 15 days before it.
  std::optional<QString> depuisSocietes;
  // With "20/03/2024", the companies are those with an event from 20 March on, and their events
  // are taken from 5 March on. With a text that is not a date both stay empty: every company is
  // taken, and no event.
  std::optional<QString> depuisEvenements;
  if (TraitementChaines::EstUneDate(depuis)) {
    if (const std::optional<QString> jour = Dates::DateSQL(depuis)) {
      depuisSocietes = *jour;
      depuisEvenements = Dates::DateSQL(QDate::fromString(jour->left(10), QStringLiteral("yyyy-MM-dd")).addDays(-15));
    }
  }
  QString selection = QStringLiteral(" FROM Societes");
  QVariantList parametres;
  if (depuisSocietes) {
    // The date chooses companies, not their contacts or documents: LireSource reads those whole.
    selection += QStringLiteral(" WHERE Num IN (SELECT NumSoc FROM Evenements WHERE DateEvenement >= ?)");
    parametres << *depuisSocietes;
  }
  // The same FROM and WHERE serve the count and the list below, so the total and the list differ
  // only if the source changes in between.
  const ValeurLue nombre = src.Valeur(QStringLiteral("SELECT count(*)") + selection, parametres);
  if (nombre.Echec()) {
    Logs::LogErreur(kProcedure, src.DerniereErreur().code, src.DerniereErreur().description);
  } else {
    bilan.total = nombre.valeur.toInt();
  }
  if (ApresComptage()) ApresComptage()();
  QList<qint64> nums;
  {
    // The numbers are gathered first and the block closes the record set, so no reading of this
    // list stays open on the source while companies are copied.
    Enregistrements rs = src.OuvrirEnregistrements(QStringLiteral("SELECT Num") + selection + QStringLiteral(" ORDER BY Num"), parametres);
    for (; !rs.Erreur().EstErreur() && !rs.EstFin(); rs.Suivant()) nums << rs.Entier(0);
    if (rs.Erreur().EstErreur()) {
      Logs::LogErreur(kProcedure, rs.Erreur().code, rs.Erreur().description);
      // A list cut short by an error is dropped: no company is copied rather than an arbitrary
      // part of them.
      nums.clear();
    }
  }

  Passe passe(src, dst, tables, depuisEvenements);
  Compte compte;
  int compteur = 0;
  for (const qint64 num : nums) {
    // Rows another workstation added after the count are not waited for
    // past five.
    if (++bilan.tours > bilan.total + 5) {
      // The turn just counted did not take place. With a total of 10 and 20 numbers listed, the
      // sixteenth turn ends here and tours stays at 15.
      --bilan.tours;
      break;
    }
    // Shown before the copy, so the number is that of the companies already gone through: three
    // companies give 0, 1 and 2 out of 3. The caller may handle window events in this call.
    if (suivi.avancement) suivi.avancement(TexteAvancement(compteur, bilan.total));
    // A company left out is counted and the pass goes on with the next.
    if (!passe.Copier(num, compte)) ++bilan.societesEchouees;
    ++compteur;
    // Asked after the company is finished, so a stop falls between two transactions. It also
    // counts when it comes during the last company.
    if (suivi.interrompre && suivi.interrompre()) {
      bilan.issue = Issue::Interrompue;
      break;
    }
  }
  bilan.societesAjoutees = compte.societes;
  bilan.contactsAjoutes = compte.contacts;
  bilan.evenementsAjoutes = compte.evenements;
  bilan.documentsAjoutes = compte.documents;
  // The counts are filled in by now, so a stopped pass still reports what it added; only the check
  // below is skipped.
  if (bilan.issue == Issue::Interrompue) return bilan;

  // SQLite answers with the single text "ok" when it finds nothing wrong, else with a description
  // of what it found. A check that cannot run is reported as damage too, with the error as its
  // text.
  const ValeurLue controle = dst.Valeur(QStringLiteral("PRAGMA integrity_check"));
  const QString reponse = controle.Echec() ? dst.DerniereErreur().description : controle.valeur.toString();
  if (reponse != QStringLiteral("ok")) {
    bilan.issue = Issue::Endommagee;
    bilan.message = QStringLiteral("La base %1 est endommagée : %2").arg(destination, reponse);
    Logs::LogErreur(kProcedure, 0, bilan.message);
  }
  return bilan;
}

}  // namespace FusionCopie
