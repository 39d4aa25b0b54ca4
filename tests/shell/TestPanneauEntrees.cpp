// The quick panel's function entries, its paste and quick-action boxes and
// its inbox pictures: each opens its screen in the state the entry names and
// leaves the panel hidden without a page.

#include "ApercuTemoin.h"
#include "PanneauTest.h"
#include "companies/FormProspect.h"
#include "core/BoitesEcrans.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "settings/FormParametres.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Tests of the panel's entries on a real database. Cliquer carries the checks shared by all
// entries, so each test adds only what its own entry must do. FormMailing is replaced by a double
// whose recorded calls tell the campaign entries apart.
class PanneauEntreesTest : public PanneauTest {
 protected:
  void SetUp() override {
    PanneauTest::SetUp();
    Doubler(QStringLiteral("FormMailing"));
  }
  // Opens the page of the entry and clicks it as a user does.
  void Cliquer(int page, int index) {
    // FormVide is loaded first, so that finding it gone after the click proves that the entry
    // unloaded it.
    Fenetres::AuPremierPlan(QStringLiteral("FormVide"));
    FormPopMenu* panneau = Ouvrir(page);
    QLabel* entree = panneau->Menu(index);
    // This ASSERT leaves only Cliquer; the calling test carries on with its own checks.
    ASSERT_TRUE(entree && entree->isVisible()) << index;
    Souris::Deplacer(entree, QPoint(5, 5));
    Souris::Cliquer(entree, QPoint(5, 5));
    EXPECT_FALSE(panneau->isVisible()) << index;
    EXPECT_EQ(panneau->NumMenu(), QStringLiteral("-1")) << index;
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormBlack"))) << index;
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormVide"))) << index;
  }

 public:
  // Public, like Mailing, because the table's lambdas reach them through a PanneauEntreesTest
  // reference, which protected access would refuse from a derived test class. The named window
  // must be a loaded FormParametres, as the cast is used unchecked.
  int Page(const QString& nom) { return qobject_cast<FormParametres*>(Fenetres::Instance(nom))->Page(); }
  EcranDouble* Mailing() { return Double(QStringLiteral("FormMailing")); }

 protected:
  // Sends the press straight to the box and returns once it is handled. Only Return carries a
  // text, "\r"; other keys have none, so pressing Key_A reaches the handlers without adding a
  // letter to the box.
  void Taper(QWidget* boite, int touche) {
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, touche == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QCoreApplication::sendEvent(boite, &appui);
  }
};

// Walks the simple entries, each given by its page and its index. The loop unloads no screen
// itself, so where several entries share a screen it is verifier, not the loaded check, that tells
// them apart.
TEST_F(PanneauEntreesTest, ChaqueEntreeOuvreSonEcran) {
  struct Cas {
    int page;
    int index;
    const char* ecran;
    const char* ecranEnCours;  // nullptr: unchanged
    // Left empty when the opened screen and the current screen say enough.
    std::function<void(PanneauEntreesTest&)> verifier;
  };
  // Builds a check of the settings page shown. That page need not equal the entry's index: entry
  // 20 leads to page 9 and entry 24 to page 0.
  const auto Parametres = [](int page) {
    return [page](PanneauEntreesTest& t) { EXPECT_EQ(t.Page(QStringLiteral("FormParametres")), page); };
  };
  // Checks the last call only, since the same double gathers the calls of all three campaign
  // entries.
  const auto Campagne = [](const char* appel) {
    return [appel](PanneauEntreesTest& t) {
      EXPECT_EQ(t.Mailing()->appels.last(), QString::fromLatin1(appel));
    };
  };
  // Entries 27 and 28 name no screen: for them only the closing of the panel and an unchanged
  // current screen are checked.
  const Cas cas[] = {
      {1, 0, "FormRepriseCSV", "1", [](PanneauEntreesTest&) { EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("FormProspect"))); }},
      {1, 3, "FormAssistImportSoc", nullptr, {}},
      {1, 10, "FormParametres", nullptr, Parametres(10)},
      {2, 5, "FormAction", nullptr, {}},
      {2, 4, "FormNewCal", "2", {}},
      {2, 7, "FormParametres", nullptr, Parametres(7)},
      {3, 9, "FormMailing", "3", Campagne("TypeMail")},
      {3, 8, "FormMailing", "3", Campagne("TypePhone")},
      {3, 6, "FormMailing", "3", Campagne("TypeAdr")},
      {3, 20, "FormParametres", nullptr, Parametres(9)},
      {3, 23, "FormNewModeles", nullptr, {}},
      {5, 11, "FormStats", "5", {}},
      {5, 12, "FormReporting", nullptr, {}},
      {6, 24, "FormParametres", nullptr, Parametres(0)},
      {7, 27, nullptr, nullptr, {}},
      {7, 28, nullptr, nullptr, {}},
  };
  for (const Cas& c : cas) {
    // "4" is a value that no entry of the table sets, so an entry that leaves the current screen
    // alone can be told from one that writes it.
    Principale::DefinirEcranEnCours(QStringLiteral("4"));
    Cliquer(c.page, c.index);
    if (c.ecran) {
      EXPECT_TRUE(Fenetres::FormChargee(QString::fromLatin1(c.ecran))) << c.index;
    }
    EXPECT_EQ(Principale::EcranEnCours, QString::fromLatin1(c.ecranEnCours ? c.ecranEnCours : "4")) << c.index;
    // An empty std::function is false here; calling it would throw.
    if (c.verifier) c.verifier(*this);
  }
}

TEST_F(PanneauEntreesTest, CreerUneSocietePrepareLaSaisieManuelle) {
  // What an earlier entry left in the contact's boxes goes.
  QWidget* avant = Fenetres::Charger(QStringLiteral("FormAssistImportSoc"));
  ASSERT_TRUE(avant);
  // Categorie is soiled like the others but checked apart below, because the entry gives it a
  // value of its own instead of emptying it.
  for (const char* boite : {"Nom", "Prenom", "Email", "Categorie"})
    avant->findChild<QLineEdit*>(QString::fromLatin1(boite))->setText(QStringLiteral("d'Hérouville « ancien »"));
  Cliquer(1, 1);
  QWidget* assistant = Fenetres::Instance(QStringLiteral("FormAssistImportSoc"));
  ASSERT_TRUE(assistant && assistant->isVisible());
  for (const char* boite : {"Nom", "Prenom", "Email"})
    EXPECT_EQ(assistant->findChild<QLineEdit*>(QString::fromLatin1(boite))->text(), QString()) << boite;
  EXPECT_TRUE(assistant->findChild<QAbstractButton*>(QStringLiteral("SourceCV_1"))->isChecked());
  EXPECT_EQ(assistant->findChild<QAbstractButton*>(QStringLiteral("SourceCV_1"))->text(), QStringLiteral("Saisie manuelle simplifiée"));
  EXPECT_EQ(assistant->findChild<QLineEdit*>(QStringLiteral("Categorie"))->text(), QStringLiteral("CREATION MANUELLE"));
  // The expected position is in twips and goes through the same conversion to pixels, so the check
  // does not depend on a fixed pixel value.
  EXPECT_EQ(assistant->findChild<QWidget*>(QStringLiteral("Frame3"))->x(), Twips::VersPixels(560));
}

// Company 31 has a message, 32 a call two days old and 33 a call fourteen days old. Entry 13 must
// keep only 31 and entry 14 only 32, which shows both the source of each filter and the age limit
// on calls.
TEST_F(PanneauEntreesTest, LesMessagesEtLesAppelsFiltrentLesSocietes) {
  // The time matters as well as the day: the limit checked at the end carries the same 14:05.
  Horloge::Fixer(QDateTime(QDate(2024, 3, 5), QTime(14, 5)));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie) VALUES "
                                            "(31, 'Durand', 'Clients'), (32, 'Lambert', 'Clients'), (33, 'Martin', 'Clients')")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Messages (NumSoc, Sujet) VALUES (31, 'Devis')")));
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES "
      "(32, '2024-03-03 10:00:00', '2024-03-03 10:00:00', 'jdupont', 'Appel telephonique de M. Lambert'), "
      "(33, '2024-02-20 10:00:00', '2024-02-20 10:00:00', 'jdupont', 'Appel telephonique ancien')")));
  auto* prospect = qobject_cast<FormProspect*>(Fenetres::Instance(QStringLiteral("FormProspect")));
  ASSERT_TRUE(prospect);
  struct Cas {
    int index;
    QStringList presentes;
    QStringList absentes;
  };
  // A company's node has the key "s" followed by its number.
  for (const Cas& c : {Cas{13, {QStringLiteral("s31")}, {QStringLiteral("s32"), QStringLiteral("s33")}},
                       Cas{14, {QStringLiteral("s32")}, {QStringLiteral("s31"), QStringLiteral("s33")}}}) {
    Cliquer(1, c.index);
    EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("1"));
    // The leading space belongs to the filter's text and is part of what is checked.
    EXPECT_TRUE(Principale::Filtre.startsWith(QStringLiteral(" where Num in (select NumSoc from "))) << c.index;
    for (const QString& cle : c.presentes) EXPECT_TRUE(Noeud(prospect->Liste(), cle)) << c.index << " " << cle.toStdString();
    for (const QString& cle : c.absentes) EXPECT_FALSE(Noeud(prospect->Liste(), cle)) << c.index << " " << cle.toStdString();
  }
  // Filtre still holds the filter of entry 14, the last one clicked. 2024 is a leap year, so five
  // days before 5 March is 29 February.
  EXPECT_EQ(Principale::Filtre.contains(QStringLiteral("'2024-02-29 14:05:00'")), true) << "five days back";
}

// Fills the finance list by hand with five groups, then reads which ones each entry leaves open.
// The order of the groups matters, as each letter of the expected text stands for the group at the
// same position.
TEST_F(PanneauEntreesTest, FacturesEtPropositionsOuvrentLeursGroupes) {
  QWidget* finance = Fenetres::AuPremierPlan(QStringLiteral("FormFinance"));
  auto* liste = finance->findChild<QTreeWidget*>(QStringLiteral("ListeFin"));
  ASSERT_TRUE(liste);
  for (const char* groupe : {"DEVIS", "BON DE COMMANDE", "PROPOSITION COMMERCIALE", "AVOIR", "FACTURE"}) {
    auto* noeud = new QTreeWidgetItem(liste, {QString::fromLatin1(groupe)});
    // AVOIR is the one group left without a document under it.
    if (QByteArray(groupe) != "AVOIR") new QTreeWidgetItem(noeud, {QStringLiteral("N° 1")});
  }
  struct Cas {
    int index;
    const char* ouverts;  // one letter per group: o open, f closed
  };
  // Entry 19 opens only the fifth group, FACTURE. Entry 18 opens the second and third, BON DE
  // COMMANDE and PROPOSITION COMMERCIALE, and must also close FACTURE, left open by the round
  // before.
  for (const Cas& c : {Cas{19, "ffff" "o"}, Cas{18, "foo" "f" "f"}}) {
    // AVOIR starts each round closed, whatever the round before did to it.
    liste->topLevelItem(3)->setExpanded(false);
    Cliquer(6, c.index);
    QString etats;
    for (int i = 0; i < liste->topLevelItemCount(); ++i) etats += liste->topLevelItem(i)->isExpanded() ? u'o' : u'f';
    EXPECT_EQ(etats, QString::fromLatin1(c.ouverts)) << c.index;
  }
}

// The current screen decides where the new document takes its company: "1" reads FormProspect, "6"
// reads FormFinance and "2" gives none. A number of "0" counts as no company, and the name then
// stays empty too.
TEST_F(PanneauEntreesTest, UnNouveauDocumentPrendLaSocieteDeLEcranEnCours) {
  struct Cas {
    const char* ecranEnCours;
    const char* numProspect;
    const char* numFinance;
    const char* numSoc;
    const char* soc;
  };
  // Both screens are filled in every case, so reading the wrong one shows: with "1" current, 417
  // must come out and not 52.
  const Cas cas[] = {
      {"2", "417", "52", "", ""},
      {"1", "417", "52", "417", "Lambert SA"},
      {"1", "0", "52", "", ""},
      {"6", "417", "52", "52", "Durand & Fils « l'Ébène »"},
      {"6", "417", "0", "", ""},
  };
  for (const Cas& c : cas) {
    // A fresh editor for each case, so that no company of the case before can remain in its boxes.
    Fenetres::Decharger(QStringLiteral("FormDetailFinance"));
    QWidget* prospect = Fenetres::Instance(QStringLiteral("FormProspect"));
    prospect->setProperty("Num", QString::fromLatin1(c.numProspect));
    BoitesEcrans::Ecrire(prospect, QStringLiteral("RaisonSociale"), QStringLiteral("Lambert SA"));
    QWidget* finance = Fenetres::Charger(QStringLiteral("FormFinance"));
    finance->findChild<QLineEdit*>(QStringLiteral("NumSoc"))->setText(QString::fromLatin1(c.numFinance));
    finance->findChild<QLabel*>(QStringLiteral("RaisonSociale"))->setText(QStringLiteral("Durand & Fils « l'Ébène »"));
    for (int index : {21, 22}) {
      // Set again before each click, so that entry 22 starts from the same screen as entry 21
      // whatever the first click left.
      Principale::DefinirEcranEnCours(QString::fromLatin1(c.ecranEnCours));
      Cliquer(6, index);
      QWidget* editeur = Fenetres::Instance(QStringLiteral("FormDetailFinance"));
      ASSERT_TRUE(editeur && editeur->isVisible());
      // Entry 21 makes an invoice and entry 22 a commercial proposal; both follow the same company
      // rule.
      EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("TypeDocument"))->text(),
                index == 21 ? QStringLiteral("Facture") : QStringLiteral("Proposition commerciale"));
      EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("NumSoc"))->text(), QString::fromLatin1(c.numSoc)) << c.ecranEnCours;
      EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("Soc"))->text(), QString::fromUtf8(c.soc)) << c.ecranEnCours;
    }
  }
}

// Asked on a Sunday, the week printed is the one that starts the next day, Monday 11 to Sunday 17
// March, while the day's list still bears the 10th.
TEST_F(PanneauEntreesTest, ImprimerLesActionsDuJourEtDeLaSemaine) {
  Horloge::Fixer(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));  // a Sunday
  const ApercuTemoin apercu;
  for (const auto& [index, titre] : {std::pair{16, "Liste des actions de la journée du 10/03/2024"},
                                     std::pair{17, "Semaine du 11/03/2024 au 17/03/2024"}}) {
    // Counting before the click shows that each entry makes exactly one preview; the ASSERT below
    // also ensures that last() is the new file and not the previous entry's.
    const qsizetype avant = apercu.Fichiers().size();
    Cliquer(2, index);
    ASSERT_EQ(apercu.Fichiers().size(), avant + 1) << index;
    EXPECT_TRUE(ApercuTemoin::Lignes(apercu.Fichiers().last()).join(u'\n').contains(QString::fromUtf8(titre))) << index;
  }
  EXPECT_EQ(apercu.Apercus(), 2);
}

// Runs once with an address of three lines and once with an empty box: Enter opens the assistant
// in both cases, set for manual entry.
TEST_F(PanneauEntreesTest, LaBoiteCollerOuvreLAssistantAvecSonTexte) {
  for (const QString& texte : {QStringLiteral("SARL Durand\n12 rue des Lilas\n69003 Lyon"), QString()}) {
    FormPopMenu* panneau = Ouvrir(1);
    panneau->Text1()->setPlainText(texte);
    Taper(panneau->Text1(), Qt::Key_Return);
    QWidget* assistant = Fenetres::Instance(QStringLiteral("FormAssistImportSoc"));
    ASSERT_TRUE(assistant && assistant->isVisible());
    EXPECT_EQ(assistant->findChild<QPlainTextEdit*>(QStringLiteral("TexteAction"))->toPlainText(), texte);
    EXPECT_TRUE(assistant->findChild<QAbstractButton*>(QStringLiteral("SourceCV_1"))->isChecked());
    EXPECT_EQ(assistant->findChild<QLineEdit*>(QStringLiteral("Categorie"))->text(), QStringLiteral("CREATION MANUELLE"));
    // Read before Laisser(), after which the panel is unloaded and this pointer may no longer be
    // used.
    EXPECT_EQ(panneau->Text1()->toPlainText(), texte) << "Enter is not typed into the box";
    Laisser();
    EXPECT_FALSE(PanneauCharge());
  }
}

// An ordinary key leaves the panel open, Enter hands the text to the action editor. With no
// company recognised in the text the editor gets number -1 and an empty name.
TEST_F(PanneauEntreesTest, LaSaisieRapideOuvreLEditeurDActionSurLaSocieteTrouvee) {
  FormPopMenu* panneau = Ouvrir(2);
  panneau->Text2()->setPlainText(QStringLiteral("Rappeler demain à 10h"));
  // The press carries no text, so the box still holds the exact sentence that is expected in the
  // editor below.
  Taper(panneau->Text2(), Qt::Key_A);
  // A key press puts the inactivity counter below zero, not merely back to 0.
  EXPECT_EQ(panneau->CompteurInactivite(), -15);
  EXPECT_TRUE(PanneauCharge());
  Taper(panneau->Text2(), Qt::Key_Return);
  QWidget* editeur = Fenetres::Instance(QStringLiteral("FormAction"));
  ASSERT_TRUE(editeur && editeur->isVisible());
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("NumSoc"))->text(), QStringLiteral("-1")) << "no company named";
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("Société"))->text(), QString());
  EXPECT_EQ(editeur->findChild<QPlainTextEdit*>(QStringLiteral("TexteAction"))->toPlainText(), QStringLiteral("Rappeler demain à 10h"));
  Laisser();
  EXPECT_FALSE(PanneauCharge());
}

// The contact's last name found in the typed text leads through Contacts.NumSoc to company 58,
// whose name the editor then shows. The accents, the apostrophe and the ligature must come through
// unchanged.
TEST_F(PanneauEntreesTest, LaSaisieRapideNommantUnContactPrendSaSociete) {
  // Company 59 has a null name and no contact; its presence must not disturb the search.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie) VALUES "
                                            "(58, 'L''Atelier « Hélène » & Fils', 'Clients'), (59, NULL, 'Clients')")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom) VALUES (58, 'Lebœuf', 'Zoé')")));
  FormPopMenu* panneau = Ouvrir(2);
  panneau->Text2()->setPlainText(QStringLiteral("Appeler Lebœuf demain pour le devis"));
  Taper(panneau->Text2(), Qt::Key_Return);
  QWidget* editeur = Fenetres::Instance(QStringLiteral("FormAction"));
  ASSERT_TRUE(editeur && editeur->isVisible());
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("NumSoc"))->text(), QStringLiteral("58"));
  EXPECT_EQ(editeur->findChild<QLineEdit*>(QStringLiteral("Société"))->text(), QStringLiteral("L'Atelier « Hélène » & Fils"));
  // The contact's name is used for the search but not cut from the text.
  EXPECT_EQ(editeur->findChild<QPlainTextEdit*>(QStringLiteral("TexteAction"))->toPlainText(),
            QStringLiteral("Appeler Lebœuf demain pour le devis"));
  Laisser();
}

// Each Image1 picture opens the inbox on its own folder and closes the panel; each Image2 picture
// is checked only for closing the panel.
TEST_F(PanneauEntreesTest, LesImagesDeLaMessagerieOuvrentSesDossiers) {
  struct Cas {
    int page;
    int image;
    const char* dossier;
    const char* autre;
  };
  for (const Cas& c : {Cas{13, 0, "Messages reçus", "Appels reçus"}, Cas{11, 1, "Appels reçus", "Messages reçus"}}) {
    // The inbox is loaded anew for each picture, so the folders found open were opened by this
    // click.
    Fenetres::Decharger(QStringLiteral("FormMessagerie"));
    FormPopMenu* panneau = Ouvrir(c.page);
    Souris::Cliquer(panneau->findChild<QWidget*>(QStringLiteral("Image1_%1").arg(c.image)), QPoint(5, 5));
    QWidget* messagerie = Fenetres::Instance(QStringLiteral("FormMessagerie"));
    ASSERT_TRUE(messagerie && messagerie->isVisible());
    auto* arbre = messagerie->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    // The parent must be open as well, or the open folder would itself be out of sight.
    EXPECT_TRUE(Noeud(arbre, QString::fromUtf8(c.dossier))->parent()->isExpanded()) << c.image;
    EXPECT_TRUE(Noeud(arbre, QString::fromUtf8(c.dossier))->isExpanded()) << c.image;
    EXPECT_TRUE(Noeud(arbre, QString::fromUtf8(c.autre))) << c.image;
    Laisser();
    EXPECT_FALSE(PanneauCharge());
  }
  for (int image : {0, 1, 2}) {
    // The pictures do not follow the order of the pages: Image2_0 is on page 11, Image2_1 on 13
    // and Image2_2 on 12.
    const int page = image == 0 ? 11 : image == 1 ? 13 : 12;
    FormPopMenu* panneau = Ouvrir(page);
    Souris::Cliquer(panneau->findChild<QWidget*>(QStringLiteral("Image2_%1").arg(image)), QPoint(5, 5));
    Laisser();
    EXPECT_FALSE(PanneauCharge()) << image;
  }
}

}  // namespace
