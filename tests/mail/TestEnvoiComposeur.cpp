// Sending from the composer against a real SMTP peer (aiosmtpd on
// 127.0.0.1): what leaves, the event the company's journal gets, the
// attachments filed, the processes raised, and what stays when it fails.

#include "ComposeurTest.h"
#include "TemoinProcessus.h"
#include "companies/NomsSocietes.h"
#include "core/Chemins.h"
#include "core/BaseDonnees.h"
#include "core/DeclenchementProcessus.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "mail/MailSaisi.h"
#include "mail/NomsMail.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace {

// Each test fills the composer, clicks send, then reads four witnesses: the envelopes and messages
// the SMTP peer received, the events in the database, the process calls recorded, and the texts
// the user was shown. Remplir opens the window and sets its boxes, and Envoyer triggers the click
// handler by name and returns once the attempt is over. The peer belongs to the fixture, which
// points the mail account at it before each test; tests that need another peer call Compte again.
// Afficher sets which company the card shows, and that decides where the attachments go and
// whether the card is rebuilt.
class EnvoiComposeurTest : public ComposeurTest {
 protected:
  void SetUp() override {
    ComposeurTest::SetUp();
    pair = std::make_unique<PairSmtp>(PairSmtp::Mode::Clair, Dossier(QStringLiteral("pair")));
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a peer
    // that never started; TearDown still runs.
    ASSERT_TRUE(pair->Pret()) << pair->Erreur().toStdString();
    Compte(*pair, false, QStringLiteral("0"));
  }
  void TearDown() override {
    // The peer goes before the base fixture is torn down, since it was given a directory obtained
    // from that fixture.
    pair.reset();
    ComposeurTest::TearDown();
  }
  // Opens the composer for that company and fills it.
  FormEnvoiMail* Remplir(const QString& numSoc, const QString& a, const QString& sujet = QStringLiteral("Devis"),
                         const QString& html = QStringLiteral("<p>Bonjour</p>"), const QString& cc = QString()) {
    FormEnvoiMail* composeur = Ouvrir();
    // A null result lets the calling test stop on its own ASSERT instead of crashing on the boxes
    // below.
    if (!composeur) return nullptr;
    Boite(NomsMail::FormEnvoiMail::NumSoc)->setText(numSoc);
    Boite(NomsMail::FormEnvoiMail::Destinataire)->setText(a);
    Boite(NomsMail::FormEnvoiMail::Sujet)->setText(sujet);
    Boite(NomsMail::FormEnvoiMail::Copie)->setText(cc);
    composeur->SetEditorHtml(html);
    return composeur;
  }
  // The call goes through the window's name and not a pointer, so it can also be made from a timer
  // while a first send is still waiting.
  void Envoyer() { Fenetres::Appeler(NomsMail::FormEnvoiMail::Nom, NomsMail::FormEnvoiMail::ImageBouton_Click, 1); }
  QStringList Destinataires(int n) const {
    QStringList liste;
    // An index past the last envelope gives an empty list, so a mail that never arrived shows up
    // as a mismatch and not as a crash.
    for (const QJsonValue& v : pair->Enveloppes().value(n)[QStringLiteral("rcpt_tos")].toArray()) liste << v.toString();
    return liste;
  }
  // Returns the first text/html part of message n, or an empty string when there is none, which
  // makes a following contains() check fail cleanly.
  QString Html(int n) const {
    for (const QJsonValue& p : pair->Message(n)[QStringLiteral("parties")].toArray())
      if (p.toObject()[QStringLiteral("type")].toString() == u"text/html")
        return p.toObject()[QStringLiteral("texte")].toString();
    return QString();
  }

  std::unique_ptr<PairSmtp> pair;
};

// The first address lacks both the at sign and the dot, the second has the at sign but no dot
// after it. Both must be stopped before anything is sent, written or raised, with the focus put
// back on the To box.
TEST_F(EnvoiComposeurTest, UnDestinataireSansArobaseOuSansPointEstRefuse) {
  for (const char* a : {"jean", "jean@exemple"}) {
    SCOPED_TRACE(a);
    Afficher(QStringLiteral("7"));
    FormEnvoiMail* composeur = Remplir(QStringLiteral("7"), QString::fromLatin1(a));
    ASSERT_TRUE(composeur);
    Envoyer();
    EXPECT_EQ(reponses->Textes().value(0), QStringLiteral("Destinataire invalide"));
    EXPECT_EQ(composeur->focusWidget(), Boite(NomsMail::FormEnvoiMail::Destinataire));
    EXPECT_TRUE(Fenetres::FormChargee(NomsMail::FormEnvoiMail::Nom));
    EXPECT_TRUE(pair->Enveloppes().isEmpty());
    EXPECT_TRUE(Evenements().isEmpty());
    EXPECT_TRUE(AppelsProcessus().isEmpty());
    // The refused composer is still loaded, so it is unloaded here for the next address to start
    // from a new one. The new responder drops the first message too, otherwise value(0) would read
    // it again.
    Fenetres::Decharger(NomsMail::FormEnvoiMail::Nom);
    reponses = RepondeurScripte::Installer();
  }
}

TEST_F(EnvoiComposeurTest, LeMailPartEtLeJournalLeNoteLigneALigne) {
  Afficher(QStringLiteral("7"));
  FormEnvoiMail* composeur =
      Remplir(QStringLiteral("7"), QStringLiteral("Jean Dupré<jean@dupre.test>"), QStringLiteral("Devis de l'atelier"),
              QStringLiteral("<p>Bonjour,</p><p>voici <b>l\u2019offre</b> de l\u2019école d\u2019été.</p>"),
              QStringLiteral("a@x.test;b@y.test"));
  ASSERT_TRUE(composeur);
  Envoyer();
  // The envelope takes the bare address out of the angle brackets, then the copies, which were
  // typed with a semicolon between them.
  EXPECT_EQ(Destinataires(0),
            (QStringList{QStringLiteral("jean@dupre.test"), QStringLiteral("a@x.test"), QStringLiteral("b@y.test")}));
  // After an l the typographic apostrophe leaves as a plain one, elsewhere it stays.
  EXPECT_TRUE(Html(0).contains(QStringLiteral("l'offre</b> de l'école d\u2019été"))) << Html(0).toStdString();
  const QStringList evenements = Evenements();
  ASSERT_EQ(evenements.size(), 1);
  // Evenements gives each event as the company number, a bar, then the detail. Taking every
  // section from 1 on keeps the whole detail even if it holds a bar itself.
  const QStringList lignes = evenements[0].section(u'|', 1).split(QStringLiteral("\r\n"));
  EXPECT_EQ(evenements[0].section(u'|', 0, 0), QStringLiteral("7"));
  EXPECT_EQ(lignes, (QStringList{QStringLiteral("Envoi E-mail à Jean Dupré<jean@dupre.test>"),
                                 QStringLiteral("Devis de l atelier"), QStringLiteral("Copie : a@x.test,b@y.test"),
                                 QString(39, u'_'), QStringLiteral("Bonjour,"),
                                 QStringLiteral("voici l offre de l école d\u2019été."), QString()}))
      << "the plain text, as HtmlVersTexte ends it with its line end";
  // The card shows company 7, the one that got the event, so it is rebuilt once.
  EXPECT_EQ(Reconstructions(), 1);
  EXPECT_FALSE(Fenetres::EstChargee(NomsMail::FormEnvoiMail::Nom)) << "the composer unloads once sent";
  const std::shared_ptr<Base> b = OuvrirBase();
  // The database does the comparison itself: the single column is 1 only if both dates are equal
  // and the user is Martin.
  const ValeurLue dates = b->Valeur(QStringLiteral("SELECT DateEvenement = DateCreationEvt AND Utilisateur = 'Martin' "
                                                   "FROM Evenements"));
  EXPECT_EQ(dates.valeur.toInt(), 1);
}

// With -1 in the company box the mail has no company of its own. It then takes the one on the card
// (7, with one rebuild), or goes under 0 when the card shows none, where there is nothing to
// rebuild.
TEST_F(EnvoiComposeurTest, SansSocieteLeMailVaALaSocieteAfficheeOuAuJournalPersonnel) {
  struct Cas {
    const char* ecran;
    const char* journal;
    int reconstructions;
  };
  for (const Cas c : {Cas{"7", "7", 1}, Cas{"", "0", 0}}) {
    SCOPED_TRACE(c.ecran);
    Afficher(QString::fromLatin1(c.ecran));
    // The recorded process calls add up from one pass to the next, and the check below wants
    // exactly one for this pass.
    OublierAppelsProcessus();
    // The rebuild counter lives on the card's window, so it has to be reset for each case. The
    // cast relies on the fixture having registered a FicheTest under that name.
    static_cast<FicheTest*>(Fenetres::Instance(NomsSocietes::FormProspect::Nom))->reconstructions = 0;
    ASSERT_TRUE(Remplir(QStringLiteral("-1"), QStringLiteral("jean@dupre.test")));
    Envoyer();
    ASSERT_FALSE(Evenements().isEmpty());
    // The event of the first pass is still in the database during the second, hence last() and not
    // first().
    EXPECT_EQ(Evenements().last().section(u'|', 0, 0), QString::fromLatin1(c.journal));
    EXPECT_EQ(Reconstructions(), c.reconstructions);
    ASSERT_EQ(AppelsProcessus().size(), 1);
    EXPECT_EQ(AppelsProcessus()[0].numSoc, QString::fromLatin1(c.journal).toLongLong());
  }
}

// The mail is for company 5 while the card shows 7, so the two destinations can be told apart: the
// event goes under 5, the files into PJ/S7.
TEST_F(EnvoiComposeurTest, LesPiecesVontAuDossierDeLaSocieteAfficheeEtLeMailASaSociete) {
  Afficher(QStringLiteral("7"));
  FormEnvoiMail* composeur = Remplir(QStringLiteral("5"), QStringLiteral("jean@dupre.test"));
  ASSERT_TRUE(composeur);
  // The files are written straight into the folder of pending attachments, so the send must find
  // them by reading that folder.
  const QString pj = Chemins::DossierPiecesMail();
  for (const char* nom : {"a.pdf", "b d'été.doc"}) {
    QFile f(QDir(pj).filePath(QString::fromUtf8(nom)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("contenu");
  }
  Envoyer();
  ASSERT_EQ(pair->Enveloppes().size(), 1);
  const QStringList evenements = Evenements();
  ASSERT_EQ(evenements.size(), 1);
  EXPECT_EQ(evenements[0].section(u'|', 0, 0), QStringLiteral("5"));
  // The file name loses its apostrophe in the journal line only; on disk, below, it keeps it.
  EXPECT_TRUE(evenements[0].contains(QStringLiteral("\r\nPJ : a.pdf, b d été.doc\r\n")));
  // The event belongs to 5 and the card shows 7, so the card has nothing new to display.
  EXPECT_EQ(Reconstructions(), 0);
  EXPECT_EQ(Fichiers(QDir(Principale::Chemin).filePath(QStringLiteral("PJ/S7"))),
            (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b d'été.doc")}));
  EXPECT_FALSE(QDir(Principale::Chemin).exists(QStringLiteral("PJ/S5")));
}

TEST_F(EnvoiComposeurTest, UnEnvoiRefuseLaisseLeComposeurOuvertEtSesChamps) {
  PairSmtp exigeant(PairSmtp::Mode::Clair, Dossier(QStringLiteral("exigeant")), QStringLiteral("alice:secret"));
  ASSERT_TRUE(exigeant.Pret()) << exigeant.Erreur().toStdString();
  // This replaces the account made by SetUp. The password differs from the one the peer asks for,
  // so the login fails and no envelope is accepted.
  Compte(exigeant, false, QStringLiteral("1"), QStringLiteral("alice"), QStringLiteral("faux"));
  Afficher(QStringLiteral("7"));
  FormEnvoiMail* composeur = Remplir(QStringLiteral("7"), QStringLiteral("jean@dupre.test"), QStringLiteral("Relance"),
                                     QStringLiteral("<p>Texte</p>"), QStringLiteral("a@x.test;b@y.test"));
  ASSERT_TRUE(composeur);
  Envoyer();
  EXPECT_TRUE(exigeant.Enveloppes().isEmpty());
  // Fatal, because the lines below read the boxes of a window that must still be there.
  ASSERT_TRUE(Fenetres::FormChargee(NomsMail::FormEnvoiMail::Nom));
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::Destinataire)->text(), QStringLiteral("jean@dupre.test"));
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::Sujet)->text(), QStringLiteral("Relance"));
  // The copies come back with a comma instead of the semicolon typed: the box keeps the rewritten
  // list even though the send failed.
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::Copie)->text(), QStringLiteral("a@x.test,b@y.test"));
  EXPECT_TRUE(composeur->LireHtmlEditeur().contains(QStringLiteral("Texte")));
  // The flag must fall after a failure, otherwise every later click would be ignored as a second
  // one.
  EXPECT_FALSE(composeur->EnvoiEnCours());
  EXPECT_TRUE(Evenements().isEmpty());
  EXPECT_TRUE(AppelsProcessus().isEmpty());
}

TEST_F(EnvoiComposeurTest, UnSecondClicPendantLEnvoiNeFaitRien) {
  PairSmtp muet(PairSmtp::Mode::Muet, Dossier(QStringLiteral("muet")));
  ASSERT_TRUE(muet.Pret()) << muet.Erreur().toStdString();
  Compte(muet, false, QStringLiteral("0"));
  Afficher(QStringLiteral("7"));
  FormEnvoiMail* composeur = Remplir(QStringLiteral("7"), QStringLiteral("jean@dupre.test"));
  ASSERT_TRUE(composeur);
  bool enCours = false;
  // The silent peer keeps the first send waiting while events are still processed, so this timer
  // fires inside the outer Envoyer. That is also why enCours, a local taken by reference, is still
  // alive at that point.
  QTimer::singleShot(300, composeur, [&] {
    enCours = composeur->EnvoiEnCours();
    // An invalid address is put in on purpose. Had the second click gone as far as the checks, it
    // would have shown "Destinataire invalide", which is looked for below.
    Boite(NomsMail::FormEnvoiMail::Destinataire)->setText(QStringLiteral("jean"));
    Envoyer();
  });
  Envoyer();
  EXPECT_TRUE(enCours);
  EXPECT_TRUE(reponses->Textes().filter(QStringLiteral("Destinataire invalide")).isEmpty());
  EXPECT_FALSE(Journaux().contains(QStringLiteral("Envoi refusé")));
  // One status line means one send was started, not two.
  EXPECT_EQ(Statuts().filter(QStringLiteral("Envoi Email : ")).size(), 1);
  EXPECT_TRUE(Evenements().isEmpty());
  EXPECT_TRUE(Fenetres::FormChargee(NomsMail::FormEnvoiMail::Nom));
}

TEST_F(EnvoiComposeurTest, LeModeleChoisiEtLeContactDeLaCarteVontAuxProcessus) {
  // The name is stored with a space on each side; the processes must receive it trimmed, as
  // "Relance devis".
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu) "
                                            "VALUES (' Relance devis ', 0, 'Relance', '<p>x</p>')")));
  // The card's contact goes with the mail only when the card shows the
  // mail's company; a contact form left open elsewhere is not read.
  const struct {
    const char* carte;
    const char* contactCarte;
    qint64 attendu;
  } cas[] = {{"7", "9", 9}, {"8", "9", -1}, {"7", "", -1}};
  for (const auto& c : cas) {
    OublierAppelsProcessus();
    // Contact 4 is a decoy. If the send read the open contact form instead of the card, numContact
    // would come out as 4 in place of 9 or -1.
    Fenetres::Charger(NomsSocietes::FormContact::Nom)
        ->findChild<QLineEdit*>(QStringLiteral("Num"))
        ->setText(QStringLiteral("4"));
    Afficher(QString::fromLatin1(c.carte), QString::fromLatin1(c.contactCarte));
    FormEnvoiMail* composeur = Remplir(QStringLiteral("7"), QStringLiteral("jean@dupre.test"));
    ASSERT_TRUE(composeur);
    auto* modeles = composeur->findChild<QListWidget*>(NomsMail::FormEnvoiMail::ListeModeles);
    // A single template must be listed, so that row 0 is surely the one inserted above.
    ASSERT_EQ(modeles->count(), 1);
    modeles->setCurrentRow(0);
    Envoyer();
    ASSERT_EQ(AppelsProcessus().size(), 1) << c.carte << " " << c.contactCarte;
    EXPECT_EQ(AppelsProcessus()[0].declencheur, 1);
    EXPECT_EQ(AppelsProcessus()[0].parametre, QStringLiteral("Relance devis"));
    EXPECT_EQ(AppelsProcessus()[0].numSoc, 7);
    EXPECT_EQ(AppelsProcessus()[0].numContact, c.attendu) << c.carte << " " << c.contactCarte;
    Fenetres::Decharger(NomsMail::FormEnvoiMail::Nom);
  }
}

TEST_F(EnvoiComposeurTest, SansDossierDePiecesJointesPossibleRienNePart) {
  Afficher(QStringLiteral("7"));
  FormEnvoiMail* composeur = Remplir(QStringLiteral("7"), QStringLiteral("jean@dupre.test"));
  ASSERT_TRUE(composeur);
  // A file in place of the attachment folder: the folder cannot be made.
  const QString dossier = Chemins::DossierPiecesMail();
  // The folder has to go first, as a file cannot take the name of an existing directory. This is
  // done after the composer has been opened and filled, so only the send meets the obstacle.
  ASSERT_TRUE(QDir(dossier).removeRecursively());
  QFile bouchon(dossier);
  ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
  bouchon.close();
  Envoyer();
  // The whole list is compared: one message and no second one on top of it.
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Erreur lors de l'envoi")});
  EXPECT_TRUE(pair->Enveloppes().isEmpty());
  EXPECT_TRUE(Evenements().isEmpty());
  EXPECT_FALSE(composeur->EnvoiEnCours());
  EXPECT_TRUE(Fenetres::FormChargee(NomsMail::FormEnvoiMail::Nom));
}

// An opener names whom the mail goes to through the composer's method: the
// company, the contact ("" leaves the one shown) and the To box.
TEST_F(EnvoiComposeurTest, UnOuvreurAdresseLeMessageParLaMethodeDuComposeur) {
  // The composer is opened once for all three cases, and their order counts. The second passes an
  // empty contact and expects the 70 left by the first; the third then shows that -1 does replace
  // it and that an empty recipient clears the To box.
  ASSERT_TRUE(Ouvrir());
  const struct {
    const char* numSoc;
    const char* numContact;
    const char* destinataire;
    const char* contactAttendu;
  } cas[] = {{"12", "70", "Anaïs Le Goff<anais@kerbrat.fr>", "70"},
             {"13", "", "« Jean O'Neil »<jean@kerbrat.fr>", "70"},
             {"-1", "-1", "", "-1"}};
  for (const auto& c : cas) {
    ASSERT_TRUE(Fenetres::Appeler(NomsMail::FormEnvoiMail::Nom, NomsMail::FormEnvoiMail::Adresser,
                                  QString::fromUtf8(c.numSoc), QString::fromUtf8(c.numContact),
                                  QString::fromUtf8(c.destinataire)));
    EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::NumSoc)->text(), QString::fromUtf8(c.numSoc));
    EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::NumContact)->text(), QString::fromUtf8(c.contactAttendu)) << c.numSoc;
    EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::Destinataire)->text(), QString::fromUtf8(c.destinataire));
  }
}

}  // namespace
