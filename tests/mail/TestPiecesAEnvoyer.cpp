// The documents staged for the composer move into its attachment folder,
// whatever names the folder already holds, and the move always ends.

#include "EnvironnementTest.h"
#include "mail/PiecesAEnvoyer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Moves small files between real folders and checks that no existing file is overwritten and that
// the call returns when nothing can be moved. Each test lays out its folders under the fixture's
// root, calls PiecesAEnvoyer::Deplacer, then looks at what it returned and at what is on disk. The
// bytes of each file tell which one ended up under which name.
class PiecesAEnvoyerTest : public EnvironnementTest {
 protected:
  static void Creer(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
  }
  // A file that cannot be opened reads as empty, which fails the comparisons below because every
  // expected content has bytes.
  static QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(PiecesAEnvoyerTest, UnNomDejaPrisPrendUnNumero) {
  const QString depot = Dossier(QStringLiteral("PjToSend"));
  const QString pieces = Racine() + QStringLiteral("/PjMail");
  ASSERT_TRUE(QDir().mkpath(pieces));
  Creer(pieces + QStringLiteral("/Devis.pdf"), "déjà joint");
  // With both Devis.pdf and Devis (2).pdf taken, the first free number for the new file is 3.
  Creer(pieces + QStringLiteral("/Devis (2).pdf"), "déjà joint aussi");
  Creer(depot + QStringLiteral("/Devis.pdf"), "nouveau");
  Creer(depot + QStringLiteral("/.pdf"), "sans nom");
  Creer(depot + QStringLiteral("/Lettre d'Hélène"), "sans extension");

  const QStringList deplaces = PiecesAEnvoyer::Deplacer(depot, pieces);

  EXPECT_EQ(deplaces.size(), 3);
  // QDir::Hidden is needed for .pdf, which counts as hidden on Unix and would otherwise be missed
  // if left behind.
  EXPECT_TRUE(QDir(depot).entryList(QDir::Files | QDir::Hidden).isEmpty());
  EXPECT_EQ(Lire(pieces + QStringLiteral("/Devis.pdf")), QByteArray("déjà joint"));
  EXPECT_EQ(Lire(pieces + QStringLiteral("/Devis (3).pdf")), QByteArray("nouveau"));
  EXPECT_EQ(Lire(pieces + QStringLiteral("/.pdf")), QByteArray("sans nom"));
  EXPECT_EQ(Lire(pieces + QStringLiteral("/Lettre d'Hélène")), QByteArray("sans extension"));
}

TEST_F(PiecesAEnvoyerTest, UnFichierQuiNePeutBougerNeRetientPasLaBoucle) {
  const QString depot = Dossier(QStringLiteral("PjToSend"));
  Creer(depot + QStringLiteral("/a.pdf"), "a");
  // The attachment folder is a file: nothing can go there, and the loop ends.
  Creer(Racine() + QStringLiteral("/PjMail"), "un fichier");
  EXPECT_TRUE(PiecesAEnvoyer::Deplacer(depot, Racine() + QStringLiteral("/PjMail")).isEmpty());
  EXPECT_TRUE(QFile::exists(depot + QStringLiteral("/a.pdf")));
  EXPECT_TRUE(PiecesAEnvoyer::Deplacer(Racine() + QStringLiteral("/absent"), Dossier(QStringLiteral("x"))).isEmpty());
}

}  // namespace
