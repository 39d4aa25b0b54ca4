/*
 * Checks the reading, writing, copying and naming of files on a real temporary folder. Expected
 * bytes are compared through LireOctets and EcrireOctets, so the functions under test are not
 * judged only by each other. Text is written as UTF-8 with CR LF ends, while the readers also
 * accept the Windows code page. The last tests cover the list caches, whose place depends on the
 * global Principale::Chemin, so it must be set before a cache is named or emptied.
 */
#include "commun/EnvironnementTest.h"
#include "Octets.h"
#include "core/Chemins.h"
#include "core/Fichiers.h"
#include "core/Principale.h"

#include <QFileInfo>
#include <QRandomGenerator>

using namespace Fichiers;

namespace {

class FichiersTest : public EnvironnementTest {
 protected:
  // Asking for the private folder also creates it, so a path from Chemin can be written to at
  // once.
  QString Temp() { return Chemins::DossierTemporairePrive(); }
  QString Chemin(const QString& nom) { return Temp() + u'/' + nom; }
};

// The array starts uninitialised because the loop fills each byte; the bound of 256 is excluded,
// giving 0 to 255.
QByteArray OctetsAuHasard(qsizetype taille) {
  QByteArray octets(taille, Qt::Uninitialized);
  for (char& o : octets) o = static_cast<char>(QRandomGenerator::global()->bounded(256));
  return octets;
}

}  // namespace

TEST_F(FichiersTest, EcrireFichierSelonLeMode) {
  struct Cas {
    const char* avant;  // nullptr: no file
    int mode;
    QByteArray apres;
  };
  // Mode 1 appends, while 0 and 2 replace the whole content, even when the old text was longer.
  // All three create a missing file, and a CR LF is added after the text.
  const Cas cas[] = {
      {nullptr, 1, "neuf\r\n"},
      {"un\r\n", 1, "un\r\nneuf\r\n"},
      {"un texte bien plus long\r\n", 2, "neuf\r\n"},
      {"un texte bien plus long\r\n", 0, "neuf\r\n"},
      {nullptr, 0, "neuf\r\n"},
  };
  for (const Cas& c : cas) {
    const QString fichier = Chemin(QStringLiteral("ecrit.txt"));
    // The cases share one name, so the file of the case before must go for "no file" to be true.
    QFile::remove(fichier);
    if (c.avant) EcrireOctets(fichier, c.avant);
    EXPECT_TRUE(EcrireFichier(fichier, QStringLiteral("neuf"), c.mode));
    EXPECT_EQ(LireOctets(fichier), c.apres) << "mode " << c.mode << (c.avant ? " sur un fichier" : " sans fichier");
  }
}

// Our own files keep every character: what is written reads back the same,
// whichever of the two writers wrote it and whichever reader reads it.
TEST_F(FichiersTest, NosFichiersGardentChaqueCaractere) {
  const QString texte = QStringLiteral("Café Nguyễn – Łódź, Güneş ☕\r\nSociété « Dupré » œ Œ ñ ß € 😀");
  const QString fichier = Chemin(QStringLiteral("etat.txt"));
  for (int ecrivain = 0; ecrivain < 2; ++ecrivain) {
    SCOPED_TRACE(ecrivain == 0 ? "EcrireFichier" : "RemplacerTexte");
    ASSERT_TRUE(ecrivain == 0 ? EcrireFichier(fichier, texte, 0) : RemplacerTexte(fichier, texte));
    // The two readers differ at the end of the file: LireFichier drops the last CR LF and
    // LireContenu keeps it.
    EXPECT_EQ(LireOctets(fichier), texte.toUtf8() + "\r\n");
    EXPECT_EQ(LireFichier(fichier).toStdString(), texte.toStdString());
    EXPECT_EQ(LireContenu(fichier).value_or(QString()).toStdString(), QString(texte + QStringLiteral("\r\n")).toStdString());
  }
}

// Files written before, in the Windows code page, still read; so does a file
// to which workstations of both kinds appended lines, and one with a mark.
TEST_F(FichiersTest, LesFichiersDAvantSeLisentEncore) {
  struct Cas {
    const char* nom;
    QByteArray octets;
    const char* texte;  // UTF-8
  };
  // The last case has the Windows code page on its first line and UTF-8 on its second, so a single
  // choice for the whole file would spoil one of them. The mark at the start must not come back as
  // a character. Literals are split after some escapes because a following a or d would be read as
  // another hexadecimal digit.
  const Cas cas[] = {
      {"Windows", QByteArray("Soci\xE9t\xE9\r\n5 \x80 \x9C\xE7\r\n"), "Société\r\n5 € œç"},
      {"UTF-8", QByteArray("Soci\xC3\xA9t\xC3\xA9\r\n"), "Société"},
      {"marque", QByteArray("\xEF\xBB\xBF" "Caf\xC3\xA9\r\n"), "Café"},
      {"mêlé", QByteArray("L\xE9" "a\r\nL\xC3\xA9" "a \xE2\x80\x93 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n"), "Léa\r\nLéa – Łódź"},
  };
  const QString fichier = Chemin(QStringLiteral("ancien.txt"));
  for (const Cas& c : cas) {
    EcrireOctets(fichier, c.octets);
    EXPECT_EQ(LireFichier(fichier).toStdString(), std::string(c.texte)) << c.nom;
  }
  // A line appended to a file from before keeps both.
  EcrireOctets(fichier, QByteArray("D\xE9j\xE0 l\xE0\r\n"));
  // Mode 1 adds the UTF-8 line after bytes that are in the Windows code page.
  ASSERT_TRUE(EcrireFichier(fichier, QStringLiteral("Nguyễn"), 1));
  EXPECT_EQ(LireFichier(fichier).toStdString(), std::string("Déjà là\r\nNguyễn"));
}

// A page of ours tells a browser it is UTF-8 whatever it declares.
TEST_F(FichiersTest, UnePageCommenceParLaMarqueUtf8) {
  const QString page = Chemin(QStringLiteral("page.html"));
  const QString html = QStringLiteral("<html><head><meta charset=\"iso-8859-1\"></head><body>Łódź</body></html>");
  ASSERT_TRUE(RemplacerTexte(page, html));
  // The HTML keeps its own charset declaration unchanged; only the three bytes of the mark are put
  // before it. The plain etat.txt above gets no mark.
  EXPECT_EQ(LireOctets(page), QByteArray("\xEF\xBB\xBF") + html.toUtf8() + "\r\n");
  EXPECT_EQ(LireFichier(page), html);
  ASSERT_TRUE(EcrireFichier(page, html, 0));
  ASSERT_TRUE(EcrireFichier(page, QStringLiteral("fin"), 1));
  // Appending must not write a second mark, which would land in the middle of the page.
  EXPECT_EQ(LireOctets(page), QByteArray("\xEF\xBB\xBF") + html.toUtf8() + "\r\nfin\r\n");
}

TEST_F(FichiersTest, EcrireFichierDansUnDossierAbsentEchoue) {
  // Even the appending mode, which creates a missing file, must not create the folder above it.
  EXPECT_FALSE(EcrireFichier(Chemin(QStringLiteral("absent/f.txt")), QStringLiteral("x"), 1));
  EXPECT_FALSE(QFileInfo::exists(Chemin(QStringLiteral("absent"))));
}

TEST_F(FichiersTest, LireFichierDecoupeLesLignes) {
  struct Cas {
    QByteArray octets;
    QString texte;
  };
  // Lines are split, then joined with CR LF and no end after the last. "a\r\nb\r\n\r\n" is the
  // three lines a, b and an empty one, hence "a\r\nb\r\n"; a lone "\r\n" is one empty line and
  // gives the same text as an empty file.
  const Cas cas[] = {
      {"a\r\nb\r\n", QStringLiteral("a\r\nb")},
      {"a\r\nb", QStringLiteral("a\r\nb")},
      {"a\nb", QStringLiteral("a\nb")},               // a lone LF stays inside the line
      {"a\rb\r", QStringLiteral("a\r\nb")},           // a lone CR ends a line
      {"a\r\nb\r\n\r\n", QStringLiteral("a\r\nb\r\n")},  // an empty last line
      {"\r\n", QString()},
      {"", QString()},
      {"Soci\xE9t\xE9", QStringLiteral("Société")},
  };
  const QString fichier = Chemin(QStringLiteral("lu.txt"));
  for (const Cas& c : cas) {
    EcrireOctets(fichier, c.octets);
    // Percent encoding makes the CR and LF of the failing case readable in the message.
    EXPECT_EQ(LireFichier(fichier), c.texte) << c.octets.toPercentEncoding().constData();
  }
}

TEST_F(FichiersTest, LireFichierSansFichierDonneUnTexteVide) {
  EXPECT_EQ(LireFichier(QString()), QString());
  EXPECT_EQ(LireFichier(Chemin(QStringLiteral("absent.txt"))), QString());
  EXPECT_EQ(LireFichier(Chemin(QStringLiteral("absent/absent.txt"))), QString());
}

TEST_F(FichiersTest, LireContenuSArreteADeuxCentMilleOctets) {
  const QString fichier = Chemin(QStringLiteral("gros.txt"));
  for (const qsizetype taille : {qsizetype(200000), qsizetype(200001)}) {
    // The é is the last byte. With 200000 bytes it is just inside the limit; with 200001 it is the
    // one byte cut off. In the Windows code page a byte is one character, so both results are
    // 200000 long.
    EcrireOctets(fichier, QByteArray(taille - 1, 'x') + '\xE9');
    const auto contenu = LireContenu(fichier);
    ASSERT_TRUE(contenu.has_value());
    EXPECT_EQ(contenu->size(), 200000);
    EXPECT_EQ(contenu->endsWith(u'é'), taille == 200000);
  }
}

TEST_F(FichiersTest, LireContenuGardeLesFinsDeLigne) {
  const QString fichier = Chemin(QStringLiteral("lignes.txt"));
  EcrireOctets(fichier, "a\r\nb\nc\r");
  EXPECT_EQ(LireContenu(fichier), QStringLiteral("a\r\nb\nc\r"));
  EcrireOctets(fichier, "");
  // An empty file must give an empty text and not nullopt, since an optional without a value does
  // not equal QString().
  EXPECT_EQ(LireContenu(fichier), QString());
}

TEST_F(FichiersTest, LireContenuDUnFichierAbsent) {
  // A missing file in an existing folder reads as empty text and is not created by the reading.
  // Only the missing folder gives nullopt, so callers can tell the two apart.
  EXPECT_EQ(LireContenu(Chemin(QStringLiteral("absent.txt"))), QString());
  EXPECT_FALSE(QFileInfo::exists(Chemin(QStringLiteral("absent.txt"))));
  EXPECT_EQ(LireContenu(Chemin(QStringLiteral("absent/absent.txt"))), std::nullopt);
}

TEST_F(FichiersTest, CopierFichierCopieExactementLaSource) {
  const QString source = Chemin(QStringLiteral("source.bin"));
  const QString destination = Chemin(QStringLiteral("copie.bin"));
  // The sizes cover nothing, one byte, exactly 8192, one byte more, and several times that with a
  // remainder, where a copy made in pieces could lose or repeat its end.
  for (const qsizetype taille : {0, 1, 8192, 8193, 3 * 8192 + 100}) {
    const QByteArray octets = OctetsAuHasard(taille);
    EcrireOctets(source, octets);
    // At 40000 bytes the old destination exceeds the largest source, 3 * 8192 + 100 = 24676, so a
    // copy that did not truncate would leave a tail.
    EcrireOctets(destination, OctetsAuHasard(40000));  // longer than every source
    EXPECT_TRUE(CopierFichier(source, destination));
    EXPECT_EQ(LireOctets(destination), octets) << taille << " octets";
  }
}

TEST_F(FichiersTest, CopierFichierSansSourceNeFaitRien) {
  const QString destination = Chemin(QStringLiteral("copie.bin"));
  EXPECT_FALSE(CopierFichier(Chemin(QStringLiteral("absent.bin")), destination));
  // The missing source must be noticed before the destination is opened for writing, or an empty
  // file would remain.
  EXPECT_FALSE(QFileInfo::exists(destination));
}

TEST_F(FichiersTest, FichierTempDonneLePremierNomLibre) {
  const auto premier = FichierTemp(QStringLiteral("doc"));
  ASSERT_TRUE(premier.has_value());
  EXPECT_EQ(premier->dossier, Temp() + u'/');
  EXPECT_EQ(premier->nom, QStringLiteral("tmp0.doc"));
  // The extension is accepted with or without its dot. The name is still tmp0 because FichierTemp
  // creates no file: it reserves nothing, and two calls give the same name until the caller writes
  // the file.
  EXPECT_EQ(FichierTemp(QStringLiteral(".doc"))->nom, QStringLiteral("tmp0.doc"));
  EXPECT_FALSE(QFileInfo::exists(premier->Chemin()));

  EcrireOctets(premier->Chemin(), "");
  EcrireOctets(Chemin(QStringLiteral("tmp2.doc")), "");
  EcrireOctets(Chemin(QStringLiteral("tmp1.xls")), "");
  // With tmp0.doc and tmp2.doc taken, the gap at 1 is used. The existing tmp1.xls does not block
  // it, as numbers are looked up per extension.
  EXPECT_EQ(FichierTemp(QStringLiteral("doc"))->nom, QStringLiteral("tmp1.doc"));
}

TEST_F(FichiersTest, FichierCacheListeSelonLeModeEtLesSousCategories) {
  Principale::Chemin = Dossier(QStringLiteral("base"));
  const QString pj = Principale::Chemin + QStringLiteral("/PJ/");
  EXPECT_EQ(FichierCacheListe(0), pj + QStringLiteral("Cache- 0.txt"));
  EXPECT_EQ(FichierCacheListe(1), pj + QStringLiteral("Cache- 1.txt"));
  // The sub-category setting changes the name for mode 1, but mode 4 keeps its own.
  Principale::Perso.DefinirCoche(QStringLiteral("SousCat"), 1);
  EXPECT_EQ(FichierCacheListe(1), pj + QStringLiteral("Cache- 1SC.txt"));
  EXPECT_EQ(FichierCacheListe(4), pj + QStringLiteral("Cache- 4.txt"));
}

TEST_F(FichiersTest, ViderCacheSupprimeLesSixCachesDeLaListe) {
  Principale::Chemin = Dossier(QStringLiteral("base"));
  const QString pj = Dossier(QStringLiteral("base/PJ")) + u'/';
  const QStringList caches = {QStringLiteral("Cache- 0.txt"), QStringLiteral("Cache- 1.txt"),
                              QStringLiteral("Cache- 1SC.txt"), QStringLiteral("Cache- 2.txt"),
                              QStringLiteral("Cache- 3.txt"), QStringLiteral("Cache- 4.txt")};
  // These names resemble the caches or share their folder and must survive, so emptying cannot
  // simply delete everything that starts with "Cache-".
  const QStringList autres = {QStringLiteral("Cache-recurrents.txt"), QStringLiteral("Cache- 5.txt"),
                              QStringLiteral("Log.txt")};
  for (const QString& nom : caches + autres) EcrireOctets(pj + nom, "x");

  ViderCache();
  for (const QString& nom : caches) EXPECT_FALSE(QFileInfo::exists(pj + nom)) << qPrintable(nom);
  for (const QString& nom : autres) EXPECT_TRUE(QFileInfo::exists(pj + nom)) << qPrintable(nom);

  ViderCache();  // none left: nothing to do, nothing reported
  EXPECT_TRUE(reponses->Questions().isEmpty());
}
