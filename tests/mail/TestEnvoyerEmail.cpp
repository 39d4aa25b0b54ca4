// The one sending routine: the checks of sender and recipients, the choice
// of the channel, the notices; and the Outlook and desktop-client channels
// over a recording Outlook and an xdg-email stand-in on PATH.

#include "EnvoiTest.h"
#include "OutlookEnregistreur.h"
#include "core/Ansi.h"
#include "core/BoiteSaisie.h"
#include "core/Fenetres.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/ContexteEcrans.h"
#include "mail/ModEmails.h"

#include <QFile>
#include <QJsonArray>

namespace {

class EnvoyerEmailTest : public EnvoiTest {
 protected:
  // The gateway and the fixture hold the same recorder, so a test can prepare accounts and read
  // deliveries on it. Tests of another channel overwrite the TypeEnvoi set here.
  void SetUp() override {
    EnvoiTest::SetUp();
    outlook = std::make_shared<OutlookEnregistreur>();
    Outlook::DefinirPasserelleOutlook(outlook);
    saisies = RepondeurSaisieScripte::Installer();
    Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("0"));
  }
  void TearDown() override {
    Outlook::DefinirPasserelleOutlook(nullptr);
    DefinirRepondeurSaisie(nullptr);
    EnvoiTest::TearDown();
  }
  // Subject, bodies, copies and attachments are fixed, and the options keep their defaults, so
  // that sender and recipient alone vary.
  bool Depuis(const QString& expediteur, const QString& a = QStringLiteral("jean@y.test")) {
    return EnvoyerEmail(expediteur, a, QString(), QString(), QStringLiteral("Sujet"), QStringLiteral("Texte"),
                        QStringLiteral("<html><body>Corps</body></html>"), QString());
  }

  std::shared_ptr<OutlookEnregistreur> outlook;
  std::shared_ptr<RepondeurSaisieScripte> saisies;
};

// Neither sender holds an at sign: the call stops before the first status line and before Outlook
// is opened, leaving one box per sender.
TEST_F(EnvoyerEmailTest, UnExpediteurSansArobaseEstRefuseSansAucunStatut) {
  for (const char* expediteur : {"", "Jean Dupont"}) EXPECT_FALSE(Depuis(QString::fromUtf8(expediteur)));
  EXPECT_EQ(reponses->Textes(), QStringList(2, QStringLiteral("Adresse Email éxpéditeur non valide")));
  EXPECT_TRUE(Statuts().isEmpty());
  EXPECT_EQ(outlook->ouvertures, 0);
}

// a@b has its at sign but counts as too short, so MonEmail takes its place without a question.
// TypeEnvoi 2 is used because the peer's envelope shows the sender really given.
TEST_F(EnvoyerEmailTest, UnExpediteurCourtPrendLAdresseDeLUtilisateur) {
  PairSmtp pair(PairSmtp::Mode::Clair, Dossier(QStringLiteral("pair")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Compte(pair, false, QStringLiteral("0"));
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("moi@x.test"));
  EXPECT_TRUE(Depuis(QStringLiteral("a@b")));
  ASSERT_EQ(pair.Enveloppes().size(), 1);
  EXPECT_EQ(pair.Enveloppes()[0][QStringLiteral("mail_from")].toString(), QStringLiteral("moi@x.test"));
  EXPECT_TRUE(saisies->Questions().isEmpty());
}

// MonEmail is empty, so the short sender leads to the input box. No answer is scripted, which
// counts as a cancel: false comes back before the first status.
TEST_F(EnvoyerEmailTest, UneInvitationAnnuleeNeChangeRien) {
  EXPECT_FALSE(Depuis(QStringLiteral("a@b")));
  ASSERT_EQ(saisies->Questions().size(), 1);
  EXPECT_EQ(saisies->Questions()[0].invite,
            QStringLiteral("Afin que votre destinataire puisse vous répondre, merci de préciser votre adresse E-mail"));
  EXPECT_TRUE(Principale::Texte(QStringLiteral("MonEmail")).isEmpty());
  EXPECT_TRUE(Statuts().isEmpty());
  EXPECT_EQ(outlook->ouvertures, 0);
}

TEST_F(EnvoyerEmailTest, UneAdresseDonneeAInvitationDevientLExpediteurEtEstEnregistree) {
  ASSERT_TRUE(NouvelleBase());
  ChargerParametres();
  // Set again after ChargerParametres, so that what the load put in the settings does not decide
  // the channel.
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("0"));
  saisies->Prevoir(QStringLiteral("moi@x.test"));
  EXPECT_TRUE(Depuis(QStringLiteral("a@b")));
  EXPECT_EQ(Principale::Texte(QStringLiteral("MonEmail")), QStringLiteral("moi@x.test"));
  // Drops the values in memory; otherwise the last check could pass on the address still held
  // there, without proof that it was saved.
  Principale::Perso.Reinitialiser();
  ChargerParametres();
  EXPECT_EQ(Principale::Texte(QStringLiteral("MonEmail")), QStringLiteral("moi@x.test"));
}

TEST_F(EnvoyerEmailTest, DesDestinatairesSansArobaseOuSansPoint) {
  for (const char* a : {"jean", "jean@localhost"}) {
    // Statuts() reads this history: clearing it on each pass leaves the three lines of one send,
    // namely the opening, the reason and the failure.
    bas->historique.clear();
    EXPECT_FALSE(Depuis(QStringLiteral("moi@x.test"), QString::fromUtf8(a)));
    EXPECT_EQ(Statuts(), (QStringList{QStringLiteral("Envoi Email : ") + QString::fromUtf8(a),
                                      QStringLiteral("Email incorrect"), QStringLiteral("L'envoi du message a échoué")}));
  }
  EXPECT_EQ(outlook->ouvertures, 0);
}

// The setting counts by its leading number, blanks skipped, and a text without one counts as 0. So
// " 0 (Outlook)", "Outlook" and the empty text open Outlook once, while 5 and 7 match no channel
// and the send fails.
TEST_F(EnvoyerEmailTest, LeCanalSuitLeNombreEnTeteDeTypeEnvoi) {
  const struct {
    const char* type;
    bool outlook;
  } cas[] = {{"5", false}, {"", true}, {" 0 (Outlook)", true}, {"Outlook", true}, {"7", false}};
  for (const auto& c : cas) {
    outlook->ouvertures = 0;
    Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QString::fromLatin1(c.type));
    EXPECT_EQ(Depuis(QStringLiteral("moi@x.test")), c.outlook) << c.type;
    EXPECT_EQ(outlook->ouvertures, c.outlook ? 1 : 0) << c.type;
    EXPECT_EQ(Statuts().last(), c.outlook ? QStringLiteral("Envoi message terminé")
                                          : QStringLiteral("L'envoi du message a échoué"));
  }
}

// The two addresses reach Outlook as one string with a blank between them; the status line still
// shows the comma, as the caller wrote it.
TEST_F(EnvoyerEmailTest, LaVirguleDesDestinatairesDevientUnBlanc) {
  EXPECT_TRUE(Depuis(QStringLiteral("moi@x.test"), QStringLiteral("a@x.test,b@y.test")));
  ASSERT_EQ(outlook->remises.size(), 1);
  EXPECT_EQ(outlook->remises[0].element.a, QStringLiteral("a@x.test b@y.test"));
  EXPECT_EQ(Statuts().first(), QStringLiteral("Envoi Email : a@x.test,b@y.test"));
}

// Three failures follow the successful send: a sender without at sign, a short one with MonEmail
// empty, and a missing Outlook. In the normal instance each opens a box; here none may, since a
// box would block an unattended run.
TEST_F(EnvoyerEmailTest, LInstanceAutoEnvoieSansStatutNiBoite) {
  Principale::LigneDeCommande = QStringLiteral("Auto");
  EXPECT_TRUE(Depuis(QStringLiteral("moi@x.test")));
  EXPECT_TRUE(Statuts().isEmpty());
  // No box waits for nobody: the messages go to the debug log.
  EXPECT_FALSE(Depuis(QStringLiteral("sans adresse")));
  EXPECT_FALSE(Depuis(QStringLiteral("a@b")));
  Outlook::DefinirPasserelleOutlook(nullptr);
  EXPECT_FALSE(Depuis(QStringLiteral("moi@x.test")));
  EXPECT_TRUE(reponses->Questions().isEmpty());
  EXPECT_TRUE(saisies->Questions().isEmpty());
  const QString journaux = Journaux();
  EXPECT_TRUE(journaux.contains(QStringLiteral("Adresse Email éxpéditeur non valide")));
  EXPECT_TRUE(journaux.contains(QStringLiteral("in Sub EnvoyerParOutlook of Module ModEmails")));
  // "Email incorrect" is written in both instances.
  EXPECT_FALSE(Depuis(QStringLiteral("moi@x.test"), QStringLiteral("jean")));
  EXPECT_EQ(Statuts(), QStringList{QStringLiteral("Email incorrect")});
}

// Without a body tag the HTML argument goes into corps as plain text, format 1, its accents
// untouched. The trailing flags true, true, false give importance 2, accuseRemise set and
// accuseLecture unset; compte 0 means that no account was picked.
TEST_F(EnvoyerEmailTest, OutlookRecoitUnTexteSansBaliseBodyTelQuel) {
  EXPECT_TRUE(EnvoyerEmail(QStringLiteral("moi@x.test"), QStringLiteral("jean@y.test"), QStringLiteral("c@z.test"),
                           QStringLiteral("b@w.test"), QStringLiteral("Sujet"), QString(),
                           QStringLiteral("<p>Déjà</p>"), QString(), true, true, false));
  ASSERT_EQ(outlook->remises.size(), 1);
  const auto& e = outlook->remises[0].element;
  EXPECT_EQ(e.formatCorps, 1);
  EXPECT_EQ(e.corps, QStringLiteral("<p>Déjà</p>"));
  EXPECT_EQ(e.sujet, QStringLiteral("Sujet"));
  EXPECT_EQ(e.cc, QStringLiteral("c@z.test"));
  EXPECT_EQ(e.cci, QStringLiteral("b@w.test"));
  EXPECT_EQ(e.importance, 2);
  EXPECT_TRUE(e.accuseRemise);
  EXPECT_FALSE(e.accuseLecture);
  EXPECT_EQ(e.compte, 0);
}

TEST_F(EnvoyerEmailTest, OutlookRecoitLeHtmlEnEntitesEtEnUtf8) {
  EXPECT_TRUE(Depuis(QStringLiteral("moi@x.test"), QStringLiteral("jean@y.test")));
  // Called directly to give the Outlook channel a page with a BODY tag in capitals and its own
  // charset. The earlier send also left a delivery, hence last() below.
  ASSERT_TRUE(EnvoyerParOutlook(QStringLiteral("moi@x.test"), QStringLiteral("jean@y.test"), QStringLiteral("S"),
                                QStringLiteral("<html><head><meta charset=windows-1252></head><BODY>Réunion "
                                               "été</BODY></html>"),
                                QString(), QString(), QString(), false, false, true));
  const auto& e = outlook->remises.last().element;
  EXPECT_EQ(e.formatCorps, 2);
  EXPECT_EQ(e.corpsHtml, QStringLiteral("\r\n<html><head><meta charset=UTF-8></head><BODY>R&eacute;union "
                                        "&eacute;t&eacute;</BODY></html>"));
  EXPECT_TRUE(e.accuseLecture);
}

TEST_F(EnvoyerEmailTest, OutlookChoisitLeCompteDontLeNomEstLAdresse) {
  outlook->comptes = {QStringLiteral("compte1@x.test"), QStringLiteral("compte2@x.test"),
                      QStringLiteral("compte3@x.test")};
  const struct {
    const char* expediteur;
    int compte;
  } cas[] = {{"Moi <compte2@x.test>", 2}, {"<compte3@x.test>", 3}, {"Moi <COMPTE2@x.test>", 0}, {"compte2@x.test", 0}};
  for (const auto& c : cas) {
    ASSERT_TRUE(Depuis(QString::fromUtf8(c.expediteur))) << c.expediteur;
    EXPECT_EQ(outlook->remises.last().element.compte, c.compte) << c.expediteur;
  }
  EXPECT_FALSE(Depuis(QStringLiteral("Moi <compte2@x.test")));
  EXPECT_EQ(reponses->Textes().last(),
            QStringLiteral("Error 5 (Argument ou appel de procédure incorrect) in Sub EnvoyerParOutlook of Module "
                           "ModEmails"));
}

TEST_F(EnvoyerEmailTest, OutlookEnvoieOuMontreSelonEnvoiDirectOutlook) {
  for (const int direct : {0, 1}) {
    Contexte::Parametres().envoiDirectOutlook = direct;
    EXPECT_TRUE(Depuis(QStringLiteral("moi@x.test")));
    EXPECT_EQ(outlook->remises.last().envoye, direct == 1);
  }
}

// The final semicolon of "a;b;" adds no empty attachment. When one file of the list is absent the
// whole send fails, so the count of deliveries stays at 1.
TEST_F(EnvoyerEmailTest, OutlookJointLesFichiersEtEchoueSurUnFichierAbsent) {
  const QString a = Fichier(QStringLiteral("a.pdf"), "%PDF");
  const QString b = Fichier(QStringLiteral("b.png"), "png");
  EXPECT_TRUE(EnvoyerEmail(QStringLiteral("moi@x.test"), QStringLiteral("jean@y.test"), QString(), QString(),
                           QStringLiteral("S"), QString(), QStringLiteral("x"), a + u';' + b + u';'));
  EXPECT_EQ(outlook->remises.last().element.piecesJointes, (QStringList{a, b}));
  EXPECT_FALSE(EnvoyerEmail(QStringLiteral("moi@x.test"), QStringLiteral("jean@y.test"), QString(), QString(),
                            QStringLiteral("S"), QString(), QStringLiteral("x"), a + QStringLiteral(";/absent.pdf")));
  EXPECT_EQ(reponses->Textes().last(),
            QStringLiteral("Error -2147024894 (Impossible de trouver ce fichier.) in Sub EnvoyerParOutlook of Module "
                           "ModEmails"));
  EXPECT_EQ(outlook->remises.size(), 1);
}

TEST_F(EnvoyerEmailTest, SansOutlookLeCanalEchoueAvecSaBoite) {
  Outlook::DefinirPasserelleOutlook(nullptr);
  EXPECT_FALSE(Depuis(QStringLiteral("moi@x.test")));
  EXPECT_EQ(reponses->Textes(),
            QStringList{QStringLiteral("Error 429 (Outlook n'est pas disponible sur ce poste) in Sub "
                                       "EnvoyerParOutlook of Module ModEmails")});
  EXPECT_EQ(Statuts().last(), QStringLiteral("L'envoi du message a échoué"));
}

// The ends are trimmed, a run of blanks shrinks to one, and a lone line break becomes two. A break
// already doubled stays at two, so a text that has been through once does not grow further.
TEST(TexteNoteMapi, LesSautsDeLigneSimplesSontDoubles) {
  const struct {
    const char* texte;
    const char* note;
  } cas[] = {
      {"\r\nBonjour,\r\nA bientôt\r\n", "Bonjour,\r\n\r\nA bientôt"},
      {"Bonjour,\r\n\r\nA bientôt", "Bonjour,\r\n\r\nA bientôt"},
      {"Trop      de    blancs", "Trop de blancs"},
      {"", ""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(ModEmails::TexteNoteMapi(QString::fromUtf8(c.texte)), QString::fromUtf8(c.note)) << c.texte;
}

// xdg-email stand-in: writes its arguments, one per line between markers,
// then leaves with the code of STUB_CODE.
class EnvoyerParMapiTest : public EnvoyerEmailTest {
 protected:
  void SetUp() override {
    EnvoyerEmailTest::SetUp();
    const QString bin = Dossier(QStringLiteral("bin"));
    sortie = Racine() + QStringLiteral("/argv.txt");
    QFile stub(bin + QStringLiteral("/xdg-email"));
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$STUB_SORTIE\"\n"
               "[ \"$STUB_CODE\" = 0 ] || echo 'aucun client de courrier' >&2\nexit \"$STUB_CODE\"\n");
    // Closed before any launch: the script must be fully written out, and Linux refuses to execute
    // a file that is still open for writing.
    stub.close();
    stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ancienPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + ancienPath);
    qputenv("STUB_SORTIE", QFile::encodeName(sortie));
    qputenv("STUB_CODE", "0");
    Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("1"));
  }
  void TearDown() override {
    qputenv("PATH", ancienPath);
    qunsetenv("STUB_SORTIE");
    qunsetenv("STUB_CODE");
    EnvoyerEmailTest::TearDown();
  }
  // Undoes the script's brackets: "[--utf8]\n[--cc]\n" loses its last two characters and its
  // first, then splits on "]\n[" into --utf8 and --cc. The brackets keep an argument with line
  // breaks, such as the body, in one piece. No output file gives an empty list.
  QStringList Arguments() const {
    QFile f(sortie);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString texte = QString::fromUtf8(f.readAll());
    texte.chop(2);  // the last "]\n"
    return texte.mid(1).split(QStringLiteral("]\n["));
  }
  QString sortie;
  QByteArray ancienPath;
};

TEST_F(EnvoyerParMapiTest, LesDestinatairesEtLeTexteVontAuClientDuBureau) {
  const QString pj = Fichier(QStringLiteral("devis été.pdf"), "%PDF");
  EXPECT_TRUE(EnvoyerEmail(QStringLiteral("moi@x.test"), QStringLiteral("a@x.test;Bruno <b@x.test>;c@x.test"),
                           QStringLiteral("d@x.test, e@x.test"), QStringLiteral("f@x.test"),
                           QStringLiteral("Réunion à 14h"), QStringLiteral("Bonjour,\r\nA demain"),
                           QStringLiteral("<html>ignoré</html>"), pj + u';'));
  EXPECT_EQ(Arguments(),
            (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Réunion à 14h"),
                         QStringLiteral("--cc"), QStringLiteral("d@x.test"), QStringLiteral("--cc"),
                         QStringLiteral("e@x.test"), QStringLiteral("--bcc"), QStringLiteral("f@x.test"),
                         QStringLiteral("--body"), QStringLiteral("Bonjour,\r\n\r\nA demain"),
                         QStringLiteral("--attach"), pj, QStringLiteral("a@x.test"), QStringLiteral("b@x.test"),
                         QStringLiteral("c@x.test")}));
}

// The same client failure is sent twice. Without FormEnvoiMail loaded it gives false alone; once
// that window is loaded, a box also shows the text the client wrote on its error output, prefixed
// with its name.
TEST_F(EnvoyerParMapiTest, UnEchecDuClientDonneFauxEtSaBoiteQuandLeRedacteurEstOuvert) {
  qputenv("STUB_CODE", "1");
  EXPECT_FALSE(Depuis(QStringLiteral("moi@x.test")));
  EXPECT_TRUE(reponses->Questions().isEmpty());
  Fenetres::Enregistrer(QStringLiteral("FormEnvoiMail"), [] { return new QWidget; });
  Fenetres::Charger(QStringLiteral("FormEnvoiMail"));
  EXPECT_FALSE(Depuis(QStringLiteral("moi@x.test")));
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("xdg-email : aucun client de courrier")});
  // A missing attachment: nothing is handed over.
  QFile::remove(sortie);
  // The client would now succeed, so the failure can come from the attachment alone; the output
  // file, removed just before, must not reappear.
  qputenv("STUB_CODE", "0");
  EXPECT_FALSE(EnvoyerEmail(QStringLiteral("moi@x.test"), QStringLiteral("jean@y.test"), QString(), QString(),
                            QStringLiteral("S"), QStringLiteral("T"), QString(), QStringLiteral("/absent.pdf")));
  EXPECT_FALSE(QFile::exists(sortie));
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Pièce jointe introuvable : /absent.pdf"));
}

}  // namespace
