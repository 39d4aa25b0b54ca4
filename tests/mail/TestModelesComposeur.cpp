// The composer's templates, signature and reply: the template list and its
// groups, the subject and body a template gives, the signature and the reply
// to a received mail.

#include "ComposeurTest.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/FusionDocuments.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/Principale.h"
#include "mail/MailSaisi.h"
#include "mail/ModelesComposeur.h"
#include "mail/NomsMail.h"
#include "platform/Environnement.h"
#include "templates/NomsModeles.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

namespace {

namespace Noms = NomsMail::FormEnvoiMail;

// Pads the number to two digits, "Relance 00" to "Relance 19" for n = 20, so that up to 100 names
// the text order is also the number order.
QStringList Noms20(const QString& prefixe, int n) {
  QStringList noms;
  for (int i = 0; i < n; ++i) noms << prefixe + QStringLiteral(" %1").arg(i, 2, 10, QLatin1Char('0'));
  return noms;
}

TEST(ListeModeles, VingtModelesSansGroupeEtVingtEtUnAvecLeurMotEnCapitales) {
  // Twenty names is the last count listed without headings: 20 names give 20 lines. One name more
  // brings in the groups, and as the 21 names share the word "Relance" they get a single heading,
  // hence 22 lines.
  const QStringList vingt = ModelesComposeur::LignesListe(Noms20(QStringLiteral("Relance"), 20));
  EXPECT_EQ(vingt.size(), 20);
  for (const QString& l : vingt) EXPECT_TRUE(ModelesComposeur::EstLigneModele(l)) << l.toStdString();
  const QStringList vingtEtUn = ModelesComposeur::LignesListe(Noms20(QStringLiteral("Relance"), 21));
  ASSERT_EQ(vingtEtUn.size(), 22);
  EXPECT_EQ(vingtEtUn.first(), QStringLiteral("RELANCE"));
  EXPECT_FALSE(ModelesComposeur::EstLigneModele(vingtEtUn.first()));
  EXPECT_EQ(vingtEtUn.at(1), QStringLiteral("        Relance 00"));
}

TEST(ListeModeles, LeMotDeGroupeSuitLaFormeDuNom) {
  // A name made of two characters, a blank and one character is grouped by the word that follows:
  // "AB C Devis final" gives "Devis". When nothing follows, as in "AB C", the group of the
  // previous name goes on, and stays empty if there was none. The other shapes here, three
  // characters then one or one then two, are grouped by their first word, whatever came before.
  struct Cas {
    const char* nom;
    const char* precedent;
    const char* mot;
  } cas[] = {
      {"AB C Devis final", "", "Devis"}, {"AB C", "Devis", "Devis"}, {"AB C", "", ""},
      {"ABC D Devis", "", "ABC"},        {"Relance client", "x", "Relance"}, {"A BC Devis", "", "A"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(ModelesComposeur::MotDeGroupe(QString::fromUtf8(c.nom), QString::fromUtf8(c.precedent)),
              QString::fromUtf8(c.mot))
        << c.nom;
  // The group line comes again each time the word changes in name order.
  QStringList noms = Noms20(QStringLiteral("Relance"), 20);
  // This name and the one added at the end bring the list to 22, past the limit of 20; with the
  // twenty "Relance" names alone there would be no heading to compare.
  noms.prepend(QStringLiteral("AB C Devis"));
  noms << QStringLiteral("Suivi 1");
  const QStringList lignes = ModelesComposeur::LignesListe(noms);
  EXPECT_EQ(lignes.filter(QRegularExpression(QStringLiteral("^\\S"))),
            (QStringList{QStringLiteral("DEVIS"), QStringLiteral("RELANCE"), QStringLiteral("SUIVI")}));
}

TEST(ModeleChoisi, LeSujetEtLeCorps) {
  // Writes the numbers it receives into the text: "S5C-1" proves that company 5 and contact -1
  // were passed, and a "#nom#" left as it is proves that no merge took place. The copy is needed
  // because replace changes its string in place and t is const.
  const ModelesComposeur::Fusion fusion = [](const QString& t, qint32 soc, qint32 ct) {
    return QString(t).replace(QStringLiteral("#nom#"), QStringLiteral("S%1C%2").arg(soc).arg(ct));
  };
  // The subject already in the box chooses the form. "Fax 12" with the fax word "Fax" gives "Fax:"
  // and the template's subject unmerged; the match minds case, so "fax 12" is merged, as is any
  // row whose fax word is empty. An empty company number prevents the merge, but "-1" does not: it
  // is passed on as a number and gives "S-1C-1".
  struct Cas {
    const char* sujet;
    const char* fax;
    const char* numSoc;
    const char* attendu;
  } cas[] = {
      {"Fax 12", "Fax", "5", "Fax:Devis #nom#"}, {"fax 12", "Fax", "5", "Devis S5C-1"},
      {"", "Fax", "5", "Devis S5C-1"},            {"Fax 12", "", "5", "Devis S5C-1"},
      {"Objet", "Fax", "", "Devis #nom#"},        {"Objet", "Fax", "-1", "Devis S-1C-1"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(ModelesComposeur::Sujet(QString::fromUtf8(c.sujet), QString::fromUtf8(c.fax), QString::fromUtf8(c.numSoc),
                                      QStringLiteral("-1"), QStringLiteral("Devis #nom#"), fusion),
              QString::fromUtf8(c.attendu))
        << c.sujet << "/" << c.numSoc;
  // Unlike the subject, the body is merged even when the company number is empty: the number
  // passed is then 0, hence "S0C3".
  EXPECT_EQ(ModelesComposeur::Corps(QStringLiteral("<meta charset=unicode>#nom#"), QString(), QStringLiteral("3"), fusion),
            QStringLiteral("<meta charset=windows-1252>S0C3"));
}

TEST(Signature, AvantLaFinDuCorpsSuivieDeCrLf) {
  EXPECT_EQ(ModelesComposeur::AvecSignature(QStringLiteral("<body>x</body>"), QStringLiteral("<b>J.</b>")),
            QStringLiteral("<body>x<b>J.</b>\r\n</body>"));
  // A signature already in the page is not recognised: the second call adds another, right before
  // the closing tag and so after the first.
  const QString deux = ModelesComposeur::AvecSignature(
      ModelesComposeur::AvecSignature(QStringLiteral("<body></body>"), QStringLiteral("S")), QStringLiteral("S"));
  EXPECT_EQ(deux, QStringLiteral("<body>S\r\nS\r\n</body>"));
  // The closing tag is searched with its case, so a page written in capitals has no place for the
  // signature and comes back unchanged.
  EXPECT_EQ(ModelesComposeur::AvecSignature(QStringLiteral("<BODY>x</BODY>"), QStringLiteral("S")),
            QStringLiteral("<BODY>x</BODY>"));
}

TEST(Reponse, LEnteteEchappeLesValeursDuMailRecu) {
  const QString entete = ModelesComposeur::EnteteReponse(QStringLiteral("Dupont <d@x.test>"), QStringLiteral("moi@y.test"),
                                                         QStringLiteral("<script>alert(1)</script>"));
  EXPECT_TRUE(entete.contains(QStringLiteral("<B>De : </B>Dupont &lt;d@x.test&gt;<br>")));
  EXPECT_FALSE(entete.contains(QStringLiteral("<script>")));
  EXPECT_EQ(ModelesComposeur::PageReponse(QStringLiteral("E"), QStringLiteral("a\r\nb")),
            QStringLiteral("<HTML>E<br><FONT face='Arial' color='#113355' size=2>a<br>b</FONT></HTML>"));
}

// The template editor as the composer sees it: its name box and the two
// methods the composer calls.
class EditeurModelesTest : public QWidget {
  Q_OBJECT

 public:
  EditeurModelesTest() { (new QLineEdit(this))->setObjectName(QStringLiteral("Modele")); }
  QStringList appels;

 public Q_SLOTS:
  // The slots all write to one list, so a comparison with it checks the calls, their arguments and
  // their order, and an extra call makes it fail.
  void Evidence(const QString& categorie) { appels << QStringLiteral("Evidence:") + categorie; }
  void SelectModele(const QString& nom) { appels << QStringLiteral("SelectModele:") + nom; }
  void NommerModele(const QString& nom) {
    appels << QStringLiteral("NommerModele:") + nom;
    findChild<QLineEdit*>(QStringLiteral("Modele"))->setText(nom);
  }
};

class ModelesComposeurTest : public ComposeurTest {
 protected:
  // The merge functions set here ignore their last number and write the company and the contact
  // into the text, so an expected "S12C-1" tells which two numbers the composer passed.
  void SetUp() override {
    ComposeurTest::SetUp();
    Fenetres::Enregistrer(NomsModeles::FormNewModeles::Nom, [] { return new EditeurModelesTest; });
    const auto fusion = [](const QString& t, qint32 soc, qint32 ct, qint32) {
      return QString(t).replace(QStringLiteral("#nom#"), QStringLiteral("S%1C%2").arg(soc).arg(ct));
    };
    FusionDocuments::DefinirFusionTexte(fusion);
    FusionDocuments::DefinirFusionHtml(fusion);
  }
  // The merge functions are held by FusionDocuments, outside the fixture: unless they are taken
  // away here, the tests that run next in the process would still merge with them.
  void TearDown() override {
    FusionDocuments::DefinirFusionTexte(nullptr);
    FusionDocuments::DefinirFusionHtml(nullptr);
    ComposeurTest::TearDown();
  }
  void Modele(const QString& nom, const QString& sujet, const QString& contenu) {
    // A failed ASSERT leaves this helper but not the test that called it, which goes on without
    // the template: read this failure before those that follow it.
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu) VALUES (?, '0', ?, ?)"),
        {nom, sujet, contenu}));
  }
  // The cast is not checked at run time; it holds because SetUp registers this class under that
  // name. A null instance stays null, which is how a test sees that no editor is open.
  EditeurModelesTest* Editeur() const {
    return static_cast<EditeurModelesTest*>(Fenetres::Instance(NomsModeles::FormNewModeles::Nom));
  }
  QListWidget* Liste() const { return Composeur()->findChild<QListWidget*>(QString::fromLatin1(Noms::ListeModeles)); }
  QString Corps() {
    QString html = Composeur()->LireHtmlEditeur();
    return html;
  }
};

TEST_F(ModelesComposeurTest, ChoisirUnModeleRemplitLeSujetEtLeCorpsFusionnes) {
  // "Devis" is inserted first and would also sort first if capitals came before small letters, so
  // it is at row 1 only in an order blind to case. Two names are too few for a heading, so each
  // row is a template.
  Modele(QStringLiteral("Devis"), QStringLiteral("Devis #nom#"), QStringLiteral("<p>Bonjour #nom#</p>"));
  Modele(QStringLiteral("autre"), QString(), QString());
  Afficher(QStringLiteral("12"), QStringLiteral("4"));
  FormEnvoiMail* composeur = Ouvrir();
  ASSERT_TRUE(composeur);
  ASSERT_EQ(Liste()->count(), 2);
  EXPECT_EQ(Liste()->item(0)->text(), QStringLiteral("        autre"));  // case-blind order
  composeur->ListeModeles_Click(1);
  // The card's contact is nobody's addressee here: no contact is merged.
  EXPECT_EQ(Boite(Noms::Sujet)->text(), QStringLiteral("Devis S12C-1"));
  EXPECT_TRUE(Corps().contains(QStringLiteral("Bonjour S12C-1"))) << Corps().toStdString();
  EXPECT_EQ(composeur->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("Devis"));
}

TEST_F(ModelesComposeurTest, LeContactFusionneEstCeluiDuDestinataire) {
  // Gives the number of the new row as text, the form ContactAFusionner takes. The check is an
  // EXPECT because a googletest ASSERT cannot stand in a function that returns a value.
  const auto contact = [this](int societe, const QString& nom, const QString& email) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email) VALUES (?, ?, ?)"), {societe, nom, email}));
    return QString::number(base->DernierNum());
  };
  const QString helene = contact(12, QStringLiteral("Hélène O'NEIL"), QStringLiteral("helene@acme.fr"));
  const QString zoe = contact(12, QStringLiteral("Zoé MÜLLER"), QStringLiteral(" Zoe.Muller@acme.fr "));
  const QString ailleurs = contact(30, QStringLiteral("Autre"), QStringLiteral("commun@x.fr"));
  struct Cas {
    const char* ouvreur;
    const QString* carte;
    const char* destinataire;
    const char* societe;
    const QString* attendu;  // nullptr: none
  };
  const Cas cas[] = {
      {"-1", &helene, "Zoé MÜLLER<zoe.muller@ACME.fr>", "12", &zoe},  // the card's last contact is not the addressee
      {"-1", &helene, "helene@acme.fr", "12", &helene},
      {"-1", &helene, "inconnu@ailleurs.fr", "12", nullptr},
      {"-1", &helene, "", "12", nullptr},
      {"-1", nullptr, "\"Autre\" <commun@x.fr>", "-1", &ailleurs},      // no company: any contact of that address
      {"-1", nullptr, "commun@x.fr", "12", nullptr},                      // another company's contact
      {"7", &helene, "zoe.muller@acme.fr", "12", nullptr},                // the opener named contact 7
  };
  for (const Cas& c : cas) {
    const QString carte = c.carte ? *c.carte : QStringLiteral("-1");
    // A null expectation means "-1", except where the opener named a contact: that number wins
    // over the address, so the last row expects "7" although the mail goes to Zoé in her own
    // company.
    const QString attendu = c.attendu ? *c.attendu : (QString::fromLatin1(c.ouvreur) == u"7" ? QStringLiteral("7") : QStringLiteral("-1"));
    EXPECT_EQ(ModelesComposeur::ContactAFusionner(*base, QString::fromLatin1(c.ouvreur), carte, QString::fromUtf8(c.destinataire),
                                                  QString::fromLatin1(c.societe)),
              attendu)
        << c.destinataire;
  }

  // On screen: the card last showed Hélène, the mail goes to Zoé.
  Modele(QStringLiteral("Relance"), QStringLiteral("Relance #nom#"), QStringLiteral("<p>Bonjour #nom#</p>"));
  Afficher(QStringLiteral("12"), helene);
  FormEnvoiMail* composeur = Ouvrir();
  ASSERT_TRUE(composeur);
  // The addressee is changed after the window has opened and before the template is chosen: the
  // contact has to be worked out at the moment of the choice, from what the box then holds.
  Boite(Noms::Destinataire)->setText(QStringLiteral("Zoé MÜLLER<zoe.muller@acme.fr>"));
  composeur->ListeModeles_Click(0);
  EXPECT_EQ(Boite(Noms::Sujet)->text(), QStringLiteral("Relance S12C") + zoe);
}

TEST_F(ModelesComposeurTest, UneLigneDeGroupeNeChangeRien) {
  // Twenty-one names pass the limit of 20, so row 0 is the heading "RELANCE". If it were looked up
  // as a template name, the question about an unknown template would come up, which is why the
  // questions are checked too.
  for (const QString& nom : Noms20(QStringLiteral("Relance"), 21)) Modele(nom, QStringLiteral("S"), QStringLiteral("<p>c</p>"));
  FormEnvoiMail* composeur = Ouvrir();
  ASSERT_EQ(Liste()->count(), 22);
  Boite(Noms::Sujet)->setText(QStringLiteral("inchangé"));
  composeur->ListeModeles_Click(0);
  EXPECT_EQ(Boite(Noms::Sujet)->text(), QStringLiteral("inchangé"));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(ModelesComposeurTest, UnModeleInconnuProposeDeLeCreerEtCacheLeComposeur) {
  for (const int reponse : {Reponse::Ok, Reponse::Annuler}) {
    SCOPED_TRACE(reponse);
    FormEnvoiMail* composeur = Ouvrir();
    ASSERT_TRUE(composeur);
    reponses->Prevoir(reponse);
    Fenetres::Appeler(Noms::Nom, Noms::AfficherModele, QStringLiteral("Relance\r\n client"));
    EXPECT_EQ(reponses->Textes().last(),
              QStringLiteral("Le modèle Relance\r\n client n'existe pas. Souhaitez vous le créer maintenant ?"));
    EXPECT_FALSE(composeur->isVisible());
    EXPECT_EQ(Editeur() != nullptr, reponse == Reponse::Ok);
    if (reponse == Reponse::Ok) {
      EXPECT_EQ(Editeur()->appels,
                (QStringList{QStringLiteral("Evidence:E-mails"), QStringLiteral("NommerModele:Relance\r\n client")}));
      EXPECT_EQ(Editeur()->findChild<QLineEdit*>(QStringLiteral("Modele"))->text(), QStringLiteral("Relance\r\n client"));
      // The editor has to go before the second turn, where the answer is Annuler and Editeur()
      // must be null. The composer, left hidden, is unloaded in both turns so that the next one
      // starts afresh.
      Fenetres::Decharger(NomsModeles::FormNewModeles::Nom);
    }
    Fenetres::Decharger(Noms::Nom);
  }
}

TEST_F(ModelesComposeurTest, UnNomAvecCrLfEstChercheSansEux) {
  // Carriage return and line feed are dropped for the search while the blank after them stays, so
  // "Relance\r\n client" finds this row.
  Modele(QStringLiteral("Relance client"), QStringLiteral("R"), QStringLiteral("<p>r</p>"));
  FormEnvoiMail* composeur = Ouvrir();
  composeur->AfficherModele(QStringLiteral("Relance\r\n client"));
  EXPECT_EQ(Boite(Noms::Sujet)->text(), QStringLiteral("R"));
  EXPECT_TRUE(composeur->isVisible());
}

TEST_F(ModelesComposeurTest, LaSignatureSeMetAvantLaFinDuCorpsOuEstDemandee) {
  FormEnvoiMail* composeur = Ouvrir();
  composeur->SetEditorHtml(QStringLiteral("<p>Texte</p>"));
  Principale::Perso.DefinirTexte(QStringLiteral("MaSignature"), QString());
  reponses->Prevoir(Reponse::Ok);
  composeur->ImageBouton_Click(3);
  EXPECT_EQ(reponses->Textes().last(),
            QStringLiteral("Vous n'avez pas défini de signature. Souhaitez-vous le faire maintenant ?"));
  EXPECT_EQ(TemoinParametres::pages, QList<int>{1});
  EXPECT_FALSE(Corps().contains(QStringLiteral("Jean")));
  Principale::Perso.DefinirTexte(QStringLiteral("MaSignature"), QStringLiteral("<i>Jean</i>"));
  composeur->ImageBouton_Click(3);
  // Each click adds the signature again, so two clicks leave two copies, and the text that was
  // there stays.
  composeur->ImageBouton_Click(3);
  EXPECT_EQ(Corps().count(QStringLiteral("<i>Jean</i>")), 2) << Corps().toStdString();
  EXPECT_TRUE(Corps().contains(QStringLiteral("<p>Texte</p>")));
}

TEST_F(ModelesComposeurTest, RepondreInverseLesAdressesEtEchappeLEntete) {
  FormEnvoiMail* composeur = Ouvrir();
  const QString pieces = Chemins::DossierPiecesMail();
  QDir().mkpath(pieces);
  QFile(pieces + QStringLiteral("/a.pdf")).open(QIODevice::WriteOnly);
  Boite(Noms::Emetteur)->setText(QStringLiteral("Dupont <d@x.test>"));
  Boite(Noms::Destinataire)->setText(QStringLiteral("martin@exemple.test"));
  Boite(Noms::Sujet)->setText(QStringLiteral("Devis"));
  Fenetres::Appeler(Noms::Nom, Noms::Repondre_Click);
  EXPECT_EQ(Boite(Noms::Sujet)->text(), QStringLiteral("Re:Devis"));
  EXPECT_EQ(Boite(Noms::Destinataire)->text(), QStringLiteral("Dupont <d@x.test>"));
  EXPECT_EQ(Boite(Noms::Emetteur)->text(), QStringLiteral("Martin<martin@exemple.test>"));
  EXPECT_TRUE(Fichiers(pieces).isEmpty());
  // The page quotes the mail as received: its sender, and the subject "Devis" rather than the new
  // "Re:Devis". These values must therefore be taken before the boxes are rewritten for the reply.
  QFile page(Chemins::FichierTemporaire(QStringLiteral("email.html")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  EXPECT_TRUE(html.contains(QStringLiteral("<B>De : </B>Dupont &lt;d@x.test&gt;"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("<B>Objet : </B>Devis</font>")));
  // The reply page shows in the message view.
  EXPECT_TRUE(composeur->VueMessage()->isVisibleTo(composeur));
  ASSERT_TRUE(composeur->HoteVueMessage());
  // The view loads its page asynchronously: without this wait, the content read below could be
  // taken before the reply is there.
  EXPECT_TRUE(composeur->HoteVueMessage()->AttendrePage(20000));
  const std::optional<QString> vue = composeur->LireContenuApercu();
  ASSERT_TRUE(vue);
  EXPECT_TRUE(vue->contains(QStringLiteral("Dupont &lt;d@x.test&gt;"))) << vue->toStdString();
}

}  // namespace

#include "TestModelesComposeur.moc"
