/*
 * Checks the shell's decorated frames, its visiting card and the translation of a whole window.
 * The drawing tests show a widget, grab it to an image and read single pixels. The layout tests
 * ask the static Pour functions for rectangles in twips and need no window; pixel positions follow
 * from those rectangles at 15 twips to the pixel. The click and move tests put a QSignalSpy on the
 * widget, then send mouse events to points inside and outside the area that should react.
 */
#include "EnvironnementTest.h"
#include "Souris.h"
#include "core/Fichiers.h"
#include "core/Traduction.h"
#include "platform/Twips.h"
#include "shell/BoutonDNL.h"
#include "shell/CadreBlanc.h"
#include "shell/CadreBleu.h"
#include "shell/NouveauCadre.h"
#include "shell/UCVcard.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>

namespace {

using Twips::VersPixels;

const QColor kTrait(119, 136, 170);

class Cadres : public EnvironnementTest {};

TEST_F(Cadres, NouveauCadreDessineSonEnteteSaLigneEtSonCadre) {
  NouveauCadre cadre;
  cadre.resize(300, 150);
  cadre.show();
  const QImage image = cadre.grab().toImage();
  // Row 10 falls in the header, whose lower line lies at 330 twips, or row 22. The widget is 300
  // by 150, so column 299 and row 149 are its last ones.
  EXPECT_EQ(image.pixelColor(150, 10), QColor(0, 109, 162));
  EXPECT_EQ(image.pixelColor(150, 0), kTrait);
  EXPECT_EQ(image.pixelColor(150, VersPixels(330)), kTrait);
  EXPECT_EQ(image.pixelColor(0, 100), kTrait);
  EXPECT_EQ(image.pixelColor(299, 100), kTrait);
  EXPECT_EQ(image.pixelColor(150, 149), kTrait);
  EXPECT_EQ(image.pixelColor(150, 100), QColor(Qt::white));
}

TEST_F(Cadres, CadreBleuBlancAvecUneBandeBleueADroiteEtEnBas) {
  CadreBleu cadre;
  // This gives 321 by 55 pixels. The white frame takes 320 by 54 of them, so column 320 and row 54
  // show the band, and column 319 and row 53 the frame's own border.
  cadre.resize(VersPixels(4815), VersPixels(825));
  cadre.DefinirText(QStringLiteral("Opportunités"));
  cadre.show();
  const QImage image = cadre.grab().toImage();
  const QColor bleuClair(192, 201, 255);
  // The white frame is 4800 by 810: one pixel less each way.
  EXPECT_EQ(image.pixelColor(cadre.width() - 1, 20), bleuClair);
  EXPECT_EQ(image.pixelColor(100, cadre.height() - 1), bleuClair);
  EXPECT_EQ(image.pixelColor(cadre.width() - 2, 20), kTrait);
  EXPECT_EQ(image.pixelColor(100, cadre.height() - 2), kTrait);
  EXPECT_EQ(image.pixelColor(100, 40), QColor(Qt::white));

  // The same size in twips: the white frame gives up 15 each way, which is the one-pixel band, and
  // image1 ends at 4585 + 180 = 4765, exactly where imageFond ends.
  const auto d = DispositionCadreBleu::Pour(4815, 825);
  EXPECT_EQ(d.cadre1, QRect(0, 0, 4800, 810));
  EXPECT_EQ(d.imageFond, QRect(30, 30, 4735, 745));
  EXPECT_EQ(d.libelle, QRect(75, 90, 4715, 240));
  EXPECT_EQ(d.image1, QRect(4585, 15, 180, 745));
  EXPECT_EQ(cadre.Libelle()->palette().color(QPalette::WindowText), QColor(64, 64, 64));
}

TEST_F(Cadres, CadreBleuNeCliqueQueSurSonFond) {
  CadreBleu cadre;
  cadre.resize(VersPixels(4815), VersPixels(825));
  cadre.DefinirText(QStringLiteral("Liens"));
  cadre.show();
  QSignalSpy clics(&cadre, &CadreBleu::Click);
  // The label and Image1 overlap the background image, so these two clicks check that neither
  // passes the click on to it.
  Souris::Cliquer(&cadre, cadre.Libelle()->geometry().center());
  Souris::Cliquer(&cadre, cadre.Image1()->geometry().center());
  Souris::Cliquer(&cadre, QPoint(cadre.width() - 1, 10));  // the band
  EXPECT_EQ(clics.count(), 0);
  // This point is below the label, which ends at 90 + 240 = 330 twips or row 22, and well left of
  // Image1, so it hits the background alone.
  Souris::Cliquer(&cadre, QPoint(100, 40));
  EXPECT_EQ(clics.count(), 1);
}

TEST_F(Cadres, CadreBleuTransmetLesMouvementsDuFondEnTwips) {
  CadreBleu cadre;
  cadre.show();
  QSignalSpy mouvements(&cadre, &CadreBleu::MouseMove);
  QWidget* fond = cadre.ImageFond();
  // The right button is held during the move, so it goes in the set of pressed buttons while the
  // button that caused the event stays NoButton, as Qt has it for moves.
  QMouseEvent evenement(QEvent::MouseMove, QPointF(10, 4), fond->mapToGlobal(QPointF(10, 4)), Qt::NoButton,
                        Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier);
  QCoreApplication::sendEvent(fond, &evenement);
  ASSERT_EQ(mouvements.count(), 1);
  const QList<QVariant> arguments = mouvements.at(0);
  // The right button arrives as 2, and Shift with Alt as 5. The position is relative to the
  // background image: 10 and 4 pixels become 150 and 60 twips.
  EXPECT_EQ(arguments.at(0).toInt(), 2);
  EXPECT_EQ(arguments.at(1).toInt(), 5);
  EXPECT_FLOAT_EQ(arguments.at(2).toFloat(), 150);
  EXPECT_FLOAT_EQ(arguments.at(3).toFloat(), 60);
}

TEST_F(Cadres, CadreBleuSauveSonTexte) {
  CadreBleu cadre;
  EXPECT_TRUE(cadre.EcrireProprietes().isEmpty());
  // Set by name through Qt's property system: if Text were not a declared property, this would
  // only add a dynamic one and the copy would read back no text.
  cadre.setProperty("Text", QStringLiteral("Finance"));
  CadreBleu relu;
  relu.LireProprietes(cadre.EcrireProprietes());
  EXPECT_EQ(relu.Text(), QStringLiteral("Finance"));
}

TEST_F(Cadres, CadreBlancGardeSesCoinsAuxCoinsEtSesBordsLeLongDesCotes) {
  using P = DispositionCadreBlanc;
  const auto d = P::Pour(6000, 4000);
  // Right corners start at 6000 - 285 = 5715 and bottom corners at 4000 - 225 = 3775, so a corner
  // keeps its size and follows its own edge of the frame.
  EXPECT_EQ(d.parties[P::CoinHautGauche], QRect(-15, 0, 285, 255));
  EXPECT_EQ(d.parties[P::CoinHautDroit], QRect(5715, 0, 285, 255));
  EXPECT_EQ(d.parties[P::CoinBasGauche], QRect(-15, 3775, 285, 240));
  EXPECT_EQ(d.parties[P::CoinBasDroit], QRect(5715, 3775, 285, 240));
  // The top and bottom sides start 120 in and are as wide as the frame, so they run on past its
  // right edge, where the parent widget clips them.
  EXPECT_EQ(d.parties[P::Haut], QRect(120, 0, 6000, 255));
  EXPECT_EQ(d.parties[P::Gauche], QRect(0, 120, 270, 4000));
  EXPECT_EQ(d.parties[P::Droit], QRect(5715, 120, 285, 4015));
  EXPECT_EQ(d.parties[P::Bas], QRect(120, 3775, 6000, 240));
  // The top-left corner never moves.
  EXPECT_EQ(P::Pour(800, 600).parties[P::CoinHautGauche], P::Dessin().parties[P::CoinHautGauche]);
}

TEST_F(Cadres, CadreBlancNeCliqueQueSurSonInterieur) {
  CadreBlanc cadre;
  cadre.resize(400, 267);
  cadre.show();
  QSignalSpy clics(&cadre, &CadreBlanc::Click);
  for (const QPoint& bord : {QPoint(5, 5), QPoint(200, 3), QPoint(3, 130), QPoint(396, 263)}) Souris::Cliquer(&cadre, bord);
  EXPECT_EQ(clics.count(), 0);
  Souris::Cliquer(&cadre, QPoint(200, 130));
  EXPECT_EQ(clics.count(), 1);
  const QImage image = cadre.grab().toImage();
  EXPECT_EQ(image.pixelColor(200, 130), QColor(Qt::white));
  // Shaded from blue-grey inside to pale blue outside.
  EXPECT_EQ(image.pixelColor(200, 6), QColor(133, 139, 151));
  EXPECT_EQ(image.pixelColor(200, 0), QColor(216, 226, 246));
  for (int i = 0; i < DispositionCadreBlanc::NombreParties; ++i)
    EXPECT_FALSE(cadre.Partie(DispositionCadreBlanc::Partie(i))->pixmap().isNull()) << i;
}

TEST_F(Cadres, LaCarteDeVisiteGardeSesProportions) {
  struct Cas {
    int largeur;  // pixels
    int hauteur;
    int police;
  };
  // 3765 twips wide: about 1717 high (114 pixels), 12 points.
  const Cas cas[] = {{VersPixels(3765), 114, 12}, {67, 31, 3}};
  for (const Cas& c : cas) {
    UCVcard carte;
    carte.show();
    // The height of 500 is only asked for: the card derives its own from the width. 67 pixels are
    // 1005 twips, so 1005 x 1717 / 3765 is about 458 twips, or 31 pixels.
    carte.resize(c.largeur, 500);
    EXPECT_EQ(carte.height(), c.hauteur) << c.largeur;
    EXPECT_EQ(carte.ImageVCard()->geometry(), QRect(0, 0, c.largeur, c.hauteur)) << c.largeur;
    EXPECT_EQ(carte.Nom()->font().pointSize(), c.police) << c.largeur;
  }
  // Both results fit one point per 145 twips: 1740 / 145 is 12, and 1957 / 145 is 13.497, which
  // rounds down to 13.
  EXPECT_EQ(UCVcard::TaillePolice(1740), 12);
  EXPECT_EQ(UCVcard::TaillePolice(1957), 13);  // 13.497
}

TEST_F(Cadres, TraduireFormPasseParLesLibellesEtLesTextesDesControles) {
  Traduction::Reinitialiser();
  QDir().mkpath(QFileInfo(Traduction::CheminFichier()).absolutePath());
  ASSERT_TRUE(Fichiers::EcrireFichier(Traduction::CheminFichier(),
                                      QStringLiteral("entête\r\nValider|Confirm\r\nFinance|Billing"), 0));
  QWidget fenetre;
  auto* bouton = new BoutonDNL(&fenetre);
  bouton->DefinirLibelle(QStringLiteral("Valider"));
  auto* cadre = new CadreBleu(&fenetre);
  cadre->DefinirText(QStringLiteral("Finance"));
  auto* combo = new QComboBox(&fenetre);
  combo->setEditable(true);
  combo->setEditText(QStringLiteral("Valider"));
  // This frame has the same text as the one above and differs by its object name. TraduireForm
  // must leave it in the original language.
  auto* liste = new CadreBleu(&fenetre);
  liste->setObjectName(QStringLiteral("ListeFinance"));
  liste->DefinirText(QStringLiteral("Finance"));
  TraduireForm(&fenetre);
  EXPECT_EQ(bouton->Libelle(), QStringLiteral("Confirm"));
  EXPECT_EQ(bouton->Label3()->text(), QStringLiteral("Confirm"));
  EXPECT_EQ(cadre->Text(), QStringLiteral("Billing"));
  EXPECT_EQ(liste->Text(), QStringLiteral("Finance"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("Confirm"));
  Traduction::Reinitialiser();
}

}  // namespace
