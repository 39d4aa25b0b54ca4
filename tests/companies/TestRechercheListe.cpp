// The search box, its suggestions and the grouping list over a real
// database and the company screen offscreen.

#include "ArbreTest.h"
#include "TemoinBasDePage.h"
#include "companies/RechercheListe.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"

#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

class RechercheListeTest : public ArbreTest {
 protected:
  // The company-name cache as the maintenance writes it, then the screen
  // loaded anew, which reads it.
  void Suggestions(const QStringList& noms) {
    ASSERT_TRUE(Fichiers::EcrireFichier(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")), noms.join(QStringLiteral("\r\n")), 0));
    ecran = std::make_unique<FormProspect>();
    Montrer();
  }

  void Taper(const QString& texte, int touche = Qt::Key_U) {
    ecran->Recherche()->setFocus();
    ecran->Recherche()->setText(texte);
    QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier);
    QApplication::sendEvent(ecran->Recherche(), &relache);
  }

  QListWidget* Sugest() const { return ecran->Recherches().Sugest(); }
  QString PremiereVisible() const {
    const QModelIndex index = Sugest()->indexAt(QPoint(2, 2));
    return index.isValid() ? index.data().toString() : QString();
  }
};

TEST_F(RechercheListeTest, LesSuggestionsSuiventLeTexteTape) {
  QStringList quarante;
  for (int i = 0; i < 40; ++i) quarante << QStringLiteral("Dupré %1").arg(i, 2, 10, QChar(u'0'));
  struct Cas {
    const char* nom;
    QStringList noms;
    QString texte;
    bool visible;
    int hauteur;  // twips
    QString premiere;
  };
  const QStringList quatre{"Martin", "Dupont", "Durand", "Dubois"};
  const QList<Cas> cas{
      {"trois", quatre, "du", true, 800, "Dubois"},
      {"majuscules", quatre, "DU", true, 800, "Dubois"},
      {"aucune", quatre, "Dx", false, 0, ""},
      {"apres toutes", quatre, "Zz", false, 0, ""},
      {"la derniere", quatre, "martin", true, 400, "Martin"},
      {"quarante", quarante, "dupr", true, 3200, "Dupré 00"},
      // Compared on their folded keys, accented or not, the names that begin
      // with the text are all found.
      {"accents", {"Eole", "École", "Ecluse", "E.C.M.", "Écrins"}, "éc", true, 800, "Ecluse"},
      {"apostrophe", {"L'Atelier", "L’Arbre", "Lac"}, "l a", true, 600, "L’Arbre"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Suggestions(c.noms);
    Taper(c.texte);
    EXPECT_EQ(Sugest()->isVisible(), c.visible);
    if (!c.visible) continue;
    EXPECT_EQ(ecran->Recherches().HauteurSugestTwips(), c.hauteur);
    EXPECT_EQ(Sugest()->height(), Twips::VersPixels(c.hauteur));
    EXPECT_EQ(PremiereVisible(), c.premiere);
  }
}

// The start of the program removes the cache and its background run writes
// it anew, often once the company screen is loaded: the search box reads it
// when it takes the focus.
TEST_F(RechercheListeTest, UnCacheEcritApresLeChargementEstLuALaPriseDuFocus) {
  QFile::remove(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")));
  ecran = std::make_unique<FormProspect>();
  Montrer();
  Taper(QStringLiteral("du"));
  EXPECT_FALSE(Sugest()->isVisible());

  ASSERT_TRUE(Fichiers::EcrireFichier(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")),
                                      QStringLiteral("Dupont\r\nDurand\r\nMartin"), 0));
  ecran->Recherches().Recherche_GotFocus();
  Taper(QStringLiteral("du"));
  EXPECT_TRUE(Sugest()->isVisible());
  EXPECT_EQ(ecran->Recherches().HauteurSugestTwips(), 600);
}

TEST_F(RechercheListeTest, EntreeLaLoupeEtUneSuggestionReconstruisentLArbre) {
  const qint64 dupont = Societe(QStringLiteral("Dupont"), QStringLiteral("Client"));
  Societe(QStringLiteral("Durand"), QStringLiteral("Client"));
  Societe(QStringLiteral("Martin"), QStringLiteral("Prospect"));
  Suggestions({"Dupont", "Durand", "Martin"});
  ASSERT_EQ(ecran->NombreNoeuds(), 5);

  // Enter searches the text without the line breaks pasted into it.
  Taper(QStringLiteral("Mar\r\ntin"), Qt::Key_Return);
  EXPECT_EQ(ecran->Recherche()->text(), QStringLiteral("Martin"));
  EXPECT_EQ(Noeuds(), (QStringList{"PROSPECT|PROSPECT", "  s3|Martin"}));
  EXPECT_FALSE(Sugest()->isVisible());

  ecran->Recherche()->setText(QStringLiteral("Du"));
  ecran->Recherches().Loupe_Click();
  EXPECT_EQ(ecran->NombreNoeuds(), 3);

  // A suggestion that names one company shows it on the card.
  Taper(QStringLiteral("dup"));
  ASSERT_TRUE(Sugest()->isVisible());
  const QRect entree = Sugest()->visualItemRect(Sugest()->item(0));
  Envoyer(Sugest()->viewport(), QEvent::MouseButtonPress, entree.center(), Qt::LeftButton, {});
  Envoyer(Sugest()->viewport(), QEvent::MouseButtonRelease, entree.center(), Qt::LeftButton, {});
  EXPECT_EQ(ecran->Recherche()->text(), QStringLiteral("Dupont"));
  EXPECT_EQ(Noeuds(), (QStringList{"CLIENT|CLIENT", "  s1|Dupont"}));
  EXPECT_EQ(ecran->Num(), QString::number(dupont));
  EXPECT_FALSE(Sugest()->isVisible());
}

TEST_F(RechercheListeTest, UneSuggestionQuiLaisseUnSeulContactMontreSaSociete) {
  const qint64 acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Contact(acme, QStringLiteral("Zébulon"));
  const qint64 beta = Societe(QStringLiteral("BETA"), QStringLiteral("Client"));
  Contact(beta, QStringLiteral("Martin"));
  Contact(beta, QStringLiteral("Morel"));
  Suggestions({"ACME", "BETA"});
  ecran->DefinirRegroupement(QStringLiteral("Nom"));
  Taper(QStringLiteral("acm"));
  ecran->Recherches().Sugest_Click(0);
  EXPECT_EQ(ecran->NombreNoeuds(), 2);
  EXPECT_EQ(ecran->Num(), QString::number(acme));

  // Two contacts of BETA: no company is shown.
  ecran->DefinirNum(QString());
  ecran->Recherches().Sugest_Click(1);
  EXPECT_EQ(ecran->NombreNoeuds(), 3);
  EXPECT_EQ(ecran->Num(), QString());
}

TEST_F(RechercheListeTest, LaListeDeRegroupementChoisitLaCle) {
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"), {{"NomContact", "Dupont"}});
  Societe(QStringLiteral("BETA"), QStringLiteral("Client"), {{"NomContact", "Martin"}});
  Construire();
  RechercheListe& r = ecran->Recherches();
  ASSERT_EQ(r.ListeTri()->count(), 12);
  r.Image4_Click();
  EXPECT_TRUE(r.ListeTri()->isVisible());
  const int index = 6;
  // Each entry shows the grouping's name only.
  for (int i = 0; i < r.ListeTri()->count(); ++i) {
    EXPECT_FALSE(r.ListeTri()->item(i)->text().contains(u';'));
    EXPECT_FALSE(r.ListeTri()->item(i)->text().contains(u'\t'));
  }
  EXPECT_EQ(r.TriePar()->text(), QStringLiteral("Catégorie"));
  const QRect entree = r.ListeTri()->visualItemRect(r.ListeTri()->item(index));
  Envoyer(r.ListeTri()->viewport(), QEvent::MouseButtonPress, entree.center(), Qt::LeftButton, {});
  Envoyer(r.ListeTri()->viewport(), QEvent::MouseButtonRelease, entree.center(), Qt::LeftButton, {});
  EXPECT_EQ(r.TriePar()->text(), QStringLiteral("Contact principal"));
  EXPECT_EQ(ecran->Regroupement(), QStringLiteral("NomContact"));
  EXPECT_FALSE(r.ListeTri()->isVisible());
  EXPECT_EQ(Noeuds(), (QStringList{"DUPONT|DUPONT", "  s1|ACME - Dupont", "MARTIN|MARTIN", "  s2|BETA - Martin"}));

  // The arrow opens and closes it; losing the focus closes it.
  r.Image4_Click();
  r.Image4_Click();
  EXPECT_FALSE(r.ListeTri()->isVisible());
  r.Image4_Click();
  QFocusEvent sortie(QEvent::FocusOut);
  QApplication::sendEvent(r.ListeTri(), &sortie);
  EXPECT_FALSE(r.ListeTri()->isVisible());
}

// The bar's own test of its height: FenetrePrincipaleTest.
TEST_F(RechercheListeTest, LeFocusRendSaHauteurALaBarreDuBas) {
  Fenetres::Enregistrer(QStringLiteral("FormBasDePage"), [] { return new TemoinBasDePage; });
  auto* bas = static_cast<TemoinBasDePage*>(Fenetres::AuPremierPlan(QStringLiteral("FormBasDePage")));
  QFocusEvent entree(QEvent::FocusIn);
  QApplication::sendEvent(ecran->Recherche(), &entree);
  EXPECT_EQ(bas->hauteursRendues, 1);

  // A plain press in the tree does the same.
  Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Construire();
  Clic(QStringLiteral("s1"));
  EXPECT_EQ(bas->hauteursRendues, 2);
}
