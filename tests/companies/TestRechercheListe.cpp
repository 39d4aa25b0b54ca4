// The search box, its suggestions and the grouping list over a real
// database and the company screen offscreen.

#include "ArbreTest.h"
#include "companies/RechercheListe.h"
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
    ASSERT_TRUE(Fichiers::EcrireFichier(Environnement::Temp() + QStringLiteral("/CacheSoc.txt"), noms.join(QStringLiteral("\r\n")), 0));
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
      // Sorted by the same comparison, the accented and punctuated names
      // that begin with the text are all found.
      {"accents", {"Eole", "École", "Ecluse", "E.C.M.", "Écrins"}, "éc", true, 600, "École"},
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
  QFile::remove(Environnement::Temp() + QStringLiteral("/CacheSoc.txt"));
  ecran = std::make_unique<FormProspect>();
  Montrer();
  Taper(QStringLiteral("du"));
  EXPECT_FALSE(Sugest()->isVisible());

  ASSERT_TRUE(Fichiers::EcrireFichier(Environnement::Temp() + QStringLiteral("/CacheSoc.txt"),
                                      QStringLiteral("Dupont\r\nDurand\r\nMartin"), 0));
  ecran->Recherches().Recherche_GotFocus();
  Taper(QStringLiteral("du"));
  EXPECT_TRUE(Sugest()->isVisible());
  EXPECT_EQ(ecran->Recherches().HauteurSugestTwips(), 600);
}
