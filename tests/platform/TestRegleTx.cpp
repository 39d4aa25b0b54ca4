// The ruler of the word-processor surface: where its handles stand and what
// a drag does, then the ruler itself dragged with the mouse over a real
// editor.

#include "commun/EnvironnementTest.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "platform/traitementtexte/RegleTx.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>
#include <cmath>

namespace {

// 1 px for 15 twips (100 %), the text's left edge at x = 100.
const GeometrieRegleTx kGeometrie(100, 1.0 / 15);

MesuresRegleTx Lettre() {
  MesuresRegleTx m;  // A4, 15 mm margins
  m.retraitGauche = 567;
  m.premiereLigne = 283.5;
  m.retraitDroit = 850.5;
  m.tabulations = {2835};
  return m;
}

TEST(GeometrieRegle, OuSontLesPoignees) {
  const MesuresRegleTx m = Lettre();
  const struct {
    double x;
    bool basse;
    PriseRegle attendue;
  } cas[] = {
      {100, true, {PoigneeRegle::MargeGauche}},
      {100 + 567 / 15.0, true, {PoigneeRegle::RetraitGauche}},
      {100 + 567 / 15.0 + 2, false, {PoigneeRegle::Aucune}},  // the first line stands further right
      {100 + 850.5 / 15.0, false, {PoigneeRegle::PremiereLigne}},
      {100 + 850.5 / 15.0, true, {PoigneeRegle::Aucune}},  // in the lower band only the indents and tabs
      {100 + 2835 / 15.0 + 3, true, {PoigneeRegle::Tabulation, 0}},
      {100 + (m.LargeurTexte() - 850.5) / 15.0, true, {PoigneeRegle::RetraitDroit}},
      {100 + m.LargeurTexte() / 15.0 - 1, false, {PoigneeRegle::MargeDroite}},
      {400, true, {PoigneeRegle::Aucune}},
  };
  for (const auto& c : cas) EXPECT_EQ(kGeometrie.Toucher(m, c.x, c.basse), c.attendue) << c.x << " " << c.basse;
}

TEST(GeometrieRegle, UnGlissementResteDansLaPage) {
  const MesuresRegleTx m = Lettre();
  const double texte = m.LargeurTexte();
  // Right 30 px: 450 twips, snapped to the millimetre (56.7 twips).
  const MesuresRegleTx gauche = kGeometrie.Deplacer(m, {PoigneeRegle::RetraitGauche}, 100 + (567 + 450) / 15.0);
  EXPECT_NEAR(gauche.retraitGauche, std::round((567 + 450) / 56.7) * 56.7, 1e-6);
  EXPECT_NEAR(gauche.retraitGauche + gauche.premiereLigne, 850.5, 1e-6) << "the first line stays on the page";
  // Past the edges the handles stop.
  EXPECT_EQ(kGeometrie.Deplacer(m, {PoigneeRegle::RetraitGauche}, -500).retraitGauche, 0);
  EXPECT_EQ(kGeometrie.Deplacer(m, {PoigneeRegle::MargeGauche}, -2000).margeGauche, 0);
  EXPECT_NEAR(kGeometrie.Deplacer(m, {PoigneeRegle::MargeGauche}, 5000).margeGauche,
              m.largeurPage - m.margeDroite - GeometrieRegleTx::LargeurMinimale, 1e-6);
  // Snapped on the page's millimetres, which the page's width is not made of.
  EXPECT_NEAR(kGeometrie.Deplacer(m, {PoigneeRegle::MargeDroite}, 100 + (texte - 1134) / 15.0).margeDroite,
              m.margeDroite + 1134, GeometrieRegleTx::Pas / 2);
  EXPECT_NEAR(kGeometrie.Deplacer(m, {PoigneeRegle::RetraitDroit}, -5000).retraitDroit,
              texte - (567 + 283.5) - GeometrieRegleTx::LargeurMinimale, 1e-6);
  // The first line may hang left of the other lines, never left of the margin.
  const MesuresRegleTx pendante = kGeometrie.Deplacer(m, {PoigneeRegle::PremiereLigne}, 100);
  EXPECT_NEAR(pendante.premiereLigne, -567, 1e-6);
  EXPECT_EQ(kGeometrie.Deplacer(m, {PoigneeRegle::PremiereLigne}, 20).premiereLigne, -567);
  EXPECT_NEAR(kGeometrie.Deplacer(m, {PoigneeRegle::Tabulation, 0}, 100 + 10 * 56.7 / 15).tabulations[0], 567, 1e-6);
  MesuresRegleTx ajout = m;
  EXPECT_EQ(kGeometrie.AjouterTabulation(ajout, 100 + 1701 / 15.0), 1);
  EXPECT_NEAR(ajout.tabulations[1], 1701, 1e-6);
  EXPECT_EQ(kGeometrie.AjouterTabulation(ajout, 90), -1) << "left of the text";
}

class RegleTxTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    auto* disposition = new QVBoxLayout(&fenetre);
    regle = new RegleTx(editeur, &fenetre);
    disposition->addWidget(regle);
    disposition->addWidget(&editeur);
    editeur.Attacher(&tx);
    tx.SetText(QStringLiteral("Première ligne d'été\nDeuxième « ligne »"));
    fenetre.resize(900, 400);
    fenetre.show();
    QApplication::processEvents();
  }
  void TearDown() override {
    editeur.setParent(nullptr);
    EnvironnementTest::TearDown();
  }
  // A user's drag along the ruler, at height y.
  void Glisser(double de, double a, int y, int arriveeY = -1) {
    QTest::mousePress(regle, Qt::LeftButton, {}, QPoint(qRound(de), y));
    QTest::mouseMove(regle, QPoint(qRound((de + a) / 2), y));
    QTest::mouseMove(regle, QPoint(qRound(a), arriveeY < 0 ? y : arriveeY));
    QTest::mouseRelease(regle, Qt::LeftButton, {}, QPoint(qRound(a), arriveeY < 0 ? y : arriveeY));
  }
  double X(double depuisPage) { return regle->Geometrie().X(regle->Mesures(), depuisPage); }
  int Bas() { return regle->height() - 3; }
  QTextBlockFormat Paragraphe(int n) { return tx.Document()->findBlockByNumber(n).blockFormat(); }

  QWidget fenetre;
  DocumentTx tx;
  EditeurTx editeur;
  RegleTx* regle = nullptr;
};

TEST_F(RegleTxTest, LeRetraitGaucheGlisseSurLeParagrapheDuCurseur) {
  tx.SetSelStart(2);
  const double depart = X(tx.PageMarginL);
  Glisser(depart, depart + 40, Bas());
  // 40 px are 600 twips, 10.6 mm: 11 mm once snapped; the format holds pixels.
  EXPECT_NEAR(Paragraphe(0).leftMargin(), 11 * 56.7 / 15, 1e-6);
  EXPECT_NEAR(Paragraphe(0).textIndent(), -11 * 56.7 / 15, 1e-6) << "the first line stays where it was";
  EXPECT_EQ(Paragraphe(1).leftMargin(), 0) << "the other paragraph is left alone";
  editeur.undo();
  EXPECT_EQ(Paragraphe(0).leftMargin(), 0) << "one undo step";
}

TEST_F(RegleTxTest, UnClicPoseUneTabulationQuOnRetireEnLaTirantHors) {
  tx.SetSelStart(0);
  tx.SetSelLength(-1);  // both paragraphs
  const double x = X(tx.PageMarginL + 2835);
  QTest::mouseClick(regle, Qt::LeftButton, {}, QPoint(qRound(x), Bas()));
  for (int n : {0, 1}) {
    const QList<QTextOption::Tab> tabs = Paragraphe(n).tabPositions();
    ASSERT_EQ(tabs.size(), 1) << n;
    EXPECT_NEAR(tabs.first().position * 15, 2835, 57) << n;
  }
  // Dragged well below the ruler, the stop goes.
  Glisser(x, x + 10, Bas(), regle->height() + 60);
  EXPECT_TRUE(Paragraphe(0).tabPositions().isEmpty());
  EXPECT_TRUE(Paragraphe(1).tabPositions().isEmpty());
}

TEST_F(RegleTxTest, LaMargeDroiteChangeLaMiseEnPage) {
  QSignalSpy marges(regle, &RegleTx::MargesChangees);
  const double avant = tx.PageMarginR;
  const double droite = X(tx.PageWidth - tx.PageMarginR);
  Glisser(droite, droite - 30, 5);
  EXPECT_EQ(marges.size(), 1);
  EXPECT_NEAR(tx.PageMarginR, avant + 450, 56.7);
  EXPECT_EQ(Paragraphe(0).rightMargin(), 0) << "a margin is no indent";
  // A click beside every handle changes nothing.
  const QByteArray rtf = tx.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray());
  QTest::mouseClick(regle, Qt::LeftButton, {}, QPoint(qRound(X(tx.PageMarginL + 4000)), 5));
  EXPECT_EQ(tx.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray()), rtf);
}

}  // namespace
