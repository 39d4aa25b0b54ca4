// The buttons of the bottom bar: each opens its list, the mail buttons are
// refused when the mail features are switched off, the chat picture opens
// the chat window.

#include "EnvironnementTest.h"
#include "TemoinPanneau.h"
#include "Souris.h"
#include "core/Arbres.h"
#include "core/Fenetres.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "platform/Twips.h"
#include "shell/FormBasDePage.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <utility>
#include <QLineEdit>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// The widget is created by a factory and the test holds no pointer to it, so the folders asked for
// are kept here, outside it. The list lives as long as the program, so a test must clear it before
// counting.
QStringList& DossiersDemandes() {
  static QStringList dossiers;
  return dossiers;
}

// Declaring the method as a slot in a Q_OBJECT class lets it be called by its name on a plain
// QWidget pointer. As the class is defined in a .cpp file, the .moc file has to be included at the
// end.
class TemoinMessagerie : public QWidget {
  Q_OBJECT

 public Q_SLOTS:
  void OuvrirDossier(const QString& cle) { DossiersDemandes() << cle; }
};

const QString kRefus = QStringLiteral("Vous n'avez pas accès à cette fonctionnalité");

class BasDePageTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    Principale::Chemin = Dossier(QStringLiteral("base"));
    Principale::CheminInitial = Dossier(QStringLiteral("install"));
    // The panel's stand-in offers the method the bottom bar calls.
    Fenetres::Enregistrer(QStringLiteral("FormPopMenu"), [] { return new TemoinPanneau; });
    // Plain widgets are enough for these five, since the tests only look at whether the window of
    // that name has been opened.
    for (const char* nom : {"FormReporting", "FormMessagerie", "FormListeActions", "FormProspect", "FormTchat"})
      Fenetres::Enregistrer(QString::fromLatin1(nom), [] { return new QWidget; });
    // The width is read when the window is built, not when it is registered, so a change of
    // m_largeur has no effect on a window already loaded.
    Fenetres::Enregistrer(QStringLiteral("Principale"), [this] {
      auto* principale = new QWidget;
      principale->resize(Twips::VersPixels(m_largeur), 600);
      return principale;
    });
  }
  // Unloading and loading again is what makes the factory run with the new width.
  void Largeur(int twips) {
    m_largeur = twips;
    Fenetres::Decharger(QStringLiteral("Principale"));
    Fenetres::Charger(QStringLiteral("Principale"));
  }
  // The result is empty both when there is no panel and when the panel has never been given a
  // page. That is why an empty page in the tables below means that the button opens no list.
  QString Page() const {
    QWidget* panneau = Fenetres::Instance(QStringLiteral("FormPopMenu"));
    return panneau == nullptr ? QString() : panneau->property("NumMenu").toString();
  }
  // This goes before Largeur in the loops that use both, since Largeur then loads the main window
  // at the width the case needs.
  void Neutre() {
    Fenetres::DechargerTout();
    Principale::DefinirEcranEnCours(QStringLiteral("0"));
  }
  // The file may stay empty: its presence is what switches the mail off. It is looked for under
  // CheminInitial, not under Chemin. A failed ASSERT here leaves this helper but does not stop the
  // test that called it.
  void CouperLeMail() {
    QFile fichier(Principale::CheminInitial + QStringLiteral("/NoEmails.txt"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  }
  // This is the sequence Qt delivers for a real double click: the first press and release come
  // through as an ordinary click, and the second press is replaced by the double-click event. The
  // bar therefore handles a click before the double click.
  void DoubleCliquer(int n) {
    QWidget* bouton = bas.ImageBDP(n);
    const QPoint centre = bouton->rect().center();
    Souris::Envoyer(bouton, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    Souris::Envoyer(bouton, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    Souris::Envoyer(bouton, QEvent::MouseButtonDblClick, centre, Qt::LeftButton, Qt::LeftButton);
    Souris::Envoyer(bouton, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
  }

  int m_largeur = 15240;
  // The bar is built with the fixture, before SetUp has set the paths. A test that depends on what
  // the constructor reads, such as the pictures or the rapid mode, has to build a bar of its own.
  FormBasDePage bas;
};

// The status line shows a notice whole, long ones in a smaller type.
TEST_F(BasDePageTest, UnAvisSeLitEnEntier) {
  auto* champ = bas.findChild<QLineEdit*>(QStringLiteral("InfoSysteme"));
  ASSERT_NE(champ, nullptr);
  for (const char* texte : {"Maintenance : Sauvegarde BD", " - Fin d'exécution des processus", "Maintenance : Création noms Contacts",
                            "Proc. ( 12-5120)", "L'envoi du message a échoué", "Envoi message terminé"}) {
    bas.AfficherInfo(QString::fromUtf8(texte));
    // The text is measured in the font the field has after the call, because a long notice changes
    // it, and 6 pixels of the width are kept free. The tool tip is compared with the source text,
    // so a notice cut short to fit would not go unseen there.
    EXPECT_LE(QFontMetrics(champ->font()).horizontalAdvance(champ->text()), champ->width() - 6) << texte;
    EXPECT_EQ(champ->toolTip(), QString::fromUtf8(texte));
  }
}

TEST_F(BasDePageTest, ChaqueBoutonOuvreSaListe) {
  struct Cas {
    int bouton;
    int largeur;
    QString page;
    QString ecran;
    QString ecranEnCours;
  };
  // Button 2 depends on the width of the main window. At 18000 twips it gives page 12 of the
  // panel; at 18015, one pixel more, it opens FormListeActions instead and the current screen
  // becomes 1.
  const Cas cas[] = {
      {0, 15240, QStringLiteral("13"), {}, QStringLiteral("0")},
      {1, 15240, QStringLiteral("11"), {}, QStringLiteral("0")},
      {2, 18000, QStringLiteral("12"), {}, QStringLiteral("0")},
      {2, 18015, {}, QStringLiteral("FormListeActions"), QStringLiteral("1")},
      {3, 15240, {}, QStringLiteral("FormReporting"), QStringLiteral("9")},
  };
  for (const Cas& c : cas) {
    Neutre();
    Largeur(c.largeur);
    // The panel is left open on page 7, which no case expects. A button that forgets to change the
    // page, or to close the panel when it opens a screen, is then caught by the check on Page().
    Fenetres::Charger(QStringLiteral("FormPopMenu"))->setProperty("NumMenu", QStringLiteral("7"));
    Souris::Cliquer(bas.ImageBDP(c.bouton), bas.ImageBDP(c.bouton)->rect().center());
    EXPECT_EQ(Page(), c.page) << c.bouton << " " << c.largeur;
    if (!c.ecran.isEmpty()) {
      EXPECT_TRUE(Fenetres::FormChargee(c.ecran)) << c.bouton;
    }
    EXPECT_EQ(Principale::EcranEnCours, c.ecranEnCours) << c.bouton << " " << c.largeur;
  }
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(BasDePageTest, LAgendaDejaOuvertDonneLaPage12) {
  // At this width button 2 would open the agenda, as in the 18015 case above. With the agenda
  // already open, it falls back on the panel.
  Largeur(24000);
  Fenetres::AuPremierPlan(QStringLiteral("FormListeActions"));
  bas.ImageBDP_Click(2);
  EXPECT_EQ(Page(), QStringLiteral("12"));
}

TEST_F(BasDePageTest, SansMailLesBoutonsDuMailSontRefuses) {
  CouperLeMail();
  for (int n : {0, 1}) {
    Neutre();
    Souris::Cliquer(bas.ImageBDP(n), bas.ImageBDP(n)->rect().center());
    bas.ImageBDP_DblClick(n);
    EXPECT_FALSE(Fenetres::FormChargee(QStringLiteral("FormPopMenu"))) << n;
    EXPECT_FALSE(Fenetres::FormChargee(QStringLiteral("FormMessagerie"))) << n;
  }
  // Two buttons, each clicked once and double-clicked once, make four refusals. The count is still
  // 4 at the end, so buttons 2 and 3 bring no message.
  EXPECT_EQ(reponses->Textes(), QStringList({kRefus, kRefus, kRefus, kRefus}));
  Neutre();
  bas.ImageBDP_Click(3);
  EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("FormReporting")));
  bas.ImageBDP_Click(2);
  EXPECT_EQ(Page(), QStringLiteral("12"));
  EXPECT_EQ(reponses->Textes().size(), 4);
}

TEST_F(BasDePageTest, LeDoubleClicOuvreLEcranDeLaListe) {
  struct Cas {
    int bouton;
    QString page;
    QString ecran;
  };
  const Cas cas[] = {
      {0, QStringLiteral("13"), QStringLiteral("FormMessagerie")},
      {1, QStringLiteral("11"), QStringLiteral("FormMessagerie")},
      {2, QStringLiteral("12"), {}},
      {3, {}, QStringLiteral("FormReporting")},
  };
  for (const Cas& c : cas) {
    Neutre();
    // The width is a narrow one, so button 2 gives its list and not the agenda window.
    Largeur(15240);
    // The page expected in the table comes from the click that opens the sequence, and the window
    // from the double click that follows. Both have to be there at the end.
    DoubleCliquer(c.bouton);
    EXPECT_EQ(Page(), c.page) << c.bouton;
    if (!c.ecran.isEmpty()) {
      EXPECT_TRUE(Fenetres::FormChargee(c.ecran)) << c.bouton;
    }
  }
}

TEST_F(BasDePageTest, LImageDuDialogueEtLeFilOuvrentLeDialogue) {
  for (QWidget* cible : {static_cast<QWidget*>(bas.Image5()), bas.findChild<QWidget*>(QStringLiteral("Log"))}) {
    Neutre();
    Souris::Cliquer(cible, cible->rect().center());
    EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("FormTchat")));
  }
}

TEST_F(BasDePageTest, LeSurvolMetLImageEnSurbrillance) {
  // The folder is needed before the pictures are written, since QImage::save does not create it.
  Dossier(QStringLiteral("install/Images"));
  for (int n = 0; n < 4; ++n) {
    for (bool survole : {false, true}) {
      QImage image(4, 4, QImage::Format_RGB32);
      // Each picture is one plain colour, blue at rest and red under the pointer, so a single
      // pixel tells which of the two a button shows.
      image.fill(survole ? Qt::red : Qt::blue);
      ASSERT_TRUE(image.save(FormBasDePage::FichierImage(n, survole), "BMP"));
    }
  }
  // This bar is built once the pictures are on the disk, so that it finds them.
  FormBasDePage neuf;
  auto couleur = [&](int n) { return neuf.ImageBDP(n)->pixmap().toImage().pixelColor(0, 0); };
  EXPECT_EQ(couleur(0), QColor(Qt::blue));
  neuf.ImageBDP_MouseMove(2);
  EXPECT_EQ(couleur(2), QColor(Qt::red));
  neuf.ImageBDP_MouseMove(3);
  EXPECT_EQ(couleur(2), QColor(Qt::blue));
  EXPECT_EQ(couleur(3), QColor(Qt::red));
  // The timer forgets which button the pointer was on but does not give its picture back. The next
  // move, onto button 0, then has no earlier button to restore, so button 3 stays red beside it.
  neuf.Rafraichissement_Timer();
  EXPECT_EQ(neuf.BoutonSurvole(), -1);
  neuf.ImageBDP_MouseMove(0);
  EXPECT_EQ(couleur(0), QColor(Qt::red));
  EXPECT_EQ(couleur(3), QColor(Qt::red));
}

TEST_F(BasDePageTest, LeDoubleClicDesMailsOuvreLeDossierDeSaListe) {
  // The inbox's stand-in notes the folders it is asked to open (the real
  // inbox's opening of a folder is tested with the inbox).
  DossiersDemandes().clear();
  // This takes the place of the plain widget registered in SetUp, which has no OuvrirDossier.
  Fenetres::Enregistrer(QStringLiteral("FormMessagerie"), [] { return new TemoinMessagerie; });
  struct Cas {
    int bouton;
    const char* dossier;
  };
  for (const Cas& c : {Cas{0, "Messages reçus"}, Cas{1, "Appels reçus"}}) {
    Neutre();
    DossiersDemandes().clear();
    // The handler is called directly, with no click before it, so the list must hold exactly one
    // folder.
    bas.ImageBDP_DblClick(c.bouton);
    EXPECT_EQ(DossiersDemandes(), QStringList{QString::fromUtf8(c.dossier)}) << c.bouton;
    EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("FormMessagerie"))) << c.bouton;
  }
}

TEST_F(BasDePageTest, LeModeRapideEspaceLaLectureDuFil) {
  EXPECT_EQ(bas.Rafraichissement()->interval(), 2000);
  Principale::Perso.DefinirCoche(QStringLiteral("ModeRapide"), 1);
  // A second bar is built after the box is ticked, because the interval, in milliseconds, is
  // chosen at construction.
  FormBasDePage rapide;
  EXPECT_EQ(rapide.Rafraichissement()->interval(), 5000);
}

// The bar already shown follows the mode once the settings are saved.
TEST_F(BasDePageTest, LeModeRapideEnregistreEspaceLeFilDeLaBarreOuverte) {
  ASSERT_TRUE(NouvelleBase());
  ChargerParametres();
  FormBasDePage ouverte;
  // The order of the two pairs matters. The bar starts at 2000, so ticking first and unticking
  // next makes each save a real change, and the check made before the save can tell the old
  // interval from the new one.
  for (const auto& [coche, intervalle] : {std::pair{1, 5000}, std::pair{0, 2000}}) {
    Principale::Perso.DefinirCoche(QStringLiteral("ModeRapide"), coche);
    EXPECT_NE(ouverte.Rafraichissement()->interval(), intervalle) << "not before the save";
    ASSERT_TRUE(EnregistrerParametres());
    EXPECT_EQ(ouverte.Rafraichissement()->interval(), intervalle) << coche;
  }
}

}  // namespace

#include "TestBasDePage.moc"
