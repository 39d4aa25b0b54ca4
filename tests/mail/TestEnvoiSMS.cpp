// The SMS window over a real database: the recipient number, the counter,
// the templates, the gateway request to a real HTTP peer and the gateway
// mail to a real SMTP peer, and the event each one leaves.

#include "TemoinParametres.h"
#include "EnvoiTest.h"
#include "PairHttp.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/FusionDocuments.h"
#include "mail/EnvoiSMS.h"
#include "mail/FormEnvoiSMS.h"
#include "mail/NomsMail.h"
#include "settings/FormParametres.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {

// The tests open the SMS window on a contact, type a message, click send and check the request or
// mail that reached a local peer, the messages shown and the events written. The fixture starts
// with no gateway address and no gateway mail set, so each test configures the channel it needs.
// It also freezes the clock and the user name, which lets Details compare exact values in every
// event. The merge of templates is replaced by a hook that keeps its last arguments in this
// structure and fills a single placeholder.
struct Fusion {
  QString texte;
  qint32 soc = 0, contact = 0, finance = 0;
};

class EnvoiSMSTest : public EnvoiTest {
 protected:
  void SetUp() override {
    EnvoiTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    EnregistrerFormEnvoiSMS();
    // The settings window is swapped for a witness that notes the pages it is asked to open. Its
    // list is static and would carry over from one test to the next if it were not cleared.
    Fenetres::Enregistrer(QStringLiteral("FormParametres"), [] { return new TemoinParametres; });
    TemoinParametres::pages.clear();
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jean-marc dupré"));
    Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("moi@x.test"));
    Principale::Perso.DefinirTexte(QStringLiteral("UrlSMS"), QString());
    Principale::Public.DefinirTexte(QStringLiteral("EmailSMS"), QString());
    Principale::Public.DefinirTexte(QStringLiteral("ObjetSMS"), QString());
    // Events must then carry exactly 2026-03-09 14:05:07, the text Details expects.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)));
    // The hook captures the fixture, so TearDown has to remove it before the fixture is destroyed.
    FusionDocuments::DefinirFusionTexte([this](const QString& texte, qint32 soc, qint32 contact, qint32 finance) {
      fusion = {texte, soc, contact, finance};
      return QString(texte).replace(QStringLiteral("#Prenom#"), QStringLiteral("Jean"));
    });
  }
  void TearDown() override {
    FusionDocuments::DefinirFusionTexte(nullptr);
    // The gateway delay is global and one test lowers it to 300, so it is put back here for those
    // that follow.
    EnvoiSMS::DefinirDelaiPasserelle(30000);
    Horloge::Liberer();
    Fenetres::DechargerTout();
    EnvoiTest::TearDown();
  }

  qint64 Contact(const QString& mobile, const QString& telephone, const QString& prenom = QStringLiteral("Jean"),
                 const QString& nom = QStringLiteral("Martin")) {
    auto base = OuvrirBase();
    // A null mobile is stored as SQL NULL, while an empty but non-null one would be stored as
    // text. EXPECT is used because ASSERT cannot appear in a function that returns a value.
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom, Mobile, Telephone) VALUES (42, ?, ?, ?, ?)"),
        {prenom, nom, mobile.isNull() ? QVariant() : QVariant(mobile), telephone}));
    return base->DernierNum();
  }
  // Opens the window as the contact screens do.
  FormEnvoiSMS* Ouvrir(qint64 contact) {
    // PrendreContact may close the window at once when the contact is unknown or has no usable
    // number. Tests of those cases ignore the returned pointer and ask Fermee instead.
    QWidget* ecran = Fenetres::AuPremierPlan(NomsMail::FormEnvoiSMS::Nom);
    EXPECT_TRUE(Fenetres::Appeler(NomsMail::FormEnvoiSMS::Nom, NomsMail::FormEnvoiSMS::PrendreContact, QString::number(contact)));
    return qobject_cast<FormEnvoiSMS*>(ecran);
  }
  bool Fermee() {
    // Pending events are processed first, so that a window whose closing is still queued is
    // counted as closed.
    QApplication::processEvents();
    return !Fenetres::EstChargee(NomsMail::FormEnvoiSMS::Nom);
  }
  // Besides returning the details, this checks the shared columns of every event: company 42, the
  // frozen time in both dates and the user. With no event it returns an empty list and checks
  // nothing.
  QStringList Details() {
    QStringList details;
    auto base = OuvrirBase();
    Enregistrements rs = base->OuvrirEnregistrements(
        QStringLiteral("SELECT NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail FROM Evenements"));
    for (; !rs.EstFin(); rs.Suivant()) {
      EXPECT_EQ(rs.Entier(QStringLiteral("NumSoc")), 42);
      EXPECT_EQ(rs.Texte(QStringLiteral("DateEvenement")), QStringLiteral("2026-03-09 14:05:07"));
      EXPECT_EQ(rs.Texte(QStringLiteral("DateCreationEvt")), rs.Texte(QStringLiteral("DateEvenement")));
      EXPECT_EQ(rs.Texte(QStringLiteral("Utilisateur")), QStringLiteral("jean-marc dupré"));
      details << rs.Texte(QStringLiteral("Detail"));
    }
    return details;
  }
  // The message replaces whatever the window held, then the real button is clicked. The call comes
  // back when the send is over, so results can be read right after it.
  void Envoyer(FormEnvoiSMS* sms, const QString& message) {
    sms->Text1()->setPlainText(message);
    sms->findChild<QPushButton*>(QStringLiteral("BoutonDNL2"))->click();
  }

  Fusion fusion;
};

// The mobile wins and loses its spaces. Failing that, a telephone starting with 00336 is accepted
// and rewritten: 0033612345678 becomes 0612345678. The same number written with +33, or a
// landline, gives an empty string.
TEST_F(EnvoiSMSTest, LeNumeroVientDuMobileOuDUnTelephoneEn336) {
  struct Cas {
    const char* mobile;
    const char* telephone;
    const char* attendu;
  };
  const Cas cas[] = {
      {"06 12 34 56 78", "01 23 45 67 89", "0612345678"},
      {"", "0033612345678", "0612345678"},
      {"", "+33 6 12 34 56 78", ""},
      {"", "01 23 45 67 89", ""},
      {"", "", ""},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(EnvoiSMS::NumeroMobile(QString::fromUtf8(c.mobile), QString::fromUtf8(c.telephone)),
              QString::fromUtf8(c.attendu))
        << c.mobile << " / " << c.telephone;
}

TEST_F(EnvoiSMSTest, LaFenetreSeTitreDuContactOuSeFermeEnLeDisant) {
  FormEnvoiSMS* sms = Ouvrir(Contact(QStringLiteral("06 12 34 56 78"), QString()));
  EXPECT_EQ(sms->windowTitle(), QStringLiteral("Envoi SMS à Jean Martin (0612345678)"));
  EXPECT_FALSE(Fermee());
  Fenetres::Decharger(NomsMail::FormEnvoiSMS::Nom);

  sms = Ouvrir(Contact(QString(), QStringLiteral("0033612345678"), QStringLiteral("Zoé"), QStringLiteral("L'Hôte")));
  EXPECT_EQ(sms->windowTitle(), QStringLiteral("Envoi SMS à Zoé L'Hôte (0612345678)"));
  Fenetres::Decharger(NomsMail::FormEnvoiSMS::Nom);

  // The +33 form is not recognised in the telephone field, so the contact counts as having no
  // mobile and the window closes itself.
  Ouvrir(Contact(QString(), QStringLiteral("+33 6 12 34 56 78")));
  EXPECT_TRUE(Fermee());
  // No contact has the number 999 in this new database, which leads to the other message; the
  // order of the two is checked below.
  Ouvrir(999);
  EXPECT_TRUE(Fermee());
  EXPECT_EQ(reponses->Textes(), (QStringList{QStringLiteral("Ce contact ne possède pas de numéro de téléphone mobile"),
                                             QStringLiteral("Problème d'accès à ce contact")}));
}

// The count is 160 minus the length, with a line break worth two: "ab\r\ncd" is 6 characters,
// which leaves 154. A negative count comes without the space after the colon.
TEST_F(EnvoiSMSTest, LeCompteurDitCeQuIlResteSur160) {
  struct Cas {
    QString message;
    QString attendu;
  };
  const Cas cas[] = {
      {QString(), QStringLiteral("Caractères restants : 160")},
      {QString(160, u'a'), QStringLiteral("Caractères restants : 0")},
      {QString(161, u'a'), QStringLiteral("Caractères restants :-1")},
      {QStringLiteral("ab\r\ncd"), QStringLiteral("Caractères restants : 154")},
  };
  for (const Cas& c : cas) EXPECT_EQ(EnvoiSMS::Compteur(c.message), c.attendu);
  FormEnvoiSMS* sms = Ouvrir(Contact(QStringLiteral("0612345678"), QString()));
  // The label stays empty until the text first changes.
  EXPECT_TRUE(sms->Label1()->text().isEmpty());
  // The editor holds a single \n here, yet the label says 154: the break is counted as two
  // characters, as in the \r\n case above.
  sms->Text1()->setPlainText(QStringLiteral("l1\nl2"));
  EXPECT_EQ(sms->Label1()->text(), QStringLiteral("Caractères restants : 154"));
}

TEST_F(EnvoiSMSTest, LesModelesSMSSontOffertsEtFusionnesPourLeContact) {
  {
    // The inner block closes this connection before the window opens its list.
    auto base = OuvrirBase();
    for (const auto& [nom, type, contenu] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"Rappel", "6", "Bonjour #Prenom#, à demain"}, {"Accueil", "6", ""}, {"Lettre", "0", "<p>x</p>"}})
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES (?, ?, ?)"),
                                 {QString::fromUtf8(nom), QString::fromUtf8(type), QString::fromUtf8(contenu)}));
  }
  const qint64 contact = Contact(QStringLiteral("0612345678"), QString());
  FormEnvoiSMS* sms = Ouvrir(contact);
  QListWidget* liste = sms->ListeModeles();
  // Only the two templates of type 6 are offered, sorted by name: Accueil comes first although it
  // was inserted second.
  ASSERT_EQ(liste->count(), 2);
  EXPECT_EQ(liste->item(0)->text(), QStringLiteral("Accueil"));
  liste->setCurrentRow(1);
  sms->ListeModeles_Click();
  EXPECT_EQ(sms->Text1()->toPlainText(), QStringLiteral("Bonjour Jean, à demain"));
  // The merge must get the contact's own company, the contact number returned by the insert, and 0
  // for finance.
  EXPECT_EQ(fusion.soc, 42);
  EXPECT_EQ(fusion.contact, contact);
  EXPECT_EQ(fusion.finance, 0);
  // Choosing a template with no content clears the text left by the previous one.
  liste->setCurrentRow(0);
  sms->ListeModeles_Click();
  EXPECT_TRUE(sms->Text1()->toPlainText().isEmpty());
}

TEST_F(EnvoiSMSTest, LesMarquesSontRempliesEncodeesDansLAdresseTellesQuellesDansLeCourrier) {
  // The message itself holds a percent sign, a plus and something that looks like a mark, to prove
  // that it is encoded and not filled a second time.
  const QString url = EnvoiSMS::RemplirModeleUrl(
      QStringLiteral("http://h/s?a=#mobile#&b=#mobileint#&c=#mobileint2#&t=#message#"), QStringLiteral("0612345678"),
      QStringLiteral("50% + #mobileint# ê"));
  const QUrlQuery requete(QUrl(url).query());
  EXPECT_EQ(requete.queryItemValue(QStringLiteral("a"), QUrl::FullyDecoded), QStringLiteral("0612345678"));
  // The leading 0 is replaced by the country prefix: 0612345678 becomes 0033612345678 here and
  // +33612345678 for the next mark.
  EXPECT_EQ(requete.queryItemValue(QStringLiteral("b"), QUrl::FullyDecoded), QStringLiteral("0033612345678"));
  EXPECT_EQ(requete.queryItemValue(QStringLiteral("c"), QUrl::FullyDecoded), QStringLiteral("+33612345678"));
  // The message is encoded before the later placeholders are looked for.
  EXPECT_EQ(requete.queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded), QStringLiteral("50% + #mobileint# ê"));
  EXPECT_EQ(EnvoiSMS::RemplirModeleUrl(QStringLiteral("http://h/fixe"), QStringLiteral("0612345678"), QStringLiteral("x")),
            QStringLiteral("http://h/fixe"));
  // In the mail template the plus stays as it is, without URL encoding, and #message# is left
  // untouched.
  EXPECT_EQ(EnvoiSMS::RemplirModeleEmail(QStringLiteral("#mobileint2#/#mobile#/#message#"), QStringLiteral("0612345678")),
            QStringLiteral("+33612345678/0612345678/#message#"));
}

TEST_F(EnvoiSMSTest, LaPasserelleRecoitLeMessageEtSaReponseEstJournalisee) {
  struct Cas {
    int statut;
    QByteArray type;
    QByteArray corps;
    QString reponse;
  };
  // The reply is shown and filed whatever the HTTP status. An HTML page is reduced to its text
  // with the entities decoded, and an empty body leaves an empty last line.
  const Cas cas[] = {
      {200, "text/plain; charset=utf-8", "OK", QStringLiteral("OK")},
      {500, "text/html; charset=utf-8", "<html><body><p>Erreur d&eacute;p&ocirc;t</p></body></html>",
       QStringLiteral("Erreur dépôt")},
      {200, "text/plain", "", QString()},
  };
  for (const Cas& c : cas) {
    PairHttp pair(c.statut, c.type, c.corps);
    ASSERT_TRUE(pair.Pret());
    Principale::Perso.DefinirTexte(
        QStringLiteral("UrlSMS"),
        QStringLiteral("http://127.0.0.1:%1/send?to=#mobileint2#&txt=#message#").arg(pair.Port()));
    // The mail channel is configured as well, so this also shows that the gateway address is used
    // first: the message below is the one for a submitted request.
    Principale::Public.DefinirTexte(QStringLiteral("EmailSMS"), QStringLiteral("#mobileint#@sms.example.test"));
    // A new responder for each pass lets the exact list of messages be compared below.
    reponses = RepondeurScripte::Installer();
    Envoyer(Ouvrir(Contact(QStringLiteral("06 12 34 56 78"), QString())), QStringLiteral("Bonjour & à bientôt, l'ami"));
    EXPECT_TRUE(Fermee());
    // The raw target is parsed while still encoded, so the ampersand of the message is not taken
    // for a separator between parameters.
    const QUrlQuery requete(QUrl::fromEncoded(pair.Cible()).query());
    EXPECT_EQ(requete.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded), QStringLiteral("+33612345678"));
    EXPECT_EQ(requete.queryItemValue(QStringLiteral("txt"), QUrl::FullyDecoded),
              QStringLiteral("Bonjour & à bientôt, l'ami"));
    EXPECT_EQ(reponses->Textes(), QStringList(QStringLiteral("Requête soumise.\r\nRetour du fournisseur : ") + c.reponse));
  }
  // The three events are read together after the loop. The apostrophe that went out intact in the
  // request is a space in the journal.
  EXPECT_EQ(Details(), (QStringList{QStringLiteral("Envoi SMS \r\nBonjour & à bientôt, l ami\r\nOK"),
                                    QStringLiteral("Envoi SMS \r\nBonjour & à bientôt, l ami\r\nErreur dépôt"),
                                    QStringLiteral("Envoi SMS \r\nBonjour & à bientôt, l ami\r\n")}));
}

// A gateway address without the message's mark would take the number
// without its text: nothing is sent, the user is told which mark is
// missing, and the window keeps the text.
TEST_F(EnvoiSMSTest, UneAdresseSansLaMarqueDuMessageEstRefusee) {
  PairHttp pair(200, "text/plain", "OK");
  ASSERT_TRUE(pair.Pret());
  // The second address has the mark in capitals, which is not recognised: marks are
  // case-sensitive.
  for (const char* modele : {"http://127.0.0.1:%1/send?to=#mobileint2#", "http://127.0.0.1:%1/send?to=#mobile#&t=#MESSAGE#"}) {
    SCOPED_TRACE(modele);
    Principale::Perso.DefinirTexte(QStringLiteral("UrlSMS"), QString::fromLatin1(modele).arg(pair.Port()));
    reponses = RepondeurScripte::Installer();
    FormEnvoiSMS* sms = Ouvrir(Contact(QStringLiteral("06 12 34 56 78"), QString()));
    Envoyer(sms, QStringLiteral("Rendez-vous à l'Œil de « Zoé »"));
    ASSERT_EQ(reponses->Textes().size(), 1);
    EXPECT_TRUE(reponses->Textes().at(0).contains(QStringLiteral("#message#"))) << reponses->Textes().at(0).toStdString();
    EXPECT_FALSE(reponses->Textes().at(0).contains(QStringLiteral("Requête soumise")));
    EXPECT_FALSE(Fermee());
    EXPECT_EQ(sms->Text1()->toPlainText(), QStringLiteral("Rendez-vous à l'Œil de « Zoé »"));
    // A refused send leaves the window open, so it is unloaded before the next address.
    Fenetres::Decharger(NomsMail::FormEnvoiSMS::Nom);
  }
  // One peer serves both addresses, so zero here covers the two passes.
  EXPECT_EQ(pair.Requetes(), 0);
  EXPECT_TRUE(Details().isEmpty());
}

TEST_F(EnvoiSMSTest, PendantLAttenteUnSecondEnvoiEstIgnoreEtLaFenetrePeutSeFermer) {
  // The peer answers after 400 and the timer below fires at 100, while the first send is still
  // waiting.
  PairHttp lente(200, "text/plain", "OK", false, 400);
  ASSERT_TRUE(lente.Pret());
  Principale::Perso.DefinirTexte(QStringLiteral("UrlSMS"), QStringLiteral("http://127.0.0.1:%1/s?t=#message#").arg(lente.Port()));
  FormEnvoiSMS* sms = Ouvrir(Contact(QStringLiteral("0612345678"), QString()));
  QTimer::singleShot(100, [] {
    // The window is looked up again by name, so the timer does not depend on a pointer taken
    // before the send.
    QWidget* ecran = Fenetres::Instance(NomsMail::FormEnvoiSMS::Nom);
    ASSERT_NE(ecran, nullptr);
    ecran->findChild<QPushButton*>(QStringLiteral("BoutonDNL2"))->click();
    // This click comes while the request is still pending; the reply must nevertheless be shown
    // and the event written.
    ecran->findChild<QPushButton*>(QStringLiteral("BoutonDNL1"))->click();
  });
  Envoyer(sms, QStringLiteral("Une seule fois"));
  EXPECT_TRUE(Fermee());
  // A second request would have been counted here, so the repeated click on the send button was
  // dropped.
  EXPECT_EQ(lente.Requetes(), 1);
  EXPECT_EQ(reponses->Textes(), QStringList(QStringLiteral("Requête soumise.\r\nRetour du fournisseur : OK")));
  EXPECT_EQ(Details(), QStringList(QStringLiteral("Envoi SMS \r\nUne seule fois\r\nOK")));
}

TEST_F(EnvoiSMSTest, UnePasserelleMuetteOuAbsenteNeLaisseAucunEvenement) {
  // Without a shorter delay the silent peer would hold the test for the default 30000.
  EnvoiSMS::DefinirDelaiPasserelle(300);
  PairHttp muette(200, "text/plain", "OK", true);
  ASSERT_TRUE(muette.Pret());
  int fermee = 0;
  {
    // The system picks a free port, and the server releases it at the end of the block. Nothing
    // listens there any more, so the connection fails at once instead of running out of time.
    QTcpServer libre;
    ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
    fermee = libre.serverPort();
  }
  for (int port : {static_cast<int>(muette.Port()), fermee}) {
    Principale::Perso.DefinirTexte(QStringLiteral("UrlSMS"), QStringLiteral("http://127.0.0.1:%1/send?cle=s3cr3t&t=#message#").arg(port));
    reponses = RepondeurScripte::Installer();
    Envoyer(Ouvrir(Contact(QStringLiteral("0612345678"), QString())), QStringLiteral("Bonjour"));
    EXPECT_TRUE(Fermee());
    ASSERT_EQ(reponses->Textes().size(), 1);
    EXPECT_TRUE(reponses->Textes()[0].startsWith(QStringLiteral("Le SMS n'a pas pu être transmis à la passerelle : ")));
    // The address carries a key, which must show neither in the message to the user nor in the
    // logs read at the end.
    EXPECT_FALSE(reponses->Textes()[0].contains(QStringLiteral("s3cr3t")));
  }
  // The silent gateway did receive the request, yet without a reply no event is written.
  EXPECT_EQ(muette.Requetes(), 1);
  EXPECT_TRUE(Details().isEmpty());
  EXPECT_FALSE(Journaux().contains(QStringLiteral("s3cr3t")));
}

// SetUp leaves the gateway address empty, so the SMS goes by mail. The number is filled into the
// recipient and into the subject.
TEST_F(EnvoiSMSTest, LeCourrierDePasserellePartAvecLesMarquesRemplies) {
  PairSmtp pair(PairSmtp::Mode::Clair, Dossier(QStringLiteral("pair")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Compte(pair, false, QStringLiteral("0"));
  Principale::Public.DefinirTexte(QStringLiteral("EmailSMS"), QStringLiteral("#mobileint#@sms.example.test"));
  Principale::Public.DefinirTexte(QStringLiteral("ObjetSMS"), QStringLiteral("cle #mobile#"));
  Envoyer(Ouvrir(Contact(QStringLiteral("06 12 34 56 78"), QString())), QStringLiteral("Rendez-vous à 15 h, d'accord ?"));
  EXPECT_TRUE(Fermee());
  ASSERT_EQ(pair.Enveloppes().size(), 1);
  EXPECT_EQ(pair.Enveloppes()[0][QStringLiteral("rcpt_tos")].toArray().at(0).toString(),
            QStringLiteral("0033612345678@sms.example.test"));
  EXPECT_EQ(pair.Enveloppes()[0][QStringLiteral("mail_from")].toString(), QStringLiteral("moi@x.test"));
  const QJsonObject entetes = pair.Message(0)[QStringLiteral("entetes")].toObject();
  EXPECT_EQ(entetes[QStringLiteral("subject")].toArray().at(0).toString(), QStringLiteral("cle 0612345678"));
  // The sender's display name is made from the user name: "jean-marc dupré" becomes "Jean Marc
  // Dupre", with no hyphen or accent.
  EXPECT_TRUE(entetes[QStringLiteral("from")].toArray().at(0).toString().contains(QStringLiteral("Jean Marc Dupre")));
  EXPECT_EQ(reponses->Textes(), QStringList(QStringLiteral("SMS envoyé")));
  // There is no gateway reply to note on this channel, so the detail ends with the message itself.
  EXPECT_EQ(Details(), QStringList(QStringLiteral("Envoi SMS \r\nRendez-vous à 15 h, d accord ?")));
}

TEST_F(EnvoiSMSTest, UnCourrierRefuseNeLaisseNiEvenementNiMessageDeLaFenetre) {
  int fermee = 0;
  {
    QTcpServer libre;
    ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
    fermee = libre.serverPort();
  }
  // The settings are written by hand because Compte takes a running peer, and here the port must
  // have no server behind it.
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("127.0.0.1"));
  Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), QString::number(fermee));
  Principale::Perso.DefinirTexte(QStringLiteral("CDOAuth"), QStringLiteral("0"));
  Principale::Public.DefinirTexte(QStringLiteral("EmailSMS"), QStringLiteral("#mobile#@sms.example.test"));
  Envoyer(Ouvrir(Contact(QStringLiteral("0612345678"), QString())), QStringLiteral("Bonjour"));
  // The window closes even though the mail failed; only the confirmation and the event are
  // missing.
  EXPECT_TRUE(Fermee());
  EXPECT_FALSE(reponses->Textes().contains(QStringLiteral("SMS envoyé")));
  EXPECT_TRUE(Details().isEmpty());
}

TEST_F(EnvoiSMSTest, SansCanalLaQuestionOuvreLesParametresEtSansMessageRienNePart) {
  // The first answer accepts the question and the second declines it. The single page 5 noted
  // below shows that only acceptance opens the settings.
  reponses->Prevoir(Reponse::Ok);
  Envoyer(Ouvrir(Contact(QStringLiteral("0612345678"), QString())), QStringLiteral("Bonjour"));
  EXPECT_TRUE(Fermee());
  reponses->Prevoir(Reponse::Annuler);
  Envoyer(Ouvrir(Contact(QStringLiteral("0612345678"), QString())), QStringLiteral("Bonjour"));
  EXPECT_TRUE(Fermee());
  EXPECT_EQ(reponses->Textes(),
            QStringList(2, QStringLiteral("Vous n'avez pas configuré l'envoi des SMS. Souhaitez vous le faire maintenant ?")));
  EXPECT_EQ(reponses->Questions()[0].style, 1);
  EXPECT_EQ(TemoinParametres::pages, QList<int>{5});

  PairHttp pair(200, "text/plain", "OK");
  Principale::Perso.DefinirTexte(QStringLiteral("UrlSMS"), QStringLiteral("http://127.0.0.1:%1/s?t=#message#").arg(pair.Port()));
  // A gateway is now configured, so the question is not what stops this send: an empty message
  // closes the window with no request and no event.
  Envoyer(Ouvrir(Contact(QStringLiteral("0612345678"), QString())), QString());
  EXPECT_TRUE(Fermee());
  EXPECT_EQ(pair.Requetes(), 0);
  EXPECT_TRUE(Details().isEmpty());
}

TEST_F(EnvoiSMSTest, LeLienDesParametresOuvreLaTelephonieSurLAdresseDeRoutage) {
  // The real settings windows are registered over the witness set by SetUp, since this test reads
  // the page shown and the box given the focus.
  EnregistrerFenetresParametres();
  FormEnvoiSMS* sms = Ouvrir(Contact(QStringLiteral("06 12 34 56 78"), QString(), QStringLiteral("Zoé"), QStringLiteral("L'Hôte")));
  ASSERT_TRUE(sms);
  auto* lien = sms->findChild<QLabel*>(QStringLiteral("Label7"));
  ASSERT_TRUE(lien);
  // The window is shown first so that the simulated click lands on a visible label.
  sms->show();
  QTest::mouseClick(lien, Qt::LeftButton);
  auto* reglages = qobject_cast<FormParametres*>(Fenetres::Instance(QStringLiteral("FormParametres")));
  ASSERT_TRUE(reglages);
  EXPECT_TRUE(reglages->isVisible());
  EXPECT_EQ(reglages->Page(), 5);
  EXPECT_EQ(reglages->FocusDonnes(), QStringList{QStringLiteral("EmailSMS")});
  EXPECT_FALSE(Fermee()) << "the link leaves the message being written";
}

}  // namespace
