// The company screen at the sizes the main window gives it, from a 1280x800
// display to a 1600x1000 one, on a company whose boxes are full: the card's
// three columns fit beside the follow-up pane, with or without the deals
// panel shown, every caption shows its whole text, and every box has room
// for a few words of its value.

#include "ListeTest.h"
#include "companies/CarteSociete.h"
#include "core/Principale.h"
#include "events/PanneauSuivi.h"
#include "events/PanneauFinance.h"
#include "events/VoletAffaires.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

class LargeurCarteTest : public ListeTest {
 protected:
  void SetUp() override {
    ListeTest::SetUp();
    Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1");
    num = Societe(QStringLiteral("L'Œuvre « Réunie » d'Île-de-France"), QStringLiteral("SAISIE MANUELLE"),
                  {{"Ville", "Châteauneuf-d'Ille-et-Vilaine"},
                   {"StatutJuridique", "Profession libérale"},
                   {"Free1", "Menuiserie d'art « Œuvre »"},
                   {"MaisonMere", "Groupe Hélène & Fils"},
                   {"Proprietaire", "jdupont"},
                   {"NomContact", QVariant()}});
    Contact(num, QStringLiteral("O'Neil"), QStringLiteral("Zoé"));
  }
  static void Poser() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // The company screen at that size, showing the company.
  void Montrer(const QSize& taille) {
    ecran = std::make_unique<FormProspect>();
    ecran->resize(taille);
    ecran->show();
    Construire();
    ecran->AfficherItem(int(num));
  }
  // Every box of the card shows ten characters of its text at least; the
  // postcode's box its five digits.
  void VerifierBoitesDeLaCarte();
  qint64 num = 0;
};

// What the main window leaves the company screen: the display less its
// icon bar, status bar and frame.
// A line box's frame and text margins, both sides together.
constexpr int kMargesBoite = 10;

struct Taille {
  const char* nom;
  QSize ecran;
  bool opportunites;
};

void LargeurCarteTest::VerifierBoitesDeLaCarte() {
  for (QLineEdit* boite : ecran->Carte()->findChildren<QLineEdit*>()) {
    if (!boite->isVisible()) continue;
    const QFontMetrics mesure = boite->fontMetrics();
    const int texte = boite->objectName() == u"CP" ? mesure.horizontalAdvance(QStringLiteral("75001"))
                                                   : 10 * mesure.averageCharWidth();
    EXPECT_GE(boite->width() - kMargesBoite, texte) << boite->objectName().toStdString() << " " << boite->width();
  }
}

}  // namespace

TEST_F(LargeurCarteTest, LesColonnesDeLaFicheTiennentDansLaLargeurDonnee) {
  const Taille tailles[] = {
      {"1280x800", {1280, 650}, false},
      {"1280x800, opportunités", {1280, 650}, true},
      {"1600x1000", {1600, 850}, false},
      {"1600x1000, opportunités", {1600, 850}, true},
  };
  for (const Taille& t : tailles) {
    SCOPED_TRACE(t.nom);
    Montrer(t.ecran);
    if (t.opportunites) ecran->Opportunites_Click();
    Poser();

    auto* defilement = ecran->findChild<QScrollArea*>(QStringLiteral("DefilementCarte"));
    ASSERT_TRUE(defilement);
    CarteSociete* carte = ecran->Carte();
    EXPECT_LE(carte->width(), defilement->viewport()->width())
        << "card " << carte->width() << " in " << defilement->viewport()->width();
    EXPECT_FALSE(defilement->horizontalScrollBar()->isVisible());
    // Each column's frame lies within what the viewport shows.
    for (QGroupBox* cadre : carte->findChildren<QGroupBox*>()) {
      const QRect vu = QRect(cadre->mapTo(defilement->viewport(), QPoint(0, 0)), cadre->size());
      EXPECT_LE(vu.right(), defilement->viewport()->width()) << cadre->title().toStdString();
    }
    // The follow-up pane lies within the screen too.
    for (QWidget* volet : {static_cast<QWidget*>(ecran->Suivi()), static_cast<QWidget*>(ecran->Affaires())}) {
      const QRect vu = QRect(volet->mapTo(ecran.get(), QPoint(0, 0)), volet->size());
      EXPECT_TRUE(ecran->rect().contains(vu));
    }
    // Every caption of the card shows its whole text.
    const QList<QLabel*> libelles = carte->findChildren<QLabel*>();
    for (QLabel* libelle : std::as_const(libelles)) {
      if (!libelle->isVisible() || libelle->wordWrap() || libelle->text().isEmpty() || !libelle->pixmap().isNull())
        continue;
      const QRect vu = QRect(libelle->mapTo(ecran.get(), QPoint(0, 0)), libelle->size());
      EXPECT_GE(libelle->width(), libelle->sizeHint().width()) << libelle->objectName().toStdString() << " «"
                                                                << libelle->text().toStdString() << "»";
      EXPECT_TRUE(ecran->rect().contains(vu)) << libelle->text().toStdString();
    }
    // Down to 1280 pixels with the deals panel shown.
    VerifierBoitesDeLaCarte();
    // From 1600 pixels on, the category set by the assistant shows whole.
    if (t.ecran.width() >= 1600) {
      QWidget* categorie = carte->Boite(QStringLiteral("Categorie"));
      EXPECT_GE(categorie->width() - 10, categorie->fontMetrics().horizontalAdvance(QStringLiteral("SAISIE MANUELLE")));
    }
    ecran.reset();
  }
}

// The quick financial entry beside the card, from a 1280x800 display to a
// 1920x1080 one, the agenda panel shown or not: each amount box shows a
// whole amount, the card's boxes keep their ten characters, and the list of
// documents shows each row whole, its state included.
TEST_F(LargeurCarteTest, LaSaisieRapideEtLaListeFinanciereTiennentAcoteDeLaFiche) {
  for (const char* type : {"Proposition commerciale", "Facture", "Bon de commande"}) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, DateCreation, TypeDocument, TotalHT, TotalTTC, "
                                              "Etat) VALUES (?, '2026-12-27 00:00:00', ?, 12345.67, 14814.8, ?)"),
                               {num, QString::fromUtf8(type), type[0] == 'F' ? QStringLiteral("Non réglé")
                                                                             : QStringLiteral("Accepté")}));
  }
  // The company screen's width: the display less the frame, and less the
  // agenda panel where it is shown beside it.
  const struct {
    const char* nom;
    QSize ecran;
  } tailles[] = {
      {"1280x800", {1270, 650}},        {"1600x1000 et l'agenda", {1262, 850}}, {"1600x1000", {1590, 850}},
      {"1920x1080 et l'agenda", {1580, 930}}, {"1920x1080", {1910, 930}},
  };
  for (const auto& t : tailles) {
    SCOPED_TRACE(t.nom);
    Montrer(t.ecran);
    ecran->BoutonFinance_Click();
    Poser();

    PanneauFinance* finance = ecran->Affaires()->CadreFinance();
    for (QLineEdit* boite : {finance->TotalHT(), finance->TotalTTC()}) {
      const int montant = boite->fontMetrics().horizontalAdvance(QStringLiteral("12 345,67"));
      EXPECT_GE(boite->width() - kMargesBoite, montant) << boite->objectName().toStdString() << " " << boite->width();
      const QRect vu = QRect(boite->mapTo(ecran.get(), QPoint(0, 0)), boite->size());
      EXPECT_TRUE(ecran->rect().contains(vu)) << boite->objectName().toStdString();
    }
    EXPECT_GE(finance->TypeDocument()->width() - kMargesBoite, 10 * finance->TypeDocument()->fontMetrics().averageCharWidth());
    VerifierBoitesDeLaCarte();
    QListWidget* liste = finance->ListeFinance();
    ASSERT_EQ(liste->count(), 3);
    EXPECT_EQ(liste->horizontalScrollBar()->maximum(), 0) << "a row is wider than the list";
    for (int i = 0; i < liste->count(); ++i) {
      const QString ligne = liste->item(i)->text();
      EXPECT_LE(QFontMetrics(liste->font()).horizontalAdvance(ligne.trimmed()), liste->viewport()->width())
          << "«" << ligne.toStdString() << "» in " << liste->viewport()->width();
      EXPECT_TRUE(ligne.contains(u"12345.67")) << ligne.toStdString();
      EXPECT_TRUE(ligne.contains(u"Accepté") || ligne.contains(u"Non régl")) << ligne.toStdString();
    }
    ecran.reset();
  }
}
