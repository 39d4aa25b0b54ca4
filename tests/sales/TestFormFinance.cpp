// The financial documents screen, offscreen, on a real database file: the
// list and its filters, the preview and the company panel.

#include "EnvironnementTest.h"
#include "core/Base.h"
#include "LanceurTest.h"
#include "core/Fichiers.h"
#include "core/BaseDonnees.h"
#include "core/Lanceur.h"
#include "core/Fenetres.h"
#include "core/FusionDocuments.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "platform/Twips.h"
#include "sales/ApercuFinance.h"
#include "sales/FenetresVentes.h"
#include "sales/FormFinance.h"
#include "sales/NomsVentes.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

const QDate kAujourdhui(2026, 12, 19);

class FormFinanceTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    Principale::Droits.clear();
    Principale::FormatMontant = QStringLiteral("0.00");
    Horloge::Fixer(QDateTime(kAujourdhui, QTime(10, 0)));
    FormFinance::s_dureeCurseurMs = 0;
    repondeur = RepondeurScripte::Installer();
    fusions.clear();
    FusionDocuments::DefinirFusionHtml([this](const QString& t, qint32 s, qint32, qint32 f) {
      fusions << t;
      return QString(t).replace(QStringLiteral("#Num#"), QStringLiteral("%1/%2").arg(s).arg(f));
    });
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, NomContact, Adresse1, CP, Ville, Pays) VALUES "
        "(1, 'ACME', 'Anaïs O''Neil', '3 rue de l''Église', '29200', 'Brest', NULL), (2, 'Bêta', NULL, NULL, NULL, NULL, NULL)")));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Modeles (NomModele, Contenu, TypeModele) VALUES ('Facture', "
        "'<html><head><meta charset=unicode></head><body>Facture #Num#</body></html>', 1)")));
    EnregistrerFenetresVentes();
  }
  void TearDown() override {
    FusionDocuments::DefinirFusionHtml(nullptr);
    FormFinance::s_dureeCurseurMs = 500;
    EnvironnementTest::TearDown();
  }

  qint64 Document(qint64 numSoc, const QString& type, const QDate& date, double total,
                  const QVariant& etat = QVariant(), const QVariant& devise = QVariant(),
                  const QVariant& reglement = QVariant(), const QString& utilisateur = QStringLiteral("jdupont")) {
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, TotalTTC, Etat, Devise, DateReglement, "
                       "Utilisateur, Article1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Conseil')"),
        {numSoc, type, Horloge::TexteBase(QDateTime(date, QTime(0, 0))), total, etat, devise,
         reglement.isNull() ? QVariant() : QVariant(Horloge::TexteBase(QDateTime(reglement.toDate(), QTime(0, 0)))),
         utilisateur}));
    return base->DernierNum();
  }

  FormFinance* Ecran() { return static_cast<FormFinance*>(Fenetres::Charger(NomsVentes::FormFinance::Nom)); }
  template <typename T>
  T* Controle(const QString& nom) { return Ecran()->findChild<T*>(nom); }
  QString Texte(const QString& nom) { return Controle<QLineEdit>(nom)->text(); }
  QTreeWidget* Arbre() { return Controle<QTreeWidget>(QStringLiteral("ListeFin")); }
  QTreeWidgetItem* Noeud(qint64 num) {
    const auto trouves = Arbre()->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
    for (QTreeWidgetItem* n : trouves)
      if (n->data(0, Qt::UserRole).toString() == QStringLiteral("s%1").arg(num)) return n;
    return nullptr;
  }

  std::shared_ptr<Base> base;
  std::shared_ptr<RepondeurScripte> repondeur;
  QStringList fusions;
};

TEST_F(FormFinanceTest, OuvertureSansLigne) {
  FormFinance* e = Ecran();
  EXPECT_EQ(Texte(QStringLiteral("DateDeb")), QStringLiteral("01/01/2026"));
  EXPECT_EQ(Texte(QStringLiteral("FiltreUtil")), QStringLiteral("Tous"));
  EXPECT_EQ(Controle<QLabel>(QStringLiteral("NbOcc"))->text(), QStringLiteral("0 occurrences"));
  EXPECT_EQ(Controle<QListWidget>(QStringLiteral("ListeTotaux"))->count(), 1);
  EXPECT_TRUE(e->ListeNumeros().isEmpty());
}

TEST_F(FormFinanceTest, Droit12AppliqueDansLeFiltre) {
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;0");
  const qint64 moi = Document(1, QStringLiteral("Devis"), QDate(2026, 3, 5), 10);
  Document(1, QStringLiteral("Devis"), QDate(2026, 3, 6), 10, {}, {}, {}, QStringLiteral("mmartin"));
  FormFinance* e = Ecran();
  EXPECT_EQ(Texte(QStringLiteral("FiltreUtil")), QStringLiteral("jdupont"));
  for (const char* saisie : {"", "Tous", "mmartin"}) {
    Controle<QLineEdit>(QStringLiteral("FiltreUtil"))->setText(QString::fromUtf8(saisie));
    e->ChargerListe();
    EXPECT_EQ(e->ListeNumeros(), QList<qint64>{moi}) << saisie;
  }
}

TEST_F(FormFinanceTest, CentCinquanteNoeudsOuvertsCentCinquanteEtUnReplies) {
  for (int i = 0; i < 149; ++i) Document(1, QStringLiteral("Devis"), QDate(2026, 3, 5), 1);
  FormFinance* e = Ecran();
  EXPECT_EQ(Controle<QLabel>(QStringLiteral("NbOcc"))->text(), QStringLiteral("150 occurrences"));
  EXPECT_TRUE(Arbre()->topLevelItem(0)->isExpanded());
  Document(1, QStringLiteral("Devis"), QDate(2026, 3, 5), 1);
  e->ChargerListe();
  EXPECT_EQ(Controle<QLabel>(QStringLiteral("NbOcc"))->text(), QStringLiteral("151 occurrences"));
  EXPECT_FALSE(Arbre()->topLevelItem(0)->isExpanded());
  e->ImageMenuListe_Click(3);
  EXPECT_TRUE(Arbre()->topLevelItem(0)->isExpanded());
}

TEST_F(FormFinanceTest, DateDebEtFiltreEtatPersistant) {
  const qint64 annulee = Document(1, QStringLiteral("Facture"), QDate(2026, 3, 5), 1, QStringLiteral("Annulée"));
  const qint64 ancienne = Document(1, QStringLiteral("Facture"), QDate(2025, 3, 5), 1, QStringLiteral("Annulée"));
  Document(1, QStringLiteral("Facture"), QDate(2026, 3, 6), 1);
  FormFinance* e = Ecran();
  e->MenuEtat_Click(2);
  EXPECT_EQ(e->ListeNumeros(), QList<qint64>{annulee});
  Controle<QLineEdit>(QStringLiteral("DateDeb"))->setText(QStringLiteral("1/1/2025"));  // 8 characters: no reload
  EXPECT_EQ(e->ListeNumeros(), QList<qint64>{annulee});
  Controle<QLineEdit>(QStringLiteral("DateDeb"))->setText(QStringLiteral("01/01/2025"));
  EXPECT_EQ(e->ListeNumeros(), (QList<qint64>{annulee, ancienne}));
  e->Reinitialiser_Click();
  EXPECT_TRUE(e->FiltreEtat().isEmpty());
  EXPECT_EQ(e->ListeNumeros().size(), 2);
}

TEST_F(FormFinanceTest, ApercuDevisSansModeleEtDeviseDuDocument) {
  const qint64 devis = Document(1, QStringLiteral("Devis"), QDate(2026, 12, 19), 1234.5, {}, QStringLiteral("USD"));
  FormFinance* e = Ecran();
  e->ListeFin_NodeClick(Noeud(devis));
  EXPECT_EQ(e->Cache().modeleCharge, QStringLiteral("Facture"));
  EXPECT_EQ(Texte(QStringLiteral("Total")), QStringLiteral("Total TTC : 1 234,50 USD"));
  EXPECT_EQ(Texte(QStringLiteral("Num")), QString::number(devis));
  ASSERT_EQ(fusions.size(), 1);
  EXPECT_TRUE(fusions[0].contains(QStringLiteral("charset=windows-1252")));
  EXPECT_FALSE(fusions[0].contains(QStringLiteral("=unicode")));
  EXPECT_TRUE(e->MyTX().Text().contains(QStringLiteral("Facture 1/%1").arg(devis)));
  EXPECT_EQ(Controle<QLabel>(QStringLiteral("Image3"))->x(), Twips::VersPixels(300));
  EXPECT_EQ(Controle<QLabel>(QStringLiteral("RaisonSociale"))->text(), QStringLiteral("ACME"));
  EXPECT_EQ(Controle<QLabel>(QStringLiteral("CPVille"))->text(), QStringLiteral("29200 Brest "));
}

TEST_F(FormFinanceTest, ModeleLuUneFoisParType) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, Contenu, TypeModele) VALUES ('Avoir', ?, 5)"),
                             {QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Avoir n\\'b0 {\\b gras}\\par fin}")}));
  const qint64 a1 = Document(1, QStringLiteral("Avoir"), QDate(2026, 12, 1), 1);
  const qint64 a2 = Document(1, QStringLiteral("Avoir"), QDate(2026, 12, 2), 1);
  FormFinance* e = Ecran();
  e->AfficherItem(a1);
  e->AfficherItem(a2);
  EXPECT_EQ(e->LecturesModeles(), 1);
  EXPECT_EQ(e->MyTX().Text(), QStringLiteral("Avoir n° gras\nfin"));
  // A type without a template of its own reads the table at each display.
  const qint64 d = Document(1, QStringLiteral("Devis"), QDate(2026, 12, 2), 1);
  e->AfficherItem(d);
  e->AfficherItem(d);
  EXPECT_EQ(e->LecturesModeles(), 5);
}

TEST_F(FormFinanceTest, ChiffresDeLaSocieteArrondisAChaqueEtape) {
  const struct {
    double montants[2];
    int delais[2];
    const char* moyenne;
    const char* total;
  } cas[] = {{{0.60, 0.70}, {3, 4}, "3 jours", "0 TTC"}, {{100.60, 50.70}, {10, 15}, "12 jours", "150 TTC"}};
  for (const auto& c : cas) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Finance")));
    qint64 derniere = 0;
    for (int i = 0; i < 2; ++i) {
      const QDate cree(2026, 11, 1 + i);
      derniere = Document(1, QStringLiteral("Facture"), cree, c.montants[i], QStringLiteral("Réglé"), {}, cree.addDays(c.delais[i]));
    }
    Document(1, QStringLiteral("Devis"), QDate(2026, 11, 5), 1234567.0);
    FormFinance* e = Ecran();
    e->ChargerListe();
    e->ListeFin_NodeClick(Noeud(derniere));
    EXPECT_EQ(Texte(QStringLiteral("Moyenne")), QString::fromUtf8(c.moyenne));
    EXPECT_EQ(Texte(QStringLiteral("TotalFact")), QString::fromUtf8(c.total));
    auto* autres = Controle<QListWidget>(QStringLiteral("List1"));
    ASSERT_EQ(autres->count(), 3);
    // Every digit of a large amount stays.
    EXPECT_EQ(autres->item(0)->text(), QStringLiteral("05/11/2026 Devis       1234567,00"));
  }
  // No paid invoice: "0"; no invoice: "0 TTC".
  const ApercuFinance::PanneauSociete vide = ApercuFinance::LireSociete(*base, 2, QStringLiteral("0.00"));
  EXPECT_EQ(vide.moyenne, QStringLiteral("0"));
  EXPECT_EQ(vide.totalFact, QStringLiteral("0 TTC"));
}

TEST_F(FormFinanceTest, CurseurSelonLAge) {
  const qint64 ancien = Document(1, QStringLiteral("Facture"), kAujourdhui.addDays(-30), 10);
  FormFinance* e = Ecran();
  e->ListeFin_NodeClick(Noeud(ancien));
  EXPECT_EQ(e->Curseur()->x(), Twips::VersPixels(1650));
  EXPECT_EQ(Texte(QStringLiteral("Etat")), QStringLiteral("Etat : Non réglé"));
}

TEST_F(FormFinanceTest, ListeDesUtilisateursSelonLeDroit) {
  Principale::ListeUtilisateurs = {QStringLiteral("alice"), QStringLiteral("System"), QStringLiteral("jdupont")};
  const struct {
    const char* droits;
    QStringList proposes;
  } cas[] = {{"", {QStringLiteral("alice"), QStringLiteral("jdupont"), QStringLiteral("Tous")}},
             {"1;1;1;1;1;1;1;1;1;1;1;1;0", {QStringLiteral("jdupont")}}};
  for (const auto& c : cas) {
    Fenetres::Decharger(NomsVentes::FormFinance::Nom);
    Principale::Droits = QString::fromLatin1(c.droits);
    FormFinance* e = Ecran();
    e->Image7_Click();
    auto* liste = Controle<QListWidget>(QStringLiteral("ListeUtil"));
    ASSERT_FALSE(liste->isHidden());
    QStringList noms;
    for (int i = 0; i < liste->count(); ++i) noms << liste->item(i)->text();
    EXPECT_EQ(noms, c.proposes) << c.droits;
    Q_EMIT liste->itemClicked(liste->item(0));
    EXPECT_EQ(Texte(QStringLiteral("FiltreUtil")), c.proposes.first());
    EXPECT_TRUE(liste->isHidden());
  }
}

TEST_F(FormFinanceTest, EnteteReplieEtExportVideSansEffet) {
  Document(1, QStringLiteral("s5"), QDate(2026, 3, 5), 1);
  FormFinance* e = Ecran();
  QTreeWidgetItem* entete = Arbre()->topLevelItem(0);
  ASSERT_TRUE(entete->isExpanded());
  e->ListeFin_NodeClick(entete);  // a type that looks like a key stays a header
  EXPECT_FALSE(entete->isExpanded());
  EXPECT_EQ(e->LecturesModeles(), 0);
  e->MenuEtat_Click(2);
  ASSERT_TRUE(e->ListeNumeros().isEmpty());
  e->ExportExcel_Click();
  e->ImprimerListe_Click();
  EXPECT_TRUE(repondeur->Questions().isEmpty());
  EXPECT_FALSE(QFile::exists(Temporaire(QStringLiteral("Brennix.csv"))));
}

TEST_F(FormFinanceTest, ExportDesDocumentsListes) {
  auto ouvertures = std::make_shared<LanceurTest>();
  DefinirLanceur(ouvertures);
  Document(1, QStringLiteral("Facture"), QDate(2026, 3, 5), 10, QStringLiteral("Annulée"));
  Document(2, QStringLiteral("Facture"), QDate(2026, 2, 5), 20, QStringLiteral("Annulée"));
  Document(1, QStringLiteral("Facture"), QDate(2026, 4, 5), 30);
  FormFinance* e = Ecran();
  e->MenuEtat_Click(2);
  e->ExportExcel_Click();
  const QString fichier = Temporaire(QStringLiteral("Brennix.csv"));
  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // UTF-8 after its byte-order mark.
  const QStringList lignes = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lignes.size(), 3);
  EXPECT_TRUE(lignes[1].startsWith(QStringLiteral("05/02/2026;Bêta;Facture;"))) << lignes[1].toStdString();
  EXPECT_TRUE(lignes[2].startsWith(QStringLiteral("05/03/2026;ACME;Facture;"))) << lignes[2].toStdString();
  DefinirLanceur(nullptr);
}

TEST(CouleursEtat, SelonLEtatEtLAge) {
  const struct {
    const char* texte;
    int joursAvant;
    QColor couleur;
  } cas[] = {
      {"Etat : ", 0, QColor(255, 255, 255)},
      {"Etat : Accepté", 0, QColor(224, 255, 224)},
      {"Etat : Réglé partiellement", 0, QColor(224, 255, 224)},
      {"Etat : Refusé", 0, QColor(255, 224, 224)},
      {"Etat : Non réglé", 30, QColor(255, 224, 224)},
      {"Etat : Non réglé", 31, QColor(255, 160, 160)},
  };
  for (const auto& c : cas) {
    const QString date = kAujourdhui.addDays(-c.joursAvant).toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(ApercuFinance::CouleurEtat(QString::fromUtf8(c.texte), date, kAujourdhui), c.couleur) << c.texte << c.joursAvant;
  }
}

TEST_F(FormFinanceTest, ActualiserSansDocumentNeFaitRien) {
  FormFinance* e = Ecran();
  e->ActualiserElement();
  EXPECT_EQ(e->LecturesModeles(), 0);
  Controle<QLineEdit>(QStringLiteral("Num"))->setText(QStringLiteral("0"));
  e->ActualiserElement();
  EXPECT_EQ(e->LecturesModeles(), 0);
  // A number that names no row leaves the screen as it was.
  e->AfficherItem(999);
  EXPECT_TRUE(Texte(QStringLiteral("Total")).isEmpty());
}

}  // namespace
