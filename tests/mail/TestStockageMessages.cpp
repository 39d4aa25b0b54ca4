// The message store: what a received mail leaves in Messages, in the trace
// file and in PJ/Emails, on a real database file.

#include "CourrielTest.h"
#include "EnvironnementTest.h"
#include "core/Fichiers.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraceProcessus.h"
#include "mail/FormRecupMails.h"
#include "mail/StockageMessages.h"
#include "sync/ModOutlook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include "platform/outlook/OutlookMemoire.h"

#include <gtest/gtest.h>

namespace {

// Noon is the fixed present that the date cases are worked from: counted in whole days, 4 February
// is 35 days before it and is accepted, 3 February is refused, and 13 March at 23:59 is the latest
// date accepted.
const QDateTime kMaintenant(QDate(2026, 3, 11), QTime(12, 0));

// Every test starts on a new database with the folder for raw mails in place, the clock fixed and
// Marie as the user. Stocker passes a built mail to AnalyserDonnees, and the reading helpers then
// look at what it left: rows, trace lines, error logs. Nothing is faked between the two, so a test
// sees the same traces as the program would leave.
class StockageTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    QDir().mkpath(Chemins::DossierEmails());
    Horloge::Fixer(kMaintenant);
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Marie"));
    Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("marie@brennix.test"));
    base = OuvrirBase();
    ASSERT_TRUE(base);
  }

  // The default date lies the day before kMaintenant, well inside the accepted window. Tests that
  // store several mails give each its own messageId, since two mails of the same second and key
  // count as duplicates.
  static CourrielTest Courriel(const QDateTime& date = QDateTime(QDate(2026, 3, 10), QTime(9, 30, 15))) {
    CourrielTest c;
    c.date = date;
    return c;
  }
  // A size of 0 leaves the store to measure the mail itself: Longueur then holds the length of the
  // text, as the test of the shortened contents checks.
  static void Stocker(const CourrielTest& c, const QString& origine = {}, qint32 taille = 0) {
    AnalyserDonnees(c.Message(), origine, taille);
  }
  // Through the shared connection as it is now: the filing that the desktop
  // mail import runs closes it.
  int Lignes() {
    base = OuvrirBase();
    return base->Valeur(QStringLiteral("SELECT count(*) FROM Messages")).valeur.toInt();
  }
  // The highest Num is the latest insertion. If the last mail was refused, this gives the row of
  // the mail before it, so a test that may meet a refusal has to check Lignes() first.
  Enregistrements Dernier() {
    base = OuvrirBase();
    return base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Messages ORDER BY Num DESC LIMIT 1"));
  }
  QString Champ(const char* nom) { return Dernier().Texte(QLatin1String(nom)); }
  // A trace file that does not exist yet counts as no lines. Empty parts are skipped so that the
  // line break ending the file does not count as one more entry.
  QStringList Trace() {
    QFile f(TraceProcessus::Fichier());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Fichiers::DecoderTexte(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }
  // Joins every log file, whatever its name, so a test can look for a message without knowing
  // which file took it.
  QString JournalErreurs() {
    QString tout;
    const QDir dossier(Temporaire(QStringLiteral("BXLog")));
    for (const QString& nom : dossier.entryList(QDir::Files)) {
      QFile f(dossier.filePath(nom));
      if (f.open(QIODevice::ReadOnly)) tout += Fichiers::DecoderTexte(f.readAll());
    }
    return tout;
  }

  // Holds the database open as long as it is set: a test that hands the file over to another
  // connection or process has to reset it as well as call FermerConnexion().
  std::shared_ptr<Base> base;
};

}  // namespace

// Both edges of the window are tried from each side, and each refused date must leave neither a
// row nor a trace line.
TEST_F(StockageTest, FenetreDesDates) {
  const struct {
    QDateTime date;
    bool stocke;
  } cas[] = {
      {QDateTime(QDate(2026, 2, 11), QTime(8, 0)), true},   {QDateTime(QDate(2026, 2, 4), QTime(10, 0)), true},
      {QDateTime(QDate(2026, 2, 3), QTime(23, 59)), false}, {QDateTime(QDate(2026, 3, 13), QTime(23, 59)), true},
      {QDateTime(QDate(2026, 3, 14), QTime(0, 0)), false},
  };
  int attendues = 0;
  for (const auto& c : cas) {
    CourrielTest courriel = Courriel(c.date);
    // The date serves as the key too, so no case can be dropped as a duplicate of another.
    courriel.messageId = c.date.toString(Qt::ISODate);
    const int traces = Trace().size();
    Stocker(courriel);
    // The flag adds 1 or 0, which makes this the running total of rows expected: 3 at the end of
    // the five cases.
    attendues += c.stocke;
    EXPECT_EQ(Lignes(), attendues) << c.date.toString().toStdString();
    EXPECT_EQ(Trace().size(), traces + (c.stocke ? 1 : 0)) << c.date.toString().toStdString();
  }
  // No date, or a date that cannot be read: nothing at all.
  CourrielTest sansDate = Courriel(QDateTime());
  Stocker(sansDate);
  CourrielTest illisible = Courriel(QDateTime());
  illisible.entetes << QStringLiteral("Date: hier soir");
  Stocker(illisible);
  EXPECT_EQ(Lignes(), attendues);
  EXPECT_EQ(Trace().size(), attendues);
}

// Brackets and percent signs vanish, a star becomes a space and an underscore a hyphen: "50%
// *urgent*_final" loses its %, and the star after the space gives the second space of "50  urgent
// -final". Double quotes become apostrophes in the row only; the trace keeps them.
TEST_F(StockageTest, SujetNettoyeEtTrace) {
  const struct {
    const char16_t* sujet;
    const char16_t* stocke;
    const char16_t* trace;
  } cas[] = {
      {u"RE: [Projet]_v2 *final* 10%", u"RE: Projet-v2  final  10", u"RE: Projet-v2  final  10"},
      {u"[Devis] 50% *urgent*_final", u"Devis 50  urgent -final", u"Devis 50  urgent -final"},
      {u"\"Devis\"", u"'Devis'", u"\"Devis\""},
      {u"", u"Sans objet", u"Sans objet"},
  };
  int n = 0;
  for (const auto& c : cas) {
    CourrielTest courriel = Courriel();
    courriel.sujet = QString::fromUtf16(c.sujet);
    courriel.messageId = QString::number(++n);
    Stocker(courriel);
    EXPECT_EQ(Champ("Sujet"), QString::fromUtf16(c.stocke));
    // The line opens with the fixed clock, not the mail's date, which comes after "RETR Email"
    // with the sender's name and the subject.
    EXPECT_EQ(Trace().constLast(), QStringLiteral("11/03/2026 12:00:00 : RETR Email 10/03/2026 09:30:15 Jean Dupont : ") +
                                       QString::fromUtf16(c.trace));
  }
  // The cleaned subject stops at 100 characters.
  EXPECT_EQ(NettoyerSujet(QString(150, u'a')), QString(100, u'a'));
}

// Trace() splits on CR LF, so a line break let through from the subject would count as a second
// entry. The text after the break must stay, but at the end of the single line.
TEST_F(StockageTest, NomEtSujetNeForgentPasDeLigneDeTrace) {
  CourrielTest courriel = Courriel();
  courriel.sujet = QStringLiteral("Devis réclamé\r\n19/12/2026 10:00:00 : Fin");
  courriel.de = QStringLiteral("Jéan \"Le\" Dupont <jean.dupont@client.fr>");
  Stocker(courriel);
  const QStringList trace = Trace();
  ASSERT_EQ(trace.size(), 1);
  EXPECT_TRUE(trace.constLast().endsWith(QStringLiteral("19/12/2026 10:00:00 : Fin"))) << trace.constLast().toStdString();
  EXPECT_TRUE(trace.constLast().contains(QStringLiteral("Jéan \"Le\" Dupont : Devis")));
  EXPECT_EQ(Champ("nomExpediteur"), QStringLiteral("Jéan 'Le' Dupont"));
}

TEST_F(StockageTest, ChaineDesTypes) {
  ASSERT_TRUE(base->Executer(
      QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email) VALUES (1, 'Connu', 'connu@client.fr')")));
  // Used only where the type must not be SPAM: in the returned mail, where A/R comes before the
  // spam header and body, and in the contact's letter.
  const QString spamCorps = QStringLiteral("Cliquez ici pour gagner");
  const struct {
    const char16_t* de;
    const char16_t* sujet;
    QStringList entetes;
    QString corps;
    const char* type;
  } cas[] = {
      {u"mailer-daemon@x.fr", u"Undelivered Mail Returned to Sender", {QStringLiteral("X-SpamTag: YES")}, spamCorps, "A/R"},
      {u"info@news.shop.fr", u"Soldes", {}, QStringLiteral("x"), "NEWS"},
      {u"paul@inconnu.fr", u"Bonjour", {QStringLiteral("X-SpamTag: YES")}, QStringLiteral("x"), "SPAM"},
      {u"paul@inconnu.fr", u"Bonjour", {QStringLiteral("X-SpamFlag: YES VIRUS")}, QStringLiteral("x"), "VIRUS"},
      {u"connu@client.fr", u"Tarif @ revoir", {QStringLiteral("X-SpamFlag: NO")}, QStringLiteral("x"), "SPAM"},
      {u"connu@client.fr", u"Prix SPAM", {}, QStringLiteral("x"), "SPAM"},
      {u"connu@client.fr", u"[SPAM] offre", {}, QStringLiteral("x"), "SPAM"},
      {u"connu@client.fr", u"SPAM offre", {}, QStringLiteral("x"), ""},
      {u"connu@client.fr", u"Lettre", {QStringLiteral("X-SpamTag: YES")}, spamCorps, ""},
      {u"paul@inconnu.fr", u"Candidature", {}, QStringLiteral("vu sur linkedin, voir http://cv.ru/"), ""},
  };
  // Serves as the key of each mail and as the number of rows expected after it.
  int n = 0;
  for (const auto& c : cas) {
    CourrielTest courriel = Courriel();
    courriel.de = QString::fromUtf16(c.de);
    courriel.sujet = QString::fromUtf16(c.sujet);
    courriel.entetes = c.entetes;
    courriel.texte = c.corps;
    courriel.messageId = QString::number(++n);
    Stocker(courriel);
    // Stops the test if the mail was not stored, because Champ would then read the type of the
    // case before.
    ASSERT_EQ(Lignes(), n);
    EXPECT_EQ(Champ("Type"), QLatin1String(c.type)) << QString::fromUtf16(c.sujet).toStdString();
  }
}

// A newsletter keeps at most 5000 characters, and the mark is added even when nothing was cut, as
// the twelve-character text shows. Mail from an ordinary sender is kept whole.
TEST_F(StockageTest, ContenuAbregeDesNewslettersEtDesSpams) {
  const QString long20000 = QString(20000, u'a');
  const struct {
    const char16_t* de;
    QString texte;
    QString contenu;
  } cas[] = {
      {u"info@news.shop.fr", QStringLiteral("Douze carac."), QStringLiteral("Douze carac. [...]")},
      {u"info@news.shop.fr", long20000, QString(5000, u'a') + QStringLiteral(" [...]")},
      {u"paul@inconnu.fr", long20000, long20000},
  };
  int n = 0;
  for (const auto& c : cas) {
    CourrielTest courriel = Courriel();
    courriel.de = QString::fromUtf16(c.de);
    courriel.texte = c.texte;
    courriel.messageId = QString::number(++n);
    Stocker(courriel);
    EXPECT_EQ(Champ("Contenu"), c.contenu);
    // The length is that of the text received, not of what was kept: 20000 for the long
    // newsletter, although Contenu holds only 5006 characters with its mark.
    EXPECT_EQ(Dernier().Entier(QStringLiteral("Longueur")), c.texte.size());
  }
}

// When a mail has both parts, the contents come from the HTML and the plain text is left out.
TEST_F(StockageTest, TexteDuHtmlPuisDuCorps) {
  CourrielTest html = Courriel();
  html.html = QStringLiteral("<html><body><p>Bonjour Marie</p></body></html>");
  html.texte = QStringLiteral("texte brut");
  Stocker(html);
  EXPECT_TRUE(Champ("Contenu").contains(QStringLiteral("Bonjour Marie"))) << Champ("Contenu").toStdString();
  EXPECT_FALSE(Champ("Contenu").contains(QStringLiteral("texte brut")));
}

// With the same second and key, sizes up to 11 apart are one message, in either direction: 1011
// and 989 match 1000, while 1012 makes a second row. The totals run 1, 2, 4, 5.
TEST_F(StockageTest, DoublonsALaSecondeEtAOnzeOctetsPres) {
  const struct {
    int premiere, seconde, lignes;
  } cas[] = {{1000, 1011, 1}, {1000, 989, 1}, {1000, 1012, 2}, {1000, 1000, 1}};
  int n = 0;
  int total = 0;
  for (const auto& c : cas) {
    CourrielTest courriel = Courriel();
    courriel.messageId = QString::number(++n);
    Stocker(courriel, {}, c.premiere);
    Stocker(courriel, {}, c.seconde);
    total += c.lignes;
    EXPECT_EQ(Lignes(), total) << c.premiere << " " << c.seconde;
  }
  // Another second, or another key: another message.
  CourrielTest autre = Courriel(QDateTime(QDate(2026, 3, 10), QTime(9, 30, 16)));
  // Takes the id of the last case again, and the same size, so that only the second of the date
  // tells the two mails apart.
  autre.messageId = QString::number(n);
  Stocker(autre, {}, 1000);
  EXPECT_EQ(Lignes(), total + 1);
}

TEST_F(StockageTest, ColonnesDeLInsertion) {
  CourrielTest courriel = Courriel();
  MessageRecu message = courriel.Message();
  // Longer than the IP column keeps: 60 characters go in and the first 50 are expected back.
  message.DefinirUidl(QString(60, u'u'));
  // An empty origin is stored as POP3, and a size given by the caller goes to Longueur in place of
  // the measured one.
  AnalyserDonnees(message, QString(), 4321);
  Enregistrements r = Dernier();
  EXPECT_EQ(r.Texte(QStringLiteral("Origine")), QStringLiteral("POP3"));
  EXPECT_TRUE(r.EstNul(QStringLiteral("DtMAJ")));
  EXPECT_TRUE(r.EstNul(QStringLiteral("NumSoc")));
  EXPECT_TRUE(r.EstNul(QStringLiteral("ResultatMAJ")));
  EXPECT_EQ(r.Entier(QStringLiteral("MajBase")), 0);
  // This holds for NULL as well as for an empty text, since QString compares the two as equal; the
  // columns that must be NULL are checked with EstNul.
  EXPECT_EQ(r.Texte(QStringLiteral("Vu")), QString());
  EXPECT_EQ(r.Texte(QStringLiteral("IP")), QString(50, u'u'));
  EXPECT_EQ(r.Texte(QStringLiteral("DateHeure")), QStringLiteral("2026-03-10 09:30:15"));
  EXPECT_EQ(r.Texte(QStringLiteral("nomExpediteur")), QStringLiteral("Jean Dupont"));
  EXPECT_EQ(r.Texte(QStringLiteral("EmailExpediteur")), QStringLiteral("jean.dupont@client.fr"));
  EXPECT_EQ(r.Texte(QStringLiteral("NomDestinataire")), QStringLiteral("Marie Martin"));
  EXPECT_EQ(r.Texte(QStringLiteral("Source")), message.CleGlobale());
  EXPECT_EQ(r.Texte(QStringLiteral("Utilisateur")), QStringLiteral("Marie"));
  EXPECT_EQ(r.Entier(QStringLiteral("Longueur")), 4321);
  // The row's number names the raw file, which must hold the mail byte for byte.
  const qint64 num = r.Entier(QStringLiteral("Num"));
  QFile eml(Chemins::FichierEmail(num));
  ASSERT_TRUE(eml.open(QIODevice::ReadOnly));
  EXPECT_EQ(eml.readAll(), courriel.Octets());
}

// The owner is the user code, failing that the user's own address, and failing that the company's.
TEST_F(StockageTest, ProprietaireDeLaBoite) {
  const struct {
    const char* login;
    const char* adresse;
    const char* societe;
    const char* attendu;
  } cas[] = {{"jdupont", "marie@brennix.test", "info@brennix.test", "jdupont"},
             {"", "marie@brennix.test", "info@brennix.test", "marie@brennix.test"},
             {"", "", "info@brennix.test", "info@brennix.test"}};
  int n = 0;
  for (const auto& c : cas) {
    // All three settings are written in each round, because they are global and would keep the
    // values of the round before.
    Principale::Perso.DefinirTexte(QStringLiteral("CodeUtilisateur"), QLatin1String(c.login));
    Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QLatin1String(c.adresse));
    Principale::Public.DefinirTexte(QStringLiteral("EmailSociete"), QLatin1String(c.societe));
    CourrielTest courriel = Courriel();
    courriel.messageId = QString::number(++n);
    Stocker(courriel);
    EXPECT_EQ(Champ("EmailDestinataire"), QLatin1String(c.attendu));
  }
}

// The domain has no dot, so the mail gets no row and no raw file, yet it is still traced: a trace
// line does not prove that a row exists.
TEST_F(StockageTest, AdresseInvalideTraceeSansLigne) {
  CourrielTest courriel = Courriel();
  courriel.de = QStringLiteral("Jean <jean@localhost>");
  Stocker(courriel);
  EXPECT_EQ(Lignes(), 0);
  EXPECT_EQ(Trace().size(), 1);
  EXPECT_TRUE(QDir(Chemins::DossierEmails()).isEmpty());
}

TEST_F(StockageTest, DossierBrutAbsentLigneGardee) {
  // Undoes what SetUp prepared, so that the row can be inserted but its raw copy cannot be
  // written. The failure goes to the error log and the row stays.
  ASSERT_TRUE(QDir(Chemins::DossierEmails()).removeRecursively());
  Stocker(Courriel());
  EXPECT_EQ(Lignes(), 1);
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("Error in AnalyserDonnées - Save EML\r\n  0, ")))
      << JournalErreurs().toStdString();
}

TEST_F(StockageTest, BaseEnLectureSeuleAucunFichier) {
  // The path has to be read before the connection is given up.
  const QString fichier = base->Fichier();
  FermerConnexion();
  base.reset();
  auto lectureSeule = Base::Ouvrir(fichier, ModeOuverture::LectureSeule);
  ASSERT_TRUE(lectureSeule);
  // AnalyserDonnees works through the shared connection, so putting a read-only one there makes
  // the insertion fail. No raw file may then be left without a row.
  DefinirConnexion(lectureSeule);
  Stocker(Courriel());
  EXPECT_TRUE(QDir(Chemins::DossierEmails()).isEmpty());
  base = lectureSeule;
  EXPECT_EQ(Lignes(), 0);
}

TEST_F(StockageTest, DeuxProcessusStockentLesMemesMessages) {
  // The two child processes do not share the clock fixed here, so the mails are dated from the
  // real time to fall inside their window.
  Horloge::Liberer();
  const QString source = Dossier(QStringLiteral("boite"));
  constexpr int kMessages = 50;
  for (int i = 0; i < kMessages; ++i) {
    // One second less for each mail, from 3600 to 3649 seconds ago, so that no two share a date.
    CourrielTest courriel = Courriel(QDateTime::currentDateTime().addSecs(-3600 - i));
    courriel.messageId = QStringLiteral("<%1@client.fr>").arg(i);
    QFile f(source + QStringLiteral("/m%1.eml").arg(i, 3, 10, QLatin1Char('0')));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(courriel.Octets());
  }
  FermerConnexion();
  base.reset();
  const QString outil = QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_messages");
  QProcess premier, second;
  // Both are started before either is waited for, so that they work on the same database at the
  // same time.
  premier.start(outil, {Principale::Chemin, source});
  second.start(outil, {Principale::Chemin, source});
  ASSERT_TRUE(premier.waitForFinished(60000));
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(premier.exitCode(), 0) << premier.readAllStandardError().constData();
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
  base = OuvrirBase();
  ASSERT_TRUE(base);
  EXPECT_EQ(Lignes(), kMessages);
  // Together with the row count, this rules out one message stored twice while another is missing.
  // Each of the 50 was offered twice, once by each process.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(DISTINCT Source) FROM Messages")).valeur.toInt(), kMessages);
  EXPECT_EQ(QDir(Chemins::DossierEmails()).entryList(QDir::Files).size(), kMessages);
}

// The import has its own, shorter reach: the mail of 1 March is nine days old, which the store's
// window would accept, so its absence comes from the import.
TEST_F(StockageTest, ImportDuProgrammeDeMessagerie) {
  EnregistrerFenetresMail();
  Horloge::Fixer(QDateTime(QDate(2026, 3, 10), QTime(18, 0)));
  const QString boite = Dossier(QStringLiteral("outlook"));
  auto outlook = std::make_shared<Outlook::OutlookMemoire>();
  const struct {
    QDateTime date;
    const char* nom;
  } mails[] = {{QDateTime(QDate(2026, 3, 10), QTime(8, 0)), "recent.eml"},
               {QDateTime(QDate(2026, 3, 1), QTime(8, 0)), "ancien.eml"}};
  int n = 0;
  for (const auto& m : mails) {
    CourrielTest courriel = Courriel(m.date);
    courriel.messageId = QString::number(++n);
    QFile f(boite + u'/' + QLatin1String(m.nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(courriel.Octets());
    // Closed here so that the bytes are on disk before the import reads the file.
    f.close();
    outlook->AjouterMail(f.fileName(), m.date);
  }
  RecupererMailsOutlook(3, QStringLiteral("defaut"));  // no Outlook on this workstation: nothing
  EXPECT_EQ(Lignes(), 0);
  Outlook::DefinirPasserelleOutlook(outlook);
  RecupererMailsOutlook(3, QStringLiteral("defaut"));
  // The gateway is global: taken away at once so that no later test finds an Outlook.
  Outlook::DefinirPasserelleOutlook(nullptr);
  ASSERT_EQ(Lignes(), 1);
  EXPECT_EQ(Champ("Origine"), QStringLiteral("Outlook"));
  // The length is that of the text, not the size of the .eml file.
  EXPECT_EQ(Dernier().Entier(QStringLiteral("Longueur")), Courriel().texte.size());
  Horloge::Liberer();
}
