// The integration of a mapped text file on a real database: the companies,
// the contacts, the events and finance rows of each record, the faults the
// run guards against, and the run itself (category, stop, empty and
// unreadable files, report).

#include "JournalTest.h"
#include "core/Base.h"
#include "core/Horloge.h"
#include "core/IndexNomsSocietes.h"
#include "core/Principale.h"
#include "import/EtatReprise.h"
#include "import/EvenementsImport.h"
#include "import/IntegrationTexte.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

using Reprise::IssueIntegration;
using Reprise::ReglagesIntegration;
using Reprise::ResultatIntegration;

namespace {
std::string T(const QString& texte) { return texte.toStdString(); }
// Lets a list of texts be compared and printed as standard strings, which gtest shows readably
// when a case fails.
std::vector<std::string> T(const QStringList& liste) {
  std::vector<std::string> lignes;
  for (const QString& ligne : liste) lignes.push_back(ligne.toStdString());
  return lignes;
}
}  // namespace

// What the database holds against what a case expects, printed readably.
bool operator==(const std::string& lu, const QString& attendu) { return lu == attendu.toStdString(); }
// This operator and the one before it must stay in the global namespace. gtest compares from
// inside its own namespace and finds them through Qt's types, which are declared globally; in the
// unnamed namespace, argument-dependent lookup would miss them.
bool operator==(const std::vector<std::string>& lus, const QStringList& attendus) { return lus == T(attendus); }

namespace {

class IntegrationTexteTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("amélie"));
  }

  // A file of the test's folder, written in the system code page with CR LF
  // between the lines given.
  QString Fichier(const QString& contenu, const QString& nom = QStringLiteral("liste.csv")) {
    const QString chemin = QDir(Dossier(QStringLiteral("fichiers"))).filePath(nom);
    // The default name is used again by successive cases of one test. Truncating keeps the end of
    // a longer earlier file from staying behind the new content.
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Latin-1 writes one byte per character, so the accented letters and the degree sign of the
    // cases fit. A character outside Latin-1 would not reach the file intact.
    QStringEncoder latin1(QStringConverter::Latin1);
    fichier.write(latin1.encode(contenu));
    return chemin;
  }

  // The state an analysis leaves for a file whose columns are mapped to
  // champs, with a header line.
  Reprise::EtatReprise Etat(const QStringList& champs, const QString& lignes, const QString& categorie = QStringLiteral("salon")) {
    Reprise::EtatReprise etat;
    for (int i = 0; i < champs.size(); ++i) etat.ChampColonne[static_cast<size_t>(i)] = champs.at(i);
    etat.Separateur = QStringLiteral(";");
    etat.NbCols = QString::number(champs.size());
    // Marks the first line as a header to skip. The spelling counts: the run test below shows that
    // "oui" has the line integrated as a record.
    etat.EnteteCols = QStringLiteral("Oui");
    etat.Categorie = categorie;
    // The header line repeats the field names themselves. Integrated by mistake, it would add a
    // company called RAISONSOCIALE, which is easy to recognise in a result.
    etat.Fic = Fichier(champs.join(u';') + QStringLiteral("\r\n") + lignes);
    return etat;
  }

  // Takes the state by reference, so a test can see what the run leaves in it and a callback can
  // stop the run through it. The settings are the fixture's member: a transaction size or callback
  // set earlier by the test stays in force.
  ResultatIntegration Integrer(Reprise::EtatReprise& etat, bool forceMAJ = false, bool doublons = false) {
    reglages.forceMAJ = forceMAJ;
    reglages.autoriserDoublons = doublons;
    reglages.utilisateur = QStringLiteral("amélie");
    return Reprise::IntegrerTexte(*base, etat, reglages);
  }
  // For the cases that need nothing from the state afterwards: it is built from the fields and
  // lines, then dropped.
  ResultatIntegration Integrer(const QStringList& champs, const QString& lignes, bool forceMAJ = false,
                               bool doublons = false) {
    Reprise::EtatReprise etat = Etat(champs, lignes);
    return Integrer(etat, forceMAJ, doublons);
  }

  // A null cp is stored as NULL and an empty one as '', a difference the look-up by postcode
  // depends on. The category ANCIENNE, the date of 2020, CA 12.5 and 7 employees are marks that
  // show which columns an update has left alone. The last parameter is the city.
  qint64 Societe(const QString& raisonSociale, const QString& cp = QString(), const QString& autres = QString()) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, CP, Email, Telephone, Categorie, "
                                              "DateCreation, CA, Effectif, Ville) VALUES (?, ?, '', '', 'ANCIENNE', "
                                              "'2020-05-04 00:00:00', 12.5, 7, ?)"),
                               {raisonSociale, cp.isNull() ? QVariant() : QVariant(cp), autres}));
    return base->DernierNum();
  }
  // The telephone and the DtMAJ of 2020 are fixed marks: if either has changed after a run, the
  // contact was written to.
  qint64 Contact(qint64 numSoc, const QString& nom, const QString& prenom, const QString& email,
                 const QString& remarques = QString()) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Email, Telephone, Remarques, "
                                              "DtMAJ) VALUES (?, ?, ?, ?, '01 02 03 04 05', ?, '2020-01-01 00:00:00')"),
                               {numSoc, nom, prenom, email, remarques}));
    return base->DernierNum();
  }
  // Rows are joined with '#', so an extra row shows up in a comparison meant for a single one.
  std::string Un(const QString& sql) { return Lignes(sql).join(u'#').toStdString(); }
  std::vector<std::string> Toutes(const QString& sql) {
    std::vector<std::string> lignes;
    for (const QString& ligne : Lignes(sql)) lignes.push_back(ligne.toStdString());
    return lignes;
  }

  ReglagesIntegration reglages;
};

}  // namespace

// Cleaning and keys of a record, as the written rows show them.
TEST_F(IntegrationTexteTest, LesCellulesEtLesClesDesEnregistrements) {
  // One record per case, checked through one query. A separator inside quotes is dropped from the
  // cell ("Martin;Fils" gives MARTINFILS), a quoted line break is kept, doubled quotes do not
  // shift the columns, a name of 60 characters is cut to 50, and a quote still open at the end of
  // the file closes there.
  struct Cas {
    const char* nom;
    QStringList champs;
    QString ligne;
    const char* requete;
    QString attendu;
  } cas[] = {
      {"separateur entre guillemets", {"RAISONSOCIALE", "NOM"}, QStringLiteral("\"Martin;Fils\";Durand"),
       "SELECT RaisonSociale FROM Societes", QStringLiteral("MARTINFILS")},
      {"saut de ligne cite", {"RAISONSOCIALE", "REMARQUES", "NOM"}, QStringLiteral("Acme;\"ligne 1\r\nligne 2\";Durand"),
       "SELECT Remarques FROM Contacts", QStringLiteral("ligne 1\r\nligne 2")},
      {"guillemets doubles", {"RAISONSOCIALE", "NOM"}, QStringLiteral("\"Le \"\"Bon\"\" Coin\";Durand"),
       "SELECT NomContact FROM Societes", QStringLiteral("Durand")},
      {"fournisseur public", {"RAISONSOCIALE", "EMAIL", "NOM"}, QStringLiteral(";jean.dupont@gmail.com;Dupont"),
       "SELECT RaisonSociale FROM Societes", QStringLiteral("JEAN DUPONT")},
      {"nom de 60 caracteres", {"RAISONSOCIALE", "NOM"},
       QStringLiteral("ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ;Durand"),
       "SELECT length(RaisonSociale) FROM Societes", QStringLiteral("50")},
      {"guillemet ouvert en fin de fichier", {"RAISONSOCIALE", "NOM"}, QStringLiteral("Acme;\"Durand"),
       "SELECT Nom FROM Contacts", QStringLiteral("Durand")},
  };
  for (const Cas& c : cas) {
    // Both tables are emptied between cases: a company left by an earlier case would add a row to
    // the result or be found instead of created.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
    const ResultatIntegration r = Integrer(c.champs, c.ligne);
    EXPECT_EQ(r.issue, IssueIntegration::Terminee) << c.nom;
    // One record handled also proves that the line break inside quotes did not split its record in
    // two.
    EXPECT_EQ(r.traites, 1) << c.nom;
    EXPECT_EQ(Un(QString::fromLatin1(c.requete)), c.attendu) << c.nom;
  }
}

// The keys of a record without a company cell find the existing company.
TEST_F(IntegrationTexteTest, LesReplisDeLaCleTrouventLaSociete) {
  // The fallbacks for the missing name. A domain gives the name without its ending and with the
  // hyphen as a blank, so acme-industrie.fr finds ACME INDUSTRIE. A public provider gives the part
  // before the @ instead. Without an address, the key is "Particulier" and the contact's name in
  // capitals.
  struct Cas {
    const char* nom;
    QString societe;
    QStringList champs;
    QString ligne;
  } cas[] = {
      {"domaine de la societe", QStringLiteral("ACME INDUSTRIE"), {"EMAIL", "NOM"}, QStringLiteral("info@acme-industrie.fr;Durand")},
      {"domaine du contact", QStringLiteral("ACME INDUSTRIE"), {"EMAIL CONTACT", "NOM"}, QStringLiteral("p.durand@acme-industrie.fr;Durand")},
      {"fournisseur public", QStringLiteral("JEAN DUPONT"), {"EMAIL", "NOM"}, QStringLiteral("jean.dupont@gmail.com;Dupont")},
      {"particulier", QStringLiteral("Particulier DURAND"), {"EMAIL", "NOM"}, QStringLiteral(";Durand")},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
    // QString("") is empty but not null, so the postcode is stored as ''. The look-up test below
    // shows that '' accepts a postcode from the file where NULL does not.
    const qint64 num = Societe(c.societe, QString(""));
    const ResultatIntegration r = Integrer(c.champs, c.ligne);
    // The expected row is the company's number and the second cell of the line, for example
    // "1|Dupont". The number is the real check: a newly created company would also end its report
    // with a created contact, but under another number.
    EXPECT_EQ(Un(QStringLiteral("SELECT NumSoc, Nom FROM Contacts")), QString::number(num) + QStringLiteral("|Durand").replace(
        QStringLiteral("Durand"), c.ligne.section(u';', 1))) << c.nom;
    EXPECT_TRUE(r.compteRendu.endsWith(QStringLiteral(" Contact créé.\r\n"))) << c.nom << r.compteRendu.toStdString();
  }
}

// Look-up of a company by name and postcode.
TEST_F(IntegrationTexteTest, LaSocieteEstCherchéeParNomEtCodePostal) {
  struct Cas {
    const char* nom;
    // A QVariant, so that a case can store NULL as well as an empty text. A stored '' matches
    // 13001 from the file, while a stored NULL does not and a second company is created.
    QVariant cpStocke;
    QString cpFichier;
    bool trouvee;
  } cas[] = {
      {"meme code", QStringLiteral("75011"), QStringLiteral("75011"), true},
      {"code avec un blanc", QStringLiteral("75011"), QStringLiteral("75 011"), true},
      {"code vide en base", QStringLiteral(""), QStringLiteral("13001"), true},
      {"code nul en base", QVariant(), QStringLiteral("13001"), false},
      {"autre code", QStringLiteral("69001"), QStringLiteral("13001"), false},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    // Inserted directly rather than through Societe(), to bind the case's value as it is. The file
    // writes "acme" in lower case, so the cases also show that the name is brought to its stored
    // form before the look-up.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, CP) VALUES ('ACME', ?)"), {c.cpStocke}));
    const ResultatIntegration r = Integrer({"RAISONSOCIALE", "CP"}, QStringLiteral("acme;") + c.cpFichier);
    EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), c.trouvee ? QStringLiteral("1") : QStringLiteral("2")) << c.nom;
    EXPECT_EQ(r.compteRendu.contains(QStringLiteral("Société ignorée, déjà présente.")), c.trouvee) << c.nom;
    // A company that was not found has just been created, so it holds the highest Num. Its
    // postcode is stored without blanks.
    if (!c.trouvee)
      EXPECT_EQ(Un(QStringLiteral("SELECT CP FROM Societes ORDER BY Num DESC LIMIT 1")), QString(c.cpFichier).remove(u' ')) << c.nom;
  }
}

// What a created company receives from its record.
TEST_F(IntegrationTexteTest, UneSocieteCreeeDepuisSonEnregistrement) {
  // The first record fills most columns and the second tries the weak values: a postcode without a
  // city, serial 25000, which is not accepted as a date, a public address that gives no website,
  // and a first name alone.
  const ResultatIntegration r = Integrer(
      {"RAISONSOCIALE", "EMAIL", "NOM", "PRENOM", "CP VILLE", "CA", "EFFECTIF", "DATECREATION", "TELEPHONE", "LIGNE DIRECTE"},
      QStringLiteral("L'Atelier d'Émile;contact@atelier-emile.fr;Durand;Paul;75011 Paris;1 500 000;12 salariés;45292;;01 44 55 66 77\r\n"
                     "Boulangerie;pain@gmail.com;;Zoé;13001;1500,50;3;25000;04 91 00 00 00;\r\n"));
  ASSERT_EQ(r.issue, IssueIntegration::Terminee);
  EXPECT_EQ(T(r.compteRendu),
            QStringLiteral("1 L'Atelier d'Émile;contact@atel Société créée. Contact créé.\r\n"
                           "2 Boulangerie;pain@gmail.com;;Zo Société créée. Contact créé.\r\n"));
  // CA is stored in thousands: 1 500 000 gives 1500 and 1500,50 gives 1.5005. "12 salariés" keeps
  // its number. The empty telephone of the first company is filled from the direct line, its
  // website comes from its address's domain, and its contact name puts the surname first.
  EXPECT_EQ(Toutes(QStringLiteral("SELECT RaisonSociale, CP, Ville, CA, Effectif, DateCreation, quote(DateClient), SiteWeb, "
                                  "NomContact, Telephone, Categorie, Proprietaire FROM Societes ORDER BY Num")),
            QStringList({QStringLiteral("L ATELIER D EMILE|75011| Paris|1500|12|2024-01-01 00:00:00|NULL|www.atelier-emile.fr|"
                                        "Durand Paul|01 44 55 66 77|SALON|"),
                         QStringLiteral("BOULANGERIE|13001||1.5005|3|2026-12-17 00:00:00|NULL||Zoé|04 91 00 00 00|SALON|")}));
  // A first name alone gives no contact, though the report says one was made.
  EXPECT_EQ(Toutes(QStringLiteral("SELECT Nom, Prenom, Email, Telephone FROM Contacts")),
            QStringList({QStringLiteral("Durand|Paul|contact@atelier-emile.fr|01 44 55 66 77")}));
}

// An existing company under ForceMAJ.
TEST_F(IntegrationTexteTest, UneSocieteMiseAJour) {
  const qint64 num = Societe(QStringLiteral("ACME"), QStringLiteral(""), QStringLiteral("Lyon"));
  const ResultatIntegration r =
      Integrer({"RAISONSOCIALE", "VILLE", "CA", "DATECREATION", "DATECLIENT"}, QStringLiteral("Acme;;;45292;20000"), true);
  EXPECT_TRUE(r.compteRendu.endsWith(QStringLiteral(" Société mise à jour.\r\n")));
  // The text column is emptied, the number keeps its value, the serial is a
  // day, 30000 or less is no date.
  EXPECT_EQ(Un(QStringLiteral("SELECT Num, RaisonSociale, Ville, CA, DateCreation, quote(DateClient), NomContact, "
                              "Categorie FROM Societes")),
            QString::number(num) + QStringLiteral("|ACME||12.5|2024-01-01 00:00:00|NULL|ACME|ANCIENNE"));
  // An update is recorded too: it leaves one event under the user System, as a creation does.
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Evenements WHERE NumSoc = %1 AND Utilisateur = 'System'").arg(num)),
            QStringLiteral("1"));
}

// The contact of a record whose company exists.
TEST_F(IntegrationTexteTest, LesContactsTrouvesCreesEtMisAJour) {
  // Each case starts from ACME (1) without a contact and AUTRE (2) with Durand. Address and name
  // find him there, and he is neither copied nor moved to ACME unless duplicates are allowed. A
  // civility such as MADAME goes into the remarks as "Mme;" and leaves Titre empty. A first name
  // alone does create a contact here, unlike for a new company.
  struct Cas {
    const char* nom;
    QStringList champs;
    QString ligne;
    bool forceMAJ, doublons;
    const char* issue;
    QStringList contacts;  // Num|NumSoc|Nom|Prenom|Email|Titre|Remarques, by Num
  } cas[] = {
      {"trouve dans une autre societe",
       {"RAISONSOCIALE", "EMAIL CONTACT", "NOM"}, QStringLiteral("Acme;p.durand@x.fr;Durand"), false, false,
       " Société ignorée, déjà présente. Contact ignoré, déjà présent.",
       {QStringLiteral("2|Durand||p.durand@x.fr||")}},
      {"mis a jour sans etre deplace",
       {"RAISONSOCIALE", "EMAIL CONTACT", "NOM", "TITRE", "REMARQUES"}, QStringLiteral("Acme;p.durand@x.fr ;Durand;MADAME;vue au salon "), true, false,
       " Société mise à jour. Contact mise à jour.",
       {QStringLiteral("2|Durand||p.durand@x.fr ||vue au salonvue au salon \r\nMme;")}},
      {"doublons autorises",
       {"RAISONSOCIALE", "EMAIL CONTACT", "NOM"}, QStringLiteral("Acme;p.durand@x.fr;Durand"), false, true,
       " Société ignorée, déjà présente. Contact créé.",
       {QStringLiteral("2|Durand||p.durand@x.fr||"), QStringLiteral("1|Durand||p.durand@x.fr||")}},
      {"civilite trop longue",
       {"RAISONSOCIALE", "NOM", "PRENOM", "TITRE"}, QStringLiteral("Acme;Martin;Lea;MADAME"), false, false,
       " Société ignorée, déjà présente. Contact créé.",
       {QStringLiteral("2|Durand||p.durand@x.fr||"), QStringLiteral("1|Martin|Lea|||Mme;")}},
      {"adresse sans arobase",
       {"RAISONSOCIALE", "EMAIL CONTACT", "NOM"}, QStringLiteral("Acme;pas une adresse;Martin"), false, false,
       " Société ignorée, déjà présente. Contact créé.",
       {QStringLiteral("2|Durand||p.durand@x.fr||"), QStringLiteral("1|Martin||pas une adresse||")}},
      {"prenom seul",
       {"RAISONSOCIALE", "PRENOM"}, QStringLiteral("Acme;Durand"), false, false,
       " Société ignorée, déjà présente. Contact créé.",
       {QStringLiteral("2|Durand||p.durand@x.fr||"), QStringLiteral("1||Durand|||")}},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
    // Restarts the automatic numbers. Without it the companies of the second case would be
    // numbered 3 and 4, and neither the contact inserted for company 2 nor the expected rows would
    // fit.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM sqlite_sequence")));
    Societe(QStringLiteral("ACME"), QStringLiteral(""));
    Societe(QStringLiteral("AUTRE"), QStringLiteral(""));
    Contact(2, QStringLiteral("Durand"), QString(), QStringLiteral("p.durand@x.fr"));
    const ResultatIntegration r = Integrer(c.champs, c.ligne, c.forceMAJ, c.doublons);
    // The end alone is compared, as the report line begins with the record's number and its first
    // characters.
    EXPECT_TRUE(r.compteRendu.endsWith(QString::fromUtf8(c.issue) + QStringLiteral("\r\n"))) << c.nom << " " << r.compteRendu.toStdString();
    // Num orders the rows but is not selected, so the first number of an expected row is the
    // contact's company.
    EXPECT_EQ(Toutes(QStringLiteral("SELECT NumSoc, Nom, Prenom, Email, Titre, Remarques FROM Contacts ORDER BY Num")), c.contacts)
        << c.nom;
  }
}

// The first contact of a new company: its civility after the remarks, the
// company's address and telephone when it has none.
TEST_F(IntegrationTexteTest, LePremierContactDUneSocieteCreee) {
  Integrer({"RAISONSOCIALE", "NOM", "TITRE", "REMARQUES", "EMAIL", "TELEPHONE", "MOBILE"},
           QStringLiteral("Acme;Durand;MONSIEUR;client fidèle;info@acme.fr;01 02 03 04 05;06 11 22 33 44"));
  EXPECT_EQ(Un(QStringLiteral("SELECT Nom, Titre, Remarques, Email, Telephone, Mobile FROM Contacts")),
            QStringLiteral("Durand||client fidèle\r\nM.;|info@acme.fr|01 02 03 04 05|06 11 22 33 44"));
}

// The events and the finance rows of the records.
TEST_F(IntegrationTexteTest, LHistoriqueEtLeSuivi) {
  // Two columns are mapped to DETAIL. The first record has both texts, an owner and valid dates;
  // the second has one text, no owner, a day that does not exist and a text in place of a date.
  const ResultatIntegration r = Integrer(
      {"RAISONSOCIALE", "NOM", "DETAIL", "DETAIL", "PROPRIETAIRE", "DATECREATION", "DATEEVENEMENT"},
      QStringLiteral("\"Acme;Lyon\";Durand;l'école;rappeler;marc;15/03/2024 14:30;03/04/2024\r\n"
                     "Beta;Martin;;visite;;31/02/2024;pas une date\r\n"));
  ASSERT_EQ(r.issue, IssueIntegration::Terminee);
  // The report quotes the line as it stands in the file, quotes and separator included, cut at 30
  // characters. The System event instead holds the cleaned cells, where the quoted name has become
  // AcmeLyon.
  EXPECT_TRUE(r.compteRendu.startsWith(QStringLiteral("1 \"Acme;Lyon\";Durand;l'école;rap Société créée. Contact créé. Ajout élément suivi.\r\n")));
  // The filled DETAIL cells follow each other, each ended by CR LF, and an empty one adds no line.
  // 03/04/2024 is read as 3 April. Without a usable value, the user is Reprise, the event date is
  // the clock's day at midnight, and the creation date is the clock's full time.
  EXPECT_EQ(Toutes(QStringLiteral("SELECT NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail FROM Evenements ORDER BY Num")),
            QStringList({QStringLiteral("1|2026-12-17 10:07:23|2026-12-17 10:07:23|System|Création du contact par intégration CSV. "
                                        "(amélie)\r\nDonnées brutes :\r\nAcmeLyon;Durand;l'école;rappeler;marc;15/03/2024 14:30;03/04/2024"),
                         QStringLiteral("1|2024-04-03 00:00:00|2024-03-15 14:30:00|marc|l école\r\nrappeler\r\n"),
                         QStringLiteral("2|2026-12-17 10:07:23|2026-12-17 10:07:23|System|Création du contact par intégration CSV. "
                                        "(amélie)\r\nDonnées brutes :\r\nBeta;Martin;;visite;;31/02/2024;pas une date"),
                         QStringLiteral("2|2026-12-17 00:00:00|2026-12-17 10:07:23|Reprise|visite\r\n")}));
}

TEST_F(IntegrationTexteTest, SousForceMAJLeSuiviIgnoreProprietaireEtDateDeCreation) {
  Societe(QStringLiteral("ACME"), QStringLiteral(""));
  // The owner and creation date are of the kind used for a new company's event in the previous
  // test. With ForceMAJ on, the event must be signed Reprise and dated by the test clock instead.
  Integrer({"RAISONSOCIALE", "DETAIL", "PROPRIETAIRE", "DATECREATION"}, QStringLiteral("Acme;appel;marc;15/03/2024"), true);
  EXPECT_EQ(Un(QStringLiteral("SELECT Utilisateur, DateCreationEvt FROM Evenements WHERE Utilisateur <> 'System'")),
            QStringLiteral("Reprise|2026-12-17 10:07:23"));
}

TEST_F(IntegrationTexteTest, UnRecordQuiNeTrouveQueDesLignesExistantesNEcritAucunHistorique) {
  const qint64 num = Societe(QStringLiteral("ACME"), QStringLiteral(""));
  // The contact has no address and the file maps none, so Durand is recognised by his name within
  // the company.
  Contact(num, QStringLiteral("Durand"), QString(), QString());
  const ResultatIntegration r = Integrer({"RAISONSOCIALE", "NOM"}, QStringLiteral("Acme;Durand"));
  EXPECT_TRUE(r.compteRendu.endsWith(QStringLiteral(" Société ignorée, déjà présente. Contact ignoré, déjà présent.\r\n")));
  // With neither option set, finding both rows changes nothing, so not even the System event is
  // written.
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Evenements")), QStringLiteral("0"));
}

TEST_F(IntegrationTexteTest, LesLignesFinancieres) {
  // Needed because the state must be marked as a finance file, which the shorter Integrer does not
  // offer.
  const auto finance = [this](const QString& lignes) {
    Reprise::EtatReprise etat = Etat({"RAISONSOCIALE", "NOM", "TOTALTTC", "TotalHT", "DateFinance"}, lignes);
    etat.FichierFinance = true;
    return Integrer(etat);
  };
  // Either amount can stand for the other: a TOTALTTC of 0 gives way to the total without tax, and
  // an empty TotalHT takes the one with tax. The third line belongs to the first company again,
  // with its own date, 45292 being 1 January 2024.
  finance(QStringLiteral("Acme;Durand;0;1 234,50;\r\nBeta;Martin;1 234,50;;\r\nAcme;Durand;99;;45292\r\n"));
  // The same line in a second run finds its finance row already written, so three rows are
  // expected and not four.
  finance(QStringLiteral("Acme;Durand;0;1 234,50;\r\n"));
  EXPECT_EQ(Toutes(QStringLiteral("SELECT NumSoc, DateCreation, Utilisateur, TypeDocument, Article1, Montant1, TotalHT, TotalTTC, "
                                  "Quantite1, TVA1 FROM Finance ORDER BY Num")),
            QStringList({QStringLiteral("1|2026-12-17 00:00:00|amélie|Divers|Mvmt|1234.5|1234.5|1234.5|1|0"),
                         QStringLiteral("2|2026-12-17 00:00:00|amélie|Divers|Mvmt|1234.5|1234.5|1234.5|1|0"),
                         QStringLiteral("1|2024-01-01 00:00:00|amélie|Divers|Mvmt|99|99|99|1|0")}));
}

// A blank record under either option writes nothing and leaves an
// unrelated contact without address intact.
TEST_F(IntegrationTexteTest, UneLigneVideNeTouchePasAuxContactsSansAdresse) {
  const qint64 num = Societe(QStringLiteral("AUTRE"), QStringLiteral(""));
  Contact(num, QStringLiteral("Sans"), QStringLiteral("Adresse"), QString());
  // The two options run one after the other on the same data without a reset, so the checks of the
  // second pass also fail if the first has left anything behind.
  for (const auto& [force, doublons] : {std::pair{true, false}, std::pair{false, true}}) {
    const ResultatIntegration r =
        Integrer({"RAISONSOCIALE", "EMAIL CONTACT", "NOM", "TELEPHONE"}, QStringLiteral(";;;\r\n ; ;;\r\n"), force, doublons);
    // The second line holds blanks between its separators and must count as empty too. A blank
    // record is numbered in the report but gets no status.
    EXPECT_EQ(T(r.compteRendu), QStringLiteral("1\r\n2\r\n"));
    // An empty address in the file must not match the contact's own empty one. The telephone and
    // the DtMAJ of 2020 would change if it did.
    EXPECT_EQ(Toutes(QStringLiteral("SELECT Nom, Telephone, DtMAJ FROM Contacts")),
              QStringList({QStringLiteral("Sans|01 02 03 04 05|2020-01-01 00:00:00")}));
    EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), QStringLiteral("1"));
  }
}

// Under ForceMAJ a contact found in another company while the record has
// none: the history goes to the contact's company.
TEST_F(IntegrationTexteTest, AucunHistoriqueNeVaALaSocieteMoinsUn) {
  const qint64 num = Societe(QStringLiteral("AUTRE"), QStringLiteral(""));
  Contact(num, QStringLiteral("Durand"), QString(), QStringLiteral("p.durand@gmail.com"));
  // The public address belongs to a contact of AUTRE and the file has no company column, so no
  // company is known from the record itself.
  Integrer({"EMAIL CONTACT", "NOM"}, QStringLiteral("p.durand@gmail.com;Durand"), true);
  // Comparing with a single number also shows that exactly one event was written, since a second
  // row would be joined with '#'.
  EXPECT_EQ(Un(QStringLiteral("SELECT NumSoc FROM Evenements")), QString::number(num));
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Evenements WHERE NumSoc < 0")), QStringLiteral("0"));
}

// A record whose contact cannot be written leaves neither its company nor
// its event; the run goes on.
TEST_F(IntegrationTexteTest, UnEnregistrementQuiEchoueEstAnnuleEnEntier) {
  // Makes the database refuse one contact by its name. The refusal comes after the company of the
  // record has been written, so the test can tell whether that company is undone with it.
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TRIGGER RefusContact BEFORE INSERT ON Contacts WHEN NEW.Nom = 'Refus' "
                                            "BEGIN SELECT RAISE(ABORT, 'refus du test'); END")));
  const ResultatIntegration r = Integrer({"RAISONSOCIALE", "NOM", "DETAIL"},
                                         QStringLiteral("Alpha;Refus;appel\r\nBeta;Martin;appel\r\n"));
  EXPECT_EQ(T(r.compteRendu), QStringLiteral("1 Alpha;Refus;appel Erreur lors de l'enregistrement, ligne ignorée.\r\n"
                                          "2 Beta;Martin;appel Société créée. Contact créé. Ajout élément suivi.\r\n"));
  EXPECT_EQ(Toutes(QStringLiteral("SELECT RaisonSociale FROM Societes")), QStringList({QStringLiteral("BETA")}));
  // BETA is the one company left, so an event with another company number would be a remnant of
  // the cancelled record.
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Evenements WHERE NumSoc <> (SELECT Num FROM Societes)")), QStringLiteral("0"));
}

TEST_F(IntegrationTexteTest, LeDeroulementDuTraitement) {
  // No category: nothing is done.
  {
    // The file and its mapping are valid, so the empty category is what stops the run.
    Reprise::EtatReprise etat = Etat({"RAISONSOCIALE"}, QStringLiteral("Acme\r\n"), QString());
    const ResultatIntegration r = Integrer(etat);
    EXPECT_EQ(r.issue, IssueIntegration::CategorieManquante);
    EXPECT_EQ(T(r.message), Reprise::kTexteCategorieManquante);
    EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), QStringLiteral("0"));
  }
  // An empty file and a header alone complete at once.
  for (const QString& contenu : {QString(), QStringLiteral("RAISONSOCIALE\r\n")}) {
    // Etat() writes a normal file first; the path is then turned to a file that is empty or has
    // just a header. With the header marked as present, neither holds a record to integrate.
    Reprise::EtatReprise etat = Etat({"RAISONSOCIALE"}, QString());
    etat.Fic = Fichier(contenu, QStringLiteral("vide.csv"));
    const ResultatIntegration r = Integrer(etat);
    EXPECT_EQ(r.issue, IssueIntegration::Terminee);
    EXPECT_EQ(T(r.message), QStringLiteral("traitement terminé"));
    EXPECT_EQ(r.traites, 0);
    EXPECT_TRUE(r.compteRendu.isEmpty());
  }
  // An unreadable file reads no record.
  {
    Reprise::EtatReprise etat = Etat({"RAISONSOCIALE"}, QStringLiteral("Acme\r\n"));
    // Everything but the path is valid, and the message must name that path.
    etat.Fic = Racine() + QStringLiteral("/absent.csv");
    const ResultatIntegration r = Integrer(etat);
    EXPECT_EQ(r.issue, IssueIntegration::FichierIllisible);
    EXPECT_EQ(T(r.message), QStringLiteral("Le fichier « %1 » est introuvable ou ne peut pas être lu.").arg(etat.Fic));
  }
  // "oui" in lower case integrates the header line; the category is left
  // normalised, a second RAISONSOCIALE column loses its mapping.
  {
    // The header line becomes the first record, so two are handled and its text RAISONSOCIALE is
    // stored as a company. Of the two columns with the same mapping the first one wins: ACME is
    // written, not "Autre".
    Reprise::EtatReprise etat = Etat({"RAISONSOCIALE", "RAISONSOCIALE"}, QStringLiteral("Acme;Autre\r\n"),
                                     QStringLiteral("Salon d'été"));
    etat.EnteteCols = QStringLiteral("oui");
    const ResultatIntegration r = Integrer(etat);
    EXPECT_EQ(r.traites, 2);
    // The run writes to the state it is given, here capitals without accent or apostrophe, and the
    // companies carry the same form.
    EXPECT_EQ(T(etat.Categorie), QStringLiteral("SALON D ETE"));
    EXPECT_TRUE(etat.ChampColonne[1].isEmpty());
    EXPECT_EQ(Toutes(QStringLiteral("SELECT RaisonSociale, Categorie FROM Societes ORDER BY Num")),
              QStringList({QStringLiteral("RAISONSOCIALE|SALON D ETE"), QStringLiteral("ACME|SALON D ETE")}));
  }
}

// A stop is seen between two transactions: what was committed stays, no
// record is half-written, and the next run stops before its first record.
TEST_F(IntegrationTexteTest, UnArretGardeLesEnregistrementsValides) {
  QString lignes;
  for (int i = 1; i <= 30; ++i) lignes += QStringLiteral("Societe %1;Nom %1;appel %1\r\n").arg(i);
  Reprise::EtatReprise etat = Etat({"RAISONSOCIALE", "NOM", "DETAIL"}, lignes);
  // Small transactions make the stop measurable: the third call of pomper comes when two
  // transactions of 10 are done, hence 20 contacts and 20 companies.
  reglages.enregistrementsParTransaction = 10;
  int pompes = 0;
  // The callback refers to the same state that is passed to the run by reference, so the flag is
  // seen while the run is going on.
  reglages.pomper = [&] {
    if (++pompes == 3) etat.Interruption = true;
  };
  ResultatIntegration r = Integrer(etat);
  EXPECT_EQ(r.issue, IssueIntegration::Interrompue);
  EXPECT_EQ(T(r.message), QStringLiteral("traitement interrompu,  20 contacts intégrés"));
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), QStringLiteral("20"));
  // Looks for half-written records. A whole one has a contact and exactly two events: the System
  // event of its creation and the one of its DETAIL cell.
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes s WHERE NOT EXISTS (SELECT 1 FROM Contacts c WHERE c.NumSoc = s.Num) "
                              "OR (SELECT count(*) FROM Evenements e WHERE e.NumSoc = s.Num) <> 2")),
            QStringLiteral("0"));
  EXPECT_EQ(base->Profondeur(), 0);
  // Interruption is still set from the first run and the callback does not raise it again, as its
  // counter has passed 3. So the flag left in the state is what stops this run at zero.
  r = Integrer(etat);
  EXPECT_EQ(T(r.message), QStringLiteral("traitement interrompu,  0 contacts intégrés"));
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM Societes")), QStringLiteral("20"));
}

// The keys of the companies a run adds are written at the end of each of its
// transactions: every company of the file is found by a part of its name, an
// existing one updated under its new name, a record rolled back leaves no
// key, and after the run the insert trigger indexes a company written alone.
TEST_F(IntegrationTexteTest, LesSocietesIntegreesSeTrouventParUnePartieDeLeurNom) {
  // Stored in mixed case, while the file writes it in lower case with the same postcode. Under
  // ForceMAJ the company found must be updated and keep its number.
  const qint64 ancienne = Societe(QStringLiteral("Scierie Ancienne"), QStringLiteral("21000"));
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TRIGGER RefusContact BEFORE INSERT ON Contacts WHEN NEW.Nom = 'Refus' "
                                            "BEGIN SELECT RAISE(ABORT, 'refus du test'); END")));
  QString lignes = QStringLiteral("scierie ancienne;21000;Durand\r\n");
  // With the line above, the file has 25 records, so transactions of 10, 10 and 5. Number 13 is
  // the 14th record: its refusal falls in the middle of the second transaction, whose other
  // records must be kept. 23 of the 24 companies remain.
  for (int i = 1; i <= 24; ++i)
    lignes += QStringLiteral("Menuiserie n°%1 de l'Étang;75001;%2\r\n").arg(i).arg(i == 13 ? QStringLiteral("Refus") : QStringLiteral("Nom %1").arg(i));
  Reprise::EtatReprise etat = Etat({"RAISONSOCIALE", "CP", "NOM"}, lignes);
  reglages.enregistrementsParTransaction = 10;
  const ResultatIntegration r = Integrer(etat, true);
  ASSERT_EQ(r.issue, IssueIntegration::Terminee);
  // Gives the numbers of the companies whose name contains the text, joined with commas.
  // NumsContenant returns the query and fills parametres, so it has to run before the records are
  // opened. The order by rowid makes the result comparable with a list sorted by Num.
  auto trouvees = [&](const QString& texte) {
    QVariantList parametres;
    const QString sql = IndexNomsSocietes::NumsContenant(IndexNomsSocietes::Colonnes::Nom, texte, parametres);
    QStringList nums;
    for (Enregistrements e = base->OuvrirEnregistrements(sql + QStringLiteral(" ORDER BY rowid"), parametres); !e.EstFin(); e.Suivant())
      nums << e.Texte(0);
    return nums.join(u',').toStdString();
  };
  QStringList menuiseries;
  // The expected numbers are read from the company table itself and not through the index, so the
  // two can be set against each other.
  for (const QString& num : Lignes(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale LIKE 'MENUISERIE%' ORDER BY Num")))
    menuiseries << num;
  EXPECT_EQ(menuiseries.size(), 23);
  EXPECT_EQ(trouvees(QStringLiteral("de l etang")), menuiseries.join(u',').toStdString());
  // The text begins in the middle of a word and runs over the next ones, so a search by whole
  // words would not find it. A single number is expected.
  EXPECT_EQ(trouvees(QStringLiteral("serie n 24")), Un(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = 'MENUISERIE N 24 DE L ETANG'")));
  EXPECT_EQ(trouvees(QStringLiteral("serie n 13 ")), "");
  EXPECT_EQ(trouvees(QStringLiteral("ancienne")), QString::number(ancienne).toStdString());
  // One key per company: the cancelled record must not leave a key, and the updated company must
  // not have two.
  EXPECT_EQ(Un(QStringLiteral("SELECT count(*) FROM SocietesNoms")), Un(QStringLiteral("SELECT count(*) FROM Societes")));
  EXPECT_EQ(Un(QStringLiteral("PRAGMA integrity_check")), "ok");
  // This special insert is the full-text module's own check command. It adds no row and fails when
  // the index does not agree with its content.
  EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO SocietesNoms (SocietesNoms) VALUES ('integrity-check')")));
  EXPECT_EQ(base->Profondeur(), 0);

  // Written outside a run, so its key has to come from the trigger on the table. The search in
  // lower case for a part across two words must find this company and no other.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES ('Charpente du Lac')")));
  EXPECT_EQ(trouvees(QStringLiteral("pente du")), QString::number(base->DernierNum()).toStdString());
}

TEST(DatesDuFichier, LeJourVientAvantLeMois) {
  // The day comes first, so 03/04/2024 is 3 April. Blanks around and between the parts are
  // ignored, a time that cannot be read leaves midnight, and a day that does not exist, such as 31
  // February, gives no date rather than a shifted one.
  struct Cas {
    const char* texte;
    std::optional<QString> attendu;
  } cas[] = {
      {"15/03/2024 14:30", QStringLiteral("2024-03-15 14:30:00")},
      {"03/04/2024", QStringLiteral("2024-04-03 00:00:00")},
      {" 03/04/2024   09:05:07 ", QStringLiteral("2024-04-03 09:05:07")},
      {"03/04/2024 midi", QStringLiteral("2024-04-03 00:00:00")},
      {"31/02/2024", std::nullopt},
      {"", std::nullopt},
      {"demain", std::nullopt},
  };
  for (const Cas& c : cas) EXPECT_EQ(Reprise::EvenementsImport::DateDuFichier(QString::fromUtf8(c.texte)), c.attendu) << c.texte;
}
