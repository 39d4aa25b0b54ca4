// The window "Synchronisation de bases de données" offscreen, opened by its
// registry name and clicked as a user does, over the workstation's real
// database and another real copy in a folder with blanks and an
// apostrophe.

#include "DeuxCopies.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "sync/FormSynchronisation.h"
#include "sync/NomsSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Decodes the literals as UTF-8; QLatin1String would turn each accented letter into two wrong
// characters.
QString U(const char* texte) { return QString::fromUtf8(texte); }

// The company screen as far as the window reaches it: its tree rebuilt.
class ProspectTemoin : public QWidget {
  Q_OBJECT

 public:
  int reconstructions = 0;
  // Q_INVOKABLE makes the method callable by name through the meta-object, so a caller need not
  // know this type. That is also why the .moc file is included at the end.
  Q_INVOKABLE void InitListe() { ++reconstructions; }
};

// The merge normally reads src, the file at "autre", and writes dst, the file at "actuelle"; the
// second pass of the two-way mode goes the other way. The tests click in the window, then look at
// the message boxes answered by the script, at the window's texts and at the rows of both files.
class FormSynchronisationTest : public DeuxCopiesTest {
 protected:
  void SetUp() override {
    DeuxCopiesTest::SetUp();
    EnregistrerFenetresSync();
    // The start date of 15/12/2026 expected at opening lies five days before this day.
    Horloge::Fixer(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
  }
  void TearDown() override {
    // The chooser is static, and one test installs a lambda that refers to a local variable of its
    // own; it must not stay behind once that test has ended.
    FormSynchronisation::DefinirChoixFichier({});
    // The windows go before the base class tears down the databases they work on.
    Fenetres::DechargerTout();
    DeuxCopiesTest::TearDown();
  }

  // A failed opening is recorded here but does not stop the test, so callers check the pointer
  // before using it.
  FormSynchronisation* Ouvrir() {
    auto* fenetre = qobject_cast<FormSynchronisation*>(Fenetres::AuPremierPlan(NomsSync::FormSynchronisation::Nom));
    EXPECT_NE(fenetre, nullptr);
    return fenetre;
  }
  static void Cliquer(QWidget* w) {
    QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
  }
  // The text pasted over the box's content (paths hold letters the test's
  // key clicks do not type).
  // An option button takes a click on its round mark.
  static void Choisir(QRadioButton* option) {
    // The middle of a wide option can fall beside its text, where a click has no effect; 8 pixels
    // from the left edge at half height is on the mark.
    const QPoint marque(8, option->height() / 2);
    QTest::mousePress(option, Qt::LeftButton, {}, marque);
    QTest::mouseRelease(option, Qt::LeftButton, {}, marque);
    EXPECT_TRUE(option->isChecked());
  }
  // Select, delete, insert: the old content goes even when the new text is empty, which the test
  // of the empty path relies on.
  static void Taper(QLineEdit* boite, const QString& texte) {
    boite->setFocus();
    boite->selectAll();
    QTest::keyClick(boite, Qt::Key_Delete);
    boite->insert(texte);
  }
  static QStringList Noms(Base& base) {
    QStringList noms;
    Enregistrements rs = base.OuvrirEnregistrements(QStringLiteral("SELECT RaisonSociale FROM Societes ORDER BY RaisonSociale"));
    for (; !rs.EstFin(); rs.Suivant()) noms << rs.Texte(0);
    return noms;
  }
  // A file that cannot be opened gives an empty array, the same answer as an empty file.
  static QByteArray Octets(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(FormSynchronisationTest, LOuvertureMontreLesDeuxBasesEtLaDateDeDepart) {
  FormSynchronisation* f = Ouvrir();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), U("Synchronisation de bases de données"));
  EXPECT_EQ(f->BaseActuelle()->text(), actuelle);
  // No path kept yet: the local copy of this workstation.
  EXPECT_EQ(f->AutreBase()->text(), DossierProduit() + QStringLiteral("/Brennix.dat"));
  EXPECT_EQ(f->DerniereSynchro()->text(), QStringLiteral("15/12/2026"));
  EXPECT_TRUE(f->Option1(0)->isChecked());
  EXPECT_TRUE(f->Info()->text().isEmpty());
  // The since-date label is read whole, its " : " before the date's box, and
  // the box stays inside the window.
  auto* depuis = f->findChild<QLabel*>(QStringLiteral("Label4"));
  ASSERT_TRUE(depuis);
  // The label's text is measured in its own font: its right end must not pass the left edge of the
  // date's box.
  EXPECT_LE(depuis->x() + depuis->fontMetrics().horizontalAdvance(depuis->text()), f->DerniereSynchro()->x());
  EXPECT_LE(f->DerniereSynchro()->geometry().right(), f->width());
  // Unloaded so that the next opening builds the window anew and reads the path file written
  // below.
  Fenetres::Decharger(NomsSync::FormSynchronisation::Nom);

  // The path last used, kept in the code page of the program's text files;
  // "QuorvelDB.dat" is the current copy when present.
  ASSERT_TRUE(QFile::copy(actuelle, Principale::Chemin + QStringLiteral("/QuorvelDB.dat")));
  QFile fichier(ModeleSynchronisation::FichierAutreBase());
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  // The byte E9 is "é" in the one-byte code page, where UTF-8 would take two bytes. The line ends
  // with CRLF, which must not show up in the box.
  fichier.write(QByteArray("/srv/partage/copie d'") + QByteArray("\xe9t\xe9", 3) + QByteArray("/Brennix.dat\r\n"));
  fichier.close();
  f = Ouvrir();
  EXPECT_EQ(f->BaseActuelle()->text(), Principale::Chemin + QStringLiteral("/QuorvelDB.dat"));
  EXPECT_EQ(f->AutreBase()->text(), U("/srv/partage/copie d'été/Brennix.dat"));
}

TEST_F(FormSynchronisationTest, LaCopieLocaleQuiEstLaBaseActuelleNEstPasProposee) {
  // With the program's folder set to the product folder, the current base and the local copy
  // usually proposed are one file, so the other box stays empty.
  Principale::Chemin = DossierProduit();
  ASSERT_TRUE(Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat")));
  FormSynchronisation* f = Ouvrir();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->BaseActuelle()->text(), DossierProduit() + QStringLiteral("/Brennix.dat"));
  EXPECT_TRUE(f->AutreBase()->text().isEmpty());
}

TEST_F(FormSynchronisationTest, UnCheminVideOuLaBaseElleMemeSontRefuses) {
  // A company that would turn up in the destination if a refused pass ran all the same.
  Societe(*src, QStringLiteral("Ne pas copier"), QStringLiteral("29000"));
  const struct {
    QString autreBase;
    const char* message;
  } cas[] = {
      {QString(), "Veuillez indiquer l'emplacement de l'autre base"},
      {actuelle, "Vous ne pouvez synchroniser la base avec elle-même"},
  };
  FormSynchronisation* f = Ouvrir();
  ASSERT_TRUE(f);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.message);
    // A fresh responder for each case, so that Textes() holds the messages of this click alone.
    reponses = RepondeurScripte::Installer();
    Taper(f->AutreBase(), c.autreBase);
    Cliquer(f->BoutonDNL2());
    EXPECT_EQ(reponses->Textes(), QStringList{U(c.message)});
    // The path is kept for next time once it has passed both checks, so a refused one leaves no
    // file.
    EXPECT_FALSE(QFileInfo::exists(ModeleSynchronisation::FichierAutreBase()));
    EXPECT_TRUE(f->Info()->text().isEmpty());
  }
  EXPECT_TRUE(Noms(*dst).isEmpty());
}

TEST_F(FormSynchronisationTest, SansDroitDAdministrationSeulLeCheminEstGarde) {
  // Of the fourteen flags the twelfth alone is 0, and that is enough to hold back the pass.
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0;1;1;");
  Societe(*src, QStringLiteral("Ne pas copier"), QStringLiteral("29000"));
  FormSynchronisation* f = Ouvrir();
  ASSERT_TRUE(f);
  Taper(f->AutreBase(), autre);
  Cliquer(f->BoutonDNL2());
  EXPECT_TRUE(reponses->Textes().isEmpty());
  EXPECT_TRUE(f->Info()->text().isEmpty());
  EXPECT_TRUE(Noms(*dst).isEmpty());
  // The path is written before the right is looked at: the file exists although nothing was merged
  // and no message appeared.
  EXPECT_EQ(Octets(ModeleSynchronisation::FichierAutreBase()), QString(autre + QStringLiteral("\r\n")).toUtf8());
}

TEST_F(FormSynchronisationTest, LaMiseANiveauBilateraleCopieDansLesDeuxSensEtFinitSurLOptionUn) {
  const qint64 la = Societe(*src, U("Là-bas « SARL »"), QStringLiteral("29000"));
  Evenement(*src, la, QStringLiteral("2026-12-18 10:00:00"), QStringLiteral("Appel"));
  const qint64 ici = Societe(*dst, U("Ici d'abord"), QStringLiteral("35000"));
  Evenement(*dst, ici, QStringLiteral("2026-12-19 10:00:00"), QStringLiteral("Visite"));
  Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new ProspectTemoin; });
  auto* prospect = qobject_cast<ProspectTemoin*>(Fenetres::AuPremierPlan(QStringLiteral("FormProspect")));
  ASSERT_TRUE(prospect);
  // A stale cached tree is planted here; the synchronisation has to remove it, or the old list
  // could be read again.
  const QString cache = Fichiers::FichierCacheListe(0);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(cache).absolutePath()));
  ASSERT_TRUE(Fichiers::EcrireFichier(cache, QStringLiteral("ancien arbre"), 0));

  FormSynchronisation* f = Ouvrir();
  ASSERT_TRUE(f);
  Taper(f->AutreBase(), autre);
  // Option 2 runs two passes: first from the other base into the current one, then back. The
  // window moves to option 1 for the second and stays there.
  Choisir(f->Option1(2));
  Cliquer(f->BoutonDNL2());
  EXPECT_TRUE(reponses->Textes().isEmpty());
  EXPECT_EQ(f->Info()->text(), U("Synchronisation terminée"));
  EXPECT_TRUE(f->Option1(1)->isChecked());
  const QStringList deux{U("Ici d'abord"), U("Là-bas « SARL »")};
  EXPECT_EQ(Noms(*dst), deux);
  EXPECT_EQ(Noms(*src), deux);
  // The second pass found what the first had copied.
  EXPECT_EQ(f->Modele().bilan.societesAjoutees, 1);
  EXPECT_EQ(f->Modele().bilan.evenementsAjoutes, 1);
  // The tree is rebuilt once after each of the two passes.
  EXPECT_EQ(prospect->reconstructions, 2);
  EXPECT_FALSE(QFileInfo::exists(cache));
  EXPECT_EQ(Octets(ModeleSynchronisation::FichierAutreBase()), QString(autre + QStringLiteral("\r\n")).toUtf8());

  // Once more: nothing to add either way.
  Choisir(f->Option1(2));
  Cliquer(f->BoutonDNL2());
  EXPECT_EQ(f->Modele().bilan.societesAjoutees + f->Modele().bilan.evenementsAjoutes, 0);
  EXPECT_EQ(Noms(*dst), deux);
  EXPECT_EQ(Noms(*src), deux);
}

// "Stopper" clicked while the first pass of the two-way mode runs: that
// pass ends after its company, and the second is not run.
TEST_F(FormSynchronisationTest, StopperPendantLaPremierePasseEviteLaSeconde) {
  for (const char* nom : {"Alpha", "Bravo", "Charlie"}) Societe(*src, QLatin1String(nom), QStringLiteral("56000"));
  Societe(*dst, U("Reste ici"), QStringLiteral("35000"));
  FormSynchronisation* f = Ouvrir();
  ASSERT_TRUE(f);
  Taper(f->AutreBase(), autre);
  // A text that is no date takes every company, which these need as they have no event.
  Taper(f->DerniereSynchro(), QStringLiteral("sans date"));
  Choisir(f->Option1(2));
  QString vu;
  // Reached while the pass lets window events through at its first company.
  QTimer::singleShot(0, f, [f, &vu] {
    vu = f->Info()->text();
    Cliquer(f->Interrompre());
  });
  // This click returns once the pass has ended; the timer set above fires inside it, which is why
  // vu may be captured by reference.
  Cliquer(f->BoutonDNL2());
  // No company was finished yet when "Stopper" was clicked, and Alpha is still copied whole.
  EXPECT_EQ(vu, QStringLiteral("Synchronisation  0/ 3"));
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Traitement interrompu")});
  EXPECT_EQ(Noms(*dst), (QStringList{QStringLiteral("Alpha"), U("Reste ici")}));
  // "Reste ici" is missing from the source, which shows that the return pass did not run.
  EXPECT_EQ(Noms(*src), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")}));
  EXPECT_TRUE(f->Option1(0)->isChecked());
  EXPECT_TRUE(f->BoutonDNL2()->isEnabled());
}

TEST_F(FormSynchronisationTest, UnFichierQuiNEstPasUneBaseEstAnnonce) {
  // The file bears the usual name of a base, so it is its content that gets it refused.
  const QString texte = Dossier(QStringLiteral("divers")) + QStringLiteral("/Brennix.dat");
  {
    QFile f(texte);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("pas une base");
  }
  FormSynchronisation* f = Ouvrir();
  ASSERT_TRUE(f);
  // Stands in for the file dialog, which would wait for a user.
  FormSynchronisation::DefinirChoixFichier([&texte](QWidget*) { return texte; });
  Cliquer(f->Parcourir());
  EXPECT_EQ(f->AutreBase()->text(), texte);
  Cliquer(f->BoutonDNL2());
  EXPECT_EQ(reponses->Textes(), QStringList{U("Le fichier indiqué n'est pas une base de données Brennix")});
  EXPECT_TRUE(f->Info()->text().isEmpty());
  EXPECT_EQ(Octets(texte), QByteArray("pas une base"));
  // A cancelled choice leaves the path.
  FormSynchronisation::DefinirChoixFichier([](QWidget*) { return QString(); });
  Cliquer(f->Parcourir());
  EXPECT_EQ(f->AutreBase()->text(), texte);
}

TEST_F(FormSynchronisationTest, FermerPendantUnePasseLArreteEtFermeEnFin) {
  for (const char* nom : {"Alpha", "Bravo", "Charlie"}) Societe(*src, QLatin1String(nom), QStringLiteral("56000"));
  FormSynchronisation* f = Ouvrir();
  ASSERT_TRUE(f);
  Taper(f->AutreBase(), autre);
  Taper(f->DerniereSynchro(), QStringLiteral("sans date"));
  // The click arrives while the pass is running on this window, so the window cannot go at once:
  // the pass stops after its company, then the window is unloaded.
  QTimer::singleShot(0, f, [f] { Cliquer(f->BoutonDNL1()); });
  Cliquer(f->BoutonDNL2());
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Traitement interrompu")});
  EXPECT_EQ(Noms(*dst), QStringList{QStringLiteral("Alpha")});
  // From here on f may point to a destroyed window, so the check goes through the registry.
  EXPECT_FALSE(Fenetres::FormChargee(NomsSync::FormSynchronisation::Nom));
}

}  // namespace

#include "TestFormSynchronisation.moc"
