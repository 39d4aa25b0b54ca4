// Merging two companies from the company menu.

#include "CommandesTest.h"
#include "companies/CommandesListe.h"
#include "companies/ExecutionCommande.h"
#include "companies/FusionSocietes.h"
#include "core/Fichiers.h"
#include "core/Principale.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace CommandesListe;

namespace {
// Merges companies through MenuFusionner_Click, which has two ways in. With two companies selected
// it asks for a confirmation and keeps the older one; without a selection it asks for a name, and
// the company on the card goes into the one named. The tests insert their companies, script the
// answers, call the handler and then look at the attached rows, the surviving company, the card
// and the folders of documents. Loops that prepare a new pair on each turn delete the rows at its
// end, and the folders where they made some.
const QString kEchec = QStringLiteral("Problème lors de la fusion des deux sociétés");
}

class FusionTest : public CommandesTest {
 protected:
  // An older and a newer company, each with an event, a contact and a document.
  void Preparer() {
    // The creation dates are what makes one company the older: 2019 against 2025.
    ancienne = Societe(QStringLiteral("ACME"), QStringLiteral("Client"), {{"DateCreation", "2019-04-01 00:00:00"}});
    nouvelle = Societe(QStringLiteral("ACME SA"), QStringLiteral("Prospect"), {{"DateCreation", "2025-11-20 00:00:00"}});
    for (const qint64 num : {ancienne, nouvelle}) {
      Evenement(num, QStringLiteral("Appel %1").arg(num));
      Contact(num, QStringLiteral("Contact %1").arg(num));
      Document(num, QStringLiteral("F%1").arg(num));
    }
    Construire();
  }
  // A folder is tied to the company's number, so files have to be copied when the number that owns
  // them changes.
  QString Pj(qint64 num) const { return FusionSocietes::DossierPiecesJointes(Principale::Chemin, num); }

  // Both numbers are 0 until Preparer() runs and are replaced each time it runs again.
  qint64 ancienne = 0;
  qint64 nouvelle = 0;
};

TEST_F(FusionTest, DeuxSocietesSelectionneesSeFondentDansLaPlusAncienne) {
  // With ModeSynchro at 0 the row of the absorbed company is deleted; at 1 it stays, with the
  // category DELETED. The rest of the expectations are the same for both.
  for (const int synchro : {0, 1}) {
    SCOPED_TRACE(synchro);
    Preparer();
    Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), synchro);
    // The newer one first: the order of the selection does not decide.
    Montrer(nouvelle);
    Selectionner({nouvelle, ancienne});
    reponses->Prevoir(1);

    MenuFusionner_Click(*ecran);

    EXPECT_EQ(reponses->Textes(), QStringList{"Cette opération fusionnera les éléments de ces deux sociétés sur la base "
                                              "de la plus ancienne. Confirmez-vous ?"});
    EXPECT_EQ(reponses->Questions().first().style, 1);
    // Each company brought one row per table, so the survivor must end with two and the other with
    // none.
    for (const char* table : {"Evenements", "Contacts", "Finance"}) {
      EXPECT_EQ(Nombre(QLatin1String(table), ancienne), 2) << table;
      EXPECT_EQ(Nombre(QLatin1String(table), nouvelle), 0) << table;
      // Descending Num puts the row inserted last first, which is the one that came from the newer
      // company. A row that changes owner must carry the date of the merge.
      EXPECT_EQ(Valeur(QStringLiteral("SELECT DtMAJ FROM %1 WHERE NumSoc = ? ORDER BY Num DESC").arg(table), {ancienne}),
                maintenantBase);
    }
    // An invalid value here means that the row no longer exists.
    const QVariant reste = Valeur(QStringLiteral("SELECT Categorie FROM Societes WHERE Num = ?"), {nouvelle});
    if (synchro)
      EXPECT_EQ(reste.toString(), QStringLiteral("DELETED"));
    else
      EXPECT_FALSE(reste.isValid());
    EXPECT_EQ(Categorie(ancienne), QStringLiteral("Client"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {ancienne}), "ACME");
    // The card showed the newer company, which has just been absorbed, so it has to pass to the
    // survivor. The selection, however, keeps both numbers in the order given.
    EXPECT_EQ(ecran->Num(), QString::number(ancienne));
    EXPECT_EQ(ecran->SelectionMultiple().trimmed(), QStringLiteral("%1 %2").arg(nouvelle).arg(ancienne));
    for (const char* table : {"Societes", "Contacts", "Evenements", "Finance"})
      ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
    reponses = RepondeurScripte::Installer();
  }
}

TEST_F(FusionTest, UneSelectionQuiNeNommePasDeuxSocietesNeChangeRien) {
  struct Cas {
    const char* nom;
    QList<int> selection;  // 0 the older, 1 the newer, 2 a third company
    bool confirmation;
    const char* message;
  };
  // The same company twice gets past the count of two and past the confirmation, and fails only
  // then. The other two selections are turned down before any question.
  const Cas cas[] = {
      {"trois sociétés", {0, 1, 2}, false, "Veuillez sélectionner uniquement deux sociétés"},
      {"une seule", {0}, false, "Veuillez sélectionner uniquement deux sociétés"},
      {"la même deux fois", {1, 1}, true, "Problème lors de la fusion des deux sociétés"},
  };
  // Prepared once for all the cases, as none of them may change anything.
  Preparer();
  const qint64 troisieme = Societe(QStringLiteral("GAMMA"), QStringLiteral("Client"));
  const qint64 nums[] = {ancienne, nouvelle, troisieme};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    reponses = RepondeurScripte::Installer();
    QList<qint64> selection;
    for (const int i : c.selection) selection << nums[i];
    Selectionner(selection);
    Montrer(nouvelle);
    if (c.confirmation) reponses->Prevoir(1);
    const QStringList avant = Instantane();

    MenuFusionner_Click(*ecran);

    EXPECT_EQ(Instantane(), avant);
    ASSERT_FALSE(reponses->Textes().isEmpty());
    // The last text is compared because the case with a confirmation has its question in front of
    // the message.
    EXPECT_EQ(reponses->Textes().last(), QString::fromUtf8(c.message));
    EXPECT_EQ(reponses->Questions().last().style, 0);
  }
}

// Here the older company is the one absorbed: without a selection it is the name typed that
// decides, not the creation dates, and no confirmation is asked.
TEST_F(FusionTest, LaSocieteDeLaCarteSeFondDansLaSocieteNommee) {
  struct Cas {
    const char* nom;
    const char* saisie;
    bool fondue;
    QStringList messages;
  };
  // "acme sa" has to find "ACME SA", so case does not count in the search for the name. An unknown
  // name ends the command without a message, whereas the card's own name gets one.
  const Cas cas[] = {
      {"nom d'une autre société", "acme sa", true, {}},
      {"nom inconnu", "Inconnue", false, {}},
      {"saisie annulée", "", false, {}},
      {"nom de la société elle-même", "ACME", false,
       {"Une société ne peut pas être fusionnée avec elle-même : veuillez saisir le nom d'une autre société"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Preparer();
    reponses = RepondeurScripte::Installer();
    saisies = RepondeurSaisieScripte::Installer();
    saisies->Prevoir(QString::fromUtf8(c.saisie));
    Montrer(ancienne);
    // A search text is left in place so that the checks can tell whether the merge clears it.
    ecran->Recherche()->setText(QStringLiteral("AC"));
    const QStringList avant = Instantane();

    MenuFusionner_Click(*ecran);

    ASSERT_EQ(saisies->Questions().size(), 1);
    EXPECT_EQ(saisies->Questions().first().invite, QStringLiteral("Nom de la société"));
    EXPECT_EQ(saisies->Questions().first().titre, QStringLiteral("Brennix"));
    EXPECT_EQ(reponses->Textes(), c.messages);
    if (c.fondue) {
      EXPECT_EQ(Nombre(QStringLiteral("Contacts"), nouvelle), 2);
      EXPECT_FALSE(Valeur(QStringLiteral("SELECT Num FROM Societes WHERE Num = ?"), {ancienne}).isValid());
      EXPECT_EQ(ecran->Num(), QString::number(nouvelle));
      EXPECT_TRUE(ecran->Recherche()->text().isEmpty());
    } else {
      EXPECT_EQ(Instantane(), avant);
      EXPECT_EQ(ecran->Num(), QString::number(ancienne));
    }
    for (const char* table : {"Societes", "Contacts", "Evenements", "Finance"})
      ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
  }
}

// Typing the card's own name is refused only when no other company bears it. With two DUPONT the
// one on the card is left out of the search, so its contact goes to the other, and nothing is
// asked or reported.
TEST_F(FusionTest, UnHomonymeDeLaSocieteDeLaCarteLAbsorbe) {
  const qint64 a = Societe(QStringLiteral("DUPONT"), QStringLiteral("Client"));
  const qint64 b = Societe(QStringLiteral("DUPONT"), QStringLiteral("Prospect"));
  Contact(a, QStringLiteral("Pierre"));
  Construire();
  Montrer(a);
  saisies->Prevoir(QStringLiteral("DUPONT"));

  MenuFusionner_Click(*ecran);

  EXPECT_TRUE(reponses->Textes().isEmpty());
  EXPECT_EQ(Nombre(QStringLiteral("Contacts"), b), 1);
  EXPECT_FALSE(Valeur(QStringLiteral("SELECT Num FROM Societes WHERE Num = ?"), {a}).isValid());
}

TEST_F(FusionTest, LesPiecesJointesSontCopieesDansLeDossierDuSurvivant) {
  struct Cas {
    const char* nom;
    QStringList fichiers;  // of the absorbed company; nothing: no folder
  };
  const Cas cas[] = {{"deux documents", {"devis.pdf", "plan.png"}}, {"pas de dossier", {}}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Preparer();
    for (const QString& fichier : c.fichiers) {
      QDir().mkpath(Pj(nouvelle));
      ASSERT_TRUE(Fichiers::EcrireFichier(Pj(nouvelle) + u'/' + fichier, fichier, 0));
    }
    // A subfolder among the documents: only files are to be copied, and the full listing below
    // would show it in the survivor's folder.
    if (!c.fichiers.isEmpty()) QDir().mkpath(Pj(nouvelle) + QStringLiteral("/sous-dossier"));
    Selectionner({ancienne, nouvelle});
    reponses->Prevoir(1);

    MenuFusionner_Click(*ecran);

    // The survivor's folder must exist even in the second case, where there was nothing to copy.
    ASSERT_TRUE(QFileInfo(Pj(ancienne)).isDir());
    // entryList() sorts by name, so the expected files have to be named in alphabetical order.
    EXPECT_EQ(QDir(Pj(ancienne)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), c.fichiers);
    for (const QString& fichier : c.fichiers) {
      // The line end comes from the writing of the test file above; the copy has to keep it as it
      // is.
      EXPECT_EQ(LireTexte(Pj(ancienne) + u'/' + fichier), fichier + QStringLiteral("\r\n"));
      // The documents are copied, not moved: the folder of the absorbed company keeps its own.
      EXPECT_TRUE(QFileInfo::exists(Pj(nouvelle) + u'/' + fichier));
    }
    // Without this, files of the first case could turn up in the second, which expects an empty
    // folder.
    QDir(Pj(ancienne)).removeRecursively();
    QDir(Pj(nouvelle)).removeRecursively();
    for (const char* table : {"Societes", "Contacts", "Evenements", "Finance"})
      ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
  }
}

// Fails the merge at two points, on a statement that moves attached rows and on the one that
// removes the absorbed company. In both cases the rows already moved must go back to their owner.
TEST_F(FusionTest, UnEchecEnCoursDeRouteLaisseLesDeuxSocietesIntactes) {
  for (const char* etape : {"UPDATE Finance", "DELETE FROM Societes"}) {
    SCOPED_TRACE(etape);
    Preparer();
    QDir().mkpath(Pj(nouvelle));
    ASSERT_TRUE(Fichiers::EcrireFichier(Pj(nouvelle) + QStringLiteral("/devis.pdf"), QStringLiteral("x"), 0));
    Montrer(nouvelle);
    Selectionner({ancienne, nouvelle});
    reponses = RepondeurScripte::Installer();
    reponses->Prevoir(1);
    const QStringList avant = Instantane();
    // Matches on the beginning of the statement. The function refers to etape, so it is removed
    // again before the turn ends.
    ExecutionCommande::DefinirPanne([&](const QString& sql) { return sql.startsWith(QLatin1String(etape)); });

    MenuFusionner_Click(*ecran);

    EXPECT_EQ(Instantane(), avant);
    EXPECT_EQ(reponses->Textes().last(), kEchec);
    // No document may remain in the survivor's folder after a failed merge, which restoring the
    // database alone would not ensure.
    EXPECT_FALSE(QFileInfo::exists(Pj(ancienne) + QStringLiteral("/devis.pdf")));
    EXPECT_EQ(ecran->Num(), QString::number(nouvelle));
    ExecutionCommande::DefinirPanne({});
    QDir(Pj(nouvelle)).removeRecursively();
    for (const char* table : {"Societes", "Contacts", "Evenements", "Finance"})
      ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
  }
}
