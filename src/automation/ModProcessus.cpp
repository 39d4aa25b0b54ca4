/*
 * Turns a trigger into journal rows, then carries out the rows that are due. DeclencherProcessus
 * filters the active rules, asks for confirmation where a rule wants it, and has EcrireRegle write
 * a log event plus its task events; if an executable one has no delay, ExecuterTaches follows once
 * the rows are committed. ExecuterTaches selects rows from the journal, claims them in
 * ReservationsTaches so that two processes do not share a task, performs them and lets Conclure
 * append the result line. The two halves meet in the journal's text: its prefixes and the words
 * "Tâche exécutée" are what the later searches rely on.
 */
#include "automation/ModProcessus.h"

#include "automation/RegleProcessus.h"
#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/FusionDocuments.h"
#include "core/Horloge.h"
#include "core/ImpressionHtml.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "core/Notificateur.h"
#include "core/SignalMaj.h"

#include <QSet>
#include "core/PageImprimee.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "core/Systeme.h"
#include "core/TraceProcessus.h"
#include "core/TraitementChaines.h"
#include "platform/Environnement.h"
#include "shell/NomsShell.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

using namespace RegleProcessus;

namespace ModProcessus {

// One instance for the whole process: a value set through this reference holds for the later runs
// too, until it is set again.
Reglages& Reglages::Courants() {
  static Reglages reglages;
  return reglages;
}

}  // namespace ModProcessus

namespace {

// Also the user name LignesDuCreneau selects on: an executable task written under another name
// would not be picked up.
const QString kSysteme = QStringLiteral("Systeme");
const QString kProcedure = QStringLiteral("DeclencherProcessus");
const QString kExecution = QStringLiteral("ExecuterTaches");

// An empty command line stands for a user's session; with arguments, AfficherInfo shows nothing.
bool Interactif() { return Principale::LigneDeCommande.isEmpty(); }

void AfficherInfo(const QString& texte) {
  if (Interactif()) Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::AfficherInfo, texte);
}

// ---------------------------------------------------------------- engine

struct Regle {
  qint64 num = 0;
  QString description;
  bool confirmation = false;
  QString param;
  // The rule's tasks in coded form; Cases() splits them, and DoitTourner and DelaiMaximal read the
  // same text.
  QString subordonne;
};

// Nothing means the rules could not be read, an empty list that the trigger has no active rule;
// the caller treats the first as an interrupted run. The rules are copied out so that no record
// set stays open while a confirmation waits. The order by Num is the order in which they run.
std::optional<QList<Regle>> LireRegles(Base& base, int declencheur) {
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, Description, Confirmation, Param, Subordonne FROM Processus "
                     "WHERE Actif <> 0 AND Declencheur = ? ORDER BY Num"),
      {declencheur});
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  QList<Regle> regles;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    regles.append({lignes.Entier(0), lignes.Texte(1), lignes.Entier(2) != 0, lignes.Texte(3), lignes.Texte(4)});
  }
  return regles;
}

// Ends a wait when the watched window hides or goes.
class FinAttente : public QObject {
 public:
  FinAttente(QWidget* fenetre, QEventLoop& boucle) : m_boucle(boucle) {
    fenetre->installEventFilter(this);
    // The loop is the context object, so this connection goes when the loop does. Without it, a
    // window deleted without a Hide or Close event would leave the wait running.
    connect(fenetre, &QObject::destroyed, &boucle, &QEventLoop::quit);
  }
  bool eventFilter(QObject*, QEvent* evenement) override {
    if (evenement->type() == QEvent::Hide || evenement->type() == QEvent::Close) m_boucle.quit();
    // The event is observed, not consumed: the window still hides or closes as usual.
    return false;
  }

 private:
  QEventLoop& m_boucle;
};

// Shows the rule's confirmation in the toast and waits (the program's
// events running) until it closes: true when the user validated.
bool Confirmer(const QString& description) {
  // The caller clears ReponseProcess beforehand. Any value but "Valider" counts as a refusal, so a
  // toast that closes without an answer does not run the rule.
  const QString nom = NomsShell::FormNewPop::Nom;
  // A toast showing an event would take "Réalisé" for that event.
  if (Fenetres::EstChargee(nom)) Fenetres::Decharger(nom);
  QPointer<QWidget> pop = Fenetres::Charger(nom);
  if (!pop) return false;
  Fenetres::Appeler(nom, NomsShell::FormNewPop::DemanderConfirmation, description);
  // The call above may already have closed or destroyed the toast; waiting then would have no
  // window left to end the loop.
  if (pop && pop->isVisible()) {
    QEventLoop boucle;
    // Declared after the loop, hence destroyed before it: the filter cannot reach a loop that is
    // gone.
    FinAttente fin(pop, boucle);
    boucle.exec();
  }
  return Principale::ReponseProcess == u"Valider";
}

// Whether the company has, in the last 48 hours, the log event of a rule
// of this description; nothing when the journal cannot be read.
std::optional<bool> DejaPasse(Base& base, qint64 numSoc, const QString& description, const QDateTime& maintenant) {
  // The LIKE prefix matches log events, not task events, which LignesDuCreneau finds under
  // "Processus (PRC". EstJournalDe then compares the description in code. For example, a rule
  // logged on Monday at 10:00 still counts on Tuesday at 10:00, but no longer on Thursday.
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ? AND DateEvenement >= ? AND Detail LIKE ?"),
      {numSoc, Horloge::TexteBase(maintenant.addDays(-2)), QStringLiteral("Processus automatique (PRC%")});
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  for (; !lignes.EstFin(); lignes.Suivant())
    if (EstJournalDe(lignes.Texte(0), description)) return true;
  // Reading can also fail partway through the rows. That must not pass for "not found", or the
  // rule could run a second time.
  return lignes.Erreur().EstErreur() ? std::nullopt : std::optional<bool>(false);
}

// The number the next row of the journal gets (inside the run's write
// transaction, so that nobody takes it meanwhile).
std::optional<qint64> ProchainNum(Base& base) {
  // sqlite_sequence remembers the highest number given even after its row was deleted: with seq at
  // 120 and a highest remaining Num of 118, the answer is 121. IFNULL is needed because SQLite's
  // two-argument max() is NULL as soon as one argument is; an empty journal gives 1.
  const ValeurLue v = base.Valeur(QStringLiteral(
      "SELECT max(IFNULL((SELECT seq FROM sqlite_sequence WHERE name = 'Evenements'), 0), "
      "IFNULL((SELECT max(Num) FROM Evenements), 0)) + 1"));
  if (!v.Trouvee()) return std::nullopt;
  return v.valeur.toLongLong();
}

// The user's alert goes to the status bar's log, headed by the initials of the task's parameter;
// the alert for everyone opens the toast with that parameter as its text.
void AlerteImmediate(const Case& c, int declencheur, const QString& parametre) {
  if (c.tache == AlerteUtilisateur) {
    const QString texte = TraitementChaines::Initiales(c.parametre) + QStringLiteral(", ") +
                          ListeDeclencheurs().value(declencheur) + u' ' + parametre;
    Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::EcrireLog, texte);
  } else if (c.tache == AlerteTous) {
    if (Fenetres::Charger(NomsShell::FormNewPop::Nom))
      Fenetres::Appeler(NomsShell::FormNewPop::Nom, NomsShell::FormNewPop::AfficherAlerte, c.parametre);
  }
}

struct Run {
  int declencheur = 0;
  ContexteDeclenchement contexte;
  // Set by EcrireRegle once an executable task without delay is written; it makes
  // DeclencherProcessus call ExecuterTaches at the end.
  bool aExecuter = false;
};

// Writes the log event and the task events of one rule; false when a write
// failed.
bool EcrireRegle(Base& base, const Regle& regle, Run& run) {
  // Read once for the whole rule, so that the log event and its tasks carry the same creation
  // time.
  const QDateTime maintenant = Horloge::Maintenant();
  const QString texteMaintenant = Horloge::TexteBase(maintenant);
  const std::optional<qint64> num = ProchainNum(base);
  if (!num) return false;
  const qint64 numContact = run.contexte.numContact;
  JournalEvenements::Entree journal;
  // The number is set beforehand because the log event's own text contains it. The task events
  // repeat it in theirs, which ties them to this log event, while their own number is left unset
  // here.
  journal.num = *num;
  journal.numSoc = run.contexte.numSoc;
  journal.dateEvenement = journal.dateCreation = journal.dtMAJ = texteMaintenant;
  journal.utilisateur = kSysteme;
  journal.detail = TexteJournal(*num, regle.description, ListeDeclencheurs().value(run.declencheur),
                                run.contexte.parametre, DelaiMaximal(regle.subordonne), Principale::Utilisateur(),
                                numContact);
  if (!JournalEvenements::Ajouter(base, journal)) return false;

  const bool weekEnd = Principale::Coche(QStringLiteral("WE")) != 0;
  const QDate aujourdhui = maintenant.date();
  for (const Case& c : Cases(regle.subordonne)) {
    // The comparisons here and below rely on the order of the task constants: alerts and reminders
    // come before EnvoiMail, the executable tasks run from EnvoiMail to Impression. A new constant
    // has to keep that order.
    if (c.tache < AlerteUtilisateur || c.tache > Impression) continue;
    const int delai = DelaiEffectif(c, run.declencheur, regle.param, weekEnd, aujourdhui);
    if (c.tache == AlerteUtilisateur || c.tache == AlerteTous) {
      // An alert writes no row of its own: it is shown on the spot or not at all.
      if (delai == 0) AlerteImmediate(c, run.declencheur, run.contexte.parametre);
      continue;
    }
    JournalEvenements::Entree tache;
    tache.numSoc = run.contexte.numSoc;
    // The delay moves the day and keeps the time: 3 days from 10 March 14:05 gives 13 March 14:05.
    tache.dateEvenement = Horloge::TexteBase(QDateTime(aujourdhui.addDays(delai), maintenant.time()));
    tache.dateCreation = tache.dtMAJ = texteMaintenant;
    // A reminder belongs to the user named in its parameter or to the current one. The executable
    // tasks go to kSysteme, which is how ExecuterTaches finds them.
    tache.utilisateur = c.tache == RappelUtilisateur ? c.parametre
                        : c.tache == TacheRappel      ? Principale::Utilisateur()
                                                      : kSysteme;
    tache.detail = TexteTache(*num, c, numContact);
    if (!JournalEvenements::Ajouter(base, tache)) return false;
    // A delayed task is left to a later ExecuterTaches, when its date enters the slot read by
    // LignesDuCreneau.
    if (c.tache >= EnvoiMail && delai == 0) run.aExecuter = true;
  }
  return true;
}

// The write transaction of the rules run so far, committed before a
// confirmation waits for the user and at the end of the run.
bool Valider(Base& base) {
  // With no transaction open there is nothing to commit, which is normal when no rule has written
  // yet.
  if (base.Profondeur() == 0) return true;
  if (base.Valider()) return true;
  Logs::LogErreur(kProcedure, base.DerniereErreur().code, base.DerniereErreur().description);
  return false;
}

// ---------------------------------------------------------------- tasks

enum class Resultat { Succes, Erreur, ModeleManquant, EnAttente };

// The three texts share the words "Tâche exécutée", which Reserver looks for: a task that ended in
// error is finished as well and is not tried again. EnAttente has no line of its own, since
// Conclure does not ask for one.
QString LigneResultat(Resultat resultat) {
  const QString quand = DateHeure(Horloge::Maintenant());
  switch (resultat) {
    case Resultat::Succes:
      return QStringLiteral("Tâche exécutée le ") + quand;
    case Resultat::ModeleManquant:
      return QStringLiteral("Tâche exécutée avec erreur (Modele manquant) le ") + quand;
    default:
      return QStringLiteral("Tâche exécutée avec erreur le ") + quand;
  }
}

struct Ligne {
  qint64 num = 0;
  qint64 numSoc = 0;
  QString utilisateur;
  QString detail;
};

// The primary key on NumEvt is what decides between two claimants: the second INSERT OR IGNORE for
// a task changes no row.
bool CreerReservations(Base& base) {
  return base.Executer(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS ReservationsTaches (NumEvt INTEGER PRIMARY KEY, Poste TEXT, Debut TEXT) STRICT"));
}

// The process number tells apart two instances running on the same computer.
QString Poste() {
  return Environnement::ComputerName() + u'-' + QString::number(QCoreApplication::applicationPid());
}

// Claims the task for this process: true only for the one process whose
// claim was written while the task was still pending.
bool Reserver(Base& base, qint64 num) {
  const QDateTime maintenant = Horloge::Maintenant();
  if (!base.Debuter()) return false;
  const int duree = ModProcessus::Reglages::Courants().dureeReservationS;
  // Lapsed claims go first, so that a task whose process died can be taken again. With the default
  // 900 seconds, at 10:20 the claims made before 10:05 are removed.
  bool ok = base.Executer(QStringLiteral("DELETE FROM ReservationsTaches WHERE Debut < ?"),
                          {Horloge::TexteBase(maintenant.addSecs(-duree))});
  // Read again inside the transaction, because the caller's list may be old: another process may
  // have finished the task since and removed its claim, and the insert alone would then succeed.
  const ValeurLue detail =
      ok ? base.Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {num}) : ValeurLue();
  ok = ok && !detail.Echec();
  const bool enAttente = detail.Trouvee() && !detail.valeur.toString().contains(QStringLiteral("Tâche exécutée"));
  bool gagne = false;
  if (ok && enAttente) {
    ok = base.Executer(QStringLiteral("INSERT OR IGNORE INTO ReservationsTaches (NumEvt, Poste, Debut) VALUES (?, ?, ?)"),
                       {num, Poste(), Horloge::TexteBase(maintenant)});
    // One changed row means that this claim was written; none means that another process holds the
    // task.
    gagne = ok && base.LignesModifiees() == 1;
  }
  if (!ok) {
    base.Annuler();
    return false;
  }
  // The commit happens even when the claim was lost, to keep the removal of the lapsed ones. A
  // claim whose commit fails does not count as won.
  return base.Valider() && gagne;
}

// The result line and the claim's removal, in one transaction; action, when
// given, runs first in it and gives the result.
Resultat Conclure(qint64 num, Resultat resultat, const std::function<Resultat(Base&)>& action = {}) {
  auto base = OuvrirBase();
  if (!base) return Resultat::EnAttente;
  if (!base->Debuter()) return Resultat::EnAttente;
  // Run inside the transaction so that the change and its result line are kept or dropped
  // together.
  if (action) resultat = action(*base);
  bool ok = true;
  // EnAttente leaves the journal untouched, but the claim is still removed below: the next run can
  // take the task at once, without waiting for it to lapse.
  if (resultat != Resultat::EnAttente) ok = JournalEvenements::AjouterLigne(*base, num, LigneResultat(resultat));
  ok = ok && base->Executer(QStringLiteral("DELETE FROM ReservationsTaches WHERE NumEvt = ?"), {num});
  if (!ok || !base->Valider()) {
    base->Annuler();
    // The task stays pending; its claim lapses.
    Logs::LogErreur(kExecution, base->DerniereErreur().code, base->DerniereErreur().description);
    return Resultat::EnAttente;
  }
  return resultat;
}

struct Destinataire {
  QString email;
  QString nom;
  QString prenom;
  QString titre;
};

// A contact number above 0 decides alone: when that contact is missing the recipient stays empty,
// with no fallback on the company.
Destinataire LireDestinataire(Base& base, qint64 numContact, qint64 numSoc) {
  Destinataire d;
  if (numContact > 0) {
    Enregistrements c = base.OuvrirEnregistrements(
        QStringLiteral("SELECT Email, Nom, Prenom, Remarques FROM Contacts WHERE Num = ?"), {numContact});
    if (!c.EstFin()) {
      d.email = c.Texte(0);
      d.nom = c.Texte(1);
      d.prenom = c.Texte(2);
      d.titre = TraitementChaines::DevelopperTitre(c.Texte(3));
    }
    return d;
  }
  Enregistrements s =
      base.OuvrirEnregistrements(QStringLiteral("SELECT Email, NomContact FROM Societes WHERE Num = ?"), {numSoc});
  if (s.EstFin()) return d;
  d.email = s.Texte(0);
  const QString nomContact = s.Texte(1);
  // Split at the first blank: "Marie Dupont" gives the first name Marie and the name Dupont. A
  // text without a blank is taken as the last name.
  const qsizetype blanc = nomContact.indexOf(u' ');
  if (blanc < 0) {
    d.nom = nomContact;
  } else {
    d.prenom = nomContact.left(blanc);
    d.nom = nomContact.mid(blanc + 1);
    // Handles names stored the other way round: "Dupont Marie" is swapped if Marie is known as a
    // first name and Dupont is not. When both or neither are known, the order stays.
    if (TraitementChaines::EstPrenom(d.nom) && !TraitementChaines::EstPrenom(d.prenom)) std::swap(d.nom, d.prenom);
  }
  d.titre = TraitementChaines::EstPrenomFeminin(d.prenom) ? QStringLiteral("Madame") : QStringLiteral("Monsieur");
  return d;
}

// Looks for markers such as "#ville#" that no replacement consumed. A blank between the signs
// rules out a match. The find is logged and the mail still goes out.
void SignalerChampsRestants(const QString& modele, const QString& sujet, const QString& corps) {
  static const QRegularExpression champ(QStringLiteral("#[^#\\s]+#"));
  if (champ.match(corps).hasMatch() || champ.match(sujet).hasMatch())
    Logs::LogDebug(kExecution, QStringLiteral("Champ non remplacé"), QStringLiteral("Modèle ") + modele);
}

// A database that cannot be read leaves the task pending, whereas a template that does not exist
// ends it with its own result line.
Resultat EnvoyerModele(const TacheExecutable& tache, qint64 numSoc) {
  const QString nomModele = tache.parametre.trimmed();
  Destinataire d;
  QString sujet;
  QString corps;
  {
    // The block releases the connection before the mail is sent, so that it is not held during the
    // exchange with the server.
    auto base = OuvrirBase();
    if (!base) return Resultat::EnAttente;
    d = LireDestinataire(*base, tache.numContact, numSoc);
    Enregistrements modele = base->OuvrirEnregistrements(
        QStringLiteral("SELECT Sujet, Contenu FROM Modeles WHERE NomModele = ?"), {nomModele});
    if (modele.Erreur().EstErreur()) return Resultat::EnAttente;
    if (modele.EstFin()) return Resultat::ModeleManquant;
    sujet = modele.Texte(0);
    corps = modele.Texte(1).trimmed();
  }
  // The names go into HTML: escaped, as every merged value is.
  const QString titre = PageImprimee::Echapper(d.titre);
  corps.replace(QStringLiteral("#nom#"), PageImprimee::Echapper(d.nom));
  corps.replace(QStringLiteral("#prenom#"), PageImprimee::Echapper(d.prenom));
  corps.replace(QStringLiteral("#titre#"), titre);
  corps.replace(QStringLiteral("#titrelong#"), titre);
  SignalerChampsRestants(nomModele, sujet, corps);

  const QString emailSociete = Principale::Texte(QStringLiteral("EmailSociete"));
  const QString expediteur =
      emailSociete.isEmpty()
          ? Principale::Utilisateur() + u'<' + Principale::Texte(QStringLiteral("MonEmail")) + u'>'
          : Principale::Texte(QStringLiteral("RaisonSociale")) + u'<' + emailSociete + u'>';
  const QString destinataire = QString(d.prenom + u' ' + d.nom).trimmed() + u'<' + d.email.trimmed() + u'>';
  // The body goes out in two forms, plain text derived from the merged HTML and the HTML itself.
  const bool envoye = EnvoyerMailProcessus(expediteur, destinataire, sujet, Systeme::HtmlVersTexte(corps), corps);
  return envoye ? Resultat::Succes : Resultat::Erreur;
}

// Null when the system has no default printer; ImprimerModele then reports an error rather than
// leaving the task pending.
std::unique_ptr<QPrinter> Imprimante() {
  if (const auto& fabrique = ModProcessus::Reglages::Courants().imprimante) return fabrique();
  const QPrinterInfo defaut = QPrinterInfo::defaultPrinter();
  if (defaut.isNull()) return nullptr;
  return std::make_unique<QPrinter>(defaut, QPrinter::HighResolution);
}

Resultat ImprimerModele(const TacheExecutable& tache, qint64 numSoc) {
  QString contenu;
  {
    auto base = OuvrirBase();
    if (!base) return Resultat::EnAttente;
    const ValeurLue modele =
        base->Valeur(QStringLiteral("SELECT Contenu FROM Modeles WHERE NomModele = ?"), {tache.parametre});
    // Unlike for a mail, a missing template leaves the print task pending, to be tried again by a
    // later run.
    if (!modele.Trouvee()) return Resultat::EnAttente;
    contenu = modele.valeur.toString();
  }
  const QString page = FusionDocuments::FusionnerHtml(contenu, static_cast<qint32>(numSoc), -1, 0);
  const QString fichier = Chemins::FichierTemporaire(QStringLiteral("Brennix.html"));
  // The temporary name is fixed, so the page of an earlier print may still be there.
  QFile::remove(fichier);
  if (!PageImprimee::Ecrire(fichier, {page})) {
    Logs::LogErreur(kExecution, 0, QStringLiteral("Page à imprimer impossible à écrire : ") + fichier);
    return Resultat::EnAttente;
  }
  // The page is polled as it loads, at most 51 times 100 ms.
  std::unique_ptr<ImpressionHtml::Moteur> moteur = ImpressionHtml::NouveauMoteur();
  // The loop is destroyed before the engine, and a late callback could still come: the flag is
  // shared and the loop is held by a QPointer for that case.
  const auto pret = std::make_shared<bool>(false);
  QEventLoop boucle;
  moteur->Charger(fichier, [pret, b = QPointer<QEventLoop>(&boucle)] {
    *pret = true;
    if (b) b->quit();
  });
  // Loading may finish inside Charger itself. A quit() sent before exec() has no effect, so
  // without this test the wait would last its full delay.
  if (!*pret) {
    QTimer::singleShot(PageImprimee::Reglages::Courants().delaiMs, &boucle, &QEventLoop::quit);
    // User input is held back meanwhile, so that a click does not start other work in the middle
    // of the task.
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (!*pret) return Resultat::EnAttente;
  const std::unique_ptr<QPrinter> imprimante = Imprimante();
  if (!imprimante || !moteur->Imprimer(*imprimante)) return Resultat::Erreur;
  return Resultat::Succes;
}

Resultat ChangerCategorie(Base& base, const TacheExecutable& tache, qint64 numSoc) {
  const bool ok = base.Executer(QStringLiteral("UPDATE Societes SET Categorie = ?, DtMAJ = ? WHERE Num = ?"),
                                {tache.parametre, Horloge::MaintenantTexteBase(), numSoc});
  // No changed row means that no company has this number: the task ends in error instead of
  // staying pending.
  return ok && base.LignesModifiees() > 0 ? Resultat::Succes : Resultat::Erreur;
}

// " 12" as the status line writes numbers: a blank in place of the sign.
QString Nombre(qint64 n) { return n < 0 ? QString::number(n) : u' ' + QString::number(n); }

// The slot runs from 48 hours back to 12 hours ahead, the upper bound excluded. A task dated
// tomorrow 14:00 is thus picked up by a run after 02:00 tomorrow. Rows that already have a result
// line come along too; LireTache and Reserver sort them out.
std::optional<std::vector<Ligne>> LignesDuCreneau(Base& base) {
  const QDateTime maintenant = Horloge::Maintenant();
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, NumSoc, Utilisateur, Detail FROM Evenements "
                     "WHERE DateEvenement >= ? AND DateEvenement < ? AND Utilisateur = ? AND Detail LIKE ?"),
      {Horloge::TexteBase(maintenant.addDays(-2)), Horloge::TexteBase(maintenant.addSecs(12 * 3600)), kSysteme,
       QStringLiteral("Processus (PRC%")});
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  // Copied whole, so that no record set is open while the tasks write to the same table.
  std::vector<Ligne> resultat;
  for (; !lignes.EstFin(); lignes.Suivant())
    resultat.push_back({lignes.Entier(0), lignes.Entier(1), lignes.Texte(2), lignes.Texte(3)});
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  return resultat;
}

}  // namespace

void EnregistrerProcessus() { DefinirMoteurProcessus(&ModProcessus::DeclencherProcessus); }

namespace ModProcessus {

// The loop has three kinds of exit: a rule that does not apply is skipped, a refused confirmation
// or a failed read or write stops the run, and the rules completed before that stay written.
void DeclencherProcessus(int declencheur, const QString& texte, const ContexteDeclenchement& contexte) {
  static bool enCours = false;
  if (enCours) {
    Logs::LogDebug(kProcedure, QStringLiteral("Déclenchement refusé"),
                   QStringLiteral("Un processus attend sa confirmation ; déclencheur %1").arg(declencheur));
    return;
  }
  enCours = true;
  // Clears the flag on whichever return is taken. It also covers the ExecuterTaches call below, so
  // a trigger raised by a task is refused as well.
  const auto fin = qScopeGuard([] { enCours = false; });
  const bool interactif = Interactif();
  if (Principale::EstInstanceAuto()) TraceProcessus::AjouterEtape(QStringLiteral(" : processus MAJ BASE"));

  auto base = OuvrirBase();
  if (!base) return;
  const std::optional<QList<Regle>> regles = LireRegles(*base, declencheur);
  Run run{declencheur, contexte};
  Declenchement test;
  test.declencheur = declencheur;
  test.parametre = contexte.parametre;
  test.texte = texte;
  test.prospectCharge = !Principale::EstInstanceAuto() && Contexte::Societe().Charge();
  test.categorieCarte = Contexte::Societe().Categorie();

  bool interrompu = !regles;
  for (const Regle& regle : regles.value_or(QList<Regle>())) {
    if (!Passe(test, regle.param)) continue;
    // An answer left from an earlier rule would otherwise pass for this one's.
    Principale::ReponseProcess.clear();
    if (regle.confirmation) {
      // What the rules before it wrote is kept whatever the answer.
      const bool valide = Valider(*base);
      // The handle is given up before the wait and taken anew afterwards; nothing read through it
      // is used across the two.
      base.reset();
      const bool confirme = valide && Confirmer(regle.description);
      // The wait let other work close the shared connection.
      base = OuvrirBase();
      if (!confirme || !base) {
        interrompu = true;
        break;
      }
    }
    if (!DoitTourner(declencheur, regle.subordonne)) continue;
    const std::optional<bool> dejaPasse = DejaPasse(*base, contexte.numSoc, regle.description, Horloge::Maintenant());
    if (!dejaPasse) {
      interrompu = true;
      break;
    }
    // The same company does not get the same rule twice within 48 hours; the run goes on with the
    // next rule.
    if (*dejaPasse) continue;
    // One transaction for the rules up to the next confirmation; each rule
    // whole or not at all.
    if (base->Profondeur() == 0 && !base->Debuter()) {
      interrompu = true;
      break;
    }
    // A second level inside the run's transaction: cancelling it drops the half-written rule and
    // leaves the earlier ones for the commit after the loop.
    if (!base->Debuter()) {
      interrompu = true;
      break;
    }
    if (!EcrireRegle(*base, regle, run)) {
      base->Annuler();
      interrompu = true;
      break;
    }
    if (!base->Valider()) {
      interrompu = true;
      break;
    }
  }
  // Reached after a break too, to keep the rules already complete. The connection is null when it
  // could not be reopened after a confirmation.
  if (base && !Valider(*base)) interrompu = true;
  base.reset();
  // Testing interrompu first matters: it is true when the rules could not be read, and regles then
  // holds no value to look into.
  if (!interrompu && interactif && !regles->isEmpty())
    AfficherInfo(QStringLiteral("Fin d'exécution des processus"));
  if (run.aExecuter) {
    // Takes whatever is due in the journal, not just the rows this run wrote.
    ExecuterTaches();
    if (interactif && Contexte::Societe().Charge())
      Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem,
                        static_cast<int>(contexte.numSoc));
  }
  // As after ExecuterTaches, the shared connection stays open.
}

}  // namespace ModProcessus

void ExecuterTaches() {
  if (Principale::Coche(QStringLiteral("NePasExecuterProcessus")) != 0) return;
  if (Principale::EstInstanceAuto()) TraceProcessus::AjouterEtape(QStringLiteral(" : processus Exec tâches"));
  const bool interactif = Interactif();
  std::optional<std::vector<Ligne>> lignes;
  {
    auto base = OuvrirBase();
    if (!base) return;
    if (!CreerReservations(*base)) return;
    lignes = LignesDuCreneau(*base);
  }
  bool categorieChangee = false;
  QSet<qint64> societesChangees;
  const bool smtp = !Principale::Texte(QStringLiteral("SMTP")).isEmpty();
  for (const Ligne& ligne : lignes.value_or(std::vector<Ligne>())) {
    AfficherInfo(QStringLiteral("Proc. (") + Nombre(ligne.numSoc) + u'-' + Nombre(ligne.num) + u')');
    const std::optional<TacheExecutable> tache = LireTache(ligne.utilisateur, ligne.detail);
    if (!tache) continue;
    // Without an SMTP server here the mail waits for another workstation.
    if (tache->tache == EnvoiMail && (!smtp || ligne.numSoc < 0)) continue;
    {
      auto base = OuvrirBase();
      if (!base) break;
      // Another process has the task, or it is finished: go on with the next one. A connection
      // that does not open ends the loop instead.
      if (!Reserver(*base, ligne.num)) continue;
    }
    if (const auto& apres = ModProcessus::Reglages::Courants().apresReservation) apres(ligne.num);
    Resultat resultat = Resultat::EnAttente;
    switch (tache->tache) {
      case EnvoiMail:
        // The argument is evaluated before Conclure opens its transaction, so sending a mail, or
        // printing below, does not keep the other workstations from writing.
        resultat = Conclure(ligne.num, EnvoyerModele(*tache, ligne.numSoc));
        break;
      case ChangementCategorie:
        resultat = Conclure(ligne.num, Resultat::EnAttente,
                            [&](Base& base) { return ChangerCategorie(base, *tache, ligne.numSoc); });
        if (resultat == Resultat::Succes) {
          societesChangees << ligne.numSoc;
          categorieChangee = true;
          // Done after the commit, so that whoever reads again on the notice finds the new
          // category.
          Fichiers::ViderCache();
          Q_EMIT Notificateur::Instance().SocieteModifiee(static_cast<int>(ligne.numSoc));
        }
        break;
      case Impression:
        resultat = Conclure(ligne.num, ImprimerModele(*tache, ligne.numSoc));
        break;
      default:
        break;
    }
  }
  if (interactif && lignes) {
    AfficherInfo(QStringLiteral(" - Fin d'exécution des processus"));
    AfficherInfo(QString());
  }
  // The shared connection stays open: no record set of the run outlives it,
  // and the next read sees what other workstations wrote meanwhile, so
  // reopening the file would only cost its opening.
  AfficherInfo(QString());
  // The background round's moves reach the running program's views through
  // the change signal beside the database: the company, or 0 for several.
  if (Principale::EstInstanceAuto() && !societesChangees.isEmpty())
    SignalMaj::Ecrire(Principale::Chemin, societesChangees.size() == 1 ? *societesChangees.cbegin() : 0, -1, QString());
  // The list needs rebuilding when it is sorted by category, since the change has moved the
  // company within it.
  if (interactif && categorieChangee &&
      Fenetres::Demander(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::TrieeParCategorie).toBool()) {
    Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::ViderRecherche);
    Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::InitListe);
  }
}
