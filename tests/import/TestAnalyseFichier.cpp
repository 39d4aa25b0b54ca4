// The analysis of a file named for import, on small files written by the
// test in the ANSI code page: the preview, the copy with CR LF line ends,
// the separator, the header line, the recognition and its completion, the
// grid and the mapping list.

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

class AnalyseTest : public ::testing::Test {
 protected:
  QTemporaryDir dossier;

  QString Ecrire(const QString& relatif, const QByteArray& octets) {
    const QString chemin = dossier.filePath(relatif);
    QDir().mkpath(QFileInfo(chemin).path());
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
    return chemin;
  }
  QString Ecrire(const QString& relatif, const QString& texte) { return Ecrire(relatif, Ansi::Encoder(texte)); }
  static QByteArray Lire(const QString& chemin) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<illisible>");
  }
  static EtatReprise Analyser(const QString& chemin, EtatReprise etat = {}) {
    etat.Fic = chemin;
    EXPECT_EQ(Reprise::AnalyseFichier().Analyser(etat), QString()) << chemin.toStdString();
    return etat;
  }
  static QString Lignes(const QStringList& lignes) { return lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }
};

// A file whose lines end in LF alone and that holds more than 5000 characters.
QString LignesLF(int nombre) {
  QString texte = QStringLiteral("Nom;Prénom;Email\n");
  for (int i = 0; i < nombre; ++i) texte += QStringLiteral("Dupré%1;Zoé;zoe%1@acme.fr\n").arg(i);
  return texte;
}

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
    EXPECT_FALSE(etat.SeparateurModifie || etat.NbColsModifie || etat.EnteteModifiee) << c.nom;
  }
}

TEST_F(AnalyseTest, LesChoixDeLUtilisateurSontGardes) {
  EtatReprise depart;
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
  EXPECT_EQ(etat.Mappage.at(1), QStringLiteral("Colonne 1").leftJustified(28));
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
  const Cas cas[] = {
      {"saut de ligne entre guillemets", "Nom;Note\r\nRoy;\"un\r\ndeux\"\r\nDupont;ok\r\n",
       QStringLiteral("Nom;Note\r\nRoy;\"undeux\"\r\nDupont;ok\r\n")},
      {"onze guillemets ferment", "a;" + onze + "\r\nb\r\n", QStringLiteral("a;") + QString(onze) + QStringLiteral("\r\nb\r\n")},
      {"neuf guillemets attendent le dixième", "a;" + neuf + "\r\nb\r\nc\"\r\nd\r\n",
       QStringLiteral("a;") + QString(neuf) + QStringLiteral("bc\"\r\nd\r\n")},
      {"CR seul", "a;b\rc;d\r", QStringLiteral("a;b\r\nc;d\r\n")},
      {"LF seul dans la ligne", "a;b\nc;d\r\n", QStringLiteral("a;b\nc;d\r\n")},
      {"sans fin de ligne", "a;b", QStringLiteral("a;b\r\n")},
      {"CP1252", "Soci\xe9t\xe9;\x80\r\n", QStringLiteral("Société;€\r\n")},
      {"vide", "", QString()},
  };
  for (const Cas& c : cas) {
    const auto apercu = Reprise::ApercuFichier(Ecrire(QStringLiteral("apercu.csv"), c.octets));
    ASSERT_TRUE(apercu) << c.nom;
    EXPECT_EQ(apercu->texte, c.apercu) << c.nom;
    EXPECT_FALSE(apercu->ligneLongue) << c.nom;
  }
}

TEST_F(AnalyseTest, LApercuSArreteApresVingtSeptLignes) {
  QString texte;
  for (int i = 0; i < 40; ++i) texte += QStringLiteral("l%1;x\r\n").arg(i);
  const auto apercu = Reprise::ApercuFichier(Ecrire(QStringLiteral("long.csv"), texte));
  ASSERT_TRUE(apercu);
  EXPECT_EQ(apercu->texte.count(QStringLiteral("\r\n")), 27);
  EXPECT_TRUE(apercu->texte.endsWith(QStringLiteral("l26;x\r\n")));
}

TEST_F(AnalyseTest, UnFichierEnLFSeulEstCopieEnCRLFACoteDeLui) {
  const QString texte = LignesLF(300);
  ASSERT_GT(texte.size(), 5000);
  const QString source = Ecrire(QStringLiteral("liste.csv"), texte);
  const EtatReprise etat = Analyser(source);
  const QString copie = dossier.filePath(QStringLiteral("liste-crlf.csv"));
  EXPECT_EQ(etat.Fic, copie);
  EXPECT_EQ(etat.Categorie, QStringLiteral("LISTE CRLF"));
  EXPECT_EQ(Lire(copie), Ansi::Encoder(QString(texte).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))));
  EXPECT_EQ(Lire(source), Ansi::Encoder(texte));
  EXPECT_EQ(etat.EnteteCols, QStringLiteral("Oui"));
  EXPECT_EQ(etat.NbCols, QStringLiteral("2"));

  // 5000 characters or fewer: one physical line, no copy.
  const QString court = Ecrire(QStringLiteral("court.csv"), LignesLF(3));
  const auto apercu = Reprise::ApercuFichier(court);
  ASSERT_TRUE(apercu);
  EXPECT_EQ(apercu->texte, LignesLF(3) + QStringLiteral("\r\n"));
  EXPECT_EQ(Analyser(court).Fic, court);
  EXPECT_FALSE(QFile::exists(dossier.filePath(QStringLiteral("court-crlf.csv"))));
}

TEST_F(AnalyseTest, LaCopieGardeToutLeFichierOctetPourOctet) {
  // CR LF lines, the 10th of 6000 characters, a bare LF inside a line, a lone
  // CR: only the bare LF changes.
  QByteArray octets = "Nom;Note\r\n";
  for (int i = 1; i < 9; ++i) octets += "Roy" + QByteArray::number(i) + ";a\nb\r\n";
  octets += "Long;" + QByteArray(6000, 'x') + "\r\n";
  for (int i = 0; i < 30; ++i) octets += "Apr\xe8s" + QByteArray::number(i) + ";c\rd\r\n";
  const QString source = Ecrire(QStringLiteral("suite.csv"), octets);
  const EtatReprise etat = Analyser(source);
  EXPECT_EQ(etat.Fic, dossier.filePath(QStringLiteral("suite-crlf.csv")));
  QByteArray attendu = octets;
  attendu.replace(";a\nb", ";a\r\nb");
  EXPECT_EQ(Lire(etat.Fic), attendu);
  EXPECT_EQ(Lire(source), octets);
}

TEST_F(AnalyseTest, LaCopieResteDansLeDossierDeLaSource) {
  struct Cas {
    const char* relatif;
    const char* copie;
  };
  const Cas cas[] = {{"Clients/Données/Liste.CSV", "Clients/Données/liste-crlf.csv"},
                     {"Export/export", "Export/export-crlf.csv"},
                     {"A.csv.d/liste.txt", "A.csv.d/liste.txt-crlf.csv"}};
  for (const Cas& c : cas) {
    const QString source = Ecrire(QString::fromUtf8(c.relatif), LignesLF(300));
    const EtatReprise etat = Analyser(source);
    EXPECT_EQ(etat.Fic, dossier.filePath(QString::fromUtf8(c.copie))) << c.relatif;
    EXPECT_EQ(Lire(source), Ansi::Encoder(LignesLF(300))) << c.relatif;
    EXPECT_NE(Reprise::CheminCopieCRLF(source), source);
  }
}

TEST_F(AnalyseTest, XLSEnCapitalesEstLuCommeUnTexte) {
  const EtatReprise etat =
      Analyser(Ecrire(QStringLiteral("LISTE.XLS"), Lignes({QStringLiteral("Nom;Prénom;Email"), QStringLiteral("Roy;Léa;l@a.fr")})));
  EXPECT_TRUE(etat.ReglagesTexte);
  EXPECT_EQ(etat.NbCols, QStringLiteral("2"));
  EXPECT_EQ(etat.ChampColonne[2], QStringLiteral("EMAIL"));
  EXPECT_EQ(etat.Categorie, QStringLiteral("LISTE"));
}

TEST_F(AnalyseTest, UnClasseurGardeLePointVirgule) {
  // The workbook reader builds its preview with ";", commas in the cells.
  EtatReprise etat;
  etat.Fic = Ecrire(QStringLiteral("ventes.xlsx"), QByteArray("PK"));
  etat.SepCols = QStringLiteral("?");
  etat.LigneEnteteExcel = 4;
  Reprise::AnalyseFichier([](EtatReprise& e) {
    e.Previsu = QStringLiteral("Société;Ville\r\nA, B et C;Lyon, 3e\r\nD, E;Nice, Var\r\n");
    return QString();
  }).Analyser(etat);
  EXPECT_EQ(etat.Separateur, QStringLiteral(";"));
  EXPECT_EQ(etat.SepCols, QStringLiteral("?"));
  EXPECT_EQ(etat.LigneEnteteExcel, 0);
  EXPECT_FALSE(etat.ReglagesTexte);
  EXPECT_EQ(etat.ChampColonne[0], QStringLiteral("RAISONSOCIALE"));
  EXPECT_EQ(etat.ChampColonne[1], QStringLiteral("VILLE"));
  EXPECT_TRUE(etat.Previsu.startsWith(QStringLiteral("RAISONSOCIALE = Société\r\n")));
}

TEST_F(AnalyseTest, LesQuatreChampsFinanceUneSeuleFois) {
  const QString fichier = Ecrire(QStringLiteral("ventes.csv"),
                                 Lignes({QStringLiteral("Date;Article;Total TTC"), QStringLiteral("01/02/2024;Vis;12,5")}));
  EtatReprise etat;
  etat.ListeChamps = {QStringLiteral("RaisonSociale"), QString()};
  etat = Analyser(fichier, etat);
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
  EXPECT_EQ(etat.Colonne("RAISONSOCIALE"), 0);
  const EtatReprise noms = Analyser(Ecrire(QStringLiteral("noms.csv"), Lignes({cas[1].entete, QStringLiteral("a;b;c")})));
  EXPECT_EQ(noms.Colonne("NOM"), 0);
  EXPECT_EQ(noms.ColonneNomContact, 0);
  // No company-name column and no e-mail: the contact's name stands for it.
  EXPECT_EQ(noms.Colonne("RAISONSOCIALE"), 0);
}

TEST_F(AnalyseTest, UneNouvelleAnalyseRepartDUneTableVide) {
  EtatReprise etat = Analyser(Ecrire(QStringLiteral("premier.csv"),
                                     Lignes({QStringLiteral("Email;Catégorie;Ville;Fonction"), QStringLiteral("a@b.fr;X;Lyon;Directeur")})));
  EXPECT_EQ(etat.Colonne("CATEGORIE"), 1);
  EXPECT_EQ(etat.CategorieTrouvee, QStringLiteral("Catégorie"));
  etat.LigneEnteteExcel = 3;
  etat = Analyser(Ecrire(QStringLiteral("second.csv"), Lignes({QStringLiteral("Zorglub;Zorglub"), QStringLiteral("a;b")})), etat);
  for (size_t i = 0; i < Reprise::kChamps.size(); ++i)
    if (i != 0) EXPECT_EQ(etat.ColonneChamp[i], -1) << Reprise::kChamps[i];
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
  EXPECT_EQ(etat.Previsu, QStringLiteral("RAISONSOCIAL|EMAIL       |NOM         |\r\n"
                                         "Raison socia|Email       |Nom         |\r\n"
                                         "L'Été « à cô|a@b.fr      |\r\n"
                                         "x           |\r\n"));
  const QStringList attendu{QStringLiteral("Raison sociale de l'entrepriRAISONSOCIALE"),
                            QStringLiteral("Email                       EMAIL"),
                            QStringLiteral("Nom                         NOM"),
                            QString(), QString(), QString(), QString(), QString()};
  EXPECT_EQ(etat.Mappage, attendu);
}

TEST_F(AnalyseTest, UneColonneSansEnteteSAppelleColonne) {
  EtatReprise etat;
  etat.PremiereLigne = QStringLiteral("Nom;Ville");
  etat.NbCols = QStringLiteral("2");
  etat.EnteteCols = QStringLiteral("Oui");
  etat.ChampColonne[2] = QStringLiteral("CP");
  Reprise::RemplirMappage(etat);
  EXPECT_EQ(etat.Mappage.at(2), QStringLiteral("Colonne 2").leftJustified(28) + QStringLiteral("CP"));
  EXPECT_EQ(etat.Mappage.size(), 8);
}

TEST_F(AnalyseTest, UnFichierIllisibleLaisseLEtatInchange) {
  EtatReprise depart = Analyser(Ecrire(QStringLiteral("bon.csv"), Lignes({QStringLiteral("Nom;Prénom;Email"), QStringLiteral("a;b;c")})));
  QDir().mkpath(dossier.filePath(QStringLiteral("dossier.csv")));
  QStringList chemins{dossier.filePath(QStringLiteral("absent.csv")), dossier.filePath(QStringLiteral("dossier.csv"))};
  if (geteuid() != 0) {
    const QString ferme = Ecrire(QStringLiteral("ferme.csv"), QStringLiteral("a;b\r\n"));
    QFile::setPermissions(ferme, QFileDevice::Permissions());
    chemins << ferme;
  }
  for (const QString& chemin : chemins) {
    EtatReprise etat = depart;
    etat.Fic = chemin;
    EXPECT_EQ(Reprise::AnalyseFichier().Analyser(etat),
              QStringLiteral("Le fichier « %1 » est introuvable ou ne peut pas être lu.").arg(chemin));
    EXPECT_EQ(etat.Fic, chemin);
    EXPECT_EQ(etat.Mappage, depart.Mappage);
    EXPECT_EQ(etat.Previsu, depart.Previsu);
    EXPECT_EQ(etat.ChampColonne, depart.ChampColonne);
  }
}

TEST_F(AnalyseTest, UneCopieImpossibleLaisseLEtatInchange) {
  const QString source = Ecrire(QStringLiteral("liste.csv"), LignesLF(300));
  // A folder stands where the copy would go.
  QDir().mkpath(dossier.filePath(QStringLiteral("liste-crlf.csv")));
  EtatReprise etat;
  etat.Fic = source;
  EXPECT_EQ(Reprise::AnalyseFichier().Analyser(etat),
            QStringLiteral("La copie « %1 » ne peut pas être écrite.").arg(dossier.filePath(QStringLiteral("liste-crlf.csv"))));
  EXPECT_EQ(etat.Fic, source);
  EXPECT_TRUE(etat.Previsu.isEmpty());
  EXPECT_TRUE(etat.Mappage.isEmpty());
}

TEST_F(AnalyseTest, FicVideOuFichierVide) {
  EtatReprise etat;
  etat.SeparateurModifie = etat.NbColsModifie = etat.EnteteModifiee = true;
  etat.NbCols = QStringLiteral("4");
  EXPECT_EQ(Reprise::AnalyseFichier().Analyser(etat), QString());
  EXPECT_FALSE(etat.SeparateurModifie || etat.NbColsModifie || etat.EnteteModifiee);
  etat = Analyser(Ecrire(QStringLiteral("vide.csv"), QByteArray()), etat);
  EXPECT_TRUE(etat.Previsu.isEmpty());
  EXPECT_EQ(etat.NbCols, QStringLiteral("4"));
  EXPECT_TRUE(etat.Mappage.isEmpty());
}
