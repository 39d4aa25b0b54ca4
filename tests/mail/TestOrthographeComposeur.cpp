// The spell check with the real French dictionary, the formatting bar and
// the image commands of the composer, on the real message view.

#include "ComposeurTest.h"
#include "core/BoiteSaisie.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/Principale.h"
#include "mail/MiseEnFormeComposeur.h"
#include "mail/NomsMail.h"
#include "mail/Orthographe.h"
#include "platform/Environnement.h"
#include "templates/NomsModeles.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFile>
#include <QUrl>

namespace {

namespace Noms = NomsMail::FormEnvoiMail;

// Exercises the spell check as a plain function, the formatting commands as script strings, and
// then the composer window with pages loaded in its message view. The spell check tests share one
// French dictionary, loaded on first use, and hand Orthographe::Verifier a predicate over it. The
// window tests go through a fixture that opens the composer, writes the page to show, and reads
// the outcome from email.html, the view or the editor. Colours, images and typed addresses come
// from replaced functions instead of dialogs, and these are shared settings that must be put back
// after use.
const Orthographe::Dictionnaire& Francais() {
  static const std::unique_ptr<Orthographe::Dictionnaire> dico = Orthographe::Dictionnaire::ChargerFrancais();
  if (!dico) ADD_FAILURE() << "le dictionnaire français est introuvable";
  return *dico;
}

// The lambda holds the dictionary by reference, which works because the dictionary is static and
// outlives the call.
Orthographe::Resultat Verifier(const QString& html) {
  const Orthographe::Dictionnaire& dico = Francais();
  return Orthographe::Verifier(html, [&dico](const QString& mot) { return dico.Correct(mot); });
}

QString Marque(const char* mot) { return Orthographe::Marque + QString::fromUtf8(mot) + Orthographe::FinMarque; }

TEST(Orthographe, LeMotFautifEstMarqueEtLesAutresJamais) {
  const Orthographe::Resultat r = Verifier(QStringLiteral("<p>Bonjour, je suis contnet.</p>"));
  EXPECT_TRUE(r.trouve);
  // The full stop stays outside the mark, which encloses the seven letters of the word and nothing
  // else.
  EXPECT_EQ(r.html, QStringLiteral("<p>Bonjour, je suis ") + Marque("contnet") + QStringLiteral(".</p>"));
  // Each text must come back with no mark: capitalised names, addresses, paths, single letters,
  // the contents of style and script, and text before the first tag or after the last one.
  for (const char* texte : {"<p>Bonjour Xyzzyq, www.x.fr a@b.fr 12abc c:\\dosier\\ a/b x voila.</p>",
                            "<p>Le caf&eacute; est d&eacute;j&agrave; chaud.</p>",
                            "<style>p{color:red} rouje.</style><p>Un mot.</p><script>var fausx = 1;</script>",
                            "zzzz ggggg <p>rien</p>", "<p>Rien.</p>motfaux", "<b>grand&nbsp;</b>"}) {
    const Orthographe::Resultat sans = Verifier(QString::fromUtf8(texte));
    EXPECT_FALSE(sans.trouve) << texte << " -> " << sans.html.toStdString();
    // Comparing the whole text also shows that entities are decoded for the lookup only:
    // caf&eacute; is still written that way in the result.
    EXPECT_EQ(sans.html, QString::fromUtf8(texte));
  }
}

// French elisions are one word for the dictionary: "aujourd" of
// "aujourd'hui" is never marked, with either apostrophe or its entity.
TEST(Orthographe, LesElisionsSontDesMotsEntiers) {
  // The last text puts an elision before a word that has an apostrophe of its own, d'aujourd'hui,
  // so cutting at the first or the last apostrophe is not enough.
  for (const char* texte : {"<p>il vient aujourd'hui, jusqu'à l'été, qu'il pleuve ou non, d'après l'avis.</p>",
                            "<p>aujourd’hui jusqu’au soir, l’école et d’autres qu’on aime</p>",
                            "<p>aujourd&rsquo;hui l'&eacute;t&eacute; jusqu&rsquo;&agrave; lundi</p>",
                            "<p>c'est l'heure d'aujourd'hui, lorsqu'elle arrive</p>"}) {
    const Orthographe::Resultat r = Verifier(QString::fromUtf8(texte));
    EXPECT_FALSE(r.trouve) << texte << " -> " << r.html.toStdString();
    EXPECT_EQ(r.html, QString::fromUtf8(texte));
  }
  // A misspelt word after an elision is still marked, with its elision.
  const struct {
    const char* texte;
    // A null pointer means that no mark is expected, as for the apostrophe that ends a word in "un
    // mot' seul".
    const char* marque;
  } fautes[] = {{"<p>l'éttté revient</p>", "l'éttté"},
                {"<p>jusqu'à demian</p>", "demian"},
                {"<p>aujourd'hiu</p>", "aujourd'hiu"},
                {"<p>un mot' seul</p>", nullptr}};
  for (const auto& f : fautes) {
    const Orthographe::Resultat r = Verifier(QString::fromUtf8(f.texte));
    EXPECT_EQ(r.trouve, f.marque != nullptr) << f.texte << " -> " << r.html.toStdString();
    // The extent of the mark counts too: l'éttté is marked with its elision, but in "jusqu'à
    // demian" only demian is.
    if (f.marque) EXPECT_TRUE(r.html.contains(Marque(f.marque))) << f.texte << " -> " << r.html.toStdString();
  }
}

TEST(Orthographe, DeuxPassagesLaissentUneMarqueEtLaFinEstAtteinte) {
  const QString source = QStringLiteral("<p>un motfaux et un autrefaux .</p>");
  const Orthographe::Resultat un = Verifier(source);
  // The browser gives the marks back with its own case of tag names.
  QString relu = un.html;
  relu.replace(QStringLiteral("<SPAN "), QStringLiteral("<span "));
  const Orthographe::Resultat deux = Verifier(relu);
  // Two misspelt words give two marks after both passes; a second pass that wrapped words already
  // marked would raise the count.
  EXPECT_EQ(deux.html.count(Orthographe::Marque), 2) << deux.html.toStdString();
  // This is the last word of the text, after an existing mark, so the scan has to go on beyond
  // that mark.
  EXPECT_TRUE(deux.html.contains(Marque("autrefaux")));
}

TEST(Orthographe, LesFiltresAvantLaRecherche) {
  struct Cas {
    const char* mot;
    // True when the word must be looked up in the dictionary, false when it is passed over without
    // a lookup. It says nothing about the spelling.
    bool cherche;
  } cas[] = {{"bonjour", true}, {"Bonjour", false}, {"a", false}, {"www", false}, {"x@y", false}, {"a/b", false},
             {"a\\b", false}, {"12abc", false},   {"0abc", true}, {"&nbsp;x", false}, {"été", true}, {"ÉTÉ", false}};
  // A leading digit does not decide alone, since 12abc is passed over and 0abc is looked up. The
  // capital rule covers accented letters: été is looked up, ÉTÉ is not.
  for (const Cas& c : cas) EXPECT_EQ(Orthographe::ARechercher(QString::fromUtf8(c.mot)), c.cherche) << c.mot;
  // The three known forms give the same letter, as 0xE9 is 14 * 16 + 9 = 233. An unknown name
  // stays as written.
  EXPECT_EQ(Orthographe::DecoderEntites(QStringLiteral("caf&eacute;&#233;&#xE9;&inconnu;")),
            QStringLiteral("caféé\u00E9&inconnu;"));
}

TEST(Orthographe, LaListeDeMotsDeLUtilisateurEstAcceptee) {
  QTemporaryDir dossier;
  const QString liste = QDir(dossier.path()).filePath(QStringLiteral("Dico.txt"));
  QFile f(liste);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("brennixerie\n");
  // Closing flushes the buffered word to disk before the dictionary reads the list by its path.
  f.close();
  const auto dico = Orthographe::Dictionnaire::Charger(QStringLiteral("/usr/share/hunspell/fr_FR.aff"),
                                                       QStringLiteral("/usr/share/hunspell/fr_FR.dic"), liste);
  ASSERT_TRUE(dico);
  EXPECT_TRUE(dico->Correct(QStringLiteral("brennixerie")));
  // The user's list adds its own words without making other unknown words acceptable.
  EXPECT_FALSE(dico->Correct(QStringLiteral("contnet")));
  // Without the .aff and .dic files the result is null, even though the user's list exists.
  EXPECT_FALSE(Orthographe::Dictionnaire::Charger(QStringLiteral("/nulle/part.aff"), QStringLiteral("/nulle/part.dic"), liste));
}

TEST(MiseEnForme, LaCouleurEnSixChiffresRougeVertBleu) {
  // Red is the low byte of the number, so 255 gives FF0000.
  EXPECT_EQ(MiseEnFormeComposeur::ScriptCouleur(255), QStringLiteral("editor.document.execCommand('ForeColor',0,'FF0000');"));
  // 18, 52 and 5 are 0x12, 0x34 and 0x05, placed in the low, middle and high bytes. The text reads
  // them from low to high and pads each to two digits, hence 123405.
  EXPECT_EQ(MiseEnFormeComposeur::CouleurHexa(18 + (52 << 8) + (5 << 16)), QStringLiteral("123405"));
  // 0 yields no script although it would also be the number for black, so callers can use it for
  // "no colour chosen".
  EXPECT_FALSE(MiseEnFormeComposeur::ScriptCouleur(0));
  EXPECT_EQ(MiseEnFormeComposeur::Script(4), QStringLiteral("editor.document.execCommand('bold');"));
  EXPECT_FALSE(MiseEnFormeComposeur::Script(13));
}

class EditeurModelesTemoin : public QWidget {
  Q_OBJECT

 public:
  EditeurModelesTemoin() { (new QLineEdit(this))->setObjectName(QStringLiteral("Modele")); }
  // Keeps the names in call order, so a template selected twice would show up as two entries.
  QStringList choisis;

 public Q_SLOTS:
  void SelectModele(const QString& nom) { choisis << nom; }
  // As the real editor: the name, then the template selected.
  void NommerModele(const QString& nom) {
    findChild<QLineEdit*>(QStringLiteral("Modele"))->setText(nom);
    SelectModele(nom);
  }
};

class VueMessageTest : public ComposeurTest {
 protected:
  void SetUp() override {
    ComposeurTest::SetUp();
    // Registered under the real editor's name, so that Fenetres creates this witness when the
    // composer asks for the editor.
    Fenetres::Enregistrer(NomsModeles::FormNewModeles::Nom, [] { return new EditeurModelesTemoin; });
    composeur = Ouvrir();
    ASSERT_TRUE(composeur);
  }
  // The chosen functions and the rights are static and would carry over into the next test if they
  // were left set.
  void TearDown() override {
    FormEnvoiMail::DefinirChoixCouleur(nullptr);
    FormEnvoiMail::DefinirChoixImage(nullptr);
    Principale::Droits.clear();
    ComposeurTest::TearDown();
  }
  // An opener's quoted mail in the message view.
  void Montrer(const QString& html) {
    const QDir temp(Chemins::DossierTemporairePrive());
    QFile page(temp.filePath(QStringLiteral("email.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(html.toUtf8());
    page.close();
    // QFile::copy refuses to replace an existing file, so a second call of Montrer in the same
    // test needs the old copy gone first.
    QFile::remove(temp.filePath(QStringLiteral("DHTML.html")));
    QFile::copy(QStringLiteral(":/modeles/DHTML.html"), temp.filePath(QStringLiteral("DHTML.html")));
    composeur->VueMessage()->setProperty("url", QUrl::fromLocalFile(temp.filePath(QStringLiteral("DHTML.html"))));
    ASSERT_TRUE(composeur->HoteVueMessage());
    ASSERT_TRUE(composeur->HoteVueMessage()->AttendrePage(20000));
  }
  QString PageEmail() const {
    QFile page(Chemins::FichierTemporaire(QStringLiteral("email.html")));
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
  }
  // The fallback text makes a view that gives no content differ from one whose content is empty.
  QString Vue() { return composeur->LireContenuApercu().value_or(QStringLiteral("<aucun>")); }

  FormEnvoiMail* composeur = nullptr;
};

TEST_F(VueMessageTest, LaVerificationMarqueLaVueEtLeDitQuandToutEstJuste) {
  Montrer(QStringLiteral("<p>Bonjour, je suis contnet.</p><style>p{color:red}</style>"));
  composeur->MEF_Click(MiseEnFormeComposeur::Orthographe);
  EXPECT_TRUE(reponses->Textes().isEmpty());
  EXPECT_EQ(PageEmail().count(Orthographe::Marque), 1) << PageEmail().toStdString();
  EXPECT_TRUE(PageEmail().contains(QStringLiteral("p{color:red}")));
  // The check has rewritten the page, so the view must finish loading before the next click reads
  // it.
  ASSERT_TRUE(composeur->HoteVueMessage()->AttendrePage(20000));
  composeur->MEF_Click(MiseEnFormeComposeur::Orthographe);
  EXPECT_EQ(PageEmail().count(Orthographe::Marque), 1) << PageEmail().toStdString();
  Montrer(QStringLiteral("<p>Tout est juste.</p>"));
  composeur->MEF_Click(MiseEnFormeComposeur::Orthographe);
  // The answers accumulate over the test, so a single entry also proves that the two earlier
  // checks, which found an error, showed no message.
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Pas d'erreur d'othographe détectée")});
  // A view without page: nothing happens, nothing is said.
}

TEST_F(VueMessageTest, LaCouleurEtLeGrasAgissentSurLaVue) {
  Montrer(QStringLiteral("<p>Bonjour</p>"));
  // execCommand acts on the selection; without one, the colour and bold commands would have no
  // text to change.
  ASSERT_TRUE(composeur->HoteVueMessage()->ExecuterScript(QStringLiteral("editor.document.execCommand('selectAll');")));
  FormEnvoiMail::DefinirChoixCouleur([](QWidget*) { return 0; });
  composeur->MEF_Click(MiseEnFormeComposeur::Couleur);
  const QString avant = Vue();
  EXPECT_FALSE(avant.contains(QStringLiteral("color")));
  FormEnvoiMail::DefinirChoixCouleur([](QWidget*) { return 255; });
  composeur->MEF_Click(MiseEnFormeComposeur::Couleur);
  EXPECT_TRUE(Vue().contains(QStringLiteral("#ff0000"))) << Vue().toStdString();
  composeur->MEF_Click(4);
  EXPECT_TRUE(Vue().contains(QStringLiteral("<b>"))) << Vue().toStdString();
}

TEST_F(VueMessageTest, LesCommandesSansPageNeFontRien) {
  // A real colour is supplied so that the colour command cannot stop merely for want of a choice;
  // the missing page is what is tested.
  FormEnvoiMail::DefinirChoixCouleur([](QWidget*) { return 255; });
  for (const int membre : {2, 4, 5, 6, 7, 9, 10, 12, 15, 31, 1}) composeur->MEF_Click(membre);
  composeur->Copier_Click();
  EXPECT_TRUE(reponses->Textes().isEmpty());
  EXPECT_TRUE(composeur->isVisible());
}

// The main window's frame, which holds the template editor in a child
// window of its own.
class CadreMdi : public Fenetres::CadreEcrans {
 public:
  QMdiArea zone;
  // Only the template editor is hosted in the frame; the composer remains a window of its own.
  bool Heberge(const QString& nom) const override { return nom == QLatin1String(NomsModeles::FormNewModeles::Nom); }
  // addSubWindow wraps the editor in a sub-window and returns that wrapper, so the caller receives
  // the wrapper and not the editor.
  QWidget* Accueillir(const QString&, QWidget* ecran) override { return zone.addSubWindow(ecran); }
  void Avancer(QWidget* enveloppe) override { enveloppe->raise(); }
};

TEST_F(VueMessageTest, ModifierLeModeleDemandeLeDroitHuit) {
  CadreMdi cadre;
  cadre.zone.resize(900, 700);
  cadre.zone.show();
  Fenetres::DefinirCadre(&cadre);
  composeur->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("Relance"));
  // Rights are counted from zero: eight values come before the 0, which makes it right 8. The
  // later string differs in that one place.
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;0;1;1;1;1;1");
  composeur->MEF_Click(MiseEnFormeComposeur::ModifierModele);
  EXPECT_EQ(reponses->Textes(),
            QStringList{QStringLiteral("Vous n'avez pas les habilitations suffisantes pour accéder à cette fonction")});
  // A refusal leaves the composer loaded, whereas a successful switch to the editor unloads it, so
  // composeur must not be used after that.
  EXPECT_TRUE(Fenetres::EstChargee(Noms::Nom));
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1");
  composeur->MEF_Click(MiseEnFormeComposeur::ModifierModele);
  auto* editeur = static_cast<EditeurModelesTemoin*>(Fenetres::Instance(NomsModeles::FormNewModeles::Nom));
  ASSERT_TRUE(editeur);
  EXPECT_EQ(editeur->choisis, QStringList{QStringLiteral("Relance")});
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("Modele"))->text(), QStringLiteral("Relance"));
  EXPECT_TRUE(Fenetres::FormChargee(NomsModeles::FormNewModeles::Nom)) << "the editor stays hidden in the main window";
  EXPECT_FALSE(Fenetres::EstChargee(Noms::Nom));
  Fenetres::Decharger(NomsModeles::FormNewModeles::Nom);
  Fenetres::DefinirCadre(nullptr);
}

TEST_F(VueMessageTest, LesImagesVontDansLEditeurEtLAdresseProposeeNInsereRien) {
  FormEnvoiMail::DefinirChoixImage([](QWidget*) { return QStringLiteral("/tmp/une \"image\".png"); });
  composeur->imgInsImage_Click();
  // Either encoding of the quotes is accepted; what matters is that a raw quote does not end the
  // src attribute early.
  EXPECT_TRUE(composeur->LireHtmlEditeur().contains(QStringLiteral("une %22image%22.png")) ||
              composeur->LireHtmlEditeur().contains(QStringLiteral("une &quot;image&quot;.png")))
      << composeur->LireHtmlEditeur().toStdString();
  const auto saisies = RepondeurSaisieScripte::Installer();
  // The scripted answers are used in order: the bare prefix for the first click, a full address
  // for the second.
  saisies->Prevoir(QStringLiteral("HTTP://"));
  saisies->Prevoir(QStringLiteral("http://x.fr/a.png"));
  composeur->imgInsImageUrl_Click();
  // The one image is the file inserted earlier, so the bare prefix has added nothing.
  EXPECT_EQ(composeur->LireHtmlEditeur().count(QStringLiteral("<img")), 1);
  composeur->imgInsImageUrl_Click();
  EXPECT_TRUE(composeur->LireHtmlEditeur().contains(QStringLiteral("http://x.fr/a.png")));
  ASSERT_FALSE(saisies->Questions().isEmpty());
  EXPECT_EQ(saisies->Questions().first().titre, QStringLiteral("Insertion d'une image par URL"));
  DefinirRepondeurSaisie(nullptr);
}

TEST_F(VueMessageTest, LeSurvolDeLaBarreEchangeLesImages) {
  auto image = [this](int i) {
    return composeur->findChild<QWidget*>(QStringLiteral("ImageBouton%1").arg(i))->property("Image").toString();
  };
  composeur->ImageBouton_MouseMove(3);
  composeur->ImageBouton_MouseMove(2);
  EXPECT_EQ(image(3), QStringLiteral("MenuMes3"));
  EXPECT_EQ(image(2), QStringLiteral("MenuMes2H"));
  // Moving to another button restores the previous one: button 2 loses its H image as button 5
  // gains one.
  composeur->ImageBouton_MouseMove(5);
  EXPECT_EQ(image(2), QStringLiteral("MenuMes2"));
  EXPECT_EQ(image(5), QStringLiteral("MenuMes5vidH"));
  composeur->ImageBouton_Click(5);
  composeur->ImageBouton_MouseMove(0);
  // The click turns button 5 from its "vid" image to its "val" image, and leaving it by moving to
  // 0 then drops only the H.
  EXPECT_EQ(image(5), QStringLiteral("MenuMes5val"));
  EXPECT_EQ(composeur->BoutonSurvole(), 0);
}

}  // namespace

#include "TestOrthographeComposeur.moc"
