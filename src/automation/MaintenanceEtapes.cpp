// The maintenance run: six clean-up and completion steps over the shared
// database, then its backup copy.

#include "automation/MaintenanceLots.h"
#include "automation/ModMaintenance.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "core/TraceProcessus.h"
#include "core/TraitementChaines.h"
#include "shell/NomsShell.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace TraitementChaines;

namespace ModMaintenance {
namespace {

// Built on first call and handed out by reference, so DefinirSuiviAvis fills the very object that
// Annoncer tests and calls. It starts empty, which is why a caller must test it before calling it.
std::function<void(const QString&)>& SuiviAvis() {
  static std::function<void(const QString&)> suivi;
  return suivi;
}
// Called after each committed batch, both by Lots::Ecrire and by the legal form loop of
// ConsoliderSocietes, which runs its own transactions. A new batch loop has to call it too.
std::function<void()>& EntreLots() {
  static std::function<void()> entreLots;
  return entreLots;
}

QString Maintenant() { return Horloge::MaintenantTexteBase(); }

}  // namespace

// IFNULL keeps the rows whose name is NULL: NULL NOT LIKE gives NULL, and the WHERE would drop
// them. The column name goes into the SQL as it stands, so pass only a literal, with its table
// alias where the query joins tables.
QString SansMarqueDoublon(const QString& colonneNom) {
  return QStringLiteral("IFNULL(") + colonneNom + QStringLiteral(", '') NOT LIKE '") + QString::fromUtf16(kMarqueDoublon) +
         QStringLiteral("%'");
}

void DefinirSuiviAvis(std::function<void(const QString&)> suivi) { SuiviAvis() = std::move(suivi); }
void DefinirEntreLots(std::function<void()> entreLots) { EntreLots() = std::move(entreLots); }

namespace Lots {

// An empty list means that no row matched, nullopt that the read failed. The steps depend on the
// difference: the first is a success with nothing to write, the second ends the run.
std::optional<QList<Ligne>> Lire(Base& base, const QString& sql, const QVariantList& parametres) {
  Enregistrements lignes = base.OuvrirEnregistrements(sql, parametres);
  if (!lignes.EstOuvert()) return std::nullopt;
  QList<Ligne> lu;
  const int champs = lignes.NombreChamps();
  for (; !lignes.EstFin(); lignes.Suivant()) {
    Ligne ligne;
    ligne.reserve(champs);
    for (int i = 0; i < champs; ++i) ligne << lignes.Champ(i);
    lu << std::move(ligne);
  }
  // Tested after the loop, so that a selection cut short by an error is not handed over as a
  // complete one.
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  return lu;
}

// With nombre = 2 * kLot + 1 there are three transactions, the last with a single call. With
// nombre = 0 none is opened and the answer is true.
bool Ecrire(Base& base, qsizetype nombre, const std::function<bool(qsizetype)>& ecrire) {
  for (qsizetype debut = 0; debut < nombre; debut += kLot) {
    {
      // The inner block ends the transaction object before EntreLots runs, so the hook finds no
      // batch still open. Leaving the block without Valider is what undoes a failed batch.
      Transaction lot(base);
      if (!lot.EstOuverte()) return false;
      const qsizetype fin = qMin(nombre, debut + kLot);
      for (qsizetype i = debut; i < fin; ++i) {
        if (!ecrire(i)) return false;
      }
      if (!lot.Valider()) return false;
    }
    if (EntreLots()) EntreLots()();
  }
  return true;
}

void Annoncer(const QString& texte, bool force) {
  // Ahead of the time limit, so the suivi also receives the notices that the screen skips.
  if (SuiviAvis()) SuiviAvis()(texte);
  // One timer for all callers. A forced notice restarts it as well, so an unforced one coming 40
  // ms later is not shown; it is dropped, not kept for later. Before the first notice the timer is
  // not valid and nothing is held back.
  static QElapsedTimer dernier;
  if (!force && dernier.isValid() && dernier.elapsed() < 100) return;
  dernier.start();
  if (Fenetres::FormChargee(QString::fromLatin1(NomsShell::Accueil::Nom)))
    Fenetres::Appeler(QString::fromLatin1(NomsShell::Accueil::Nom), NomsShell::Accueil::DefinirInfo, texte);
  else if (Fenetres::EstChargee(QString::fromLatin1(NomsShell::FormBasDePage::Nom)))
    Fenetres::Appeler(QString::fromLatin1(NomsShell::FormBasDePage::Nom), NomsShell::FormBasDePage::AfficherInfo, texte);
}

}  // namespace Lots

using Lots::EstVide;

namespace {
// The comparison on texts already normalised.
bool ClesSimilaires(const QString& a, const QString& b) {
  // A key of fewer than three characters is too short to tell names apart and matches everything.
  // ConsoliderSocietes relies on it: a company with an empty contact name accepts its first
  // contact.
  if (a.size() < 3 || b.size() < 3) return true;
  const QStringList motsB = b.split(u' ');
  for (const QString& mot : a.split(u' ')) {
    // Whole words are compared, and those of one or two letters don't count: "JEAN DE LA TOUR" and
    // "MARIE DE LA CROIX" share only DE and LA, so they are not similar. The comparison is exact,
    // hence the need for normalised texts.
    if (mot.size() > 2 && motsB.contains(mot)) return true;
  }
  return false;
}
}  // namespace

bool NomsSimilaires(const QString& premier, const QString& second) {
  return ClesSimilaires(NormaliserTexte(premier), NormaliserTexte(second));
}

// A plausibility test for the second half of an e-mail name: at least three characters and one
// unaccented vowel, Y included. "Martin" and "Lys" pass, "Li" is too short, "Smth" has no vowel,
// "martin2" has a digit.
bool EstUnNom(const QString& mot) {
  const QString m = mot.toUpper();
  if (m.size() <= 2) return false;
  bool voyelle = false;
  for (const QChar c : QStringView(u"AEIOUY")) voyelle = voyelle || m.contains(c);
  return voyelle && !m.contains(u'0') && !m.contains(u'1') && !m.contains(u'2');
}

// Two passes that commit separately: the legal form of the companies, then their missing contact
// details. A failure in the second leaves the first one's batches written.
bool ConsoliderSocietes(Base& base) {
  // The legal forms: a company matching several rows keeps the last code;
  // "SA" counts only at the end of the name.
  static const struct {
    const char16_t* code;
    // A null second pattern means that the form has just one; both loops below test for it before
    // using it.
    const char16_t* motifs[2];
  } kFormes[] = {
      {u"SARL", {u"SARL %", u"% SARL"}}, {u"SAS", {u"SAS %", u"% SAS"}},   {u"EURL", {u"EURL %", u"% EURL"}},
      {u"INC", {u"INC %", u"% INC"}},    {u"CORP", {u"CORP %", u"% CORP"}}, {u"PART", {u"PARTICULIER %", nullptr}},
      {u"SA", {u"% SA", nullptr}},
  };
  // The companies some form matches, read first; then the seven updates, in
  // their order, over the range of kLot of them at a time, each range in one
  // transaction: a batch writes at most kLot companies (the others of the
  // range match no form), so the file is committed as few times as F-LOT
  // allows.
  QStringList motifs;
  // Filled side by side with motifs: the n-th value belongs to the n-th question mark of the
  // joined condition.
  QVariantList tousMotifs;
  for (const auto& forme : kFormes)
    for (const char16_t* motif : forme.motifs)
      if (motif) {
        motifs << QStringLiteral("RaisonSociale LIKE ?");
        tousMotifs << QString::fromUtf16(motif);
      }
  // The order by Num is required: the batches below are ranges that run from the Num of their
  // first row to that of their last.
  const auto tous = Lots::Lire(
      base, QStringLiteral("SELECT Num FROM Societes WHERE ") + motifs.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY Num"),
      tousMotifs);
  if (!tous) return false;
  const QString maintenant = Maintenant();
  for (qsizetype debut = 0; debut < tous->size(); debut += kLot) {
    const QVariant premier = tous->at(debut).at(0);
    // The last batch may be short, hence the qMin. If a batch holds the companies 3, 8 and 15, the
    // updates cover 3 to 15; the numbers in between that were not listed fall in the range, but
    // the LIKE conditions leave them alone.
    const QVariant dernier = tous->at(qMin(tous->size(), debut + kLot) - 1).at(0);
    Transaction lot(base);
    if (!lot.EstOuverte()) return false;
    // The order of the table decides between forms: "SARL DUPONT SA" is first set to SARL, then to
    // SA, since SA is the last entry.
    for (const auto& forme : kFormes) {
      // In the order of the question marks: the two SET values, the two bounds, then the patterns.
      // The second pattern is added at the end, as its condition is.
      QVariantList parametres{QString::fromUtf16(forme.code), maintenant, premier, dernier, QString::fromUtf16(forme.motifs[0])};
      QString condition = QStringLiteral("RaisonSociale LIKE ?");
      if (forme.motifs[1]) {
        parametres << QString::fromUtf16(forme.motifs[1]);
        condition += QStringLiteral(" OR RaisonSociale LIKE ?");
      }
      // The parentheses hold the patterns together. Without them AND would bind first, and the
      // second pattern would apply to the whole table instead of this range.
      if (!base.Executer(QStringLiteral("UPDATE Societes SET StatutJuridique = ?, DtMAJ = ? WHERE Num BETWEEN ? AND ? AND (") +
                             condition + u')',
                         parametres))
        return false;
    }
    if (!lot.Valider()) return false;
    if (EntreLots()) EntreLots()();
  }

  // Telephone, e-mail and contact name from the contacts; DtMAJ stays.
  const auto societes = Lots::Lire(
      base, QStringLiteral("SELECT Num, Telephone, Email, NomContact FROM Societes WHERE Telephone = '' OR Email = '' ORDER BY Num"));
  if (!societes) return false;
  // The contacts of those companies in one reading (one read transaction,
  // not one per company), in the companies' order, each company's in its
  // own order.
  const auto contactsLus = Lots::Lire(
      base, QStringLiteral("SELECT c.NumSoc, c.Nom, c.Prenom, c.Telephone, c.Email FROM Contacts c JOIN Societes s ON s.Num = c.NumSoc "
                           "WHERE (s.Telephone = '' OR s.Email = '') AND c.Telephone <> '' AND ") +
                           SansMarqueDoublon(QStringLiteral("c.Nom")) + QStringLiteral(" ORDER BY c.NumSoc, c.Num"));
  if (!contactsLus) return false;
  // The update writes all three columns, so the values that no contact completes are carried along
  // and written back as they were read.
  struct Completion {
    QVariant num, telephone, email, nomContact;
  };
  QList<Completion> completions;
  // A cursor shared by all the companies. Both lists are sorted by company number, so it only
  // moves forward: with companies 4 and 9, the contacts of 4 are used up before those of 9 are
  // looked at. Changing either ORDER BY would make contacts be missed.
  qsizetype suivant = 0;
  for (const Lots::Ligne& societe : *societes) {
    const qint64 num = societe.at(0).toLongLong();
    while (suivant < contactsLus->size() && contactsLus->at(suivant).at(0).toLongLong() < num) ++suivant;
    Completion c{societe.at(0), societe.at(1), societe.at(2), societe.at(3)};
    bool change = false;
    // Kept beside the name and computed again when the name changes. A company without a contact
    // name takes the name of its first contact; from then on the following contacts must resemble
    // that one to complete the rest.
    QString cleSociete = NormaliserTexte(c.nomContact.toString());
    for (; suivant < contactsLus->size() && contactsLus->at(suivant).at(0).toLongLong() == num; ++suivant) {
      const Lots::Ligne& contact = contactsLus->at(suivant);
      const QString nom = contact.at(1).toString();
      const QString prenom = contact.at(2).toString();
      if (!ClesSimilaires(NormaliserTexte(nom + u' ' + prenom), cleSociete)) continue;
      // A NULL contact name stays NULL.
      if (!c.nomContact.isNull() && c.nomContact.toString().size() < 4) {
        c.nomContact = NomPropre(prenom + u' ' + nom);
        cleSociete = NormaliserTexte(c.nomContact.toString());
      }
      // Only an empty text is filled, by the first similar contact that comes; a NULL telephone or
      // e-mail stays NULL.
      if (EstVide(c.telephone)) c.telephone = contact.at(3);
      // The whole address: a cut one would be a wrong one.
      if (EstVide(c.email)) c.email = contact.at(4).isNull() ? QVariant(QString()) : contact.at(4);
      change = true;
    }
    if (change) completions << c;
  }
  return Lots::Ecrire(base, completions.size(), [&](qsizetype i) {
    const Completion& c = completions.at(i);
    return base.Executer(QStringLiteral("UPDATE Societes SET Telephone = ?, Email = ?, NomContact = ? WHERE Num = ?"),
                         {c.telephone, c.email, c.nomContact, c.num});
  });
}

// Reads a first name and a surname out of the part of the address before the @, and replaces the
// stored ones where they differ. All the decisions are made before the first write.
bool CreerNomsContacts(Base& base) {
  const auto contacts = Lots::Lire(base, QStringLiteral("SELECT Num, Nom, Prenom, Email FROM Contacts WHERE Email <> '' AND ") +
                                             SansMarqueDoublon(QStringLiteral("Nom")) + QStringLiteral(" ORDER BY Num"));
  if (!contacts) return false;
  struct Nommage {
    QVariant num;
    QString prenom, nom;
  };
  QList<Nommage> nommages;
  for (const Lots::Ligne& contact : *contacts) {
    const QString email = contact.at(3).toString();
    const qsizetype arobase = email.indexOf(u'@');
    // Covers both an address without @ (-1) and one that starts with it (0).
    if (arobase < 1) continue;
    const QStringList morceaux = email.left(arobase).split(u'.');
    // Exactly two pieces: "jean.martin" is kept, while "martin" gives one and "j.p.martin" three,
    // where nothing tells which piece is the surname.
    if (morceaux.size() != 2) continue;
    if (!EstPrenom(morceaux.at(0)) || !EstUnNom(morceaux.at(1))) continue;
    const QString prenom = NomPropre(morceaux.at(0));
    const QString nom = morceaux.at(1).toUpper();
    // Rows that already hold these names are left out, so a further run does not write them again.
    if (contact.at(2).toString() == prenom && contact.at(1).toString() == nom && !contact.at(1).isNull() &&
        !contact.at(2).isNull())
      continue;
    nommages << Nommage{contact.at(0), prenom, nom};
  }
  return Lots::Ecrire(base, nommages.size(), [&](qsizetype i) {
    const Nommage& n = nommages.at(i);
    Lots::Annoncer(n.prenom + u' ' + n.nom, false);
    return base.Executer(QStringLiteral("UPDATE Contacts SET Prenom = ?, Nom = ? WHERE Num = ?"), {n.prenom, n.nom, n.num});
  });
}

// Gives a contact to each company that has a contact name but no row in Contacts; the row added
// keeps the company from being selected again. The whole name goes into Nom and Prenom stays
// empty: MajTitresContacts, later in the run, selects the names that contain a blank.
bool RecreerContactsSocietes(Base& base) {
  const auto societes = Lots::Lire(
      base, QStringLiteral("SELECT s.Num, s.NomContact, s.Telephone, s.Email FROM Societes s WHERE s.NomContact <> '' AND "
                           "NOT EXISTS (SELECT 1 FROM Contacts c WHERE c.NumSoc = s.Num) ORDER BY s.Num"));
  if (!societes) return false;
  const QString maintenant = Maintenant();
  return Lots::Ecrire(base, societes->size(), [&](qsizetype i) {
    const Lots::Ligne& s = societes->at(i);
    return base.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Fonction, Telephone, Mobile, Email, "
                                        "Remarques, DtMAJ) VALUES (?, ?, '', '', ?, '', ?, '', ?)"),
                         {s.at(0), s.at(1), s.at(2), s.at(3), maintenant});
  });
}

bool CreerUrlSocietes(Base& base) {
  const auto societes = Lots::Lire(base, QStringLiteral("SELECT Num FROM Societes WHERE SiteWeb = '' ORDER BY Num"));
  if (!societes) return false;
  QList<std::pair<QVariant, QString>> sites;
  for (const Lots::Ligne& societe : *societes) {
    // One read per company, each finished before the next. The writes wait until all the sites are
    // known.
    const auto emails =
        Lots::Lire(base, QStringLiteral("SELECT Email FROM Contacts WHERE NumSoc = ? AND Email <> '' ORDER BY Num"), {societe.at(0)});
    if (!emails) return false;
    for (const Lots::Ligne& email : *emails) {
      const QString adresse = email.at(0).toString();
      // A generic mail provider's domain is nobody's web site.
      if (SocieteDepuisEmail(adresse).isEmpty()) continue;
      sites.append({societe.at(0), QStringLiteral("www.") + adresse.mid(adresse.indexOf(u'@') + 1)});
      // The first usable address in Num order gives the site. A company without one gets no update
      // and is looked at again in the next run.
      break;
    }
  }
  return Lots::Ecrire(base, sites.size(), [&](qsizetype i) {
    return base.Executer(QStringLiteral("UPDATE Societes SET SiteWeb = ? WHERE Num = ?"), {sites.at(i).second, sites.at(i).first});
  });
}

bool NettoyerTachesEtTables(Base& base) {
  // Undated tasks older than 90 days become history on their creation date.
  const QString limite = Horloge::TexteBase(Horloge::Maintenant().addSecs(-90LL * 24 * 3600));
  const auto taches = Lots::Lire(base, QStringLiteral("SELECT Num, DateCreationEvt FROM Evenements WHERE "
                                                      "DateEvenement = '2030-01-01 00:00:00' AND DateCreationEvt < ? ORDER BY Num"),
                                 {limite});
  if (!taches) return false;
  const QString maintenant = Maintenant();
  if (!Lots::Ecrire(base, taches->size(), [&](qsizetype i) {
        JournalEvenements::Modification datee;
        datee.dateEvenement = taches->at(i).at(1).toString();
        datee.dtMAJ = maintenant;
        return JournalEvenements::Modifier(base, taches->at(i).at(0).toLongLong(), datee);
      }))
    return false;

  // The empty requests go first, so that none of them is the row kept when duplicates are removed
  // by name.
  if (!base.Executer(QStringLiteral("DELETE FROM Requetes WHERE ContenuReq = ''"))) return false;
  if (!SupprimerDoublonsTable(base, QStringLiteral("Requetes"), QStringLiteral("NomReq")) ||
      !SupprimerDoublonsTable(base, QStringLiteral("Processus"), QStringLiteral("Description")) ||
      !SupprimerDoublonsTable(base, QStringLiteral("Modeles"), QStringLiteral("NomModele")))
    return false;

  // Duplicate settings rows of one computer and one user: the oldest, the
  // one the settings loader finds first, stays. Rows marked "DELETED" by the
  // users page go too.
  const auto utilisateurs = Lots::Lire(
      base, QStringLiteral("SELECT Num, ComputerName, UserName FROM Utilisateurs ORDER BY ComputerName, UserName, Num"));
  if (!utilisateurs) return false;
  QList<QVariant> doublons;
  QString poste, compte;
  for (const Lots::Ligne& u : *utilisateurs) {
    // The sort puts the rows of one computer and user next to each other, smallest Num first, so
    // comparing with the previous row is enough: of rows 2, 7 and 9 for the same pair, 7 and 9 are
    // listed and 2 stays.
    if (u.at(1).toString() == poste && u.at(2).toString() == compte) doublons << u.at(0);
    poste = u.at(1).toString();
    compte = u.at(2).toString();
  }
  // Marking comes before deleting, so one DELETE removes these rows and those already marked. A
  // duplicate whose Utilisateur is 'Systeme' is not marked and therefore stays.
  if (!Lots::Ecrire(base, doublons.size(), [&](qsizetype i) {
        return base.Executer(QStringLiteral("UPDATE Utilisateurs SET Utilisateur = 'DELETED' WHERE Num = ? AND Utilisateur <> 'Systeme'"),
                             {doublons.at(i)});
      }))
    return false;
  return base.Executer(QStringLiteral("DELETE FROM Utilisateurs WHERE Utilisateur = 'DELETED'"));
}

// Only contacts with a blank title are written; the others are just announced. The title comes
// from the remarks if they contain a semicolon, and otherwise from the job and the first name,
// after the name has been put in order.
bool MajTitresContacts(Base& base) {
  const auto contacts = Lots::Lire(
      base, QStringLiteral("SELECT Num, Titre, Nom, Prenom, Fonction, Remarques FROM Contacts WHERE (Prenom <> '' OR Nom LIKE '% %') "
                           "AND ") + SansMarqueDoublon(QStringLiteral("Nom")) + QStringLiteral(" ORDER BY Num"));
  if (!contacts) return false;
  const QString maintenant = Maintenant();
  return Lots::Ecrire(base, contacts->size(), [&](qsizetype i) {
    const Lots::Ligne& c = contacts->at(i);
    QString nom = c.at(2).toString();
    bool ok = true;
    if (c.at(1).toString().trimmed().isEmpty()) {
      QVariant titre;
      QVariant nouveauNom = c.at(2);
      QVariant nouveauPrenom = c.at(3);
      const QString remarques = c.at(5).toString();
      if (remarques.contains(u';')) {
        // Remarks such as "Dr; rappeler lundi" give the title "Dr". On this path the name and
        // first name are written back unchanged.
        const QString tete = remarques.section(u';', 0, 0).trimmed();
        // Titre holds five characters: a longer text leaves it empty.
        if (tete.size() > 5) {
          Logs::LogDebug(QStringLiteral("MajTitresContacts"), QStringLiteral("Titre trop long"), c.at(0).toString());
          titre = QString();
        } else {
          titre = tete;
        }
      } else {
        QString prenom = c.at(3).toString();
        const QString nomNet = nom.trimmed();
        if (nomNet.contains(u' ') && prenom.isEmpty() && !nomNet.isEmpty()) {
          // Runs of blanks are one separator.
          const QStringList mots = nomNet.split(u' ', Qt::SkipEmptyParts);
          // Without a first name, Nom is divided by position: "Jean Martin" gives the name Martin
          // and first name Jean. With three words the second is the name and the third the first
          // name; with four or more, the third and fourth make the first name. The trimmed text
          // contains a blank, so there are at least two words.
          nom = mots.value(1);
          if (mots.size() == 2) prenom = mots.at(0);
          else if (mots.size() == 3) prenom = mots.at(2);
          else prenom = mots.at(2) + u' ' + mots.at(3);
        }
        // Swapped only when the case is clear: the name is a known first name and the first name
        // is not. If both are known, the order stays.
        if (EstPrenom(nom) && !EstPrenom(prenom)) {
          const QString ancien = nom.trimmed();
          nom = prenom;
          prenom = ancien;
        }
        // The job is looked at before the first name: "Directrice" contains TRICE, and "Assistante
        // commerciale" contains ANTE followed by a blank, which keeps "Antenne" from matching.
        // When nothing points to a woman the title is "M."
        const bool feminin = c.at(4).toString().toUpper().contains(u"TRICE") ||
                             c.at(4).toString().toUpper().contains(u"ANTE ") || EstPrenomFeminin(prenom);
        titre = feminin ? QStringLiteral("Mme") : QStringLiteral("M.");
        // A name left as it was keeps its NULL.
        if (nom != c.at(2).toString()) nouveauNom = nom;
        if (prenom != c.at(3).toString()) nouveauPrenom = prenom;
      }
      ok = base.Executer(QStringLiteral("UPDATE Contacts SET Titre = ?, Nom = ?, Prenom = ?, DtMAJ = ? WHERE Num = ?"),
                         {titre, nouveauNom, nouveauPrenom, maintenant, c.at(0)});
      // The notice below then shows the name as it was written.
      nom = nouveauNom.toString();
    }
    Lots::Annoncer(QStringLiteral("Titres contacts : ") + nom, false);
    return ok;
  });
}

// The copy is made under a provisional name, checked, and only then renamed over the former one.
// SQLite refuses VACUUM inside a transaction, so the steps' batches must be finished by then.
bool SauvegarderBase(Base& base, QString* raisonEchec) {
  const QFileInfo fichier(base.Fichier());
  const QString dossier = fichier.absolutePath();
  const QString copie = dossier + QStringLiteral("/Brennix-Backup.dat");
  // In the same folder as the final copy, hence on the same file system, which rename() needs to
  // replace a file in one step.
  const QString provisoire = copie + QStringLiteral(".tmp");
  // Shared by every failure: it removes the provisional file, records the reason in the log and
  // the trace, and answers false so that the caller can return it directly. raisonEchec may be
  // null.
  auto echec = [&](const QString& raison) {
    QFile::remove(provisoire);
    Logs::LogErreur(QStringLiteral("ModMaintenance.SauvegarderBase"), 0, raison);
    TraceProcessus::AjouterEtape(QStringLiteral(" : Maintenance : Sauvegarde BD impossible : ") + raison);
    if (raisonEchec) *raisonEchec = raison;
    return false;
  };
  const QString ancienNom = dossier + QStringLiteral("/Backup-Brennix.dat");
  if (QFileInfo::exists(ancienNom) && !QFile::remove(ancienNom)) return echec(QStringLiteral("impossible de supprimer ") + ancienNom);
  // A copy left by an interrupted run.
  if (QFileInfo::exists(provisoire) && !QFile::remove(provisoire)) return echec(QStringLiteral("impossible de supprimer ") + provisoire);

  // One read transaction: a consistent snapshot while others keep writing.
  if (!base.Executer(QStringLiteral("VACUUM INTO ?"), {provisoire}))
    return echec(base.DerniereErreur().description);
  {
    ErreurBase erreur;
    // Read through a connection of its own, so the check bears on the file written and not on the
    // open database. It is closed again before the rename.
    auto verifiee = Base::Ouvrir(provisoire, ModeOuverture::LectureSeule, &erreur);
    if (!verifiee) return echec(erreur.description);
    const ValeurLue etat = verifiee->Valeur(QStringLiteral("PRAGMA integrity_check"));
    verifiee->Fermer();
    // SQLite answers the single word "ok" for a sound file and a description of the damage
    // otherwise. A check that could not run at all counts as a failure too.
    if (!etat.Trouvee() || etat.valeur.toString() != u"ok")
      return echec(QStringLiteral("la copie est endommagée : ") + (etat.Trouvee() ? etat.valeur.toString() : etat.erreur.description));
  }
  // rename() replaces the former copy in one step: it stays whole until then.
  if (std::rename(QFile::encodeName(provisoire).constData(), QFile::encodeName(copie).constData()) != 0)
    return echec(QStringLiteral("impossible de remplacer ") + copie);
  return true;
}

}  // namespace ModMaintenance

// Answers an empty text when everything succeeded, otherwise the sentence to show. The first
// failing step ends the run, but the batches it and the earlier steps committed stay.
QString LancerMaintenance() {
  using namespace ModMaintenance;
  struct Etape {
    const char16_t* avis;
    const char16_t* trace;
    bool (*travail)(Base&);
  };
  // The order matters: the contacts created by the third step supply addresses to the URL step and
  // names to the titles step. They come after the step that reads names from addresses, so that
  // one sees them only in the next run.
  static const Etape kEtapes[] = {
      {u"Maintenance : Consolidation Societe", u" : Maintenance : Consolidatin Soc", &ConsoliderSocietes},
      {u"Maintenance : Création noms Contacts", u" : Maintenance : Creation contacts", &CreerNomsContacts},
      {u"Maintenance : Creation Contact Soc", u" : Maintenance : Ctcts Socs", &RecreerContactsSocietes},
      {u"Maintenance : Creation URL", u" : Maintenance : URL", &CreerUrlSocietes},
      {u"Maintenance : Suppression tâche anciennes", u" : Maintenance : Suppr tâches", &NettoyerTachesEtTables},
      {u"Maintenance : Titres", u" : Maintenance : Titres", &MajTitresContacts},
  };
  // What went wrong, said on the status line and answered to the caller.
  const auto echec = [](const QString& texte) {
    // Forced, since the last notice of a run would be lost if it fell within the 100 ms limit.
    Lots::Annoncer(texte, true);
    return texte;
  };
  auto base = OuvrirBase();
  if (!base) return echec(QStringLiteral("Maintenance interrompue : la base de données est inaccessible."));
  for (const Etape& etape : kEtapes) {
    const QString avis = QString::fromUtf16(etape.avis);
    Lots::Annoncer(avis);
    if (!Fichiers::EcrireFichier(TraceProcessus::Fichier(), TraceProcessus::Ligne(QString::fromUtf16(etape.trace)), 1))
      return echec(QStringLiteral("Maintenance interrompue : le fichier de suivi ne peut pas être écrit (") + TraceProcessus::Fichier() +
                   QStringLiteral(")."));
    if (!etape.travail(*base)) {
      // Taken at once, before another use of the connection can replace the error.
      const QString raison = base->DerniereErreur().description;
      Logs::LogErreur(QStringLiteral("ModMaintenance.LancerMaintenance"), 0, avis + QStringLiteral(" : ") + raison);
      // Keeps what follows the colon and its blank: in "Maintenance : Titres" the colon is at 12,
      // so the text from 14 on is "Titres".
      return echec(QStringLiteral("Maintenance interrompue à l'étape « ") + avis.mid(avis.indexOf(u':') + 2) + QStringLiteral(" » : ") +
                   raison + QStringLiteral(". Les étapes suivantes et la sauvegarde n'ont pas été faites."));
    }
  }
  // Reached only when all six steps succeeded, so the copy holds their results and a half-done run
  // never replaces the previous one.
  Lots::Annoncer(QStringLiteral("Maintenance : Sauvegarde BD"));
  QString raison;
  if (!SauvegarderBase(*base, &raison))
    return echec(QStringLiteral("Maintenance terminée, mais la sauvegarde de la base a échoué : ") + raison +
                 QStringLiteral(". La sauvegarde précédente est conservée."));
  Lots::Annoncer(QStringLiteral("Fin maintenance"));
  return QString();
}
