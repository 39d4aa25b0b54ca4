// The automatic processes on a real database: the engine's journal rows,
// the confirmation in the real toast, and the execution of the due tasks
// against a real SMTP peer, the PDF printer and a second process.

#include "EcrivainsSimultanes.h"
#include "EnvironnementTest.h"
#include "PairSmtp.h"
#include "TemoinBasDePage.h"
#include "automation/ModProcessus.h"
#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/ImpressionHtml.h"
#include "core/PageImprimee.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "core/TraceProcessus.h"
#include "mail/ModEmails.h"
#include "mail/ReglagesEnvoi.h"
#include "shell/FormNewPop.h"
#include "shell/NomsShell.h"
#include "automation/ModMaintenance.h"
#include "companies/FormProspect.h"
#include "companies/NomsSocietes.h"
#include "templates/FenetresModeles.h"

#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Runs the automatic processes from the trigger to the finished task, on a real database with the
// clock frozen at this instant. DeclencherProcessus turns the matching rules into a log event and
// task events in Evenements; ExecuterTaches takes up the events that are due and adds a result
// line to their Detail. The first group of tests checks what is written, the second what is
// carried out: category moves, printing to PDF, SMTP mail, and runs from a second process. With
// NePasExecuterProcessus ticked the tasks stay as written, which lets a test compare them exactly.
const QDateTime kMaintenant(QDate(2026, 3, 13), QTime(10, 15, 0));  // a Friday
// The end of a task's Detail once it has run; kErreur is its counterpart for a failed one. A task
// left waiting has neither, so the tests tell done, failed and waiting apart by these endings.
const QString kFait = QStringLiteral("\r\nTâche exécutée le 13/03/2026 10:15:00");
const QString kErreur = QStringLiteral("\r\nTâche exécutée avec erreur le 13/03/2026 10:15:00");

// For literals holding accents or « »: read as Latin-1, each of those characters would come out as
// two.
QString U(const char* texte) { return QString::fromUtf8(texte); }

// Eleven slots as the editor writes them, the given ones first.
QString Onze(const QStringList& cases) {
  // A slot reads delay in days; kind; parameter; note. Kind -1 marks an unused one. One given case
  // yields that case and ten times "0;-1;;|"; cases beyond the eleventh would be dropped.
  QString texte;
  for (int i = 0; i < 11; ++i) texte += i < cases.size() ? cases.at(i) + u'|' : QStringLiteral("0;-1;;|");
  return texte;
}

// Stands for the company screen: records the tree's rebuilds.
class TemoinProspect : public QWidget {
  Q_OBJECT
 public:
  bool parCategorie = true;
  // The calls in the order received, so a test can check both which ones were made and how many
  // times.
  QStringList appels;
 public Q_SLOTS:
  // Declared as slots under Q_OBJECT so that they can be called by name, without the caller
  // knowing this class. A Q_OBJECT class in a .cpp file also needs the .moc include at the end.
  bool TrieeParCategorie() const { return parCategorie; }
  void ViderRecherche() { appels << QStringLiteral("ViderRecherche"); }
  void InitListe() { appels << QStringLiteral("InitListe"); }
  void AfficherItem(int num) { appels << QStringLiteral("AfficherItem %1").arg(num); }
};

// A page that never gets ready.
class MoteurJamaisPret : public ImpressionHtml::Moteur {
 public:
  // The callback is dropped, and it is the call that would tell that the page is loaded.
  void Charger(const QString&, std::function<void()>) override {}
  void ChargerTexte(const QString&, std::function<void()>) override {}
  void Apercu(QWidget*) override {}
  // Printing would succeed if it were reached, so a task that stays waiting was stopped by the
  // page and not by the printer.
  bool Imprimer(QPrinter&) override { return true; }
};

// Gives each test the real sender, real windows and a PDF printer in place of paper. What it
// replaces is reached through global accessors, so TearDown has to put the defaults back or the
// next test would inherit them.
class ProcessusTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Horloge::Fixer(kMaintenant);
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdurand"));
    EnregistrerProcessus();
    DefinirEnvoyeurMailProcessus(&EnvoyerEmailSMTP);
    EnregistrerFenetresModeles();
    // The witness is registered before it is loaded, so the factory returns this type and the
    // static_cast below holds. The tests read the feed and the status line through it.
    Fenetres::Enregistrer(NomsShell::FormBasDePage::Nom, [] { return new TemoinBasDePage; });
    bas = static_cast<TemoinBasDePage*>(Fenetres::Charger(NomsShell::FormBasDePage::Nom));
    Fenetres::Enregistrer(NomsShell::FormNewPop::Nom, [] {
      auto* pop = new FormNewPop;
      pop->Charger();
      return pop;
    });
    ModProcessus::Reglages::Courants() = ModProcessus::Reglages();
    // The lambda reads pdf when the printer is asked for, not now. That is why pdf may be filled a
    // few lines below, and why a test can still send the output elsewhere. It captures the
    // fixture, so it must not survive the test.
    ModProcessus::Reglages::Courants().imprimante = [this] {
      auto imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
      imprimante->setOutputFormat(QPrinter::PdfFormat);
      imprimante->setOutputFileName(pdf);
      return imprimante;
    };
    pdf = Dossier(QStringLiteral("sortie")) + QStringLiteral("/lettre.pdf");
    // Bounded delays keep a test with a silent peer from hanging.
    ReglagesEnvoi::Courants().delaiConnexionMs = 5000;
    ReglagesEnvoi::Courants().delaiReponseS = 5;
    Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
    Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("ACME"));
    // The company address and the user's own differ on purpose: the sender of a mail then shows
    // which account was used.
    Principale::Public.DefinirTexte(QStringLiteral("EmailSociete"), QStringLiteral("contact@acme.fr"));
    Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("j@acme.fr"));
    // The name of company 7 carries an apostrophe, an accent and « », to follow them through SQL,
    // HTML and PDF. NomContact holds the last name first.
    Executer("INSERT INTO Societes (Num, RaisonSociale, Categorie, Email, NomContact) VALUES "
             "(7, 'Boulangerie l''Épi « doré »', 'PROSPECTS', 'epi@exemple.fr', 'Martin Sophie'), "
             "(8, 'Zèbre & Fils', 'PROSPECTS', NULL, NULL)");
    // Contact 42 belongs to company 7. The start of Remarques, "M.", is what the mail test expects
    // to see as "Monsieur".
    Executer("INSERT INTO Contacts (Num, NumSoc, Nom, Prenom, Email, Remarques) VALUES "
             "(42, 7, 'Lefèvre', 'Jean', 'jean@exemple.fr', 'M.;client')");
  }

  // The replacements go before the base class cleans up, so none of them is left pointing at this
  // fixture, its printer lambda above all.
  void TearDown() override {
    DefinirMoteurProcessus(nullptr);
    DefinirEnvoyeurMailProcessus(nullptr);
    ModProcessus::Reglages::Courants() = ModProcessus::Reglages();
    ReglagesEnvoi::Courants() = ReglagesEnvoi();
    ImpressionHtml::DefinirFabrique(nullptr);
    PageImprimee::Reglages::Courants() = PageImprimee::Reglages();
    EnvironnementTest::TearDown();
  }

  // The SQL text is added to a failure message, as the line reported is this one and not the
  // caller's.
  void Executer(const char* sql, const QVariantList& valeurs = {}) {
    ASSERT_TRUE(OuvrirBase()->Executer(QString::fromUtf8(sql), valeurs)) << sql;
  }
  // Yes and no are stored as -1 and 0. Param is what the trigger's text is matched against, and
  // Subordonne holds the slots built by Onze.
  void Regle(const QString& description, int declencheur, const QString& param, const QString& subordonne,
             bool confirmation = false) {
    ASSERT_TRUE(OuvrirBase()->Executer(
        QStringLiteral("INSERT INTO Processus (Description, Actif, Confirmation, Declencheur, Param, Subordonne) "
                       "VALUES (?, -1, ?, ?, ?, ?)"),
        {description, confirmation ? -1 : 0, declencheur, param, subordonne}));
  }
  // A task event as the engine writes it, due at quand.
  qint64 Tache(qint64 numSoc, const QString& detail, const QDateTime& quand, const QString& utilisateur = QStringLiteral("Systeme")) {
    auto base = OuvrirBase();
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail) VALUES (?, ?, ?, ?, ?)"),
                               {numSoc, Horloge::TexteBase(quand), Horloge::TexteBase(quand), utilisateur, detail}));
    // Read from the connection that did the insert, as the last key belongs to a connection.
    return base->DernierNum();
  }
  QString Detail(qint64 num) {
    return OuvrirBase()->Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {num}).valeur.toString();
  }
  // The condition is pasted into the SQL as it stands, so it takes only text written in the tests;
  // the default "1" is true for each row. Sorting by Num gives the order in which the events were
  // written.
  QStringList Details(const QString& condition = QStringLiteral("1")) {
    Enregistrements e = OuvrirBase()->OuvrirEnregistrements(
        QStringLiteral("SELECT Detail FROM Evenements WHERE %1 ORDER BY Num").arg(condition));
    QStringList details;
    for (; !e.EstFin(); e.Suivant()) details << e.Texte(0);
    return details;
  }
  QString Categorie(qint64 numSoc) {
    return OuvrirBase()->Valeur(QStringLiteral("SELECT Categorie FROM Societes WHERE Num = ?"), {numSoc}).valeur.toString();
  }
  // Without this call no SMTP server is set and a mail task waits. The peer must be ready first,
  // as its port is read here. The exchange is in clear and without authentication.
  void Smtp(const PairSmtp& pair) {
    Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("localhost"));
    Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), pair.PortTexte());
    Principale::Perso.DefinirCoche(QStringLiteral("UseSSL"), 0);
    Principale::Perso.DefinirTexte(QStringLiteral("CDOAuth"), QStringLiteral("0"));
  }
  // Builds the Detail of a task as the engine writes it, for kinds 4, 5 and 6, whose labels are
  // filled in. Mail(4, "Bienvenue", 42) gives the header with (TRC4), then the label, a colon and
  // Bienvenue, then "Destinataire :  42".
  static QString Mail(int tache, const QString& parametre, qint64 contact = 0) {
    static const QStringList libelles{QString(), QString(), QString(), QString(), U("Envoi auto. d'un E-mail sur le modèle >"),
                                      U("Passage du contact dans la catégorie >"), U("Impression immédiate d'un courrier >")};
    QString texte = QStringLiteral("Processus (PRC1) (TRC%1)\r\n").arg(tache) + libelles.at(tache) + u':' + parametre;
    // A category task has no recipient line. The other kinds keep the line break even without a
    // contact, so their text then ends with an empty line.
    if (tache != 5) texte += QStringLiteral("\r\n") + (contact > 0 ? QStringLiteral("Destinataire :  %1").arg(contact) : QString());
    return texte;
  }
  // Needs the pdftotext tool on the machine; "-" sends its text to standard output. If it is
  // missing or does not end within 30 seconds, the returned message matches no expected text and
  // shows up in the failure.
  static QString Pdftotext(const QString& fichier) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), fichier, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return QStringLiteral("pdftotext sans fin");
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  TemoinBasDePage* bas = nullptr;
  // Where the next print goes; the printer lambda of SetUp reads it at each call.
  QString pdf;
};

// ------------------------------------------------------------ the engine

TEST_F(ProcessusTest, UnPassageEcritSonJournalEtSesTachesOctetParOctet) {
  // Execution is off, otherwise the tasks due now would already carry a result line.
  Principale::Perso.DefinirCoche(QStringLiteral("NePasExecuterProcessus"), 1);
  // With WE at 0 the due dates are not moved off the weekend: from Friday 13, a delay of 1 gives
  // Saturday 14 and a delay of 2 gives Sunday 15.
  Principale::Perso.DefinirCoche(QStringLiteral("WE"), 0);
  // The rule asks for FACTURE and the trigger brings "Facture": the match ignores case. The last
  // two slots must write no event, one being an alert delayed by four days, the other of kind 9,
  // which the engine does not know.
  Regle(U("Relance « devis »"), 5, QStringLiteral("FACTURE"),
        Onze({QStringLiteral("0;4;Bienvenue;"), QStringLiteral("2;2;mdupont;appeler"), QStringLiteral("1;3;Relancer;note"),
              QStringLiteral("0;5;CLIENTS;"), QStringLiteral("3;6;Lettre;"), QStringLiteral("4;0;mdupont;"),
              QStringLiteral("0;9;x;")}));
  DeclencherProcessus(Declencheur::ElementFinancier, {7, 42, QStringLiteral("Facture")});

  Enregistrements e = OuvrirBase()->OuvrirEnregistrements(QStringLiteral(
      "SELECT Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail FROM Evenements ORDER BY Num"));
  struct Attendu {
    const char* date;
    const char* utilisateur;
    const char* detail;  // %1: the log event's number
  };
  // The log event comes first, then one task for each slot in slot order. The due date is now plus
  // the delay, so 3 days for the letter gives the 16th. The reminder of kind 2 goes to the user
  // named in the slot, the one of kind 3 to the current user, and kinds 4 to 6 to Systeme.
  const Attendu attendus[] = {
      {"2026-03-13 10:15:00", "Systeme",
       "Processus automatique (PRC%1) Relance « devis »\r\nDéclencheur : Création d'un élément financier de type ... "
       "Facture\r\nDurée de 5 jours\r\nInitiateur  : jdurand\r\nDestinataire :  42"},
      {"2026-03-13 10:15:00", "Systeme", "Processus (PRC%1) (TRC4)\r\nEnvoi auto. d'un E-mail sur le modèle >:Bienvenue\r\nDestinataire :  42"},
      {"2026-03-15 10:15:00", "mdupont", "Processus (PRC%1) (TRC2)\r\nCréation d'un rappel à l'utilisateur >:mdupont\r\nappeler"},
      {"2026-03-14 10:15:00", "jdurand", "Processus (PRC%1) (TRC3)\r\nCréation d'une tâche de rappel:Relancer\r\nnote"},
      {"2026-03-13 10:15:00", "Systeme", "Processus (PRC%1) (TRC5)\r\nPassage du contact dans la catégorie >:CLIENTS"},
      {"2026-03-16 10:15:00", "Systeme", "Processus (PRC%1) (TRC6)\r\nImpression immédiate d'un courrier >:Lettre\r\nDestinataire :  42"},
  };
  ASSERT_FALSE(e.EstFin());
  // Read while the cursor is on the first row: each task quotes the number of this log event as
  // its PRC, so the expected texts cannot be completed without it.
  const qint64 journal = e.Entier(0);
  for (const Attendu& a : attendus) {
    ASSERT_FALSE(e.EstFin()) << a.detail;
    EXPECT_EQ(e.Entier(1), 7);
    EXPECT_EQ(e.Texte(2), QString::fromLatin1(a.date)) << a.detail;
    // The creation date stays at now even where the due date lies days ahead.
    EXPECT_EQ(e.Texte(3), QStringLiteral("2026-03-13 10:15:00"));
    EXPECT_EQ(e.Texte(4), QString::fromLatin1(a.utilisateur)) << a.detail;
    EXPECT_EQ(e.Texte(5), U(a.detail).arg(journal));
    e.Suivant();
  }
  // No seventh row: the delayed alert and the unknown kind left nothing behind.
  EXPECT_TRUE(e.EstFin());
  e.Fermer();
  // The alert of kind 0 had delay 4: nothing in the feed; the status line ends the run.
  EXPECT_TRUE(bas->lignes.isEmpty());
  EXPECT_TRUE(bas->infos.contains(QStringLiteral("Fin d'exécution des processus")));
}

TEST_F(ProcessusTest, LesAlertesImmediatesEtLaFileDuFil) {
  // Two alerts without delay: kind 0 goes to the feed of the bottom bar, kind 1 opens the toast.
  Regle(QStringLiteral("Alerte"), 1, QStringLiteral("Relance"),
        Onze({QStringLiteral("0;0;Marie Dupont;"), QStringLiteral("0;1;Le client a « rappelé »;")}));
  DeclencherProcessus(Declencheur::EmissionMail, {7, 0, QStringLiteral("relance")});
  // The feed line starts with the initials of the name in the slot, Marie Dupont giving MD, and
  // ends with the text of the trigger.
  EXPECT_EQ(bas->lignes, QStringList{U("MD, Emission manuelle du E-mail à partir du modèle ... relance")});
  // The toast is fetched by its window name, since the alert itself opened it; a null pointer
  // would mean that none appeared.
  auto* pop = qobject_cast<FormNewPop*>(Fenetres::Instance(NomsShell::FormNewPop::Nom));
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->Message()->text(), U("Le client a « rappelé »"));
  EXPECT_EQ(pop->Message()->palette().color(QPalette::WindowText), QColor(255, 255, 255));
}

TEST_F(ProcessusTest, UneRegleNePasseQuUneFoisParSocieteEnDeuxJours) {
  Principale::Perso.DefinirCoche(QStringLiteral("NePasExecuterProcessus"), 1);
  Regle(QStringLiteral("client"), 2, QString(), Onze({QStringLiteral("1;3;Appeler;")}));
  // The log of another rule whose description ends the same way, and a note.
  Tache(7, QStringLiteral("Processus automatique (PRC3) Relance (J+3) client\r\nx"), kMaintenant.addSecs(-3600));
  // Both decoys are an hour old, stand on company 7 and end their first line with "client". If the
  // search for an earlier run looked at that ending alone, the rule would wrongly count as already
  // run.
  Tache(7, QStringLiteral("Note (voir devis) client\r\nx"), kMaintenant.addSecs(-3600), QStringLiteral("jdurand"));
  // Company 7 is called twice in a row and company 8 once: the waiting time holds for one rule and
  // one company together.
  for (const qint64 societe : {7, 7, 8}) DeclencherProcessus(Declencheur::AppelIdentifie, {societe});
  // Keeps only the logs of the rule under test: the first decoy is excluded by its (J+3), the note
  // by its beginning.
  const QString journaux = QStringLiteral("Detail LIKE 'Processus automatique (PRC%' AND Detail NOT LIKE '%(J+3)%'");
  EXPECT_EQ(Details(journaux + QStringLiteral(" AND NumSoc = 7")).size(), 1);
  EXPECT_EQ(Details(journaux + QStringLiteral(" AND NumSoc = 8")).size(), 1);
  // Two days and a second later it runs again.
  Horloge::Fixer(kMaintenant.addSecs(2 * 86400 + 1));
  DeclencherProcessus(Declencheur::AppelIdentifie, {7});
  EXPECT_EQ(Details(journaux + QStringLiteral(" AND NumSoc = 7")).size(), 2);
}

// Each trigger hands its own context: nothing of the one before carries over.
TEST_F(ProcessusTest, LeContexteDUnDeclenchementNeSertQuAUnAppel) {
  Principale::Perso.DefinirCoche(QStringLiteral("NePasExecuterProcessus"), 1);
  // The entry trigger needs a company to be loaded on screen; without this the second rule would
  // not run and there would be no second log to compare.
  Contexte::Societe().DefinirCharge(true);
  Regle(QStringLiteral("Mail"), 0, QStringLiteral("devis"), Onze({QStringLiteral("1;3;a;")}));
  Regle(QStringLiteral("Saisie"), 6, QStringLiteral("RDV"), Onze({QStringLiteral("1;3;b;")}));
  // "devis" is found inside "Votre devis", so the parameter may be just a part of the trigger's
  // text.
  DeclencherProcessus(Declencheur::MailRecu, {7, 42, QStringLiteral("Votre devis")}, QStringLiteral("0"));
  DeclencherProcessus(Declencheur::SaisieRapide, {7}, QStringLiteral("rdv demain"));
  const QStringList journaux = Details(QStringLiteral("Detail LIKE 'Processus automatique%'"));
  ASSERT_EQ(journaux.size(), 2);
  EXPECT_TRUE(journaux[0].endsWith(QStringLiteral("Destinataire :  42")));
  // Nothing follows "contient ... ": this trigger brought no text of its own, and a leftover from
  // the first one would show "Votre devis" there.
  EXPECT_TRUE(journaux[1].contains(U("\r\nDéclencheur : Saisie rapide d'un évènement contient ... \r\n")));
  EXPECT_FALSE(journaux[1].contains(QStringLiteral("Destinataire")));
}

// Trigger 3 and 6 need the company screen, which the background instance
// never has.
TEST_F(ProcessusTest, LesDeclencheursDuProspectNePassentPasEnAuto) {
  Principale::Perso.DefinirCoche(QStringLiteral("NePasExecuterProcessus"), 1);
  Contexte::Societe().DefinirCharge(true);
  Contexte::Societe().Definir(QStringLiteral("Categorie"), QStringLiteral("CLIENTS"));
  Regle(QStringLiteral("Catégorie"), 3, QStringLiteral("CLIENTS"), Onze({QStringLiteral("1;3;a;")}));
  // The company is loaded and its category fits the rule, so this command line is the one thing
  // that stops the trigger. The same call a few lines below, with the line cleared, writes the log
  // and its task.
  Principale::LigneDeCommande = QStringLiteral("Auto");
  DeclencherProcessus(Declencheur::ChangementCategorie, {7});
  EXPECT_TRUE(Details().isEmpty());
  // The trace gets its line even though no rule ran.
  EXPECT_TRUE(Fichiers::LireFichier(TraceProcessus::Fichier()).endsWith(QStringLiteral("13/03/2026 10:15:00 : processus MAJ BASE")));
  Principale::LigneDeCommande.clear();
  DeclencherProcessus(Declencheur::ChangementCategorie, {7});
  EXPECT_EQ(Details().size(), 2);
}

// A refused confirmation ends the run: later rules wait, but what the
// rules before it planned for now is carried out.
TEST_F(ProcessusTest, UneConfirmationRefuseeGardeLeTravailDesReglesPrecedentes) {
  // Its slot has no delay, so its task is due at once and shows whether work planned before the
  // refusal is still carried out.
  Regle(QStringLiteral("Première"), 2, QString(), Onze({QStringLiteral("0;5;CLIENTS;")}));
  Regle(U("Deuxième « à confirmer »"), 2, QString(), Onze({QStringLiteral("1;3;b;")}), true);
  Regle(QStringLiteral("Troisième"), 2, QString(), Onze({QStringLiteral("1;3;c;")}));
  QString titre, message;
  // Queued before the trigger because DeclencherProcessus does not return until the toast is
  // answered; the timer fires from inside that wait. An ASSERT in the lambda leaves only the
  // lambda.
  QTimer::singleShot(0, [&] {
    auto* pop = qobject_cast<FormNewPop*>(Fenetres::Instance(NomsShell::FormNewPop::Nom));
    ASSERT_NE(pop, nullptr);
    // The texts are copied before the click, since the answer ends the toast.
    titre = pop->Label2()->text();
    message = pop->Message()->text();
    QTest::mouseClick(pop->Annuler(), Qt::LeftButton);
  });
  DeclencherProcessus(Declencheur::AppelIdentifie, {7});
  EXPECT_EQ(titre, QStringLiteral("Confirmation de processus"));
  EXPECT_EQ(message, U("Deuxième « à confirmer »"));
  const QStringList details = Details();
  // The log and the task of the first rule and nothing else: neither the refused rule nor the one
  // after it wrote an event.
  ASSERT_EQ(details.size(), 2);
  EXPECT_TRUE(details[0].startsWith(U("Processus automatique (PRC1) Première\r\n")));
  EXPECT_TRUE(details[1].endsWith(kFait));
  EXPECT_EQ(Categorie(7), QStringLiteral("CLIENTS"));
  // A refused run does not announce its end in the status line, unlike the accepted one in the
  // next test.
  EXPECT_FALSE(bas->infos.contains(QStringLiteral("Fin d'exécution des processus")));
}

TEST_F(ProcessusTest, UneConfirmationValideeLaisseLaRegleTourner) {
  Principale::Perso.DefinirCoche(QStringLiteral("NePasExecuterProcessus"), 1);
  Regle(QStringLiteral("A confirmer"), 2, QString(), Onze({QStringLiteral("1;3;b;")}), true);
  QTimer::singleShot(0, [] {
    auto* pop = qobject_cast<FormNewPop*>(Fenetres::Instance(NomsShell::FormNewPop::Nom));
    ASSERT_NE(pop, nullptr);
    QTest::mouseClick(pop->Valider(), Qt::LeftButton);
  });
  DeclencherProcessus(Declencheur::AppelIdentifie, {7});
  // The log and the reminder: once accepted, the rule runs as one without confirmation would.
  EXPECT_EQ(Details().size(), 2);
  EXPECT_TRUE(bas->infos.contains(QStringLiteral("Fin d'exécution des processus")));
}

// A trigger raised while a confirmation waits is refused, not run inside it.
TEST_F(ProcessusTest, UnDeclenchementPendantLAttenteEstRefuse) {
  Principale::Perso.DefinirCoche(QStringLiteral("NePasExecuterProcessus"), 1);
  Regle(QStringLiteral("A confirmer"), 2, QString(), Onze({QStringLiteral("1;3;b;")}), true);
  Regle(QStringLiteral("Autre"), 4, QStringLiteral("30"), Onze({QStringLiteral("1;3;b;")}));
  QTimer::singleShot(0, [] {
    // Raised from inside the wait of the first trigger and before the click, so the engine is
    // still busy with company 7.
    DeclencherProcessus(Declencheur::AnniversaireClient, {8});
    auto* pop = qobject_cast<FormNewPop*>(Fenetres::Instance(NomsShell::FormNewPop::Nom));
    ASSERT_NE(pop, nullptr);
    QTest::mouseClick(pop->Valider(), Qt::LeftButton);
  });
  DeclencherProcessus(Declencheur::AppelIdentifie, {7});
  // The refused trigger is dropped, not put off: nothing appears for company 8 even after the
  // first run has ended.
  EXPECT_EQ(Details(QStringLiteral("NumSoc = 8")).size(), 0);
  EXPECT_EQ(Details(QStringLiteral("NumSoc = 7")).size(), 2);
}

// ------------------------------------------------------------ the tasks

TEST_F(ProcessusTest, LaFenetreDesTachesDues) {
  struct Cas {
    qint64 secondes;  // due time from now
    bool executee;
  };
  // The window runs from two days back, included, to twelve hours ahead, excluded. In seconds from
  // now, -172800 and 43199 are executed, -172801 and 43200 are not.
  const Cas cas[] = {{10 * 3600, true}, {12 * 3600 - 1, true}, {12 * 3600, false},
                     {-2 * 86400, true}, {-2 * 86400 - 1, false}, {-3 * 86400, false}};
  QList<qint64> nums;
  // The six tasks move the same company into the same category, so Categorie could not tell them
  // apart; the result line of each event does.
  for (const Cas& c : cas) nums << Tache(7, Mail(5, QStringLiteral("CLIENTS")), kMaintenant.addSecs(c.secondes));
  ExecuterTaches();
  for (qsizetype i = 0; i < nums.size(); ++i)
    EXPECT_EQ(Detail(nums[i]).endsWith(kFait), cas[i].executee) << cas[i].secondes;
}

// A filed mail or a quick entry that quotes a task is not a task.
TEST_F(ProcessusTest, UnTexteQuiCiteUneTacheNeChangeRien) {
  // Each text breaks one condition. The first is signed Systeme but does not start like a task;
  // the second is written exactly like one but belongs to a user. Both conditions are needed for
  // an event to be executed.
  const QString textes[] = {
      U("Re: votre offre (TRC5)\r\nPassage du contact dans la catégorie >:X"),
      U("Processus (PRC1) (TRC5)\r\nPassage du contact dans la catégorie >:X"),
  };
  const QString utilisateurs[] = {QStringLiteral("Systeme"), QStringLiteral("jdurand")};
  QList<qint64> nums;
  for (int i = 0; i < 2; ++i) nums << Tache(7, textes[i], kMaintenant, utilisateurs[i]);
  ExecuterTaches();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Detail(nums[i]), textes[i]);
  EXPECT_EQ(Categorie(7), QStringLiteral("PROSPECTS"));
}

TEST_F(ProcessusTest, LaTacheDeCategorieDeplaceLaSocieteEtLArbreSuit) {
  // The factory hands out this very object, so the test can read its calls after the run.
  auto* prospect = new TemoinProspect;
  Fenetres::Enregistrer(NomsSocietes::FormProspect::Nom, [prospect] { return prospect; });
  Fenetres::Charger(NomsSocietes::FormProspect::Nom);
  const QString cacheArbre = Principale::Chemin + QStringLiteral("/PJ/Arbre.txt");
  Dossier(QStringLiteral("base/PJ"));
  Fichiers::EcrireFichier(cacheArbre, QStringLiteral("x"), 0);
  // The category name stops at the end of its line; the "suite" below must not end up in the
  // company's category.
  const qint64 a = Tache(7, Mail(5, U("CLIENTS « fidèles »")) + QStringLiteral("\r\nsuite"), kMaintenant);
  const qint64 b = Tache(8, Mail(5, QStringLiteral("CLIENTS")), kMaintenant);
  // No company has number 99. The move changes no row, which counts as an error and not as a
  // success.
  const qint64 disparue = Tache(99, Mail(5, QStringLiteral("CLIENTS")), kMaintenant);
  ExecuterTaches();
  EXPECT_EQ(Categorie(7), U("CLIENTS « fidèles »"));
  EXPECT_EQ(Categorie(8), QStringLiteral("CLIENTS"));
  EXPECT_TRUE(Detail(a).endsWith(kFait));
  EXPECT_TRUE(Detail(b).endsWith(kFait));
  EXPECT_TRUE(Detail(disparue).endsWith(kErreur));
  // Two companies moved but the tree is rebuilt once, after the tasks and not after each of them.
  EXPECT_EQ(prospect->appels, (QStringList{QStringLiteral("ViderRecherche"), QStringLiteral("InitListe")}));
  EXPECT_TRUE(bas->infos.contains(QStringLiteral("Proc. ( 7- %1)").arg(a)));
  EXPECT_TRUE(bas->infos.contains(QStringLiteral(" - Fin d'exécution des processus")));
  // The status line ends up empty, so the end message does not stay on screen.
  EXPECT_EQ(bas->infos.last(), QString());
}

TEST_F(ProcessusTest, LaTacheDImpressionImprimeLaLettreFusionnee) {
  // TypeModele 1 marks a letter; the mail tests use 0.
  Executer("INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES ('Lettre', 1, "
           "'<html><body><p>Madame, Monsieur de #RaisonSociale#</p></body></html>')");
  const qint64 num = Tache(7, Mail(6, QStringLiteral("Lettre"), 42), kMaintenant);
  ExecuterTaches();
  EXPECT_TRUE(Detail(num).endsWith(kFait));
  EXPECT_TRUE(QFile::exists(Temporaire(QStringLiteral("Brennix.html"))));
  // The text is read back from the PDF, which checks in one go that the field was merged and that
  // the accents, the apostrophe and « » came through printing.
  EXPECT_TRUE(Pdftotext(pdf).contains(U("Boulangerie l'Épi « doré »"))) << Pdftotext(pdf).toStdString();
}

TEST_F(ProcessusTest, UneImpressionSansModeleOuPageAttend) {
  // A letter whose model is missing waits with its text unchanged. A mail in the same case is
  // closed with an error, as LesIssuesDUneTacheDEnvoi checks.
  const qint64 sansModele = Tache(7, Mail(6, QStringLiteral("Absent")), kMaintenant);
  ExecuterTaches();
  EXPECT_EQ(Detail(sansModele), Mail(6, QStringLiteral("Absent")));

  Executer("INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES ('Lettre', 1, '<p>x</p>')");
  const qint64 pasPrete = Tache(7, Mail(6, QStringLiteral("Lettre")), kMaintenant);
  ImpressionHtml::DefinirFabrique([] { return std::make_unique<MoteurJamaisPret>(); });
  // No waiting time for the page, so the run gives up at once instead of holding the test for the
  // usual delay.
  PageImprimee::Reglages::Courants().delaiMs = 0;
  ExecuterTaches();
  EXPECT_EQ(Detail(pasPrete), Mail(6, QStringLiteral("Lettre")));
  // The claim was given back: another run may take the task.
  EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT count(*) FROM ReservationsTaches")).valeur.toInt(), 0);
}

TEST_F(ProcessusTest, UneImprimanteEnErreurMarqueLaTache) {
  Executer("INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES ('Lettre', 1, '<p>x</p>')");
  // The folder does not exist, so the PDF cannot be opened for writing. Unlike a page that is not
  // ready, a failing printer closes the task with an error.
  pdf = Racine() + QStringLiteral("/absent/dossier/lettre.pdf");
  const qint64 num = Tache(7, Mail(6, QStringLiteral("Lettre")), kMaintenant);
  ExecuterTaches();
  EXPECT_TRUE(Detail(num).endsWith(kErreur));
}

TEST_F(ProcessusTest, LeModeleEstEnvoyeAuContactNommeParSmtp) {
  PairSmtp pair(PairSmtp::Mode::Clair, Dossier(QStringLiteral("smtp")));
  // Checked before the port is used, and with the peer's own message, so that a peer that did not
  // start is not mistaken for a failed sending.
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Smtp(pair);
  // The desktop client's channel is chosen: a task still goes by SMTP.
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("1"));
  // The subject carries a field too, and is expected to arrive with #prenom# untouched: fields are
  // filled in the body alone. #ville# has no value here and must stay visible.
  Executer("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu) VALUES ('Bienvenue', 0, "
           "'Bienvenue #prenom#', '  <p>Bonjour #titre# #prenom# #nom#, #ville#</p>  ')");
  // The spaces around the model's name are deliberate: the model must be found in spite of them.
  const qint64 num = Tache(7, Mail(4, QStringLiteral(" Bienvenue "), 42), kMaintenant);
  ExecuterTaches();
  EXPECT_TRUE(Detail(num).endsWith(kFait)) << Detail(num).toStdString();
  // One envelope exactly, checked with ASSERT because the lines below read the first one.
  ASSERT_EQ(pair.Enveloppes().size(), 1);
  EXPECT_EQ(pair.Enveloppes()[0][QStringLiteral("mail_from")].toString(), QStringLiteral("contact@acme.fr"));
  EXPECT_EQ(pair.Enveloppes()[0][QStringLiteral("rcpt_tos")].toArray().first().toString(), QStringLiteral("jean@exemple.fr"));
  const QJsonObject message = pair.Message(0);
  const QJsonObject entetes = message[QStringLiteral("entetes")].toObject();
  EXPECT_TRUE(entetes[QStringLiteral("from")].toArray().first().toString().contains(QStringLiteral("ACME")));
  EXPECT_TRUE(entetes[QStringLiteral("to")].toArray().first().toString().contains(U("Jean Lefèvre")));
  EXPECT_EQ(entetes[QStringLiteral("subject")].toArray().first().toString(), QStringLiteral("Bienvenue #prenom#"));
  QString html;
  // The message comes in several parts, so the HTML one is picked by its type and not by its
  // place.
  for (const auto& partie : message[QStringLiteral("parties")].toArray())
    if (partie.toObject()[QStringLiteral("type")].toString() == u"text/html") html = partie.toObject()[QStringLiteral("texte")].toString();
  EXPECT_TRUE(html.contains(U("Bonjour Monsieur Jean Lefèvre, #ville#"))) << html.toStdString();
  // The field left in the body is named in the debug log.
  QString journaux;
  // Each file of the log folder is read, so the test does not depend on how the log names them.
  for (const QFileInfo& f : QDir(Temporaire(QStringLiteral("BXLog"))).entryInfoList(QDir::Files))
    journaux += Fichiers::LireFichier(f.absoluteFilePath());
  EXPECT_TRUE(journaux.contains(U("Modèle Bienvenue"))) << journaux.toStdString();
}

TEST_F(ProcessusTest, SansContactLeModeleVaALaSocieteEtSansEmailSocieteDuCompteUtilisateur) {
  PairSmtp pair(PairSmtp::Mode::Clair, Dossier(QStringLiteral("smtp")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Smtp(pair);
  // With no company address the mail falls back on the user's account: the sender becomes MonEmail
  // and the name shown becomes Utilisateur.
  Principale::Public.DefinirTexte(QStringLiteral("EmailSociete"), QString());
  Executer("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu) VALUES ('Bienvenue', 0, 'Objet', "
           "'<p>#titrelong# #prenom# #nom#</p>')");
  // No contact given: the recipient is taken from the company, and its NomContact "Martin Sophie"
  // comes out as Sophie Martin, in the header as in the body.
  const qint64 num = Tache(7, Mail(4, QStringLiteral("Bienvenue")), kMaintenant);
  ExecuterTaches();
  EXPECT_TRUE(Detail(num).endsWith(kFait));
  ASSERT_EQ(pair.Enveloppes().size(), 1);
  EXPECT_EQ(pair.Enveloppes()[0][QStringLiteral("mail_from")].toString(), QStringLiteral("j@acme.fr"));
  const QJsonObject entetes = pair.Message(0)[QStringLiteral("entetes")].toObject();
  EXPECT_TRUE(entetes[QStringLiteral("from")].toArray().first().toString().contains(QStringLiteral("jdurand")));
  EXPECT_TRUE(entetes[QStringLiteral("to")].toArray().first().toString().contains(QStringLiteral("Sophie Martin")));
  QString html;
  for (const auto& partie : pair.Message(0)[QStringLiteral("parties")].toArray())
    if (partie.toObject()[QStringLiteral("type")].toString() == u"text/html") html = partie.toObject()[QStringLiteral("texte")].toString();
  EXPECT_TRUE(html.contains(QStringLiteral("Madame Sophie Martin"))) << html.toStdString();
}

TEST_F(ProcessusTest, LesIssuesDUneTacheDEnvoi) {
  int port = 0;
  {
    // This peer lives only inside the block. It lends a port number that really was free, and
    // nobody answers there when the task runs.
    PairSmtp arrete(PairSmtp::Mode::Clair, Dossier(QStringLiteral("arrete")));
    ASSERT_TRUE(arrete.Pret()) << arrete.Erreur().toStdString();
    port = arrete.Port();
  }
  // The settings are filled by hand, as the peer that the Smtp helper wants no longer exists.
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("localhost"));
  Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), QString::number(port));
  Principale::Perso.DefinirTexte(QStringLiteral("CDOAuth"), QStringLiteral("0"));
  Executer("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu) VALUES ('Bienvenue', 0, 'Objet', '<p>x</p>')");
  const qint64 sansModele = Tache(7, Mail(4, QStringLiteral("Absent")), kMaintenant);
  const qint64 pairArrete = Tache(7, Mail(4, QStringLiteral("Bienvenue")), kMaintenant);
  ExecuterTaches();
  // The missing model is named in the result line, which tells it apart from a failure to send.
  EXPECT_TRUE(Detail(sansModele).endsWith(U("\r\nTâche exécutée avec erreur (Modele manquant) le 13/03/2026 10:15:00")));
  EXPECT_TRUE(Detail(pairArrete).endsWith(kErreur));
  // Done, even in error: never tried again.
  const QString avant = Detail(pairArrete);
  ExecuterTaches();
  EXPECT_EQ(Detail(pairArrete), avant);
}

// Having no server is a missing setting and not a failed sending, so the mail keeps its text and
// can go later. The category task after it is still done: one waiting task does not hold back the
// others.
TEST_F(ProcessusTest, SansServeurSmtpLEnvoiAttendEtLeResteSeFait) {
  Executer("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu) VALUES ('Bienvenue', 0, 'Objet', '<p>x</p>')");
  const qint64 mail = Tache(7, Mail(4, QStringLiteral("Bienvenue")), kMaintenant);
  const qint64 categorie = Tache(7, Mail(5, QStringLiteral("CLIENTS")), kMaintenant);
  ExecuterTaches();
  EXPECT_EQ(Detail(mail), Mail(4, QStringLiteral("Bienvenue")));
  EXPECT_TRUE(Detail(categorie).endsWith(kFait));

  // With the box ticked nothing is carried out, not even a category move that needs no server.
  Principale::Perso.DefinirCoche(QStringLiteral("NePasExecuterProcessus"), 1);
  const qint64 autre = Tache(8, Mail(5, QStringLiteral("CLIENTS")), kMaintenant);
  ExecuterTaches();
  EXPECT_EQ(Detail(autre), Mail(5, QStringLiteral("CLIENTS")));
  EXPECT_EQ(Categorie(8), QStringLiteral("PROSPECTS"));
}

TEST_F(ProcessusTest, LaTraceDuFondEtLeDernierEtatDuStatut) {
  Principale::LigneDeCommande = QStringLiteral("Auto");
  Tache(7, Mail(5, QStringLiteral("CLIENTS")), kMaintenant);
  ExecuterTaches();
  EXPECT_TRUE(Fichiers::LireFichier(TraceProcessus::Fichier()).endsWith(U("13/03/2026 10:15:00 : processus Exec tâches")));
  // In the background instance the status line receives nothing and the trace file takes its
  // place, while the task itself is done as usual.
  EXPECT_TRUE(bas->infos.isEmpty());
  EXPECT_EQ(Categorie(7), QStringLiteral("CLIENTS"));
}

// Two workstations running the tasks of one file at the same moment: the
// customer gets one mail, the task one result line.
TEST_F(ProcessusTest, DeuxPostesNExecutentQuUneFoisLaMemeTache) {
  PairSmtp pair(PairSmtp::Mode::Clair, Dossier(QStringLiteral("smtp")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Executer("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu) VALUES ('Bienvenue', 0, 'Objet', '<p>x</p>')");
  const qint64 num = Tache(7, Mail(4, QStringLiteral("Bienvenue"), 42), kMaintenant);
  // The test's own connection is closed first, so that it takes no part in the contest between the
  // two processes over the database.
  FermerConnexion();
  EcrivainsSimultanes postes;
  const QString outil = QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_taches");
  // The other processes share nothing of this one's memory: the database folder, the peer's port
  // and the frozen time have to be handed over, or their clock would put the task outside its
  // window.
  const QStringList arguments{Principale::Chemin, pair.PortTexte(), kMaintenant.toString(Qt::ISODate)};
  ASSERT_TRUE(postes.Demarrer(outil, {arguments, arguments}));
  // Both processes are started first and released together, so that they really reach for the same
  // task at the same moment.
  ASSERT_TRUE(postes.LacherEtAttendre());
  EXPECT_EQ(pair.Enveloppes().size(), 1);
  // The peer proves that one mail left, this count that one process alone recorded a result.
  EXPECT_EQ(Detail(num).count(QStringLiteral("Tâche exécutée")), 1) << Detail(num).toStdString();
  EXPECT_TRUE(Detail(num).endsWith(kFait));
}

// The background round, a process of its own, moves a company into another
// category: the running program's company tree shows it there once its
// timer reads the change signal the round left beside the database.
TEST_F(ProcessusTest, LaTourneeDeFondDeplaceUneSocieteEtLArbreLeMontre) {
  // Unlike the category test above, this one loads the real company screen, to check what the user
  // would see.
  EnregistrerFenetresSocietes();
  auto* ecran = qobject_cast<FormProspect*>(Fenetres::Charger(NomsSocietes::FormProspect::Nom));
  ASSERT_NE(ecran, nullptr);
  ecran->DefinirRegroupement(QStringLiteral("Categorie"));
  ecran->InitListe();
  const auto groupe = [ecran](const QString& nom) {
    // The top-level node under which the company's name stands.
    QTreeWidget* arbre = ecran->Liste();
    for (int i = 0; i < arbre->topLevelItemCount(); ++i) {
      QTreeWidgetItem* haut = arbre->topLevelItem(i);
      // A walk down the branch with a list used as a stack, so the company is found at whatever
      // depth it stands.
      QList<QTreeWidgetItem*> pile{haut};
      while (!pile.isEmpty()) {
        QTreeWidgetItem* noeud = pile.takeLast();
        // The top node is passed over: a group whose own title held the name would otherwise be
        // taken for the company.
        if (noeud != haut && noeud->text(0).contains(nom)) return haut->text(0);
        for (int j = 0; j < noeud->childCount(); ++j) pile << noeud->child(j);
      }
    }
    // An empty text if the company is nowhere in the tree; the startsWith checks then fail.
    return QString();
  };
  // The groups unfold their companies when shown.
  for (int i = 0; i < ecran->Liste()->topLevelItemCount(); ++i) ecran->Liste()->topLevelItem(i)->setExpanded(true);
  QCoreApplication::processEvents();
  // The starting point is checked too, otherwise a tree that showed CLIENTS from the start would
  // pass the test.
  ASSERT_TRUE(groupe(QStringLiteral("Zèbre")).startsWith(QStringLiteral("PROSPECTS"))) << qPrintable(groupe(QStringLiteral("Zèbre")));
  Tache(8, U("Processus (PRC1) (TRC5)\r\nPassage du contact dans la catégorie >:CLIENTS"), kMaintenant);
  FermerConnexion();
  QProcess tournee;
  // The port is a mere filler, as the only task due is a category move and no mail is sent. "Auto"
  // makes the process behave as the background instance.
  tournee.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_taches"),
                {Principale::Chemin, QStringLiteral("1"), kMaintenant.toString(Qt::ISODate), QStringLiteral("Auto")});
  ASSERT_TRUE(tournee.waitForReadyRead(30000));
  // The tool says "pret" once it is set up, then waits for a line: the newline written next lets
  // it start.
  ASSERT_EQ(tournee.readLine().trimmed(), QByteArray("pret"));
  tournee.write("\n");
  ASSERT_TRUE(tournee.waitForFinished(60000));
  ASSERT_EQ(tournee.exitCode(), 0) << tournee.readAllStandardError().constData();
  EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT Categorie FROM Societes WHERE Num = 8")).valeur.toString(), QStringLiteral("CLIENTS"));
  // The round has ended and its signal is still there: the move is in the database, but this
  // program has not been told yet.
  EXPECT_TRUE(QFile::exists(Principale::Chemin + QStringLiteral("/maj.txt")));
  // One tick of the running program's timer.
  VerifierMajBase();
  // Several rounds, because handling one event may queue another that one pass would leave behind.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  // Opened again, since a refreshed tree may hold new groups that are still folded and have not
  // filled in their companies.
  for (int i = 0; i < ecran->Liste()->topLevelItemCount(); ++i) ecran->Liste()->topLevelItem(i)->setExpanded(true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(groupe(QStringLiteral("Zèbre")).startsWith(QStringLiteral("CLIENTS"))) << qPrintable(groupe(QStringLiteral("Zèbre")));
  // The tick consumed the signal, so the next one will not refresh the tree again for the same
  // change.
  EXPECT_FALSE(QFile::exists(Principale::Chemin + QStringLiteral("/maj.txt")));
  // The real screens are closed while the database and the settings of the test are still in
  // place.
  Fenetres::DechargerTout();
}

}  // namespace

#include "TestModProcessus.moc"
