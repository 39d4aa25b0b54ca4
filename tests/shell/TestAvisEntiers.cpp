// The notices the program builds from long sentences, shown in the real
// message box on a 1024×768 screen: each reads whole, and a text taller than
// the screen scrolls in a box that stays on it.

#include "EnvironnementTest.h"
#include "VerrouExterne.h"
#include "core/BaseDonnees.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/ProtectionParametres.h"
#include "core/Schema.h"
#include "core/ContexteEcrans.h"
#include "shell/FormMsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What the box shows of its text: the label's room (the scrolling area's
// when it scrolls) against the height the wrapped text needs.
struct Vue {
  int besoin = 0;
  int place = 0;
  bool defile = false;
  QRect boite;
};

Vue Montrer(FormMsgBox& boite, const QString& texte) {
  boite.Preparer(texte, 0);
  boite.Charger();
  Vue v;
  QLabel* message = boite.Message();
  v.defile = boite.Defilement() && boite.Defilement()->isVisible();
  v.besoin = message->heightForWidth(message->width());
  v.place = v.defile ? boite.Defilement()->height() : message->height();
  v.boite = boite.frameGeometry();
  boite.Decharger();
  return v;
}

class AvisEntiersEcran : public EnvironnementTest {
 protected:
  // The notices of a workstation whose key file was lost, whose database is
  // held in WAL by another one, and whose database cannot be read, as the
  // program words them.
  QStringList AvisConstruits() {
    EXPECT_TRUE(NouvelleBase());
    ChargerParametres();
    Principale::Perso.DefinirTexte(QStringLiteral("MotDePasse"), QStringLiteral("s3cret"));
    EnregistrerParametres();
    EXPECT_TRUE(QFile::remove(FichierCleParametres()));
    FermerConnexion();
    Principale::Reinitialiser();
    Contexte::Parametres() = EtatParametres{};
    Principale::Chemin = Dossier(QStringLiteral("base"));
    ChargerParametres();
    FermerConnexion();

    {
      VerrouExterne autre(Principale::Chemin + QStringLiteral("/Brennix.dat"), QStringLiteral("wal"));
      EXPECT_TRUE(autre.Pret());
      EXPECT_TRUE(OuvrirBase());
      FermerConnexion();
    }

    Principale::Chemin = Dossier(QStringLiteral("sans base"));
    EXPECT_FALSE(OuvrirBase());
    return reponses->Textes();
  }
};

TEST_F(AvisEntiersEcran, DISABLED_ChaqueAvisSeLitEntier) {
  const QScreen* ecran = QGuiApplication::primaryScreen();
  ASSERT_EQ(ecran->geometry().size(), QSize(1024, 768));
  const QStringList avis = AvisConstruits();
  ASSERT_EQ(avis.size(), 3) << qPrintable(avis.join(u'\n'));
  EXPECT_TRUE(avis.at(0).contains(QStringLiteral("remettez-le en place"))) << qPrintable(avis.at(0));
  EXPECT_TRUE(avis.at(1).endsWith(QStringLiteral("Fermez CRM Brennix sur les autres postes puis relancez-le.")));

  for (const QString& texte : avis) {
    FormMsgBox boite;
    const Vue v = Montrer(boite, texte);
    EXPECT_FALSE(v.defile) << qPrintable(texte);
    EXPECT_LE(v.besoin, v.place) << qPrintable(texte);
    EXPECT_TRUE(ecran->availableGeometry().contains(v.boite)) << qPrintable(texte);
  }

  // Taller than the screen: the box keeps to it and the text scrolls.
  QStringList lignes;
  for (int i = 1; i <= 120; ++i) lignes << QStringLiteral("Société « L'Atelier n°%1 » : adresse à vérifier.").arg(i);
  FormMsgBox boite;
  const Vue v = Montrer(boite, lignes.join(QStringLiteral("\r\n")));
  EXPECT_TRUE(v.defile);
  EXPECT_LE(v.boite.height(), ecran->availableGeometry().height());
  EXPECT_GT(v.besoin, v.place);
}

// The test above needs its own screen: it runs in a child of this program on
// an offscreen screen of 1024×768.
TEST(AvisEntiers, SurUnEcranDeMilleVingtQuatreSurSeptCentSoixanteHuit) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString configuration = dossier.filePath(QStringLiteral("ecran.json"));
  QFile fichier(configuration);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.write(R"({"screens": [{"name": "Ecran", "x": 0, "y": 0, "width": 1024, "height": 768,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  fichier.close();
  QProcess enfant;
  QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
  environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + configuration);
  enfant.setProcessEnvironment(environnement);
  enfant.setProcessChannelMode(QProcess::MergedChannels);
  enfant.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=AvisEntiersEcran.DISABLED_ChaqueAvisSeLitEntier"),
                QStringLiteral("--gtest_also_run_disabled_tests")});
  ASSERT_TRUE(enfant.waitForFinished(60000));
  const QString sortie = QString::fromUtf8(enfant.readAll());
  EXPECT_EQ(enfant.exitCode(), 0) << qPrintable(sortie);
  EXPECT_TRUE(sortie.contains(QStringLiteral("[  PASSED  ] 1 test."))) << qPrintable(sortie);
}

}  // namespace
