// The catalogue of merge variables of the template editor.

#include "CompteCatalogue.h"
#include "EnvironnementTest.h"
#include "core/Fenetres.h"
#include "templates/CatalogueVariables.h"
#include "templates/FenetresModeles.h"
#include "templates/NomsModeles.h"

#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QToolTip>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Rows without a token (titles and blank rows) are skipped, and a token listed twice counts once,
// so the size of the set can be smaller than the number of variable rows.
QSet<QString> Jetons(const QStringList& liste) {
  QSet<QString> jetons;
  for (const QString& item : liste)
    if (!CatalogueVariables::Jeton(item).isEmpty()) jetons.insert(CatalogueVariables::Jeton(item));
  return jetons;
}

TEST(CatalogueVariables, ListesDeConception) {
  const QStringList& courte = CatalogueVariables::ListeCourte();
  const QStringList& complete = CatalogueVariables::ListeComplete();
  // The three kinds of row must add up to the whole: 64 variables, 6 titles and 12 blank rows make
  // 82. Adding a row means updating its kind and this total together.
  EXPECT_EQ(courte.size(), 82);
  const Compte c = Compter(courte);
  EXPECT_EQ(c.variables, 64);
  EXPECT_EQ(c.entetes, 6);
  EXPECT_EQ(c.vides, 12);
  EXPECT_EQ(complete.size(), 222);
  const Compte t = Compter(complete);
  EXPECT_EQ(t.variables, 196);
  EXPECT_EQ(t.entetes, 9);
  EXPECT_EQ(t.vides, 17);
  // One less than the 196 variable rows, since one token is listed twice.
  EXPECT_EQ(Jetons(complete).size(), 195);
  // The two lists overlap without either holding the other. 195 - 147 leaves 48 shared tokens, and
  // 48 + 16 gives the 64 of the short list, which therefore repeats none.
  EXPECT_EQ(Jetons(courte).subtract(Jetons(complete)).size(), 16);
  EXPECT_EQ(Jetons(complete).subtract(Jetons(courte)).size(), 147);  // "#Langues#" twice: 148 items
  EXPECT_EQ(courte.first(), QStringLiteral("\tMISE EN PAGE"));
  EXPECT_TRUE(courte.at(2).startsWith(QStringLiteral("Saut de page (à l'édition)\t")));
  EXPECT_EQ(CatalogueVariables::Jeton(courte.at(2)), QStringLiteral("#-SautDePage-#"));
}

TEST(CatalogueVariables, LibelleDuSiret) {
  // Gives the caption, the part before the tab, of the first row bearing the token. With no such
  // row the string is null and the comparison below fails.
  const auto libelle = [](const QStringList& liste) {
    for (const QString& item : liste)
      if (CatalogueVariables::Jeton(item) == u"#siret#") return item.section(u'\t', 0, 0);
    return QString();
  };
  EXPECT_EQ(libelle(CatalogueVariables::ListeCourte()), QStringLiteral("siret"));
  EXPECT_EQ(libelle(CatalogueVariables::ListeComplete()), QStringLiteral("Siret"));
}

TEST(CatalogueVariables, LignesFinancieresApresLObjet) {
  // Completing the short list adds 54 rows: 82 + 54 = 136.
  const QStringList liste = CatalogueVariables::CompleterListe(CatalogueVariables::ListeCourte());
  ASSERT_EQ(liste.size(), 136);
  const qsizetype objet = liste.indexOf(QStringLiteral("Objet du document financier\t#Objet#"));
  // indexOf gives -1 when the row is missing, so the test stops here before the offsets below
  // would read the wrong rows.
  ASSERT_GE(objet, 0);
  // The financial rows part caption and token with blanks, not a tab. The gap follows no common
  // width: 8 + 64 characters here make 72, while "PUHT1" takes 5 + 63 = 68.
  EXPECT_EQ(liste.at(objet + 1), QStringLiteral("Article1") + QString(64, u' ') + QStringLiteral("#Article1#"));
  EXPECT_EQ(liste.at(objet + 2), QStringLiteral("Quantite1") + QString(63, u' ') + QStringLiteral("#Quantite1#"));
  EXPECT_EQ(liste.at(objet + 4), QStringLiteral("PUHT1") + QString(63, u' ') + QStringLiteral("#PUHT1#"));
  EXPECT_EQ(liste.at(objet + 54), QStringLiteral("TTC9") + QString(64, u' ') + QStringLiteral("#TTC9#"));
  // The 54 rows end at offset 54, so the blank row and the next group's title come straight after
  // them.
  EXPECT_TRUE(liste.at(objet + 55).isEmpty());
  EXPECT_EQ(liste.at(objet + 56), QStringLiteral("\tORGANIGRAMME"));
}

class EditeurModelesTest : public EnvironnementTest {};

TEST_F(EditeurModelesTest, ListeDeLEditeurALOuverture) {
  EnregistrerFenetresModeles();
  QWidget* editeur = Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom);
  ASSERT_TRUE(editeur);
  const auto* variables = editeur->findChild<QListWidget*>(NomsModeles::FormNewModeles::ListeVariables);
  ASSERT_TRUE(variables);
  // The same count as the completed short list; the hidden list below carries the 222 rows of the
  // full catalogue.
  EXPECT_EQ(variables->count(), 136);
  const auto* catalogue = editeur->findChild<QListWidget*>(NomsModeles::FormNewModeles::SaveListVar);
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(catalogue->count(), 222);
  EXPECT_FALSE(catalogue->isVisible());
}

// The editor at the sizes the main window gives it on 1280x800, 1600x1000
// and 1920x1080 displays: the variable list never scrolls sideways, each row
// lies within the list, a group's title shows whole, and a variable whose
// caption and token do not fit side by side shows both whole under the
// pointer.
TEST_F(EditeurModelesTest, LesLibellesDeLaListeDesVariablesTiennentOuSAffichentAuSurvol) {
  EnregistrerFenetresModeles();
  QWidget* editeur = Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom);
  ASSERT_TRUE(editeur);
  auto* variables = editeur->findChild<QListWidget*>(NomsModeles::FormNewModeles::ListeVariables);
  ASSERT_TRUE(variables);
  // Asks for a row's tooltip without a real pointer. The row is scrolled into view first because
  // its rectangle is in viewport coordinates, and the help event goes to the viewport for the same
  // reason.
  const auto survol = [variables](QListWidgetItem* ligne) {
    variables->scrollToItem(ligne);
    QApplication::processEvents();
    const QPoint centre = variables->visualItemRect(ligne).center();
    QHelpEvent aide(QEvent::ToolTip, centre, variables->viewport()->mapToGlobal(centre));
    QApplication::sendEvent(variables->viewport(), &aide);
    const QString texte = QToolTip::text();
    QToolTip::hideText();
    return texte;
  };
  // Null unless exactly one row has this text, so a missing or doubled row stops the test at the
  // caller's assertion.
  const auto ligne = [variables](const char* texte) {
    const QList<QListWidgetItem*> trouves = variables->findItems(QString::fromUtf8(texte), Qt::MatchExactly);
    return trouves.size() == 1 ? trouves.first() : nullptr;
  };
  for (const QSize taille : {QSize(1270, 640), QSize(1590, 840), QSize(1910, 920)}) {
    SCOPED_TRACE(taille.width());
    editeur->resize(taille);
    editeur->show();
    QApplication::processEvents();
    EXPECT_EQ(variables->horizontalScrollBar()->maximum(), 0);
    for (int i = 0; i < variables->count(); ++i) {
      const QRect place = variables->visualItemRect(variables->item(i));
      // A row that is not laid out has an invalid rectangle and nothing to measure.
      if (place.isValid()) EXPECT_LE(place.right(), variables->viewport()->width()) << qPrintable(variables->item(i)->text());
    }
    QListWidgetItem* titre = ligne("\tDESTINATAIRE ET CONTACT");
    ASSERT_TRUE(titre);
    // Measured without the leading tab that marks a title row.
    EXPECT_LE(variables->fontMetrics().horizontalAdvance(QStringLiteral("DESTINATAIRE ET CONTACT")),
              variables->visualItemRect(titre).width());
    QListWidgetItem* saut = ligne("Saut de page (à l'édition)\t#-SautDePage-#");
    ASSERT_TRUE(saut);
    // The tooltip shows four blanks where the row has its tab.
    EXPECT_EQ(survol(saut), QStringLiteral("Saut de page (à l'édition)    #-SautDePage-#"));
  }
  editeur->hide();
}

}  // namespace
