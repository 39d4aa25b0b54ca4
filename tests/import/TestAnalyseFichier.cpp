// The analysis of a file named for import, on small files written by the
// test: the preview and its line ends, the encoding, the separator, the
// header line, the recognition and its completion, the grid and the mapping
// list.

#include "core/Ansi.h"
#include "import/AnalyseFichier.h"
#include "import/EtatReprise.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Reprise::EtatReprise;

// Tests of the file analysis, on files written into a temporary folder that disappears with each
// test. An EtatReprise carries both the user's settings and the result, so a test can pass the
// state of one analysis on to the next.
class AnalyseTest : public ::testing::Test {
 protected:
  QTemporaryDir dossier;

  // Writes the bytes as they are, creating the folders of the path when needed. The file is closed
  // when the function returns, so the path can be read at once.
  QString Ecrire(const QString& relatif, const QByteArray& octets) {
    const QString chemin = dossier.filePath(relatif);
    QDir().mkpath(QFileInfo(chemin).path());
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
    return chemin;
  }
  // Text goes to disk in Windows-1252 and not in UTF-8; a test that needs another encoding passes
  // bytes.
  QString Ecrire(const QString& relatif, const QString& texte) { return Ecrire(relatif, Ansi::Encoder(texte)); }
  static QByteArray Lire(const QString& chemin) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<illisible>");
  }
  // An empty message means success. The state is taken by value, so the caller's copy keeps its
  // settings and the updated one is returned.
  static EtatReprise Analyser(const QString& chemin, EtatReprise etat = {}) {
    etat.Fic = chemin;
    EXPECT_EQ(Reprise::AnalyseFichier().Analyser(etat), QString()) << chemin.toStdString();
    return etat;
  }
  // The last line gets its CR LF too, so the file has as many CRs as lines, a number that counts
  // in the choice of the separator.
  static QString Lignes(const QStringList& lignes) { return lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }
};

}  // namespace

TEST_F(AnalyseTest, LEnteteLeSeparateurEtLeNombreDeColonnes) {
  struct Cas {
    const char* nom;
    QString texte;
    const char* entete;
    const char* separateur;
    const char* sepCols;  // SepCols starts as "?"
    const char* nbCols;
  };
  // The separator is the most frequent candidate, CR included. Three lines of "Nom;Prénom" give 3
  // semicolons against 3 CRs: a tie, so ";" is kept by default and SepCols stays "?". With a third
  // column it is 6 against 3, and Point-Virgule is named. NbCols is the index of the last column,
  // 2 for three columns. The header is recognised from three keywords on.
  const Cas cas[] = {
      // NOM is found inside PRENOM too but counts once: 2 keywords.
      {"Nom;Prénom", Lignes({QStringLiteral("Nom;Prénom"), QStringLiteral("Dupont;Paul"), QStringLiteral("Roy;Léa")}),
       "Non", ";", "?", "1"},
      {"Nom;Prénom;Email",
       Lignes({QStringLiteral("Nom;Prénom;Email"), QStringLiteral("Dupont;Paul;p@a.fr"), QStringLiteral("Roy;Léa;l@a.fr")}),
       "Oui", ";", "Point-Virgule", "2"},
      // As many semicolons as CRs: no count is the greatest.
      {"égalité", Lignes({QStringLiteral("Nom;Ville"), QStringLiteral("Roy;Lyon")}), "Non", ";", "?", "1"},
      {"virgules", Lignes({QStringLiteral("Nom,Prénom,Email,Ville"), QStringLiteral("Roy,Léa,l@a.fr,Lyon")}), "Oui",
       ",", "Virgule", "3"},
      {"tabulations", Lignes({QStringLiteral("Nom\tPrénom\tEmail"), QStringLiteral("Roy\tLéa\tl@a.fr")}), "Oui", "\t",
       "Tabulation", "2"},
      {"une colonne", Lignes({QStringLiteral("Nom"), QStringLiteral("Roy"), QStringLiteral("Dupont")}), "Non", "\r\n",
       "RC", "0"},
  };
  for (const Cas& c : cas) {
    EtatReprise depart;
    depart.SepCols = QStringLiteral("?");
    const EtatReprise etat = Analyser(Ecrire(QStringLiteral("cas.csv"), c.texte), depart);
    EXPECT_EQ(etat.EnteteCols, QLatin1String(c.entete)) << c.nom;
    EXPECT_EQ(etat.Separateur, QLatin1String(c.separateur)) << c.nom;
    EXPECT_EQ(etat.SepCols, QLatin1String(c.sepCols)) << c.nom;
    EXPECT_EQ(etat.NbCols, QLatin1String(c.nbCols)) << c.nom;
    // The three flags come out cleared from an analysis, whatever the case.
    EXPECT_FALSE(etat.SeparateurModifie || etat.NbColsModifie || etat.EnteteModifiee) << c.nom;
  }
}

TEST_F(AnalyseTest, LesChoixDeLUtilisateurSontGardes) {
  EtatReprise depart;
  // The flags mark values chosen by the user. The file itself argues for ";", three columns and a
  // header, so keeping ",", 1 and Non shows that no detection replaced them.
  depart.SeparateurModifie = depart.NbColsModifie = depart.EnteteModifiee = true;
  depart.Separateur = QStringLiteral(",");
  depart.NbCols = QStringLiteral("1");
  depart.EnteteCols = QStringLiteral("Non");
  const EtatReprise etat =
      Analyser(Ecrire(QStringLiteral("choix.csv"), Lignes({QStringLiteral("Nom;Prénom;Email"), QStringLiteral("a,b;c;d")})),
               depart);
  EXPECT_EQ(etat.Separateur, QStringLiteral(","));
  EXPECT_EQ(etat.NbCols, QStringLiteral("1"));
  EXPECT_EQ(etat.EnteteCols, QStringLiteral("Non"));
  // With the header refused, the column is named by its index instead of by the first line.
  EXPECT_EQ(etat.Mappage.at(1), QStringLiteral("Colonne 1").leftJustified(28));
  // The flags protect the choices for one analysis and are then lowered; a caller who wants them
  // kept at the next one has to raise them again.
  EXPECT_FALSE(etat.SeparateurModifie || etat.NbColsModifie || etat.EnteteModifiee);
}

TEST_F(AnalyseTest, LApercuJointLesGuillemetsOuvertsJusquaOnze) {
  struct Cas {
    const char* nom;
    QByteArray octets;
    QString apercu;
  };
  const QByteArray onze(11, '"');
  const QByteArray neuf(9, '"');
  // A line with an open quote is joined to the next and the line break between them disappears, so
  // "un" and "deux" become "undeux". Nine quotes leave the line open until the tenth, found after
  // "c"; eleven close it although the number is odd, which stops a stray run of quotes from
  // swallowing the file. Line ends come out as CR LF, one being added after a last line that has
  // none, but an empty file gives an empty text.
  const Cas cas[] = {
      {"saut de ligne entre guillemets", "Nom;Note\r\nRoy;\"un\r\ndeux\"\r\nDupont;ok\r\n",
       QStringLiteral("Nom;Note\r\nRoy;\"undeux\"\r\nDupont;ok\r\n")},
      {"onze guillemets ferment", "a;" + onze + "\r\nb\r\n", QStringLiteral("a;") + QString(onze) + QStringLiteral("\r\nb\r\n")},
      {"neuf guillemets attendent le dixième", "a;" + neuf + "\r\nb\r\nc\"\r\nd\r\n",
       QStringLiteral("a;") + QString(neuf) + QStringLiteral("bc\"\r\nd\r\n")},
      {"CR seul", "a;b\rc;d\r", QStringLiteral("a;b\r\nc;d\r\n")},
      {"LF seul", "a;b\nc;d\n", QStringLiteral("a;b\r\nc;d\r\n")},
      {"mélange", "a;b\nc;d\r\ne;f\rg;h", QStringLiteral("a;b\r\nc;d\r\ne;f\r\ng;h\r\n")},
      {"LF entre guillemets", "Nom;Note\nRoy;\"un\ndeux\"\nDupont;ok\n",
       QStringLiteral("Nom;Note\r\nRoy;\"undeux\"\r\nDupont;ok\r\n")},
      {"sans fin de ligne", "a;b", QStringLiteral("a;b\r\n")},
      {"CP1252", "Soci\xe9t\xe9;\x80\r\n", QStringLiteral("Société;€\r\n")},
      {"vide", "", QString()},
  };
  for (const Cas& c : cas) {
    const auto apercu =
        Reprise::ApercuFichier(Ecrire(QStringLiteral("apercu.csv"), c.octets), Reprise::Encodage::Windows1252);
    // Stops before the preview is read when the file could not be opened.
    ASSERT_TRUE(apercu) << c.nom;
    EXPECT_EQ(apercu->texte, c.apercu) << c.nom;
  }
}

TEST_F(AnalyseTest, LApercuSArreteApresVingtSeptLignes) {
  QString texte;
  for (int i = 0; i < 40; ++i) texte += QStringLiteral("l%1;x\r\n").arg(i);
  const auto apercu = Reprise::ApercuFichier(Ecrire(QStringLiteral("long.csv"), texte), Reprise::Encodage::Utf8);
  ASSERT_TRUE(apercu);
  // The 27 lines are l0 to l26, out of the 40 written.
  EXPECT_EQ(apercu->texte.count(QStringLiteral("\r\n")), 27);
  EXPECT_TRUE(apercu->texte.endsWith(QStringLiteral("l26;x\r\n")));
}

TEST_F(AnalyseTest, LesFinsDeLigneSeLisentToutesSansCopieNiLimiteDeLongueur) {
  // Small and large files, LF, CR and CR LF, a header of 10,000 columns
  // whose line passes 5000 characters: the same columns, no file written.
  auto fichier = [](int colonnes, int lignes, const char* fin) {
    QByteArray octets;
    for (int l = 0; l <= lignes; ++l) {
      for (int c = 0; c < colonnes; ++c) {
        if (c) octets += ';';
        QByteArray cellule;
        // The first three names are known keywords, enough for the header to be recognised; the
        // others, C3 and up, mean nothing to the analysis.
        if (l == 0) cellule = c == 0 ? QByteArray("Nom") : c == 1 ? QByteArray("Prénom") : c == 2 ? QByteArray("Email")
                                                                                          : QByteArray("C") + QByteArray::number(c);
        else if (c == 2) cellule = "p" + QByteArray::number(l) + "@acme.fr";
        else cellule = "v" + QByteArray::number(l);
        octets += cellule;
      }
      octets += fin;
    }
    return octets;
  };
  struct Cas {
    const char* nom;
    int colonnes, lignes;
    const char* fin;
  };
  const Cas cas[] = {{"petit LF", 8, 3, "\n"},         {"grand LF", 8, 400, "\n"}, {"petit CR", 8, 3, "\r"},
                     {"CR LF", 8, 400, "\r\n"},        {"10 000 colonnes CR LF", 10000, 3, "\r\n"},
                     {"10 000 colonnes LF", 10000, 3, "\n"}};
  for (const Cas& c : cas) {
    // The file has a folder of its own, so that the listing below can prove that no converted copy
    // was left beside it.
    const QString source = Ecrire(QStringLiteral("lignes/liste.csv"), fichier(c.colonnes, c.lignes, c.fin));
    const EtatReprise etat = Analyser(source);
    EXPECT_EQ(etat.Fic, source) << c.nom;
    EXPECT_EQ(etat.NbCols, QString::number(c.colonnes - 1)) << c.nom;
    EXPECT_EQ(etat.EnteteCols, QStringLiteral("Oui")) << c.nom;
    EXPECT_EQ(etat.ChampColonne[2], QStringLiteral("EMAIL")) << c.nom;
    // The category comes from the name of the file, liste.csv, in capitals.
    EXPECT_EQ(etat.Categorie, QStringLiteral("LISTE")) << c.nom;
    EXPECT_EQ(QDir(dossier.filePath(QStringLiteral("lignes"))).entryList(QDir::Files), QStringList{QStringLiteral("liste.csv")})
        << c.nom;
  }
}

TEST_F(AnalyseTest, LEncodageEstLuDansLeFichierEtLeChoixDeLUtilisateurGarde) {
  const QByteArray utf8 = "Raison sociale;Nom;Pr\xc3\xa9nom\nGarage M\xc3\xbcller;Lef\xc3\xa8vre;H\xc3\xa9l\xc3\xa8ne\n";
  struct Cas {
    const char* nom;
    QByteArray octets;
    Reprise::Encodage encodage;
  };
  // The same text in three forms. The third is the UTF-8 text encoded again in Windows-1252, whose
  // accented bytes do not form valid UTF-8.
  const Cas cas[] = {{"UTF-8 avec BOM", "\xEF\xBB\xBF" + utf8, Reprise::Encodage::Utf8},
                     {"UTF-8", utf8, Reprise::Encodage::Utf8},
                     {"Windows-1252", Ansi::Encoder(QString::fromUtf8(utf8)), Reprise::Encodage::Windows1252}};
  for (const Cas& c : cas) {
    const QString source = Ecrire(QStringLiteral("encodage.csv"), c.octets);
    EXPECT_EQ(Reprise::DetecterEncodage(source), c.encodage) << c.nom;
    EtatReprise etat = Analyser(source);
    EXPECT_EQ(etat.EncodageFic, c.encodage) << c.nom;
    // The byte order mark must not remain in front of the first name, which would then match no
    // keyword.
    EXPECT_EQ(etat.PremiereLigne, QStringLiteral("Raison sociale;Nom;Prénom")) << c.nom;
    EXPECT_TRUE(etat.Previsu.contains(QStringLiteral("Lefèvre"))) << c.nom;
    // The user's choice holds for that file, through a new analysis too.
    etat.EncodageFic = Reprise::Encodage::Windows1252;
    // Unlike the flags for separator, columns and header, this one still protects the choice at a
    // second analysis.
    etat.EncodageModifie = true;
    etat = Analyser(source, etat);
    etat = Analyser(source, etat);
    EXPECT_EQ(etat.EncodageFic, Reprise::Encodage::Windows1252) << c.nom;
  }
  // A UTF-8 sequence cut by the end of the first megabyte is still UTF-8.
  QByteArray long_(1024 * 1024 - 1, 'a');
  // The filler is one byte short of a megabyte, so the first byte of "é" is the last of that
  // megabyte and the second falls beyond it.
  long_ += "\xc3\xa9;b\n";
  EXPECT_EQ(Reprise::DetecterEncodage(Ecrire(QStringLiteral("coupe.csv"), long_)), Reprise::Encodage::Utf8);
}

TEST_F(AnalyseTest, UnFichierNiTexteNiClasseurEstRefuseEnFrancais) {
  QByteArray octets;
  // A fixed seed gives the same bytes at each run, so a failure can be reproduced. The
  // multiplication wraps at 32 bits, and the top byte is the one kept.
  quint32 graine = 12345;
  for (int i = 0; i < 300 * 1024; ++i) {
    graine = graine * 1103515245u + 12345u;
    octets += static_cast<char>(graine >> 24);
  }
  EtatReprise etat;
  etat.Fic = Ecrire(QStringLiteral("aleatoire.csv"), octets);
  // A known value, to check that the refusal leaves the state's preview as it was.
  etat.Previsu = QStringLiteral("avant");
  EXPECT_EQ(Reprise::AnalyseFichier().Analyser(etat), Reprise::MessageFichierNonTexte(etat.Fic));
  EXPECT_EQ(etat.Previsu, QStringLiteral("avant"));
}

TEST_F(AnalyseTest, LesClasseursSeReconnaissentASonExtensionOuASaSignature) {
  struct Cas {
    const char* nom;
    QByteArray octets;
    bool classeur;
  };
  // The last extension decides, in capitals or not: LISTE.XLS is a workbook even with text inside,
  // and liste.xls.csv is not. Under another extension the first bytes decide, either those of a
  // ZIP archive or those of an OLE file.
  const Cas cas[] = {{"liste.ods", "x", true},          {"LISTE.XLS", "Nom;Prénom", true},
                     {"liste.xlsx", "x", true},         {"liste.Xlsm", "x", true},
                     {"liste.csv", "Nom;Prénom", false}, {"liste.xls.csv", "Nom;Prénom", false},
                     {"zip.csv", "PK\x03\x04\x14\x00", true}, {"ole.txt", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", true}};
  for (const Cas& c : cas)
    EXPECT_EQ(Reprise::EstClasseur(Ecrire(QString::fromUtf8(c.nom), c.octets)), c.classeur) << c.nom;
}

TEST_F(AnalyseTest, UnClasseurGardeLePointVirgule) {
  // The workbook reader builds its preview with ";", commas in the cells.
  EtatReprise etat;
  // The extension is enough for the file to be taken as a workbook; its content is never opened
  // here, since the reader is replaced below.
  etat.Fic = Ecrire(QStringLiteral("ventes.xlsx"), QByteArray("PK"));
  etat.SepCols = QStringLiteral("?");
  etat.LigneEnteteExcel = 4;
  // The reader passed in fills the preview and returns an empty message for success. Its text
  // holds 4 commas against 3 semicolons and 3 CRs, so counting would have chosen the comma and cut
  // "A, B et C" in pieces.
  Reprise::AnalyseFichier([](EtatReprise& e) {
    e.Previsu = QStringLiteral("Société;Ville\r\nA, B et C;Lyon, 3e\r\nD, E;Nice, Var\r\n");
    return QString();
  }).Analyser(etat);
  EXPECT_EQ(etat.Separateur, QStringLiteral(";"));
  // Still "?", because no separator was detected for a workbook.
  EXPECT_EQ(etat.SepCols, QStringLiteral("?"));
  EXPECT_EQ(etat.LigneEnteteExcel, 0);
  EXPECT_FALSE(etat.ReglagesTexte);
  EXPECT_EQ(etat.ChampColonne[0], QStringLiteral("RAISONSOCIALE"));
  EXPECT_EQ(etat.ChampColonne[1], QStringLiteral("VILLE"));
  // The preview is rewritten with one "field = value" line per column, where a text file gets a
  // grid.
  EXPECT_TRUE(etat.Previsu.startsWith(QStringLiteral("RAISONSOCIALE = Société\r\n")));
}

TEST_F(AnalyseTest, LesQuatreChampsFinanceUneSeuleFois) {
  const QString fichier = Ecrire(QStringLiteral("ventes.csv"),
                                 Lignes({QStringLiteral("Date;Article;Total TTC"), QStringLiteral("01/02/2024;Vis;12,5")}));
  EtatReprise etat;
  // The list already holds a field and an empty entry, and both must stay in place ahead of the
  // additions.
  etat.ListeChamps = {QStringLiteral("RaisonSociale"), QString()};
  etat = Analyser(fichier, etat);
  // The second analysis starts from a state that already has the four finance fields and must not
  // add them again.
  etat = Analyser(fichier, etat);
  EXPECT_TRUE(etat.FichierFinance);
  EXPECT_EQ(etat.ListeChamps, (QStringList{QStringLiteral("RaisonSociale"), QString(), QStringLiteral("Article"),
                                           QStringLiteral("TypeDocument"), QStringLiteral("TotalTTC"),
                                           QStringLiteral("DateFinance")}));
}

TEST_F(AnalyseTest, LaReconnaissanceEstCompleteeParLesColonnesVoisines) {
  struct Cas {
    const char* nom;
    QString entete;
    QStringList champs;
  };
  // Unknown names are understood from their neighbours: before a first name comes the name, after
  // a postcode the town, before an address the company. A second company column gets no field, and
  // a second telephone beside the first becomes FAX. The last "Zorglub" of the second case has no
  // such neighbour left and stays without a field.
  const Cas cas[] = {
      {"deux raisons sociales, deux téléphones côte à côte", QStringLiteral("Société;Raison sociale;Téléphone;Tel"),
       {QStringLiteral("RAISONSOCIALE"), QString(), QStringLiteral("TELEPHONE"), QStringLiteral("FAX")}},
      {"un nom avant le prénom", QStringLiteral("Zorglub;Prénom;Zorglub"),
       {QStringLiteral("NOM"), QStringLiteral("PRENOM"), QString()}},
      {"la ville après le code postal", QStringLiteral("CP;Zorglub"), {QStringLiteral("CP"), QStringLiteral("VILLE")}},
      {"la société avant l'adresse", QStringLiteral("Zorglub;Adresse"),
       {QStringLiteral("RAISONSOCIALE"), QStringLiteral("ADRESSE1")}},
  };
  for (const Cas& c : cas) {
    const EtatReprise etat = Analyser(Ecrire(QStringLiteral("voisins.csv"), Lignes({c.entete, c.entete})));
    for (qsizetype i = 0; i < c.champs.size(); ++i) EXPECT_EQ(etat.ChampColonne[i], c.champs.at(i)) << c.nom << " " << i;
  }
  const EtatReprise etat = Analyser(Ecrire(QStringLiteral("soc.csv"), Lignes({cas[0].entete, QStringLiteral("a;b;c;d")})));
  // Of the two company columns the first one is kept.
  EXPECT_EQ(etat.Colonne("RAISONSOCIALE"), 0);
  const EtatReprise noms = Analyser(Ecrire(QStringLiteral("noms.csv"), Lignes({cas[1].entete, QStringLiteral("a;b;c")})));
  EXPECT_EQ(noms.Colonne("NOM"), 0);
  EXPECT_EQ(noms.ColonneNomContact, 0);
  // No company-name column and no e-mail: the contact's name stands for it.
  EXPECT_EQ(noms.Colonne("RAISONSOCIALE"), 0);
}

TEST_F(AnalyseTest, UneNouvelleAnalyseRepartDUneTableVide) {
  // This first file fills the category, town and function columns, so that anything left over
  // would show in the second analysis.
  EtatReprise etat = Analyser(Ecrire(QStringLiteral("premier.csv"),
                                     Lignes({QStringLiteral("Email;Catégorie;Ville;Fonction"), QStringLiteral("a@b.fr;X;Lyon;Directeur")})));
  EXPECT_EQ(etat.Colonne("CATEGORIE"), 1);
  EXPECT_EQ(etat.CategorieTrouvee, QStringLiteral("Catégorie"));
  etat.LigneEnteteExcel = 3;
  // The state of the first file is passed on, and the names of the second match no keyword: what
  // is found afterwards was either reset or left over.
  etat = Analyser(Ecrire(QStringLiteral("second.csv"), Lignes({QStringLiteral("Zorglub;Zorglub"), QStringLiteral("a;b")})), etat);
  for (size_t i = 0; i < Reprise::kChamps.size(); ++i)
    if (i != 0) EXPECT_EQ(etat.ColonneChamp[i], -1) << Reprise::kChamps[i];
  // -1 means that no column was found; 0 would be the first column.
  EXPECT_EQ(etat.ColonneNomContact, -1);
  EXPECT_EQ(etat.LigneEnteteExcel, 0);
  EXPECT_EQ(etat.ChampColonne[2], QString());
  EXPECT_EQ(etat.CategorieTrouvee, QString());
  EXPECT_EQ(etat.Categorie, QStringLiteral("SECOND"));
}

TEST_F(AnalyseTest, LaGrilleEtLaListeDeCorrespondance) {
  const EtatReprise etat = Analyser(Ecrire(
      QStringLiteral("grille.csv"),
      Lignes({QStringLiteral("Raison sociale de l'entreprise cliente;Email;Nom"), QStringLiteral("L'Été « à côté »;a@b.fr"),
              QStringLiteral("x")})));
  // Each cell is cut or filled to 12 characters and closed by a bar, so "Raison sociale de
  // l'entreprise cliente" shows as "Raison socia". The first row holds the recognised fields, cut
  // the same way. A line with fewer cells is not completed: "x" gives one cell.
  EXPECT_EQ(etat.Previsu, QStringLiteral("RAISONSOCIAL|EMAIL       |NOM         |\r\n"
                                         "Raison socia|Email       |Nom         |\r\n"
                                         "L'Été « à cô|a@b.fr      |\r\n"
                                         "x           |\r\n"));
  // The column name takes exactly 28 characters and the field follows at once, so code that reads
  // an entry can split it at that position. Three columns are filled and the list is completed
  // with empty entries up to eight.
  const QStringList attendu{QStringLiteral("Raison sociale de l'entrepriRAISONSOCIALE"),
                            QStringLiteral("Email                       EMAIL"),
                            QStringLiteral("Nom                         NOM"),
                            QString(), QString(), QString(), QString(), QString()};
  EXPECT_EQ(etat.Mappage, attendu);
}

TEST_F(AnalyseTest, UneColonneSansEnteteSAppelleColonne) {
  EtatReprise etat;
  etat.PremiereLigne = QStringLiteral("Nom;Ville");
  // NbCols is the index of the last column, so three columns are expected while the header names
  // two. The third one is called by its index, 2.
  etat.NbCols = QStringLiteral("2");
  etat.EnteteCols = QStringLiteral("Oui");
  etat.ChampColonne[2] = QStringLiteral("CP");
  Reprise::RemplirMappage(etat);
  EXPECT_EQ(etat.Mappage.at(2), QStringLiteral("Colonne 2").leftJustified(28) + QStringLiteral("CP"));
  EXPECT_EQ(etat.Mappage.size(), 8);
}

TEST_F(AnalyseTest, UnFichierIllisibleLaisseLEtatInchange) {
  EtatReprise depart = Analyser(Ecrire(QStringLiteral("bon.csv"), Lignes({QStringLiteral("Nom;Prénom;Email"), QStringLiteral("a;b;c")})));
  // A folder with a .csv name exists but cannot be read as a file.
  QDir().mkpath(dossier.filePath(QStringLiteral("dossier.csv")));
  QStringList chemins{dossier.filePath(QStringLiteral("absent.csv")), dossier.filePath(QStringLiteral("dossier.csv"))};
  // Root reads a file whatever its permissions, so this case would fail under that account and is
  // left out.
  if (geteuid() != 0) {
    const QString ferme = Ecrire(QStringLiteral("ferme.csv"), QStringLiteral("a;b\r\n"));
    QFile::setPermissions(ferme, QFileDevice::Permissions());
    chemins << ferme;
  }
  for (const QString& chemin : chemins) {
    // Each path starts from the state of the good analysis, so a change made by one failure cannot
    // hide behind another.
    EtatReprise etat = depart;
    etat.Fic = chemin;
    EXPECT_EQ(Reprise::AnalyseFichier().Analyser(etat),
              QStringLiteral("Le fichier « %1 » est introuvable ou ne peut pas être lu.").arg(chemin));
    // The name asked for stays in the state; the results beside it are still those of the previous
    // file.
    EXPECT_EQ(etat.Fic, chemin);
    EXPECT_EQ(etat.Mappage, depart.Mappage);
    EXPECT_EQ(etat.Previsu, depart.Previsu);
    EXPECT_EQ(etat.ChampColonne, depart.ChampColonne);
  }
}

TEST_F(AnalyseTest, FicVideOuFichierVide) {
  EtatReprise etat;
  etat.SeparateurModifie = etat.NbColsModifie = etat.EnteteModifiee = true;
  etat.NbCols = QStringLiteral("4");
  // An empty Fic is not an error: the message is empty and the flags are lowered as after any
  // analysis.
  EXPECT_EQ(Reprise::AnalyseFichier().Analyser(etat), QString());
  EXPECT_FALSE(etat.SeparateurModifie || etat.NbColsModifie || etat.EnteteModifiee);
  etat = Analyser(Ecrire(QStringLiteral("vide.csv"), QByteArray()), etat);
  EXPECT_TRUE(etat.Previsu.isEmpty());
  // With nothing to count, the former number of columns stays, while the preview and the mapping
  // list are empty.
  EXPECT_EQ(etat.NbCols, QStringLiteral("4"));
  EXPECT_TRUE(etat.Mappage.isEmpty());
}
