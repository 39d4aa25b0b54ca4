// The deal detail on a real database and a real attachment folder: the
// start date, the deal document and its outcome, the financial and document
// lists, "Suivre", the status and the main contact.

#include "JournalTest.h"
#include "core/Chemins.h"
#include "core/Principale.h"
#include "sales/DetailAffaire.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Fixture that writes companies, finance rows and dated files; Lire then brings the three together
// for one company number.
class DetailAffaireTest : public JournalTest {
 protected:
  void Societe(qint64 num, const QString& creation, const QVariant& remarques = QString(), const QVariant& dateClient = QVariant(),
               const QString& contact = QStringLiteral("Jean Dupont")) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, NomContact, Adresse1, CP, Ville, Email, "
                                              "Categorie, Remarques, DateClient, DateCreation) VALUES (?, 'L''Atelier, « Dupré »', ?, "
                                              "'3 rue de l''Église', '69001', 'Lyon', 'contact@atelier.test', NULL, ?, ?, ?)"),
                               {num, contact, remarques, dateClient, creation}));
  }
  // DernierNum belongs to the latest insert, so it is read here before another row is added.
  // EXPECT replaces ASSERT because the function returns a value.
  qint64 Document(qint64 numSoc, const QString& type, const QString& date, const QVariant& etat = QString(),
                  const QString& article = QStringLiteral("Audit")) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, Etat, Article1, Utilisateur) "
                                              "VALUES (?, ?, ?, ?, ?, 'paul')"),
                               {numSoc, type, date, etat, article}));
    return base->DernierNum();
  }
  void Fichier(qint64 numSoc, const QString& nom, qint64 taille, const QDateTime& modifie) {
    const QString dossier = Chemins::DossierSociete(numSoc);
    ASSERT_TRUE(QDir().mkpath(dossier));
    QFile f(dossier + u'/' + nom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(taille, 'x'));
    // Buffered bytes written after setFileTime would stamp the file with the present time, so the
    // buffer is emptied first.
    f.flush();
    ASSERT_TRUE(f.setFileTime(modifie, QFileDevice::FileModificationTime));
  }
};

// Invoices alone make no deal document: numFinance is -1 and the title and user are empty, while
// the start date and both lists are still filled.
TEST_F(DetailAffaireTest, FacturesSeulesDateDeDebutEtListes) {
  Societe(152, QStringLiteral("2016-03-10 08:00:00"), QStringLiteral("Affaire gagnée\r\nbon client"), QStringLiteral("15/01/2015"));
  Document(152, QStringLiteral("Facture"), QStringLiteral("2016-03-06 00:00:00"));
  const qint64 apres = Document(152, QStringLiteral("Facture"), QStringLiteral("2016-03-07 14:30:00"), QStringLiteral("Réglé"));
  Document(152, QStringLiteral("Facture pro format"), QStringLiteral("2016-04-01 00:00:00"));
  // Midnight on 8 September 2015 is exactly 180 days before the start date of 06/03/2016, and this
  // file is left out; the one dated a day later is listed.
  Fichier(152, QStringLiteral("ancien.pdf"), 100, QDateTime(QDate(2015, 9, 8), QTime(0, 0)));
  Fichier(152, QStringLiteral("proposition.pdf"), 46000, QDateTime(QDate(2016, 2, 5), QTime(10, 0)));
  // Same size and date as petit.txt, which is listed, so the name is what excludes it. Image.png
  // shows that the word "image" alone is not enough.
  Fichier(152, QStringLiteral("image001.png"), 512, QDateTime(QDate(2016, 2, 5), QTime(10, 0)));
  Fichier(152, QStringLiteral("Image.png"), 1536, QDateTime(QDate(2016, 2, 5), QTime(10, 0)));
  Fichier(152, QStringLiteral("Compte rendu d'une réunion très longue.pdf"), 2560, QDateTime(QDate(2015, 9, 9), QTime(0, 0)));
  Fichier(152, QStringLiteral("petit.txt"), 512, QDateTime(QDate(2016, 2, 5), QTime(10, 0)));

  const DetailAffaire::Detail d = DetailAffaire::Lire(*base, 152);
  ASSERT_TRUE(d.trouvee);
  EXPECT_EQ(d.dateDebut, QStringLiteral("06/03/2016"));
  EXPECT_EQ(d.numFinance, -1);
  EXPECT_TRUE(d.libAffaire.isEmpty());
  EXPECT_TRUE(d.utilisateur.isEmpty());
  EXPECT_EQ(d.referenceAffaire, QStringLiteral("AF152"));
  EXPECT_TRUE(d.suivre);
  EXPECT_EQ(d.statut, QStringLiteral("Client"));
  EXPECT_EQ(d.cpVille, QStringLiteral("69001 Lyon"));
  QStringList finances;
  for (const auto& f : d.finances) finances << f.texte;
  // Sorted because the order of this list is not under test. The invoice dated midnight on the
  // start date is absent. A midnight time is not printed, and an empty state reads "En cours".
  finances.sort();
  EXPECT_EQ(finances, (QStringList{QStringLiteral("01/04/2016 Facture pro format (En cours)"),
                                   QStringLiteral("07/03/2016 14:30:00 Facture (Réglé)")}));
  bool trouve = false;
  // The list entry must carry the number of its finance row, not just the right text.
  for (const auto& f : d.finances) trouve |= f.num == apres;
  EXPECT_TRUE(trouve);
  QStringList documents;
  for (const auto& l : d.documents) documents << l.texte;
  // Names are cut to 30 characters. Sizes are divided by 1024 and rounded, halves going to the
  // even number: 2560 is 2.5 and shows 2, 1536 is 1.5 and shows 2, 512 is 0.5 and shows 0, 46000
  // is 44.9 and shows 45. The order is by date, then by name.
  EXPECT_EQ(documents, (QStringList{QStringLiteral("09/09/2015 Compte rendu d'une réunion trè 2 Ko"),
                                    QStringLiteral("05/02/2016 Image.png 2 Ko"), QStringLiteral("05/02/2016 petit.txt 0 Ko"),
                                    QStringLiteral("05/02/2016 proposition.pdf 45 Ko")}));
  // The long name opens with its full path.
  EXPECT_TRUE(d.documents[0].chemin.endsWith(QStringLiteral("/Compte rendu d'une réunion très longue.pdf")));
  EXPECT_TRUE(QFile::exists(d.documents[0].chemin));
}

TEST_F(DetailAffaireTest, LeDocumentDeLAffaireEtSonIssue) {
  Societe(7, QStringLiteral("2016-01-10 08:00:00"));
  Document(7, QStringLiteral("Proposition commerciale"), QStringLiteral("2016-05-01 09:00:00"), QStringLiteral("Refusé"), QStringLiteral("Ancienne"));
  // The quote wins over the older proposal, whose refusal no longer matters, and over the July
  // invoice, which is newer but cannot be the deal document.
  const qint64 devis = Document(7, QStringLiteral("Devis"), QStringLiteral("2016-06-01 10:00:00"), QStringLiteral("Accepté"), QStringLiteral("Étude « rénovation »"));
  Document(7, QStringLiteral("Facture"), QStringLiteral("2016-07-01 10:00:00"), QString(), QStringLiteral("Jamais le titre"));
  DetailAffaire::Detail d = DetailAffaire::Lire(*base, 7);
  EXPECT_EQ(d.numFinance, devis);
  EXPECT_EQ(d.libAffaire, QStringLiteral("Étude « rénovation »"));
  EXPECT_EQ(d.utilisateur, QStringLiteral("paul"));
  EXPECT_EQ(d.dateCreationFinance, QStringLiteral("2016-06-01 10:00:00"));
  // Twenty days before the deal document: 1 June gives 12 May, and further down the credit note of
  // 15 June gives 26 May.
  EXPECT_EQ(d.dateDebut, QStringLiteral("12/05/2016"));
  EXPECT_EQ(d.issue, std::optional<int>(0));
  // A credit note newer than the quote is the deal document.
  const qint64 avoir = Document(7, QStringLiteral("Avoir"), QStringLiteral("2016-06-15 10:00:00"), QStringLiteral("KO"), QStringLiteral("Remise"));
  d = DetailAffaire::Lire(*base, 7);
  EXPECT_EQ(d.numFinance, avoir);
  EXPECT_EQ(d.issue, std::optional<int>(2));
  EXPECT_EQ(d.dateDebut, QStringLiteral("26/05/2016"));

  FormAffairesEtat etat;
  // Leftovers of another deal, set so that the checks below prove Appliquer clears them: the
  // modified flag, the contact name and the event number, which goes back to -1.
  etat.AffaireModifiee = true;
  etat.NomContactAss = QStringLiteral("ancien");
  etat.NumEvtAff = 99;
  DetailAffaire::Appliquer(d, 7, etat);
  EXPECT_EQ(etat.NumSoc, 7);
  EXPECT_EQ(etat.NumFinance, avoir);
  EXPECT_EQ(etat.NumEvtAff, -1);
  EXPECT_EQ(etat.DateDebut, QStringLiteral("26/05/2016"));
  EXPECT_TRUE(etat.NomContactAss.isEmpty());
  EXPECT_FALSE(etat.AffaireModifiee);
}

TEST_F(DetailAffaireTest, IssuesDesEtats) {
  struct Cas {
    const char* etat;
    std::optional<int> issue;
  };
  // 0 is accepted, 1 postponed and 2 refused; no value means the state settles nothing. "OK
  // Refusé" takes its words from two lists and so yields none.
  const Cas cas[] = {{"Accepté", 0}, {"OK", 0}, {"Refusée", 2}, {"KO", 2}, {"Reporté", 1}, {"Réglé", std::nullopt},
                     {"Accord signé", std::nullopt}, {"En cours", std::nullopt}, {"", std::nullopt},
                     // Adjacent words of one list match, as the rule reads.
                     {"Accepté OK", 0}, {"Refusé KO", 2}, {"Perdu perdue", 2}, {"OK Refusé", std::nullopt}};
  for (const Cas& c : cas) EXPECT_EQ(DetailAffaire::IssueDeEtat(QString::fromUtf8(c.etat)), c.issue) << c.etat;
}

TEST_F(DetailAffaireTest, SuivreStatutEtContactPrincipal) {
  struct Suivi {
    QString remarques;
    bool coche;
  };
  // The remark has to begin with "affaire", in upper or lower case. The same word later on, as in
  // "pas d'affaire pour l'instant", does not count.
  const QList<Suivi> suivis = {{QStringLiteral("AFFAIRE"), true}, {QStringLiteral("Affaire gagnée"), true},
                               {QStringLiteral("Affaire en cours\r\nnote"), true}, {QStringLiteral("NPAFF"), false},
                               {QStringLiteral("Ne correspond pas à une affaire"), false}, {QString(), false},
                               {QStringLiteral("pas d'affaire pour l'instant"), false}};
  for (const Suivi& s : suivis) EXPECT_EQ(DetailAffaire::Suivre(s.remarques), s.coche) << s.remarques.toStdString();
  EXPECT_EQ(DetailAffaire::Statut(QStringLiteral("15/01/2015")), QStringLiteral("Client"));
  EXPECT_EQ(DetailAffaire::Statut(QString()), QStringLiteral("Prospect"));
  // Text that is not a date counts as having no client date.
  EXPECT_EQ(DetailAffaire::Statut(QStringLiteral("non")), QStringLiteral("Prospect"));

  Societe(1, QStringLiteral("2016-01-10 08:00:00"), QString(), QVariant(), QStringLiteral("Jean Dupont"));
  Societe(2, QStringLiteral("2016-01-10 08:00:00"), QString(), QVariant(), QStringLiteral("O'Neil"));
  Societe(3, QStringLiteral("2016-01-10 08:00:00"), QString(), QVariant(), QString());
  // For "Jean Dupont" both contacts match one word: 11 by first name, 10 by surname. "O'Neil" puts
  // an apostrophe into the search, and contact 13 has an empty first name that an empty NomContact
  // must not match.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Contacts (Num, NumSoc, Nom, Prenom) VALUES (10, 1, 'Dupont', 'Marie'), (11, 1, 'Martin', 'Jean'), "
      "(12, 2, 'O''Neil', 'Sean'), (13, 3, 'Vide', '')")));
  EXPECT_EQ(DetailAffaire::Lire(*base, 1).numContact, 11);  // the first word first
  EXPECT_EQ(DetailAffaire::Lire(*base, 2).numContact, 12);
  EXPECT_EQ(DetailAffaire::Lire(*base, 3).numContact, -1);
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts WHERE Num = 11")));
  EXPECT_EQ(DetailAffaire::Lire(*base, 1).numContact, 10);  // then the second
}

TEST_F(DetailAffaireTest, SansSocieteRienNEstMontre) {
  const DetailAffaire::Detail d = DetailAffaire::Lire(*base, 404);
  EXPECT_FALSE(d.trouvee);
  EXPECT_TRUE(d.raisonSociale.isEmpty());
  FormAffairesEtat etat;
  // Neither the old number 5 nor the requested 404 may remain: 0 leaves the form attached to no
  // company, so nothing can be saved under a wrong one.
  etat.NumSoc = 5;
  DetailAffaire::Appliquer(d, 404, etat);
  EXPECT_EQ(etat.NumSoc, 0) << "no autosave";
}

TEST_F(DetailAffaireTest, AjouterUnDocument) {
  const QString source = Dossier(QStringLiteral("ailleurs")) + QStringLiteral("/Devis d'été « final ».pdf");
  QFile f(source);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("v1");
  f.close();
  // An empty string means the copy succeeded. The source was closed first so that its bytes are on
  // disk.
  EXPECT_EQ(DetailAffaire::AjouterDocument(9, source), QString());
  // Same name, new content. QFile::copy refuses a target that exists, so a plain copy would leave
  // "v1" in place; adding the document again has to replace it.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("v2 plus long");
  f.close();
  EXPECT_EQ(DetailAffaire::AjouterDocument(9, source), QString());
  // The copy keeps the file name as it stands, with its apostrophe, blanks and guillemets.
  QFile copie(Chemins::DossierSociete(9) + QStringLiteral("/Devis d'été « final ».pdf"));
  ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
  EXPECT_EQ(copie.readAll(), QByteArray("v2 plus long"));
  // A file that cannot be read: the reason is told.
  EXPECT_TRUE(DetailAffaire::AjouterDocument(9, Racine() + QStringLiteral("/absent.pdf"))
                  .startsWith(QStringLiteral("Le document n'a pas pu être copié dans le dossier de la société : ")));
}

}  // namespace
