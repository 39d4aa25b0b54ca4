// The deal-list commands and the cache: the owner check of a click, the
// save before another deal is shown, the user menu, the rebuild guard, the
// cache's age rule and a tree saved and loaded back through an offscreen
// tree widget.

#include "JournalTest.h"
#include "core/Principale.h"
#include "sales/AffaireStore.h"
#include "sales/ArbreAffairesVue.h"
#include "sales/CacheAffaires.h"
#include "sales/CommandesAffaires.h"
#include "sales/ListesAffaires.h"

#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using CommandesAffaires::Clic;

// Exercises deal commands against a real database and a cache file on disk. The fixture stores
// four deals owned by marc, paul, Tous and nobody, and each test then varies the rights string,
// the form state or the file's date around them. Clicks and presses act on a FormAffairesEtat
// passed in by the test, so what was loaded or saved shows in that state and in the Evenements
// table. For the cache, deals become an Arbre, the Arbre fills a tree widget, Ecrire saves the
// widget, and Charger and Lire bring it back for comparison.
class CommandesAffairesTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    Principale::Droits.clear();
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Categorie, DateCreation, Proprietaire, Remarques) VALUES "
        "(1, 'Dupont, Martin & Cie', 'Clients', '2026-09-10 08:00:00', 'marc', ''), "
        "(2, 'L''Été d''Anaïs', NULL, '2026-10-01 08:00:00', 'paul', 'Affaire gagnée'), "
        "(3, 'Tous SA', 'Prospects', '2026-11-01 08:00:00', 'Tous', 'AFFAIRE'), "
        "(4, 'Sans maître', 'Prospects', '2026-11-02 08:00:00', NULL, 'AFFAIRE\r\nvu au salon')")));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, Etat, Utilisateur) VALUES "
        "(1, 'Devis', '2026-12-01 09:00:00', 'Accepté', 'marc'), (2, 'Devis', '2026-03-01 09:00:00', '', 'paul')")));
  }
  // Builds a rights string of 21 entries, each followed by a semicolon, with 0 at index 12 counted
  // from zero and 1 everywhere else. An empty string, as SetUp leaves it, grants every right
  // instead.
  static void SansDroit12() {
    QString droits;
    for (int i = 0; i < 21; ++i) droits += (i == 12 ? QStringLiteral("0") : QStringLiteral("1")) + u';';
    Principale::Droits = droits;
  }
  // Sets the file's modification time, which the age rule reads, so no test has to wait for days
  // to pass. A failed ASSERT here leaves only this helper, and the calling test goes on.
  static void DaterCache(const QDateTime& instant) {
    QFile fichier(CacheAffaires::Fichier());
    ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
    ASSERT_TRUE(fichier.setFileTime(instant, QFileDevice::FileModificationTime));
  }
  // The day is passed in as 17 December 2026 rather than read from the clock, so the lists stay
  // the same whenever the tests run. The start date precedes every date the fixture stores.
  ListesAffaires::Resultat Listes() {
    ListesAffaires::Criteres c;
    c.dateDeb = QStringLiteral("01/01/2026");
    c.utilisateurFiltre = QStringLiteral("Tous");
    c.login = QStringLiteral("marc");
    c.aujourdhui = QDate(2026, 12, 17);
    return ListesAffaires::Charger(*base, c);
  }
};

// Deal 2 belongs to paul, so without right 12 the click must be turned down before anything is
// loaded into the state. A half-loaded state would make the next autosave write one deal's data
// under another.
TEST_F(CommandesAffairesTest, UnClicRefuseLaisseLAffaireMontreeIntacte) {
  SansDroit12();
  FormAffairesEtat etat;
  etat.NumSoc = 1;
  etat.NumEvtAff = -1;
  etat.DateDebut = QStringLiteral("14/12/2026");
  etat.ReferenceAffaire = QStringLiteral("AF1");
  etat.AffaireModifiee = true;
  // A first save gives deal 1 a stored event, the reference against which the save after the
  // refused click is compared.
  ASSERT_TRUE(AffaireStore::EnregistrerSiModifiee(*base, etat));
  const QStringList avant = Lignes(QStringLiteral("SELECT NumSoc, DateEvenement FROM Evenements"));
  ASSERT_EQ(avant, QStringList{QStringLiteral("1|2026-12-15 00:00:00")});

  const CommandesAffaires::ReponseClic r = CommandesAffaires::CliquerNoeud(*base, etat, QStringLiteral("s2"), QStringLiteral("AFFAIRES SUIVIES"), false);
  EXPECT_EQ(r.clic, Clic::Refuse);
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions()[0].texte, QStringLiteral("Vous n'avez pas les autorisation pour afficher cet élément."));
  EXPECT_EQ(reponses->Questions()[0].style, 0);
  EXPECT_EQ(etat.NumSoc, 1);
  EXPECT_EQ(etat.DateDebut, QStringLiteral("14/12/2026"));
  // The next autosave of the shown deal keeps its dates.
  etat.AffaireModifiee = true;
  // The flag was raised again so that this save has something to do. The same single row must come
  // out, neither moved to company 2 nor duplicated.
  ASSERT_TRUE(AffaireStore::EnregistrerSiModifiee(*base, etat));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, DateEvenement FROM Evenements")), avant);
  EXPECT_FALSE(CommandesAffaires::MenuUtilisateursDisponible());
}

TEST_F(CommandesAffairesTest, ClicsSurLesNoeuds) {
  struct Cas {
    const char* cle;
    const char* parent;
    bool droit12;
    bool clicDroit;
    Clic clic;
    bool menuActif;
  };
  // Deals of marc, of Tous and without an owner open even when right 12 is missing, while paul's
  // s2 needs it. Among the deal rows, menuActif is false exactly when the parent is AFFAIRES
  // SUIVIES: s1 gives false there but true under Gmarc.
  const Cas cas[] = {
      {"s1", "AFFAIRES SUIVIES", false, false, Clic::Affaire, false},
      {"s1", "Gmarc", false, true, Clic::Affaire, true},
      {"s3", "AFFAIRES SUIVIES SANS PROPOSITION COMMERCIALE", false, false, Clic::Affaire, true},
      {"s4", "AFFAIRES SUPPOSEES", false, false, Clic::Affaire, true},
      {"s2", "AFFAIRES SUIVIES", true, false, Clic::Affaire, false},
      {"detect", "AFFAIRES SUPPOSEES", true, false, Clic::Detection, false},
      {"Rien", "AFFAIRES SUIVIES", true, false, Clic::Rien, false},
      {"AFFAIRES SUIVIES", "", true, false, Clic::Rien, false},
      {"GCLIENTS", "", true, false, Clic::Rien, false},
      // A group named after a login that looks like a deal key.
      {"Gs12", "AFFAIRES SUIVIES", true, false, Clic::Rien, false},
  };
  for (const Cas& c : cas) {
    if (c.droit12) Principale::Droits.clear();
    else SansDroit12();
    // A fresh state for each row, so a company number left by an earlier click cannot satisfy the
    // check below.
    FormAffairesEtat etat;
    const auto r = CommandesAffaires::CliquerNoeud(*base, etat, QString::fromLatin1(c.cle), QString::fromLatin1(c.parent), c.clicDroit);
    EXPECT_EQ(r.clic, c.clic) << c.cle;
    // The company number and the menu flags are checked for deal clicks only; the other rows stop
    // at the kind of click.
    if (c.clic != Clic::Affaire) continue;
    EXPECT_EQ(etat.NumSoc, r.numSoc) << c.cle;
    EXPECT_EQ(r.menuActif, c.menuActif) << c.cle << " " << c.parent;
    EXPECT_EQ(r.menuDeal, c.clicDroit) << c.cle;
  }
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

// The press saves pending changes before the click that follows can replace the shown deal. The
// right button returns true and the left false. By the second press the flag has been cleared, so
// the event count stays at 1.
TEST_F(CommandesAffairesTest, UnAppuiEnregistreDAbordLAffaireModifiee) {
  FormAffairesEtat etat;
  etat.NumSoc = 1;
  etat.DateDebut = QStringLiteral("14/12/2026");
  etat.AffaireModifiee = true;
  EXPECT_TRUE(CommandesAffaires::Appuyer(*base, etat, Qt::RightButton));
  EXPECT_FALSE(etat.AffaireModifiee);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("1")});
  EXPECT_FALSE(CommandesAffaires::Appuyer(*base, etat, Qt::LeftButton));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{QStringLiteral("1")});
}

TEST_F(CommandesAffairesTest, MenuDesUtilisateursEtListeDuSuivi) {
  const QStringList utilisateurs{QStringLiteral("Systeme"), QStringLiteral("marc"), QStringLiteral("  "), QStringLiteral("o'brien"),
                                 QStringLiteral("Sysadmin"), QString()};
  const auto entrees = CommandesAffaires::MenuUtilisateurs(utilisateurs, QStringLiteral("o'brien"));
  // Every user gets an entry, hidden or not, plus one hidden entry at the end: six names give
  // seven entries. Positions therefore still match the user list, although the system accounts and
  // blank names are not shown.
  ASSERT_EQ(entrees.size(), utilisateurs.size() + 1);
  QStringList visibles, coches;
  for (const auto& e : entrees) {
    if (e.visible) visibles << e.libelle;
    if (e.coche) coches << e.libelle;
  }
  EXPECT_EQ(visibles, (QStringList{QStringLiteral("marc"), QStringLiteral("o'brien")}));
  EXPECT_EQ(coches, QStringList{QStringLiteral("o'brien")});
  EXPECT_FALSE(entrees.last().visible);
  // The follow-up list filters differently from the menu: it drops Systeme and the blank names but
  // keeps Sysadmin.
  EXPECT_EQ(CommandesAffaires::UtilisateursSuivi(utilisateurs),
            (QStringList{QStringLiteral("marc"), QStringLiteral("o'brien"), QStringLiteral("Sysadmin")}));
  EXPECT_EQ(CommandesAffaires::PositionMenu(1200), QPoint(1250, 720));
  // The reset date is the first day of a month four months back: December 2026 gives 1 August
  // 2026.
  EXPECT_EQ(CommandesAffaires::DateReinitialisation(QDate(2026, 12, 17)), QStringLiteral("01/08/2026"));
  struct Cas {
    const char* texte;
    bool complete;
  };
  // A date counts as complete only with two-digit day and month, a four-digit year and a day that
  // exists. 1/09/2026 is one character short, 01/09/20266 one too long, and 31/02/2026 has the
  // right shape but is no real day.
  const Cas cas[] = {{"01/09/2026", true}, {"1/09/2026", false}, {"31/02/2026", false}, {"01/09/20266", false}, {"aa/bb/cccc", false}};
  for (const Cas& c : cas) EXPECT_EQ(CommandesAffaires::DateSaisieComplete(QString::fromLatin1(c.texte)), c.complete) << c.texte;
}

TEST_F(CommandesAffairesTest, UneReconstructionALaFois) {
  int passages = 0;
  CommandesAffaires::Reconstruction* garde = nullptr;
  // The callback reaches the guard through a pointer filled in after construction, which holds as
  // long as the constructor does not itself run the callback.
  CommandesAffaires::Reconstruction reconstruction([&] {
    ++passages;
    // Window events run during the rebuild: two more requests come in.
    if (passages == 1) {
      EXPECT_FALSE(garde->Demander());
      EXPECT_FALSE(garde->Demander());
    }
  });
  garde = &reconstruction;
  EXPECT_TRUE(reconstruction.Demander());
  // Both requests made during the first pass are merged into one further pass. Running each would
  // give 3, and dropping them would give 1 and leave the list out of date.
  EXPECT_EQ(passages, 2);
  EXPECT_FALSE(reconstruction.EnCours());
}

TEST_F(CommandesAffairesTest, AgeDuCache) {
  EXPECT_FALSE(CacheAffaires::Utilisable(QDateTime(QDate(2026, 12, 17), QTime(10, 0))));
  QTreeWidget arbre;
  ArbreAffairesVue::Preparer(arbre);
  ArbreAffairesVue::Afficher(Listes().arbre, arbre);
  ASSERT_TRUE(CacheAffaires::Ecrire(arbre));
  struct Cas {
    QDateTime ecrit;
    bool utilisable;
  };
  const QDate jour(2026, 12, 17);
  // The limit is midnight three calendar days back, itself excluded, not 72 hours. For 17 December
  // at 10:00, a file written on 14 December at 00:00:00 is refused, while one written a second
  // later is accepted although it is over three days old.
  const Cas cas[] = {{QDateTime(jour.addDays(-2), QTime(9, 0)), true},
                     {QDateTime(jour.addDays(-4), QTime(9, 0)), false},
                     {QDateTime(jour.addDays(-3), QTime(0, 0)), false},
                     {QDateTime(jour.addDays(-3), QTime(0, 0, 1)), true},
                     {QDateTime(jour, QTime(8, 0)), true}};
  for (const Cas& c : cas) {
    DaterCache(c.ecrit);
    EXPECT_EQ(CacheAffaires::Utilisable(QDateTime(jour, QTime(10, 0))), c.utilisable) << c.ecrit.toString().toStdString();
  }
  // A cache larger than the tree file reader takes is no cache.
  QFile fichier(CacheAffaires::Fichier());
  ASSERT_TRUE(fichier.open(QIODevice::Append));
  fichier.write(QByteArray(210000, 'x'));
  fichier.close();
  // Writing moved the modification time, so it is set back once the file is closed. The date is
  // the one accepted in the last case above, so age cannot explain the refusal.
  DaterCache(QDateTime(jour, QTime(8, 0)));
  EXPECT_FALSE(CacheAffaires::Utilisable(QDateTime(jour, QTime(10, 0))));
  // A new deal deletes it.
  FormAffairesEtat etat;
  etat.NumSoc = 3;
  etat.DateDebut = QStringLiteral("14/12/2026");
  ASSERT_TRUE(AffaireStore::EnregistrerAffaire(*base, -1, etat).has_value());
  EXPECT_FALSE(QFile::exists(CacheAffaires::Fichier()));
}

TEST_F(CommandesAffairesTest, LeCacheRendLArbreAvecSesCouleursImagesEtVirgules) {
  ListesAffaires::Resultat listes = Listes();
  ArbreAffaires::Noeud* gras = listes.arbre.Trouver(QStringLiteral("s3"));
  ASSERT_TRUE(gras);
  // One node is made bold by hand so that the round trip has a bold node to preserve.
  gras->gras = true;
  QTreeWidget arbre;
  ArbreAffairesVue::Preparer(arbre);
  ArbreAffairesVue::Afficher(listes.arbre, arbre);
  ASSERT_TRUE(CacheAffaires::Ecrire(arbre));

  QTreeWidget relu;
  ArbreAffairesVue::Preparer(relu);
  relu.show();
  CacheAffaires::Charger(relu);
  const ArbreAffaires::Arbre lu = ArbreAffairesVue::Lire(relu);
  // Equal counts matter as much as the loop below, which looks up only the expected nodes and
  // would not notice an extra one.
  ASSERT_EQ(lu.Nombre(), listes.arbre.Nombre());
  for (const ArbreAffaires::Noeud& n : listes.arbre.Noeuds()) {
    const ArbreAffaires::Noeud* r = lu.Trouver(n.cle);
    ASSERT_TRUE(r) << n.cle.toStdString();
    EXPECT_EQ(r->parent, n.parent);
    EXPECT_EQ(r->texte, n.texte);
    EXPECT_EQ(r->image, n.image) << n.cle.toStdString();
    // A negative colour does not survive the round trip as such: -1 comes back as 0, while zero
    // and positive values come back unchanged.
    EXPECT_EQ(r->couleur, n.couleur < 0 ? 0 : n.couleur) << n.cle.toStdString();
    EXPECT_EQ(r->gras, n.gras);
  }
  // The company name contains a comma, which must come back as text and not cut the node short.
  EXPECT_EQ(lu.Trouver(QStringLiteral("s1"))->texte.left(28), QStringLiteral("AF1     01 déc - Dupont, Mar"));
  QTreeWidgetItemIterator it(&relu);
  for (; *it; ++it)
    if ((*it)->childCount() > 0) EXPECT_TRUE((*it)->isExpanded()) << (*it)->text(0).toStdString();
  // The fold command closes every node, then opens them again.
  ArbreAffairesVue::BasculerDepliage(relu);
  EXPECT_FALSE(relu.topLevelItem(0)->isExpanded());
  ArbreAffairesVue::BasculerDepliage(relu);
  EXPECT_TRUE(relu.topLevelItem(0)->isExpanded());
}

// The file name follows the current database path, so two databases never share a cached list
// here. Going back to the first path must give the first name again, otherwise a cache could not
// be found after it was written.
TEST_F(CommandesAffairesTest, LeCacheEstPropreALaBase) {
  const QString ici = CacheAffaires::NomFichier();
  EXPECT_TRUE(ici.startsWith(QStringLiteral("ListeAff-")));
  EXPECT_TRUE(ici.endsWith(QStringLiteral(".txt")));
  const QString chemin = Principale::Chemin;
  Principale::Chemin = Racine() + QStringLiteral("/autre base");
  EXPECT_NE(CacheAffaires::NomFichier(), ici);
  Principale::Chemin = chemin;
  EXPECT_EQ(CacheAffaires::NomFichier(), ici);
}

}  // namespace
