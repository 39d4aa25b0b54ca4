// The import of the desktop mail program's mails into the inbox, on the
// in-memory Outlook filled from .eml files: the window of days, the copy of
// each mail, its attachments, the folder chosen, progress and end.

#include "BaseTest.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/TraceProcessus.h"
#include "import/NomsImport.h"
#include "mail/NomsMail.h"
#include "platform/outlook/OutlookMemoire.h"
#include "shell/NomsShell.h"
#include "sync/ModOutlook.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

// The mail store's screen, keeping what it is handed.
class TemoinRecupMails : public QWidget {
  Q_OBJECT

 public:
  // Filled in step with origines: AnalyserDonnees appends to both, so index i of one list goes
  // with index i of the other.
  QList<MessageRecu> recus;
  QStringList origines;
  // Counts the calls rather than noting that one came, so a test can tell one filing at the end of
  // an import from one filing per mail.
  int classements = 0;

 public Q_SLOTS:
  void AnalyserDonnees(const MessageRecu& message, const QString& origine) {
    recus << message;
    origines << origine;
  }
  void MAJbaseCourrier() { ++classements; }
};

// The splash and the assistant, keeping the texts of their caption.
class TemoinAccueil : public QWidget {
  Q_OBJECT

 public:
  QStringList infos;

 public Q_SLOTS:
  void DefinirInfo(const QString& texte) { infos << texte; }
};

class TemoinAssistant : public QWidget {
  Q_OBJECT

 public:
  TemoinAssistant() {
    info = new QLineEdit(this);
    info->setObjectName(QStringLiteral("Info"));
    // textChanged is emitted when the text differs from the one shown, so the same caption set
    // twice in a row is recorded once. The starting empty text is not recorded.
    connect(info, &QLineEdit::textChanged, this, [this](const QString& texte) { infos << texte; });
  }
  QLineEdit* info;
  QStringList infos;
  QList<QList<int>> sources;

 public Q_SLOTS:
  // Keeps the three arguments together as one entry, so a test can compare a whole call at once,
  // such as {-1, 5, 840} after an import.
  void PreparerSource(int source, int cadre, int gauche) { sources << QList<int>{source, cadre, gauche}; }
};

namespace {

using namespace Outlook;

// Gives each test a fixed clock, an Outlook held in memory, a scripted answerer for message boxes
// and three witness windows. A test fills the mailbox with Mail(), runs RecupererMailsOutlook,
// then reads what the witnesses kept.
class ImportMailsOutlookTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // The program's folder of this test alone: the NoEmails.txt marker of
    // one test must not reach the tests run at the same time by others.
    Principale::CheminInitial = Dossier(QStringLiteral("installation"));
    // The import window is counted back from this clock. Le() builds dates in the same month, so
    // the expected days can be worked out by hand: three days back from the 10th is the 7th.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 10), QTime(18, 0)));
    // The fixture keeps its own share of the object it hands over, so a test can go on adding
    // mails, planning failures and reading the calls while the import uses it.
    outlook = std::make_shared<OutlookMemoire>();
    DefinirPasserelleOutlook(outlook);
    repondeur = RepondeurScripte::Installer();
    // The factory notes the window it makes in the fixture. A pointer that is still null therefore
    // shows that the import did not open that window, which several tests check with EXPECT_FALSE.
    Fenetres::Enregistrer(QString::fromLatin1(NomsMail::FormRecupMails::Nom), [this] { return recup = new TemoinRecupMails; });
    Fenetres::Enregistrer(QString::fromLatin1(NomsShell::Accueil::Nom), [this] { return accueil = new TemoinAccueil; });
    Fenetres::Enregistrer(QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom),
                          [this] { return assistant = new TemoinAssistant; });
    // Mail() opens its files in this folder, and QFile does not create missing folders, so it has
    // to exist before the first mail is written.
    QDir().mkpath(Principale::Chemin + QStringLiteral("/fixtures"));
  }
  // Undoes the global state set by SetUp and by the tests. The command line matters too: a
  // leftover "Auto" would put a later test in the same process into the background mode, where the
  // end message and the boxes are absent.
  void TearDown() override {
    Fenetres::DechargerTout();
    DefinirRepondeur(nullptr);
    DefinirPasserelleOutlook(nullptr);
    Principale::LigneDeCommande.clear();
    BaseTest::TearDown();
  }

  // An .eml file of the folder, sent at that time.
  QString Mail(const QDateTime& envoye, const QString& sujet, const QString& entetes = QString(),
               const QString& corps = QStringLiteral("Bonjour,\r\nà bientôt.\r\n"), const Outlook::Dossier* dossier = nullptr) {
    const QString chemin = Principale::Chemin + QStringLiteral("/fixtures/%1.eml").arg(++m_mails);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QString texte = QStringLiteral("Message-ID: <%1@client.fr>\r\nDate: %2\r\n").arg(m_mails).arg(envoye.toString(Qt::RFC2822Date));
    // The default sender is left out when the caller brings its own From, otherwise the mail would
    // hold two. Only the text "From:" is looked for, so the caller must spell it that way.
    if (!entetes.contains(QStringLiteral("From:"))) texte += QStringLiteral("From: Jean Dupont <jean@client.fr>\r\n");
    texte += QStringLiteral("To: Marie <marie@brennix.test>\r\nSubject: ") + sujet + QStringLiteral("\r\n") + entetes +
             QStringLiteral("MIME-Version: 1.0\r\n");
    // A multipart mail brings its own Content-Type with its boundary. Adding the plain text one as
    // well would give two contradictory types, and the parts might not be found.
    if (!entetes.contains(QStringLiteral("Content-Type")))
      texte += QStringLiteral("Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n");
    // The empty line ends the headers, so entetes must finish with a line break of its own and
    // must not hold an empty line, or the rest would be read as body.
    texte += QStringLiteral("\r\n") + corps;
    f.write(texte.toUtf8());
    f.close();
    // Without a folder the mail goes to the inbox. The identifier returned is what
    // DefinirExpediteur needs to attach a contact card to this mail.
    return outlook->AjouterMail(chemin, envoye, dossier);
  }
  // Gives an empty list when the mail store's screen was not opened, so a cancelled import can be
  // compared with {} without touching a null pointer.
  QStringList Sujets() {
    QStringList sujets;
    if (recup)
      for (const MessageRecu& m : recup->recus) sujets << m.Sujet();
    return sujets;
  }

  std::shared_ptr<OutlookMemoire> outlook;
  std::shared_ptr<RepondeurScripte> repondeur;
  // These three pointers do not own the windows. After Fenetres::DechargerTout() they must be
  // reset before being read again, as the folder test does between its cases.
  TemoinRecupMails* recup = nullptr;
  TemoinAccueil* accueil = nullptr;
  TemoinAssistant* assistant = nullptr;
  int m_mails = 0;
};

QDateTime Le(int jour, QTime heure = QTime(9, 30)) { return QDateTime(QDate(2026, 3, jour), heure); }

// Every mail is sent at midnight to try both ends of the window. With the clock on the 10th and
// three days asked, the 7th at 00:00 is kept and the 6th is not, which makes four days. The 11th
// and 12th lie after today and are left out as well.
TEST_F(ImportMailsOutlookTest, TroisJoursLeDixImportentDuSeptAuDix) {
  // Newest first, as the folder is read.
  for (const int jour : {12, 11, 10, 9, 8, 7, 6, 1}) Mail(Le(jour, QTime(0, 0)), QStringLiteral("Mail du %1").arg(jour));
  RecupererMailsOutlook(3, QStringLiteral("defaut"));
  ASSERT_TRUE(recup);
  EXPECT_EQ(Sujets(), (QStringList{QStringLiteral("Mail du 10"), QStringLiteral("Mail du 9"), QStringLiteral("Mail du 8"),
                                   QStringLiteral("Mail du 7")}));
  EXPECT_EQ(recup->origines, QStringList(4, QStringLiteral("Outlook")));
  // One call for four mails: the filing follows the whole batch, not each mail.
  EXPECT_EQ(recup->classements, 1);
  // A midnight mail keeps its own date and time.
  EXPECT_EQ(recup->recus.first().Date(), Le(10, QTime(0, 0)));
}

// Reading goes from the newest mail down, so a long run of mails before the window means that
// nothing useful is left. The import gives up instead of walking through the whole mailbox.
TEST_F(ImportMailsOutlookTest, PlusDeVingtCinqVieuxMailsArretentLaLecture) {
  Mail(Le(9), QStringLiteral("Récent"));
  // Each mail is one minute older than the one before, which keeps the folder in newest-first
  // order.
  for (int i = 0; i < 30; ++i) Mail(QDateTime(QDate(2026, 2, 1), QTime(8, 0)).addSecs(-60 * i), QStringLiteral("Vieux"));
  RecupererMailsOutlook(3, QStringLiteral("defaut"));
  EXPECT_EQ(Sujets(), QStringList{QStringLiteral("Récent")});
  // One recent mail and 26 old ones: 25 old mails are tolerated and the 26th ends the reading, so
  // four of the thirty are not read.
  EXPECT_EQ(outlook->MailsLus(), 27);
}

// The From header has a name but an empty address, so the address can only come from the contact
// card. The name is taken from the card too, as "LastName, FirstName", and replaces "Service
// Achats".
TEST_F(ImportMailsOutlookTest, LaCopieGardeSesChampsEtTrouveLExpediteurParSaFiche) {
  const QString id = Mail(Le(9), QStringLiteral("Réponse à « l'offre »"),
                          QStringLiteral("From: Service Achats <>\r\nCc: Paul <paul@client.fr>, zoe@client.fr\r\n"
                                         "Bcc: direction@brennix.test\r\n"));
  Contact fiche;
  fiche.proprietes.insert(QStringLiteral("LastName"), QStringLiteral("Lefèvre"));
  fiche.proprietes.insert(QStringLiteral("FirstName"), QStringLiteral("Éloïse"));
  // Only the second address of the card is filled, so the search must not stop at a first one that
  // is missing.
  fiche.proprietes.insert(QStringLiteral("Email2Address"), QStringLiteral("eloise@client.fr"));
  outlook->DefinirExpediteur(id, fiche);
  // Sent at 8:00, before the 9:30 of the other mail, so it is read second and is found at index 1
  // below.
  Mail(Le(9, QTime(8, 0)), QStringLiteral("Sans fiche"), QStringLiteral("From: Inconnu <>\r\n"));
  RecupererMailsOutlook(3, QStringLiteral("defaut"));
  ASSERT_TRUE(recup);
  ASSERT_EQ(recup->recus.size(), 2);
  const MessageRecu& m = recup->recus.first();
  EXPECT_EQ(m.Sujet(), QStringLiteral("Réponse à « l'offre »"));
  EXPECT_EQ(m.AdresseExpediteur(), QStringLiteral("eloise@client.fr"));
  EXPECT_EQ(m.NomExpediteur(), QStringLiteral("Lefèvre, Éloïse"));
  EXPECT_EQ(m.NomDestinataire(), QStringLiteral("Marie"));
  EXPECT_EQ(m.TexteCorps(), QStringLiteral("Bonjour,\r\nà bientôt.\r\n"));
  EXPECT_EQ(m.Date(), Le(9));
  EXPECT_TRUE(m.Entetes().contains(QStringLiteral("Cc: Paul <paul@client.fr>, zoe@client.fr"))) << qPrintable(m.Entetes());
  EXPECT_TRUE(m.Entetes().contains(QStringLiteral("Bcc: direction@brennix.test"))) << qPrintable(m.Entetes());
  // No card: no address.
  EXPECT_EQ(recup->recus.at(1).AdresseExpediteur(), QString());
}

// The four attachments cover a name used twice, a name that climbs to the parent folder and a name
// that is nothing but "..". None of them may decide where a file is written.
TEST_F(ImportMailsOutlookTest, LesPiecesJointesSontJointesSansToucherAuxFichiersDuDossier) {
  const QString corps = QStringLiteral(
      "--sep\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nVoir pièces.\r\n"
      "--sep\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=\"devis.txt\"\r\n\r\npremier\r\n"
      "--sep\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=\"devis.txt\"\r\n\r\nsecond\r\n"
      "--sep\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=\"../x\"\r\n\r\nremonte\r\n"
      "--sep\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=\"..\"\r\n\r\npoints\r\n"
      "--sep--\r\n");
  Mail(Le(9), QStringLiteral("Pièces"), QStringLiteral("Content-Type: multipart/mixed; boundary=\"sep\"\r\n"), corps);
  QDir emails(Chemins::DossierEmails());
  emails.mkpath(QStringLiteral("."));
  // This file has the same name as the first two attachments, so an import that staged them
  // directly in this folder would overwrite it. It is read again at the end.
  QFile garde(emails.filePath(QStringLiteral("devis.txt")));
  ASSERT_TRUE(garde.open(QIODevice::WriteOnly));
  garde.write("le fichier de l'inbox");
  garde.close();
  RecupererMailsOutlook(3, QStringLiteral("defaut"));
  ASSERT_TRUE(recup);
  ASSERT_EQ(recup->recus.size(), 1);
  const MessageRecu& m = recup->recus.first();
  // The attachment accessors used below count from 1, so the number is asserted first.
  ASSERT_EQ(m.NombrePiecesJointes(), 4);
  const QStringList noms{m.NomPieceJointe(1), m.NomPieceJointe(2), m.NomPieceJointe(3), m.NomPieceJointe(4)};
  // The two "devis.txt" keep their shared name, since the contents are held apart. "../x" is cut
  // down to its last part, "x". ".." leaves no usable name, so one is built from the position of
  // the attachment, here 4.
  EXPECT_EQ(noms, (QStringList{QStringLiteral("devis.txt"), QStringLiteral("devis.txt"), QStringLiteral("x"),
                               QStringLiteral("piece-jointe-4")}));
  EXPECT_EQ(m.ContenuPieceJointe(1), "premier");
  EXPECT_EQ(m.ContenuPieceJointe(2), "second");
  EXPECT_EQ(m.ContenuPieceJointe(3), "remonte");
  // The duplicate and awkward names are handled silently: no message box is shown for them.
  EXPECT_TRUE(repondeur->Questions().isEmpty());
  // The inbox's own file is as it was, and nothing staged is left.
  ASSERT_TRUE(garde.open(QIODevice::ReadOnly));
  EXPECT_EQ(garde.readAll(), "le fichier de l'inbox");
  EXPECT_EQ(emails.entryList(QDir::Files), QStringList{QStringLiteral("devis.txt")});
  EXPECT_FALSE(QFileInfo::exists(Principale::Chemin + QStringLiteral("/x")));
}

// A mail rebuilt for its attachments is still the same message: its
// Message-ID stays, and each attachment keeps its type (a PDF sent as such,
// or named so under a generic type).
TEST_F(ImportMailsOutlookTest, LaCopieGardeSonMessageIdEtLeTypeDesPieces) {
  const QString corps = QStringLiteral(
      "--sep\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nVoir pièces.\r\n"
      "--sep\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"devis.pdf\"\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n"
      "--sep\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"tarif.pdf\"\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n"
      "--sep\r\nContent-Type: image/png\r\nContent-Disposition: attachment; filename=\"plan\"\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=\r\n"
      "--sep--\r\n");
  Mail(Le(9), QStringLiteral("Devis"), QStringLiteral("Content-Type: multipart/mixed; boundary=\"sep\"\r\n"), corps);
  RecupererMailsOutlook(3, QStringLiteral("defaut"));
  ASSERT_TRUE(recup);
  ASSERT_EQ(recup->recus.size(), 1);
  // Latin-1 maps every byte to one character, so the raw mail can be searched whatever its
  // encoding. The patterns below are plain ASCII.
  const QString brut = QString::fromLatin1(recup->recus.first().Brut());
  EXPECT_TRUE(brut.contains(QStringLiteral("Message-Id: <1@client.fr>"), Qt::CaseInsensitive)) << qPrintable(brut);
  // The first capture is the type, the second the name, with or without an opening quote. The text
  // part has no name parameter, so it does not match and the list holds the attachments alone.
  const QRegularExpression pieces(QStringLiteral("Content-Type: ([a-z]+/[a-z-]+); name=\"?([a-z.]+)"),
                                  QRegularExpression::CaseInsensitiveOption);
  QStringList types;
  for (auto m = pieces.globalMatch(brut); m.hasNext();) {
    const auto trouve = m.next();
    // Puts the name before the type, as in "tarif.pdf=application/pdf". That file was sent as
    // application/octet-stream and gets its type from its extension, while "plan" has no extension
    // and keeps the image/png it was sent with.
    types << trouve.captured(2) + u'=' + trouve.captured(1).toLower();
  }
  EXPECT_EQ(types, (QStringList{QStringLiteral("devis.pdf=application/pdf"), QStringLiteral("tarif.pdf=application/pdf"),
                                QStringLiteral("plan=image/png")}))
      << qPrintable(brut);
}

TEST_F(ImportMailsOutlookTest, UnePieceQuiNePeutEtreEnregistreeEstSignaleeEtLeMailCopie) {
  const QString corps = QStringLiteral(
      "--sep\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nVoir pièce.\r\n"
      "--sep\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=\"a.txt\"\r\n\r\nA\r\n--sep--\r\n");
  Mail(Le(9), QStringLiteral("Pièce"), QStringLiteral("Content-Type: multipart/mixed; boundary=\"sep\"\r\n"), corps);
  // Open, inbox, listing, then the attachment's saving fails.
  outlook->EchouerAppel(4, {-2147024891, QStringLiteral("Accès refusé"), false});
  RecupererMailsOutlook(3, QStringLiteral("defaut"));
  ASSERT_TRUE(recup);
  ASSERT_EQ(recup->recus.size(), 1);
  // The mail is handed over without the attachment that failed. Losing one file does not lose the
  // message, and the user is told once.
  EXPECT_EQ(recup->recus.first().NombrePiecesJointes(), 0);
  EXPECT_EQ(repondeur->Textes(), QStringList{QStringLiteral("erreur ajout pj")});
}

TEST_F(ImportMailsOutlookTest, LeDossierSelonLeTexte) {
  struct Cas {
    QString dossier;
    // Has three states: no value means that the picker must not open, true that it opens and
    // Archives is chosen, false that it opens and is cancelled.
    std::optional<bool> choix;  // nullopt: no picker; false: cancelled
    QStringList sujets;
  };
  // Archives sits under the inbox and both mails have the same date, so the folder alone decides
  // which subject is expected.
  const Outlook::Dossier archives = outlook->AjouterDossier(outlook->BoiteDeReception().Valeur(), QStringLiteral("Archives"),
                                                   QStringLiteral("IPM.Note"));
  Mail(Le(9), QStringLiteral("Dans la boîte"));
  Mail(Le(9), QStringLiteral("Archivé"), QString(), QStringLiteral("x\r\n"), &archives);
  // The inbox label, "defaut" and an empty text lead straight to the inbox. Any other text here
  // opens the picker, even "Archives", which names an existing folder, and even the inbox label
  // followed by one space.
  const Cas cas[] = {
      {QStringLiteral("Boîte de réception"), std::nullopt, {QStringLiteral("Dans la boîte")}},
      {QStringLiteral("defaut"), std::nullopt, {QStringLiteral("Dans la boîte")}},
      {QString(), std::nullopt, {QStringLiteral("Dans la boîte")}},  // the main window not shown
      {QStringLiteral("Archives"), true, {QStringLiteral("Archivé")}},
      {QStringLiteral("Boîte de réception "), false, {}},
  };
  for (const Cas& c : cas) {
    // A choice is planned only when the picker is expected. The inner empty optional stands for a
    // cancelled picker, not for a missing plan.
    if (c.choix) outlook->PrevoirChoix(*c.choix ? std::optional<Outlook::Dossier>(archives) : std::nullopt);
    // The list of calls grows over all the cases. Looking from this position on keeps a picker
    // opened by an earlier case out of the check.
    const qsizetype avant = outlook->Appels().size();
    RecupererMailsOutlook(3, c.dossier);
    EXPECT_EQ(Sujets(), c.sujets) << qPrintable(c.dossier);
    EXPECT_EQ(outlook->Appels().mid(avant).contains(QStringLiteral("ChoisirDossier")), c.choix.has_value()) << qPrintable(c.dossier);
    // The end on the assistant, mails or not.
    ASSERT_TRUE(assistant);
    EXPECT_EQ(assistant->info->text(), QStringLiteral("Intégration terminée"));
    EXPECT_EQ(assistant->sources.last(), (QList<int>{-1, 5, 840}));
    // Closes the windows so that the next case gets new ones. The pointers are cleared with them,
    // because Sujets() depends on a null recup to report nothing after a cancelled choice.
    Fenetres::DechargerTout();
    recup = nullptr;
    assistant = nullptr;
  }
}

TEST_F(ImportMailsOutlookTest, LaProgressionSurLAccueilOuSurLAssistant) {
  Mail(Le(10), QStringLiteral("Un"));
  Mail(Le(9), QStringLiteral("Deux"));
  // The window in front decides where progress is shown and with which words: "Récupération
  // Outlook" on the splash, "Récupération mails" on the assistant.
  Fenetres::AuPremierPlan(QString::fromLatin1(NomsShell::Accueil::Nom));
  RecupererMailsOutlook(3, QStringLiteral("defaut"));
  EXPECT_EQ(accueil->infos, (QStringList{QStringLiteral("Récupération Outlook 1/2"), QStringLiteral("Récupération Outlook 2/2")}));
  EXPECT_FALSE(assistant);  // under the splash: no end message
  Fenetres::DechargerTout();

  Fenetres::AuPremierPlan(QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom));
  RecupererMailsOutlook(3, QStringLiteral("defaut"));
  EXPECT_EQ(assistant->infos, (QStringList{QStringLiteral("Récupération mails 1/2"), QStringLiteral("Récupération mails 2/2"),
                                           QStringLiteral("Intégration terminée")}));
}

// Three ways to import nothing: the marker file stops silently, a missing Outlook shows a box, and
// the same error in background mode goes to the trace.
TEST_F(ImportMailsOutlookTest, RienQuandNoEmailsEstLaOuSansOutlook) {
  Mail(Le(9), QStringLiteral("Un"));
  QFile interrupteur(QDir(Principale::CheminInitial).filePath(QStringLiteral("NoEmails.txt")));
  ASSERT_TRUE(interrupteur.open(QIODevice::WriteOnly));
  // The file stays empty: its presence is enough to switch the import off.
  interrupteur.close();
  RecupererMailsOutlook(3, QStringLiteral("defaut"));
  // The marker is looked at before Outlook is, so the gateway receives no call at all.
  EXPECT_TRUE(outlook->Appels().isEmpty());
  EXPECT_FALSE(recup);
  EXPECT_FALSE(assistant);
  // Left in place, the marker would stop the next import before it could notice that Outlook is
  // missing.
  ASSERT_TRUE(interrupteur.remove());

  DefinirPasserelleOutlook(nullptr);
  RecupererMailsOutlook(3, QStringLiteral("defaut"));
  EXPECT_EQ(repondeur->Questions().size(), 1);
  EXPECT_EQ(repondeur->Questions().first().texte, QStringLiteral("Erreur GET objet : 429\nOutlook n'est pas disponible sur ce poste"));
  EXPECT_EQ(repondeur->Questions().first().style, 16);
  EXPECT_FALSE(assistant);

  Principale::LigneDeCommande = QStringLiteral("Auto");
  RecupererMailsOutlook(1, QStringLiteral("defaut"));
  // Still the one box of the previous call: with "Auto" nobody is there to answer, so the error is
  // written to the trace instead, stamped with the fixed clock.
  EXPECT_EQ(repondeur->Questions().size(), 1);
  QFile trace(TraceProcessus::Fichier());
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(trace.readAll())
                  .contains(QStringLiteral("10/03/2026 18:00:00 : Erreur Outlook Outlook n'est pas disponible sur ce poste")));
}

TEST_F(ImportMailsOutlookTest, DansLInstanceDeFondNiMessageDeFinNiBoite) {
  Mail(Le(9), QStringLiteral("Un"));
  Principale::LigneDeCommande = QStringLiteral("Auto");
  RecupererMailsOutlook(1, QStringLiteral("defaut"));
  // The background run still delivers the mails. Only what is meant for a user, the assistant's
  // end message and the boxes, is left out.
  EXPECT_EQ(Sujets(), QStringList{QStringLiteral("Un")});
  EXPECT_FALSE(assistant);
  EXPECT_TRUE(repondeur->Questions().isEmpty());
}

}  // namespace

#include "TestImportMailsOutlook.moc"
