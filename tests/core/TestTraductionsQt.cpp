// Qt's own dialogs speak French once the program has installed Qt's French
// catalogues.

#include "EnvironnementTest.h"
#include "core/TraductionsQt.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

namespace {

class TraductionsQtTest : public EnvironnementTest {
 protected:
  void TearDown() override {
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) QCoreApplication::removeTranslator(t), delete t;
    EnvironnementTest::TearDown();
  }
};

TEST_F(TraductionsQtTest, LesBoutonsStandardEtLeDialogueDeFichiersParlentFrancais) {
  ASSERT_TRUE(TraductionsQt::Installer(*QCoreApplication::instance()));

  struct Cas {
    QDialogButtonBox::StandardButton bouton;
    const char* texte;
  };
  QDialogButtonBox boutons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open |
                           QDialogButtonBox::Close);
  for (const Cas& cas : {Cas{QDialogButtonBox::Cancel, "Annuler"}, Cas{QDialogButtonBox::Open, "Ouvrir"},
                         Cas{QDialogButtonBox::Close, "Fermer"}})
    EXPECT_EQ(boutons.button(cas.bouton)->text(), QString::fromUtf8(cas.texte)) << cas.texte;

  // The file dialog drawn by Qt itself, as the program shows it.
  QFileDialog dialogue(nullptr, QStringLiteral("Choisir un fichier"));
  dialogue.setOption(QFileDialog::DontUseNativeDialog);
  QStringList libelles;
  for (const QLabel* l : dialogue.findChildren<QLabel*>()) libelles << l->text();
  EXPECT_TRUE(libelles.contains(QStringLiteral("Voir dans :"))) << libelles.join(u'|').toStdString();
  EXPECT_TRUE(libelles.contains(QStringLiteral("&Nom de fichier :")));
  // The caption the program gives stays its own.
  EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("Choisir un fichier"));
}

}  // namespace
