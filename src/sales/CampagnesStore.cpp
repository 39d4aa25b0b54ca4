/*
 * Writes campaigns and their recipient entries to the base, and derives the codes, texts and
 * states that go with them. A campaign and its entries have no key in common: the link is the
 * campaign code embedded in the entry's text, which creation writes and deletion searches for.
 * Each writing function opens a transaction, passes a failing step to Echec, which rolls back and
 * reports, and commits at the end. An Issue carries a number only after a successful commit.
 */
#include "sales/CampagnesStore.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Droits.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"

#include <cmath>

namespace CampagnesStore {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The text is taken by value, so the caller's string keeps its apostrophes.
QString SansApostrophes(QString texte) { return texte.replace(u'\'', u' '); }

// A write that failed: rolled back, told and logged.
Issue Echec(Base& base, const QString& debut, const char* procedure) {
  // Copied before the rollback, because the choice of message and the log line below both depend
  // on it.
  const ErreurBase erreur = base.DerniereErreur();
  base.Annuler();
  Issue issue;
  // The journal writer tells the user of a refused right itself.
  if (!erreur.EstErreur() && !Habilitation(Droit::CreationEvenements)) return issue;
  // The writer rolls its own step back, which leaves the base without the
  // error: its log line has the engine's words.
  issue.message = debut + (erreur.EstErreur() ? TexteEchecEcriture(erreur)
                                              : QStringLiteral("le journal n'a pas pu être écrit."));
  Logs::LogErreur(QLatin1String(procedure), erreur.code, issue.message);
  AfficherMessage(issue.message, 0);
  return issue;
}

}  // namespace

// Kind words are compared after this step, so both mailing spellings give the same code. The entry
// texts keep the word as it was passed.
QString MotNormalise(const QString& motCampagne) { return motCampagne == kEMailing ? kMailing : motCampagne; }

bool EstMailing(const QString& motCampagne) { return MotNormalise(motCampagne) == kMailing; }

QString CodeDeMot(const QString& motCampagne) {
  const QString mot = MotNormalise(motCampagne);
  if (mot == kMailing) return kCodeMailing;
  if (mot == kPhoning) return kCodePhoning;
  if (mot == kCourrier) return kCodeCourrier;
  return QString();
}

QString MotDeCode(const QString& code) {
  if (code == kCodeMailing) return kMailing;
  if (code == kCodePhoning) return kPhoning;
  if (code == kCodeCourrier) return kCourrier;
  return QString();
}

QString Code(qint64 numCampagne) { return QStringLiteral("(CPG") + QString::number(numCampagne) + u')'; }

// The closing parenthesis ends the number: "CPG1)" does not occur in "(CPG12)", so deleting
// campaign 1 leaves the entries of campaign 12 alone.
QString CodeSansOuverture(qint64 numCampagne) { return QStringLiteral("CPG") + QString::number(numCampagne) + u')'; }

// For campaign 12 and contact 7 the first line ends with "(CPG12)" and the second with "[7]". The
// first parenthesis of the whole text is therefore the campaign code; CoordonneeDeTexte finds the
// coordinate when given the recipient line alone.
QString TexteEntree(const QString& motCampagne, qint64 numCampagne, const QString& ligneDestinataire,
                    qint64 numContact, const QString& modele) {
  return QStringLiteral("Campagne ") + motCampagne + u' ' + Code(numCampagne) + kCrLf + SansApostrophes(ligneDestinataire) +
         u'[' + QString::number(numContact) + u']' + kCrLf + QStringLiteral("Etat : Initialisé") + kCrLf +
         QStringLiteral("Modèle : ") + SansApostrophes(modele);
}

// Builds the recipient line in the same shape as a tree leaf, coordinate in parentheses and
// contact number in brackets, but names no template.
QString TexteEntreeManuelle(const QString& motCampagne, qint64 numCampagne, const QString& prenom, const QString& nom,
                            const QString& email, qint64 numContact) {
  const QString ligne = prenom + u' ' + nom + QStringLiteral(", (") + email + QStringLiteral(")[") +
                        QString::number(numContact) + u']';
  return QStringLiteral("Campagne ") + motCampagne + u' ' + Code(numCampagne) + kCrLf + SansApostrophes(ligne) + kCrLf +
         QStringLiteral("Etat : Initialisé, ajouté manuellement");
}

// "A (b) (c)" gives "b". If the parenthesis is not closed, the rest of the text is the coordinate.
QString CoordonneeDeTexte(const QString& texte) {
  const qsizetype ouverture = texte.indexOf(u'(');
  if (ouverture < 0) return QString();
  const qsizetype fermeture = texte.indexOf(u')', ouverture + 1);
  return fermeture < 0 ? texte.mid(ouverture + 1) : texte.mid(ouverture + 1, fermeture - ouverture - 1);
}

qint64 ValeurCompte(const QString& texte) {
  const double valeur = TraitementChaines::ValeurEnTete(texte);
  // Converting a double that is not finite or does not fit a qint64 is undefined in C++, so such
  // values count as 0. Any fraction is dropped.
  if (!std::isfinite(valeur) || std::fabs(valeur) > 1e15) return 0;
  return qint64(valeur);
}

// Both checks come before the transaction, so a refused campaign has nothing to roll back. The
// stored recipient count is the one passed in; it is not recounted from the leaves that receive an
// entry.
Issue CreerCampagne(Base& base, const NouvelleCampagne& c) {
  Issue issue;
  const qint64 nbDestinataires = ValeurCompte(c.nbDestinataires);
  if (nbDestinataires == 0) {
    issue.message = QStringLiteral("Vous n'avez pas sélectionné de destinataires");
    AfficherMessage(issue.message, 0);
    return issue;
  }
  if (c.modele.isEmpty()) {
    issue.message = QStringLiteral(
        "Vous n'avez pas sélectionné de modèles, Veuillez en sélectionner un parmis ceux disponibles.");
    AfficherMessage(issue.message, 0);
    return issue;
  }
  const QString debut = QStringLiteral("La campagne n'a pas pu être enregistrée : ");
  if (!base.Debuter()) return Echec(base, debut, "CreerCampagne");
  // One reading of the clock serves both columns, so a new campaign's creation and update times
  // are equal.
  const QString maintenant = Horloge::MaintenantTexteBase();
  if (!base.Executer(QStringLiteral("INSERT INTO Campagnes (DateCampagne, Utilisateur, NbDestinataires, Modele, "
                                    "TypeModele, Stats, DtMAJ) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {maintenant, c.utilisateur, nbDestinataires, c.modele, c.typeModele, c.stats, maintenant}))
    return Echec(base, debut, "CreerCampagne");
  // Read before the loop, because each entry's text carries this number.
  const qint64 num = base.DernierNum();
  for (const Feuille& feuille : c.feuilles) {
    // Two tests are needed: the first drops a leaf without a parenthesis, the second one with
    // empty parentheses. Neither gets an entry.
    if (!feuille.texte.contains(u'(')) continue;
    if (CoordonneeDeTexte(feuille.texte).isEmpty()) continue;
    // The key " 45n 120" gives company 45, then contact 120 from what follows the "n". A key
    // without "n" gives contact 0.
    const qint64 numSoc = ValeurCompte(feuille.cle);
    const qsizetype n = feuille.cle.indexOf(u'n');
    const qint64 numContact = n < 0 ? 0 : ValeurCompte(feuille.cle.mid(n + 1));
    // Each entry carries the time it is written at (after midnight, the
    // next day: such entries leave the campaign's day, as designed).
    const QString date = Horloge::MaintenantTexteBase();
    JournalEvenements::Entree entree;
    entree.numSoc = numSoc;
    entree.dateEvenement = date;
    entree.dateCreation = date;
    entree.utilisateur = QStringLiteral("Systeme");
    entree.detail = TexteEntree(c.motCampagne, num, feuille.texte, numContact, c.modele);
    if (!JournalEvenements::Ajouter(base, entree)) return Echec(base, debut, "CreerCampagne");
  }
  if (!base.Valider()) return Echec(base, debut, "CreerCampagne");
  // Set after the commit, so a caller that finds a number knows the row and its entries were
  // stored.
  issue.num = num;
  return issue;
}

bool SupprimerCampagne(Base& base, qint64 numCampagne) {
  const QString debut = QStringLiteral("La campagne n'a pas pu être supprimée : ");
  // The Issue returned by Echec has no number, so has_value() turns each failure into false.
  if (!base.Debuter()) return Echec(base, debut, "SupprimerCampagne").num.has_value();
  if (!base.Executer(QStringLiteral("DELETE FROM Campagnes WHERE Num = ?"), {numCampagne}))
    return Echec(base, debut, "SupprimerCampagne").num.has_value();
  // The numbers are collected first and the reader closed before anything is deleted, since the
  // journal writer takes a list of entries.
  Enregistrements entrees = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num FROM Evenements WHERE instr(Detail, ?) > 0"), {CodeSansOuverture(numCampagne)});
  QList<qint64> nums;
  for (; entrees.EstOuvert() && !entrees.EstFin(); entrees.Suivant()) nums << entrees.Entier(0);
  // The reader's state is tested before it is closed. A read that broke off would leave a partial
  // list, and deleting from it would orphan the remaining entries.
  const bool lu = entrees.EstOuvert() && !entrees.Erreur().EstErreur();
  entrees.Fermer();
  if (!lu) return Echec(base, debut, "SupprimerCampagne").num.has_value();
  if (!JournalEvenements::Supprimer(base, nums)) return Echec(base, debut, "SupprimerCampagne").num.has_value();
  if (!base.Valider()) return Echec(base, debut, "SupprimerCampagne").num.has_value();
  return true;
}

// Unlike the entries of CreerCampagne, this one takes the campaign's date instead of the current
// time, and the current user instead of "Systeme".
Issue AjouterContactManuel(Base& base, qint64 numCampagne, const QString& motCampagne, const QString& dateCampagne,
                           const ContactManuel& contact) {
  const QString debut = QStringLiteral("La campagne n'a pas pu être enregistrée : ");
  if (!base.Debuter()) return Echec(base, debut, "AjouterContactManuel");
  JournalEvenements::Entree entree;
  entree.numSoc = contact.numSoc;
  entree.dateEvenement = dateCampagne;
  entree.dateCreation = dateCampagne;
  entree.utilisateur = Principale::Utilisateur();
  entree.detail = TexteEntreeManuelle(motCampagne, numCampagne, contact.prenom, contact.nom, contact.email,
                                      contact.numContact);
  if (!JournalEvenements::Ajouter(base, entree)) return Echec(base, debut, "AjouterContactManuel");
  // In SQL, NULL + 1 is NULL; coalesce makes a campaign without a count go to 1.
  if (!base.Executer(QStringLiteral("UPDATE Campagnes SET DtMAJ = ?, NbDestinataires = coalesce(NbDestinataires, 0) + 1 "
                                    "WHERE Num = ?"),
                     {Horloge::MaintenantTexteBase(), numCampagne}))
    return Echec(base, debut, "AjouterContactManuel");
  if (!base.Valider()) return Echec(base, debut, "AjouterContactManuel");
  Issue issue;
  issue.num = numCampagne;
  return issue;
}

// Later tests override earlier ones. 0 of 10 is in creation, 3 of 10 is under way, 10 of 10 is
// done; 0 of "0" passes the first test but ends as done. A done count above the recipient count,
// such as 12 of 10, keeps the current state.
EtatCompte EtatDepuisComptes(const QString& nbRealise, const QString& nbDestinataires, const QString& etatActuel) {
  EtatCompte compte;
  const qint64 realise = ValeurCompte(nbRealise);
  compte.nbRealise = QString::number(realise);
  compte.etat = etatActuel;
  if (realise == 0) compte.etat = QStringLiteral("En création");
  if (realise > 0 && realise < ValeurCompte(nbDestinataires)) compte.etat = QStringLiteral("En cours");
  if (compte.nbRealise == nbDestinataires) compte.etat = QStringLiteral("Réalisée");
  return compte;
}

}  // namespace CampagnesStore
