// The program's private temporary folder on a real file system: made for
// the user alone, and refused (nothing written there) when someone else
// prepared that name first.

#include "EnvironnementTest.h"
#include "core/Chemins.h"
#include "core/Fichiers.h"
#include "core/Logs.h"
#include "platform/Environnement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList s_avertissements;

void NoterAvertissement(QtMsgType genre, const QMessageLogContext&, const QString& texte) {
  if (genre == QtWarningMsg) s_avertissements << texte;
}

class DossierTemporairePriveTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    s_avertissements.clear();
    const passwd* compte = ::getpwuid(::geteuid());
    ASSERT_TRUE(compte);
    attendu = Environnement::Temp() + QStringLiteral("/brennix-") + QString::fromLocal8Bit(compte->pw_name);
    ailleurs = Dossier(QStringLiteral("ailleurs"));
    precedent = qInstallMessageHandler(NoterAvertissement);
  }
  void TearDown() override {
    qInstallMessageHandler(precedent);
    EnvironnementTest::TearDown();
  }
  static mode_t Mode(const QString& chemin) {
    struct stat etat {};
    ::lstat(QFile::encodeName(chemin).constData(), &etat);
    return etat.st_mode & 07777;
  }

  QString attendu;
  QString ailleurs;
  QtMessageHandler precedent = nullptr;
};

TEST_F(DossierTemporairePriveTest, FaitPourLUtilisateurSeul) {
  EXPECT_EQ(Chemins::DossierTemporairePrive(), attendu);
  EXPECT_TRUE(QFileInfo(attendu).isDir());
  EXPECT_EQ(Mode(attendu), mode_t(0700));

  // One of ours left open to the others (made by hand): closed again, kept.
  ASSERT_EQ(::chmod(QFile::encodeName(attendu).constData(), 0777), 0);
  ASSERT_TRUE(Fichiers::EcrireFichier(attendu + QStringLiteral("/garde.txt"), QStringLiteral("x"), 0));
  EXPECT_EQ(Chemins::DossierTemporairePrive(), attendu);
  EXPECT_EQ(Mode(attendu), mode_t(0700));
  EXPECT_TRUE(QFileInfo::exists(attendu + QStringLiteral("/garde.txt")));
  EXPECT_EQ(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")), attendu + QStringLiteral("/CacheSoc.txt"));
  EXPECT_TRUE(s_avertissements.isEmpty());
}

// What another user could have put there first: each is refused, the
// refusal is said, and neither the logs nor any temporary file reach it.
TEST_F(DossierTemporairePriveTest, UnNomPrepareParUnAutreEstRefuse) {
  const struct {
    const char* nom;
    std::function<bool(const QString& chemin, const QString& cible)> preparer;
    const char* raison;
  } cas[] = {
      {"lien", [](const QString& chemin, const QString& cible) { return QFile::link(cible, chemin); }, "c'est un lien"},
      {"fichier",
       [](const QString& chemin, const QString&) { return Fichiers::EcrireFichier(chemin, QStringLiteral("x"), 0); },
       "ce n'est pas un dossier"},
      {"autre propriétaire",
       [](const QString& chemin, const QString&) {
         return QDir().mkdir(chemin) && ::chmod(QFile::encodeName(chemin).constData(), 0777) == 0 &&
                ::chown(QFile::encodeName(chemin).constData(), 65534, 65534) == 0;
       },
       "il appartient à un autre utilisateur"},
  };
  for (const auto& c : cas) {
    s_avertissements.clear();
    if (!c.preparer(attendu, ailleurs)) {
      // Giving a folder to another user takes the administrator's rights.
      if (::geteuid() == 0) ADD_FAILURE() << c.nom << ": cannot be prepared here";
      continue;
    }
    EXPECT_TRUE(Chemins::DossierTemporairePrive().isEmpty()) << c.nom;
    EXPECT_TRUE(Chemins::FichierTemporaire(QStringLiteral("Brennix.html")).isEmpty()) << c.nom;
    ASSERT_FALSE(s_avertissements.isEmpty()) << c.nom;
    EXPECT_TRUE(s_avertissements.last().contains(attendu + QStringLiteral(" refusé : ") + QString::fromUtf8(c.raison)))
        << c.nom << " " << qPrintable(s_avertissements.last());

    // The writers find no name and write nothing, neither in the link's
    // target nor beside the refused name.
    Logs::LogErreur(QStringLiteral("Essai"), 1, QStringLiteral("rien"));
    Logs::LogDebug(QStringLiteral("Essai"), QStringLiteral("étape"), QStringLiteral("rien"));
    EXPECT_FALSE(Fichiers::FichierTemp(QStringLiteral("html")).has_value()) << c.nom;
    EXPECT_FALSE(Fichiers::RemplacerTexte(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")), QStringLiteral("x")));
    EXPECT_TRUE(QDir(ailleurs).isEmpty()) << c.nom;
    EXPECT_EQ(QDir(Environnement::Temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QFileInfo(attendu).fileName()})
        << c.nom;

    QFileInfo(attendu).isDir() && !QFileInfo(attendu).isSymLink() ? (void)QDir(attendu).removeRecursively()
                                                                   : (void)QFile::remove(attendu);
  }
}

TEST_F(DossierTemporairePriveTest, SansDossierTemporaireRienNEstEcrit) {
  qputenv("TEMP", QFile::encodeName(Racine() + QStringLiteral("/absent")));
  EXPECT_TRUE(Chemins::DossierTemporairePrive().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Racine() + QStringLiteral("/absent")));
}

}  // namespace
