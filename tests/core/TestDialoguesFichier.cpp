// The program's file dialogs list in French whatever the locale: the kind
// of each entry, its date day first, and a date column whose header shows
// whole. Shown as the screens show them, then answered as a user does.

#include "EnvironnementTest.h"
#include "platform/DialoguesFichier.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

// The dialog is modal and blocks the call that opens it, so a test first schedules
// LireALOuverture, then opens the dialog. The reading and the answer run inside the dialog's own
// event loop.
class DialoguesFichierTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    avant = QLocale();
    // Under the C locale Qt would supply English texts, so any French read from the list comes
    // from the program.
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(dossier.isValid());
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("Archives")));
    QFile fichier(dossier.filePath(QStringLiteral("Devis.pdf")));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // 2048 bytes are exactly two units of 1024, shown as "2,0 Ko".
    fichier.write(QByteArray(2048, 'x'));
    fichier.close();
    // Dated once written: the close would date it again.
    ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
    ASSERT_TRUE(fichier.setFileTime(QDateTime(QDate(2026, 12, 27), QTime(9, 5)), QFileDevice::FileModificationTime));
    fichier.close();
  }
  void TearDown() override {
    QLocale::setDefault(avant);
    EnvironnementTest::TearDown();
  }

  // What the open dialog lists, read once it shows, before it is answered.
  struct Lu {
    // Keyed by the name shown; the values are columns 1 to 3, so value(1) of a line is its kind,
    // not its size.
    QMap<QString, QStringList> lignes;
    QStringList titres;
    bool dateEntiere = false;
    // Stays false when the dialog or its list never appeared, which tells a failed reading from an
    // empty folder.
    bool trouve = false;
  };
  // lu is held by reference and filled later, so it must outlive the dialog; reponse is copied. An
  // empty reponse cancels.
  void LireALOuverture(Lu& lu, const QString& reponse) {
    QTimer::singleShot(0, [this, &lu, reponse] {
      QFileDialog* dialogue = nullptr;
      if (!QTest::qWaitFor([&] {
            dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialogue && dialogue->isVisible();
          }, 5000))
        return;
      // These object names belong to Qt's own dialog; a native one would have no such child.
      auto* vue = dialogue->findChild<QTreeView*>(QStringLiteral("treeView"));
      // Each early exit with the dialog open must close it, or the blocked call would never return
      // to the test.
      if (!vue) return dialogue->reject();
      dialogue->setViewMode(QFileDialog::Detail);
      QAbstractItemModel* modele = vue->model();
      // The file model fills in the background; two rows are the folder and the file made by
      // SetUp.
      QTest::qWaitFor([&] { return modele->rowCount(vue->rootIndex()) >= 2; }, 5000);
      QTest::qWait(50);
      for (int i = 0; i < modele->rowCount(vue->rootIndex()); ++i) {
        QStringList colonnes;
        for (int c = 1; c < 4; ++c) colonnes << modele->index(i, c, vue->rootIndex()).data().toString();
        lu.lignes.insert(modele->index(i, 0, vue->rootIndex()).data().toString(), colonnes);
      }
      for (int c = 0; c < 4; ++c) lu.titres << modele->headerData(c, Qt::Horizontal).toString();
      const QHeaderView* entete = vue->header();
      const QFontMetrics ligne(vue->font());
      // Each column must hold its longest expected text, and the date column its header too. The
      // last condition keeps the columns within the visible width, so none is reached by
      // scrolling.
      lu.dateEntiere = entete->sectionSize(3) >= QFontMetrics(entete->font()).horizontalAdvance(lu.titres.value(3)) &&
                       entete->sectionSize(3) >= ligne.horizontalAdvance(QStringLiteral("27/12/2026 09:05")) &&
                       entete->sectionSize(2) >= ligne.horizontalAdvance(QStringLiteral("Fichier pdf")) &&
                       entete->sectionSize(1) >= ligne.horizontalAdvance(QStringLiteral("2,0 Ko")) &&
                       entete->length() <= vue->viewport()->width();
      lu.trouve = true;
      if (reponse.isEmpty()) return dialogue->reject();
      auto* nom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (!nom) return dialogue->reject();
      nom->setText(reponse);
      // Return on the name box confirms the dialog as a user would, so the typed name passes
      // through its usual checks.
      QTest::keyClick(nom, Qt::Key_Return);
    });
  }

  QLocale avant;
  QTemporaryDir dossier;
};

TEST_F(DialoguesFichierTest, LeDialogueDOuvertureListeEnFrancaisEtRendLeFichierChoisi) {
  Lu lu;
  LireALOuverture(lu, QStringLiteral("Devis.pdf"));
  const QString choisi = DialoguesFichier::OuvrirFichier(nullptr, QStringLiteral("Ajouter un document"), dossier.path());
  // Checked first: without a reading, the comparisons below would only report empty texts.
  ASSERT_TRUE(lu.trouve);
  EXPECT_EQ(lu.lignes.value(QStringLiteral("Archives")).value(1), QStringLiteral("Dossier"));
  EXPECT_EQ(lu.lignes.value(QStringLiteral("Devis.pdf")),
            (QStringList{QStringLiteral("2,0 Ko"), QStringLiteral("Fichier pdf"), QStringLiteral("27/12/2026 09:05")}));
  EXPECT_EQ(lu.titres, (QStringList{QStringLiteral("Nom"), QStringLiteral("Taille"), QStringLiteral("Type"),
                                    QStringLiteral("Date de modification")}));
  EXPECT_TRUE(lu.dateEntiere) << "a column cuts its header or its texts, or the columns do not show side by side";
  // Canonical paths, since the temporary folder may be reached through a symbolic link.
  EXPECT_EQ(QFileInfo(choisi).canonicalFilePath(), QFileInfo(dossier.filePath(QStringLiteral("Devis.pdf"))).canonicalFilePath());
}

TEST_F(DialoguesFichierTest, UnDialogueAnnuleNeRendRien) {
  Lu lu;
  LireALOuverture(lu, QString());
  EXPECT_TRUE(DialoguesFichier::OuvrirFichiers(nullptr, QStringLiteral("Sélection d'une pièce jointe"), dossier.path()).isEmpty());
  // An empty result alone would also fit a dialog that never opened; this shows that one was
  // displayed and then cancelled.
  EXPECT_TRUE(lu.trouve);
  EXPECT_EQ(lu.lignes.value(QStringLiteral("Archives")).value(1), QStringLiteral("Dossier"));
}

}  // namespace
