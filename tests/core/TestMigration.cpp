// Migration of a previous-version database to version 3.

#include "BaseV2.h"
#include "EnvironnementTest.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/MigrationV3.h"
#include "core/Principale.h"
#include "core/Schema.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Stands for the bottom bar and the splash: records what the migration writes.
class TemoinInfos : public QWidget {
  Q_OBJECT
 public:
  // Both slots append here, so the list keeps the order of the calls whichever slot was used, and
  // it grows across several migrations.
  QStringList infos;
 public Q_SLOTS:
  void AfficherInfo(const QString& texte) { infos << texte; }
  void DefinirInfo(const QString& texte) { infos << texte; }
};

class MigrationTest : public EnvironnementTest {
 protected:
  // The base path is set before the old database is created in it, and FormBasDePage is loaded
  // before any migration runs, so the status lines have a window to land in.
  void SetUp() override {
    EnvironnementTest::SetUp();
    Principale::Chemin = Dossier(QStringLiteral("base"));
    Principale::CheminInitial = Dossier(QStringLiteral("installation"));
    ASSERT_TRUE(CreerBaseV2(Principale::Chemin + QStringLiteral("/Brennix.dat")));
    Fenetres::Enregistrer(QStringLiteral("FormBasDePage"), [] { return new TemoinInfos; });
    Fenetres::Charger(QStringLiteral("FormBasDePage"));
    Horloge::Fixer(QDateTime(QDate(2026, 12, 19), QTime(9, 15, 0)));
  }

  // The unchecked cast holds because SetUp registers a factory that makes a TemoinInfos under this
  // name and loads it.
  QStringList Infos() const {
    return static_cast<TemoinInfos*>(Fenetres::Instance(QStringLiteral("FormBasDePage")))->infos;
  }

  // Uses EXPECT_TRUE because the ASSERT macros return without a value and so need a void function.
  std::shared_ptr<Base> Ouvrir() {
    auto base = OuvrirBase();
    EXPECT_TRUE(base);
    return base;
  }

  // Returns one string per row in order of Num, its fields joined by a bar. The column list goes
  // into the SELECT as it stands, and an empty field leaves nothing between its bars.
  QStringList Requetes(const QString& colonnes) {
    QStringList lignes;
    for (Enregistrements e = Ouvrir()->OuvrirEnregistrements(QStringLiteral("SELECT %1 FROM Requetes ORDER BY Num")
                                                                 .arg(colonnes));
         !e.EstFin(); e.Suivant()) {
      QStringList champs;
      for (int i = 0; i < e.NombreChamps(); ++i) champs << e.Champ(i).toString();
      lignes << champs.join(u'|');
    }
    return lignes;
  }

  // Lines are joined, not ended, by CR LF. An empty last item is therefore what gives the file a
  // final line end.
  static void EcrireRequetes(const QString& fichier, const QStringList& lignes) {
    Fichiers::EcrireFichier(fichier, lignes.join(QStringLiteral("\r\n")), 0);
  }
};

// The rows the migration adds itself, as Requetes gives them for NomReq and Categorie, in the
// order of their Num.
const QStringList kFiltres = {
    QStringLiteral("Prospects de moins de 30 jours|Filtre"),
    QStringLiteral("Clients de moins de 30 jours|Filtre"),
    QStringLiteral("Clients de plus de 30 jours|Filtre"),
    QStringLiteral("E-mails reçus depuis 5 jours|Filtre"),
};

TEST_F(MigrationTest, DonneLesTablesEtColonnesDUneBaseNeuve) {
  // With false no confirmation is asked, which the empty list of questions proves.
  MigrationV3(false);
  EXPECT_TRUE(reponses->Questions().isEmpty());
  EXPECT_FALSE(BaseEnCours()) << "left closed so the next use sees the new schema";

  // A database made from the current schema serves as the reference, so a column added there but
  // forgotten in the migration fails here.
  const QString neuve = Dossier(QStringLiteral("neuve")) + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(Schema::CreerBaseVide(neuve));
  auto reference = Base::Ouvrir(neuve, ModeOuverture::LectureSeule);
  auto migree = Ouvrir();
  ASSERT_TRUE(reference);
  QStringList tablesMigrees = migree->Tables();
  // The count catches a table too many in the migrated database; the loop then catches one that is
  // missing or has other columns.
  EXPECT_EQ(tablesMigrees.size(), reference->Tables().size());
  for (const QString& table : reference->Tables())
    EXPECT_EQ(migree->Colonnes(table), reference->Colonnes(table)) << qPrintable(table);

  // The company already in the old database must come through the change of structure.
  EXPECT_EQ(migree->Valeur(QStringLiteral("SELECT RaisonSociale FROM Societes")).valeur.toString(),
            QStringLiteral("ANCIENNE SOCIETE"));
  EXPECT_EQ(Requetes(QStringLiteral("NomReq, Categorie")), kFiltres);
  EXPECT_TRUE(migree->Executer(QStringLiteral("SELECT DtMAJ FROM Requetes")));
  // The search indexes of a new database are made on the migrated one too.
  const QString index = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'Idx%' ORDER BY name");
  QStringList indexNeuve, indexMigree;
  for (Enregistrements e = reference->OuvrirEnregistrements(index); !e.EstFin(); e.Suivant()) indexNeuve << e.Texte(QStringLiteral("name"));
  for (Enregistrements e = migree->OuvrirEnregistrements(index); !e.EstFin(); e.Suivant()) indexMigree << e.Texte(QStringLiteral("name"));
  EXPECT_TRUE(indexMigree.contains(QStringLiteral("IdxSocietesCleRaisonSociale"))) << qPrintable(indexMigree.join(u' '));
  // Each name is looked for in both lists, so an index dropped from the new schema and from the
  // migration alike is still noticed.
  for (const QString& nom : {"IdxContactsCleNom", "IdxContactsClePrenom", "IdxSocietesEmail", "IdxSocietesFinTelephone"})
    EXPECT_TRUE(indexMigree.contains(nom) && indexNeuve.contains(nom)) << qPrintable(nom);
}

TEST_F(MigrationTest, ImporteLeFichierDesRequetesAvantLesFiltres) {
  QDir().mkpath(Principale::Chemin + QStringLiteral("/PJ"));
  // The lines cover a filled second field that must not become the category, an empty one, a name
  // of 60 letters, a line without a query, and a final line end that must not add a row.
  EcrireRequetes(Principale::Chemin + QStringLiteral("/PJ/listerequetes.txt"),
                 {QStringLiteral("Contacts en A;x;Select * from Contacts where Nom like 'A%'"),
                  QStringLiteral("Sociétés de Paris;;Select * from Societes where Ville = 'PARIS'"),
                  QString(60, u'N') + QStringLiteral(";;Select Num from Evenements"),
                  QStringLiteral("Sans requête"), QString()});
  MigrationV3(false);

  // The category is the table named after "from" in the query, the name is cut from 60 to 50
  // letters, and the bar at the end stands before an empty DtMAJ.
  const QStringList attendues = QStringList{
      QStringLiteral("Contacts en A|Contacts|Select * from Contacts where Nom like 'A%'|"),
      QStringLiteral("Sociétés de Paris|Societes|Select * from Societes where Ville = 'PARIS'|"),
      QString(50, u'N') + QStringLiteral("|Evenements|Select Num from Evenements|"),
      QStringLiteral("Sans requête|||")};
  const QStringList lignes = Requetes(QStringLiteral("NomReq, Categorie, ContenuReq, DtMAJ"));
  // Four imported lines and four filters make eight; the imported ones come first.
  ASSERT_EQ(lignes.size(), 8);
  EXPECT_EQ(lignes.mid(0, 4), attendues);
  QStringList filtres;
  // Keeps the first two of the four fields, NomReq and Categorie, to compare with kFiltres.
  for (const QString& ligne : lignes.mid(4)) filtres << ligne.section(u'|', 0, 1);
  EXPECT_EQ(filtres, kFiltres);
}

TEST_F(MigrationTest, LitLeFichierDuDossierDInstallationEnSecours) {
  // No file is put under the base's PJ folder here, so the one of the installation folder is read.
  EcrireRequetes(Principale::CheminInitial + QStringLiteral("/listerequetes.txt"),
                 {QStringLiteral("Tous les contacts;;Select * from Contacts")});
  MigrationV3(false);
  EXPECT_EQ(Requetes(QStringLiteral("NomReq, Categorie")).value(0), QStringLiteral("Tous les contacts|Contacts"));
}

TEST_F(MigrationTest, UneSecondeMigrationNAjouteRien) {
  MigrationV3(false);
  auto base = Ouvrir();
  // A row of the user's own between the two runs shows that the second one neither removes nor
  // renumbers it.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Requetes (NomReq) VALUES ('Mon rapport')")));
  const QStringList avant = Requetes(QStringLiteral("Num, NomReq"));
  const QStringList colonnes = Ouvrir()->Colonnes(QStringLiteral("Finance"));

  MigrationV3(false);
  EXPECT_EQ(Requetes(QStringLiteral("Num, NomReq")), avant);
  EXPECT_EQ(Ouvrir()->Colonnes(QStringLiteral("Finance")), colonnes);
}

TEST_F(MigrationTest, ChaqueEtapeEcritSaLigneDEtat) {
  MigrationV3(false);
  // A step that succeeds leaves nothing after its colon.
  EXPECT_EQ(Infos(), (QStringList{"Create table Article : ", "Alter table Contacts : ", "Alter table Societes : ",
                                  "Alter table Fin : "}));

  MigrationV3(false);
  // The window still holds the four lines of the first run, so the second run's start at index 4.
  const QStringList secondes = Infos().mid(4);
  ASSERT_EQ(secondes.size(), 4);
  EXPECT_TRUE(secondes.at(0).startsWith(QStringLiteral("Create table Article : ")));
  // On a migrated database the steps fail harmlessly, and the reason follows the colon: the table
  // or the column is already there.
  EXPECT_TRUE(secondes.at(0).contains(QStringLiteral("la table « Articles » existe déjà"))) << qPrintable(secondes.at(0));
  EXPECT_TRUE(secondes.at(1).contains(QStringLiteral("Titre"))) << qPrintable(secondes.at(1));
  EXPECT_TRUE(secondes.at(3).contains(QStringLiteral("DtMAJ"))) << qPrintable(secondes.at(3));
}

TEST_F(MigrationTest, LeSplashAfficheLaMigration) {
  Fenetres::Enregistrer(QStringLiteral("Accueil"), [] { return new TemoinInfos; });
  // The splash is brought up before the migration starts, and receives a single text, not the line
  // of each step.
  Fenetres::AuPremierPlan(QStringLiteral("Accueil"));
  MigrationV3(false);
  EXPECT_EQ(static_cast<TemoinInfos*>(Fenetres::Instance(QStringLiteral("Accueil")))->infos,
            QStringList{QStringLiteral("Migration base V3")});
}

TEST_F(MigrationTest, LaConfirmationRefuseeNeChangeRien) {
  reponses->Prevoir(Reponse::Annuler);
  MigrationV3(true);
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().at(0).style, 1);
  EXPECT_TRUE(reponses->Questions().at(0).texte.startsWith(
      QStringLiteral("Cette opération modifie la structure de votre base")));
  // A refusal comes before the first step: no table was made and no status line written.
  EXPECT_FALSE(TableExiste(QStringLiteral("Requetes")));
  EXPECT_TRUE(Infos().isEmpty());

  // Accepting afterwards on the same database shows that the refusal left it ready to be migrated.
  reponses->Prevoir(Reponse::Ok);
  MigrationV3(true);
  EXPECT_TRUE(TableExiste(QStringLiteral("Requetes")));
}

TEST_F(MigrationTest, SansBaseToutEchoueSansPlanter) {
  // This folder holds no database, so opening fails at every step.
  Principale::Chemin = Dossier(QStringLiteral("vide"));
  MigrationV3(false);
  EXPECT_EQ(Principale::Terminer, 1);
  // All four steps still report, and the first line carries an error after its colon.
  EXPECT_EQ(Infos().size(), 4);
  EXPECT_FALSE(Infos().at(0).endsWith(QStringLiteral(": ")));
}

}  // namespace

#include "TestMigration.moc"
