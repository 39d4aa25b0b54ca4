// The agenda panel's rows on a narrow panel: a long title or text shows in
// whole lines that end before the row's right edge, "…" saying that text is
// left out, the whole text in the tooltip; a short one shows as it is.

#include "JournalTest.h"
#include "agenda/FormListeActions.h"
#include "agenda/LibelleRangee.h"
#include "agenda/NomsAgenda.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

const QString kPoints = QString(QChar(0x2026));

// The lines shown hold in the place, and what they show (without "…") is
// the text's beginning, in order.
void LignesSures(const QStringList& lignes, const QString& texte, const QFont& police, int largeur, int hauteur,
                 const std::string& quoi) {
  const QFontMetrics mesures(police);
  EXPECT_LE(int(lignes.size()) * mesures.lineSpacing(), std::max(hauteur, mesures.lineSpacing())) << quoi;
  QString montre;
  for (const QString& ligne : lignes) {
    EXPECT_LE(mesures.horizontalAdvance(ligne), largeur) << quoi << ": " << ligne.toStdString();
    montre += ligne;
  }
  if (montre.endsWith(kPoints)) montre.chop(1);
  QString sansBlancs = texte;
  sansBlancs.remove(QRegularExpression(QStringLiteral("\\s")));
  montre.remove(QRegularExpression(QStringLiteral("\\s")));
  EXPECT_TRUE(sansBlancs.startsWith(montre)) << quoi << ": " << montre.toStdString();
}

TEST(LibelleRangee, LesLignesTiennentDansLeurPlace) {
  QFont police = QApplication::font();
  const int interligne = QFontMetrics(police).lineSpacing();
  struct Cas {
    const char* texte;
    int largeur;
    int lignesDeHaut;
    bool plusieursLignes;
    int lignesAttendues;
    bool coupe;
  };
  const Cas cas[] = {
      {"Appel", 300, 1, false, 1, false},
      {"L'Œuvre « Réunie » - Contact téléphonique avec Hélène O'Neil et Zoé Müller", 200, 1, false, 1, true},
      {"Appeler Zoé O'Neil pendant 1 heure pour « l'Œuvre » et relancer le devis n°12 de décembre, "
       "puis la facture <urgent> & le suivi de chantier à Saint-Étienne-du-Rouvray",
       200, 2, true, 2, true},
      {"Anticonstitutionnellementanticonstitutionnellementanticonstitutionnellement", 120, 2, true, 2, true},
      {"Deux mots", 300, 3, true, 1, false},
      {"", 300, 2, true, 0, false},
      {"Titre\nsur deux lignes", 400, 1, false, 1, false},
      {"Titre\r\nsur deux lignes", 400, 1, false, 1, false},
      // A row's text as the journal keeps it: its own line breaks start
      // new lines, each drawn on its own line.
      {"Le 19/12/2026 vous avez écrit :\r\nappeler Hélène demain à 10h pour le devis « cave »", 400, 3, true, 2, false},
      {"Un\r\nDeux\r\nTrois\r\nQuatre", 400, 2, true, 2, true},
  };
  for (const Cas& c : cas) {
    const QString texte = QString::fromUtf8(c.texte);
    const QStringList lignes = LibelleRangee::LignesQuiTiennent(texte, police, c.largeur, c.lignesDeHaut * interligne + 3, c.plusieursLignes);
    const std::string quoi = c.texte;
    EXPECT_EQ(lignes.size(), c.lignesAttendues) << quoi;
    EXPECT_EQ(!lignes.isEmpty() && lignes.last().endsWith(kPoints), c.coupe) << quoi;
    for (const QString& ligne : lignes)
      EXPECT_FALSE(ligne.contains(u'\n') || ligne.contains(u'\r') || ligne.contains(QChar::LineSeparator))
          << quoi << ": " << ligne.toStdString();
    LignesSures(lignes, texte, police, c.largeur, c.lignesDeHaut * interligne + 3, quoi);
  }
}

// The columns of a label's picture that hold ink (not its background).
int DerniereColonneEncree(QLabel& libelle) {
  const QImage image = libelle.grab().toImage();
  const QRgb fond = image.pixel(image.width() - 1, 0);
  int derniere = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) != fond) derniere = x;
  return derniere;
}

class RangeesEtroitesTest : public JournalTest {};

TEST_F(RangeesEtroitesTest, UnLongTitreEtUnLongTexteSArretentAvantLeBordDeLaRangee) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES "
                                            "(3, 'L''Œuvre « Réunie » des Bâtisseurs d''Arcy-sur-Cure'), (4, 'Zoé')")));
  const QString long_ = QStringLiteral("Appeler Zoé O'Neil pendant 1 heure pour « l'Œuvre » et relancer le devis n°12, "
                                       "puis la facture <urgent> & le suivi du chantier de Saint-Étienne-du-Rouvray");
  AjouterLigne(3, QStringLiteral("2026-12-17 09:00:00"), QStringLiteral("2026-12-01 08:00:00"), QStringLiteral("marc"), long_);
  AjouterLigne(4, QStringLiteral("2026-12-17 11:00:00"), QStringLiteral("2026-12-01 08:00:00"), QStringLiteral("marc"), QStringLiteral("Appel"));
  FormListeActions panneau;
  panneau.resize(320, 800);
  panneau.show();
  panneau.ActualiserListe();
  QCoreApplication::processEvents();
  ASSERT_EQ(panneau.Liste().Total(), 2);

  for (const char* nom : {"TitreAction0", "TexteAction0"}) {
    auto* libelle = panneau.findChild<QLabel*>(QString::fromLatin1(nom));
    ASSERT_NE(libelle, nullptr) << nom;
    ASSERT_TRUE(libelle->isVisible()) << nom;
    // The whole text stays the label's, for whoever reads the row.
    EXPECT_GT(QFontMetrics(libelle->font()).horizontalAdvance(libelle->text()), libelle->width()) << nom;
    const int encre = DerniereColonneEncree(*libelle);
    EXPECT_GE(encre, 0) << nom << ": nothing drawn";
    // Text clipped by the edge inks its last columns.
    EXPECT_LT(encre, libelle->width() - 2) << nom << ": the text runs into the row's edge";
  }
  auto* texte = dynamic_cast<LibelleRangee*>(panneau.findChild<QLabel*>(QStringLiteral("TexteAction0")));
  ASSERT_NE(texte, nullptr);
  EXPECT_EQ(texte->text(), long_);
  EXPECT_TRUE(texte->Coupe());
  EXPECT_GE(texte->LignesMontrees().size(), 2) << "the text takes the row's height";
  LignesSures(texte->LignesMontrees(), long_, texte->font(), texte->contentsRect().width(), texte->contentsRect().height(), "text");

  auto* court = dynamic_cast<LibelleRangee*>(panneau.findChild<QLabel*>(QStringLiteral("TexteAction1")));
  ASSERT_NE(court, nullptr);
  EXPECT_FALSE(court->Coupe());
  EXPECT_EQ(court->LignesMontrees(), QStringList{QStringLiteral("Appel")});
  // A short row has no tooltip; a cut one reads the whole text.
  QHelpEvent aideCourt(QEvent::ToolTip, QPoint(5, 5), court->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(court, &aideCourt);
  EXPECT_FALSE(QToolTip::isVisible());
  QHelpEvent aide(QEvent::ToolTip, QPoint(5, 5), texte->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(texte, &aide);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), long_);
  QToolTip::hideText();
}

}  // namespace
