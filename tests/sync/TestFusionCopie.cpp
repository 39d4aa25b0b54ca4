// The merge of another copy of the database: passes between two real
// database files of a temporary folder (one in a folder with blanks and an
// apostrophe), a writer process holding the destination during a pass, and
// files that are no database of the program.

#include "DeuxCopies.h"
#include "automation/RegleProcessus.h"
#include "core/Base.h"
#include "core/Schema.h"
#include "sync/FusionCopie.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString U(const char* texte) { return QString::fromUtf8(texte); }

// Fusionner is given the two file paths, while src and dst are the fixture's own connections to
// the same files: src for "autre", dst for "actuelle". Rows are prepared and checked through these
// connections, and the pass itself is judged by its report, the Bilan.
class FusionTest : public DeuxCopiesTest {
 protected:
  void TearDown() override {
    // The hook is static, and one test installs a lambda holding this fixture's address; it is
    // cleared before the fixture goes.
    FusionCopie::DefinirApresComptage({});
    DeuxCopiesTest::TearDown();
  }

  // The defaulted comparison lets a test compare the four table counts at once, in the order
  // companies, contacts, events, documents.
  struct Comptes {
    int societes, contacts, evenements, documents;
    bool operator==(const Comptes&) const = default;
  };
  // Documents are the rows of Finance.
  Comptes Compter(Base& base) {
    return {Nombre(base, QStringLiteral("SELECT count(*) FROM Societes")), Nombre(base, QStringLiteral("SELECT count(*) FROM Contacts")),
            Nombre(base, QStringLiteral("SELECT count(*) FROM Evenements")), Nombre(base, QStringLiteral("SELECT count(*) FROM Finance"))};
  }
};

TEST_F(FusionTest, LaMemePasseDeuxFoisNAjouteRienLaSeconde) {
  const qint64 a = Societe(*src, U("L'Épicerie « Zoé »"), QStringLiteral("29200"), QStringLiteral("Brest"));
  Contact(*src, a, U("Le Gall"), QStringLiteral("zoe@epicerie.fr"), U("Zoé"));
  // An absent e-mail is stored as NULL and must arrive as NULL, as the joined rows below show.
  Contact(*src, a, QStringLiteral("Kerjean"), QVariant(), QStringLiteral("Yann"));
  Evenement(*src, a, QStringLiteral("2026-12-12 10:30:00"), U("Rendez-vous chez l'Épicerie\r\n« devis »"));
  Document(*src, a, QStringLiteral("Devis"), QStringLiteral("2026-12-11 00:00:00"), U("Café moulu"));
  const qint64 b = Societe(*src, QStringLiteral("ACME"), QVariant());
  Evenement(*src, b, QStringLiteral("2026-12-15 09:00:00"), QStringLiteral("Appel"));

  // Both companies have an event on or after 10 December (the 12th and the 15th), so both are
  // taken.
  const FusionCopie::Bilan premier = FusionCopie::Fusionner(autre, actuelle, QStringLiteral("10/12/2026"));
  EXPECT_EQ(premier.issue, FusionCopie::Issue::Terminee);
  EXPECT_EQ(premier.total, 2);
  EXPECT_EQ(premier.societesAjoutees, 2);
  EXPECT_EQ(premier.contactsAjoutes, 2);
  EXPECT_EQ(premier.evenementsAjoutes, 2);
  EXPECT_EQ(premier.documentsAjoutes, 1);
  const Comptes apres = Compter(*dst);
  EXPECT_EQ(apres, (Comptes{2, 2, 2, 1}));
  // Under the destination's own numbers, every value in its column.
  EXPECT_EQ(Lignes(*dst, QStringLiteral("SELECT s.RaisonSociale, s.Ville, c.Prenom, c.Nom, c.Email FROM Contacts c JOIN Societes s "
                                        "ON s.Num = c.NumSoc ORDER BY c.Nom")),
            (QStringList{U("L'Épicerie « Zoé »|Brest|Yann|Kerjean|NULL"), U("L'Épicerie « Zoé »|Brest|Zoé|Le Gall|zoe@epicerie.fr")}));
  // The join also proves that the events point to company numbers of this file and not to those of
  // the source.
  EXPECT_EQ(Nombre(*dst, QStringLiteral("SELECT count(*) FROM Evenements e JOIN Societes s ON s.Num = e.NumSoc WHERE e.DtMAJ IS NOT NULL")), 2);

  // Same files and same date: whatever the first pass copied must now be recognised by its
  // content, since the numbers of the two files are unrelated.
  const FusionCopie::Bilan second = FusionCopie::Fusionner(autre, actuelle, QStringLiteral("10/12/2026"));
  EXPECT_EQ(second.issue, FusionCopie::Issue::Terminee);
  EXPECT_EQ(second.societesAjoutees + second.contactsAjoutes + second.evenementsAjoutes + second.documentsAjoutes, 0);
  EXPECT_EQ(Compter(*dst), apres);
  // The source is only read.
  EXPECT_EQ(Compter(*src), (Comptes{2, 2, 2, 1}));
}

TEST_F(FusionTest, UneSocieteDesDeuxCotesGardeSesChampsEtRecoitCeQuiLuiManque) {
  const qint64 ici = Societe(*dst, QStringLiteral("Dupont SA"), QStringLiteral("75001"), QStringLiteral("Paris"));
  // A second company with the same name and postcode; it must receive nothing, as the first match
  // is the one that is completed.
  Societe(*dst, QStringLiteral("Dupont SA"), QStringLiteral("75001"), QStringLiteral("Paris (doublon)"));
  Contact(*dst, ici, QStringLiteral("Martin"), QStringLiteral("p.martin@dupont.fr"));
  // Name in another case, same postcode, other town: still the same company, so the town plays no
  // part in the match.
  const qint64 la = Societe(*src, QStringLiteral("DUPONT sa"), QStringLiteral("75001"), QStringLiteral("Lyon"));
  Contact(*src, la, QStringLiteral("MARTIN"), QStringLiteral("P.Martin@Dupont.fr"));
  Contact(*src, la, QStringLiteral("Durand"), QStringLiteral("durand@dupont.fr"));
  Evenement(*src, la, QStringLiteral("2026-12-14 08:00:00"), QStringLiteral("Relance"));
  Document(*src, la, QStringLiteral("Facture"), QStringLiteral("2026-12-14 00:00:00"), QStringLiteral("Abonnement"), 3);

  const FusionCopie::Bilan bilan = FusionCopie::Fusionner(autre, actuelle, QStringLiteral("10/12/2026"));
  EXPECT_EQ(bilan.societesAjoutees, 0);
  // "Lyon" did not replace "Paris": a company found here keeps its own values.
  EXPECT_EQ(Lignes(*dst, QStringLiteral("SELECT Num, Ville FROM Societes ORDER BY Num")),
            (QStringList{QString::number(ici) + QStringLiteral("|Paris"), QString::number(ici + 1) + QStringLiteral("|Paris (doublon)")}));
  // The first match receives what it lacked; the contact found by name and
  // address (case aside) is not added again.
  EXPECT_EQ(Lignes(*dst, QStringLiteral("SELECT NumSoc, Nom FROM Contacts ORDER BY Num")),
            (QStringList{QString::number(ici) + QStringLiteral("|Martin"), QString::number(ici) + QStringLiteral("|Durand")}));
  EXPECT_EQ(Lignes(*dst, QStringLiteral("SELECT NumSoc, Detail FROM Evenements")), QStringList{QString::number(ici) + QStringLiteral("|Relance")});
  // The invoice keeps its number 3, which was still free in this copy.
  EXPECT_EQ(Lignes(*dst, QStringLiteral("SELECT NumSoc, Article1, Numero FROM Finance")),
            QStringList{QString::number(ici) + QStringLiteral("|Abonnement|3")});
}

// Names that differ only by their accented capitals are one company, as the
// company search finds them; its contact too. Neither direction adds the
// other's copy back.
TEST_F(FusionTest, DesNomsQuiNeDifferentQueParLesMajusculesAccentueesSontLesMemes) {
  // SQLite's own case folding stops at ASCII, so "é" and "É" would count as different letters
  // there; these names match only if accented letters are folded too.
  const qint64 ici = Societe(*dst, U("Société Générale d'Études"), QStringLiteral("75008"), QStringLiteral("Paris"));
  Contact(*dst, ici, U("Lefèvre"), QStringLiteral("h.lefevre@sge.fr"), U("Hélène"));
  const qint64 la = Societe(*src, U("SOCIÉTÉ GÉNÉRALE D'ÉTUDES"), QStringLiteral("75008"), QStringLiteral("Paris"));
  Contact(*src, la, U("LEFÈVRE"), QStringLiteral("H.Lefevre@SGE.fr"), U("HÉLÈNE"));
  const Comptes ici_avant = Compter(*dst);
  const Comptes la_avant = Compter(*src);
  const FusionCopie::Bilan aller = FusionCopie::Fusionner(autre, actuelle, QStringLiteral("sans date"));
  EXPECT_EQ(aller.issue, FusionCopie::Issue::Terminee);
  EXPECT_EQ(aller.societesAjoutees + aller.contactsAjoutes, 0);
  EXPECT_EQ(Compter(*dst), ici_avant);
  // The same pass with the two files exchanged, as the return trip of a two-way synchronisation
  // makes it.
  const FusionCopie::Bilan retour = FusionCopie::Fusionner(actuelle, autre, QStringLiteral("sans date"));
  EXPECT_EQ(retour.issue, FusionCopie::Issue::Terminee);
  EXPECT_EQ(retour.societesAjoutees + retour.contactsAjoutes, 0);
  EXPECT_EQ(Compter(*src), la_avant);
}

// Which events and companies a since-text takes.
TEST_F(FusionTest, LaDateDeDepartChoisitSocietesEtEvenements) {
  const qint64 recente = Societe(*src, QStringLiteral("Recente"), QStringLiteral("35000"));
  // Midnight on the start date itself is still inside, and this event is what gets the company
  // taken.
  Evenement(*src, recente, QStringLiteral("2026-12-10 00:00:00"), QStringLiteral("le jour même"));
  // 10 December less 15 days is 25 November at midnight, which is included; the next event, one
  // minute earlier, is not.
  Evenement(*src, recente, QStringLiteral("2026-11-25 00:00:00"), QStringLiteral("15 jours avant"));
  Evenement(*src, recente, QStringLiteral("2026-11-24 23:59:00"), QStringLiteral("plus de 15 jours avant"));
  Contact(*src, recente, QStringLiteral("Riou"), QStringLiteral("riou@recente.fr"));
  // Its last event falls one minute before the start date, so the company is left out. Its
  // document of 12 December does not bring it in: events decide, not documents.
  const qint64 ancienne = Societe(*src, QStringLiteral("Ancienne"), QStringLiteral("35000"));
  Evenement(*src, ancienne, QStringLiteral("2026-12-09 23:59:00"), QStringLiteral("la veille"));
  Contact(*src, ancienne, QStringLiteral("Nouveau"), QStringLiteral("nouveau@ancienne.fr"));
  Document(*src, ancienne, QStringLiteral("Devis"), QStringLiteral("2026-12-12 00:00:00"), QStringLiteral("Neuf"));

  // In the second case the time of day is dropped. If 18:30 counted, the event of 10 December at
  // midnight would be too old and "Recente" would not be taken.
  const struct {
    const char* depuis;
    QStringList societes;
    QStringList evenements;
    int contacts;
    int documents;
  } cas[] = {
      {"10/12/2026", {QStringLiteral("Recente")}, {QStringLiteral("15 jours avant"), QStringLiteral("le jour même")}, 1, 0},
      {"10/12/2026 18:30", {QStringLiteral("Recente")}, {QStringLiteral("15 jours avant"), QStringLiteral("le jour même")}, 1, 0},
      // Not a date: every company with its contacts and documents, no event.
      {"depuis toujours", {QStringLiteral("Ancienne"), QStringLiteral("Recente")}, {}, 2, 1},
      {"", {QStringLiteral("Ancienne"), QStringLiteral("Recente")}, {}, 2, 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.depuis);
    // Emptied before each case; otherwise the rows of the case before would be found again and the
    // lists would mix.
    ASSERT_TRUE(dst->Executer(QStringLiteral("DELETE FROM Societes")) && dst->Executer(QStringLiteral("DELETE FROM Contacts")) &&
                dst->Executer(QStringLiteral("DELETE FROM Evenements")) && dst->Executer(QStringLiteral("DELETE FROM Finance")));
    const FusionCopie::Bilan bilan = FusionCopie::Fusionner(autre, actuelle, U(c.depuis));
    EXPECT_EQ(bilan.issue, FusionCopie::Issue::Terminee);
    EXPECT_EQ(Lignes(*dst, QStringLiteral("SELECT RaisonSociale FROM Societes ORDER BY RaisonSociale")), c.societes);
    // In date order, so the event 15 days back comes before the one of the day itself.
    EXPECT_EQ(Lignes(*dst, QStringLiteral("SELECT Detail FROM Evenements ORDER BY DateEvenement")), c.evenements);
    EXPECT_EQ(Nombre(*dst, QStringLiteral("SELECT count(*) FROM Contacts")), c.contacts);
    EXPECT_EQ(Nombre(*dst, QStringLiteral("SELECT count(*) FROM Finance")), c.documents);
  }
}

TEST_F(FusionTest, LAvancementNommeChaqueSocieteAvantSonTour) {
  for (const char* nom : {"Alpha", "Bêta", "Gamma"}) Societe(*src, U(nom), QStringLiteral("56000"));
  QStringList textes;
  FusionCopie::Suivi suivi;
  suivi.avancement = [&textes](const QString& texte) { textes << texte; };
  const FusionCopie::Bilan bilan = FusionCopie::Fusionner(autre, actuelle, QStringLiteral("sans date"), suivi);
  // The text comes before a company is handled and tells how many are done, so three companies
  // give 0, 1 and 2, and "3/ 3" is not announced.
  EXPECT_EQ(textes, (QStringList{QStringLiteral("Synchronisation  0/ 3"), QStringLiteral("Synchronisation  1/ 3"),
                                 QStringLiteral("Synchronisation  2/ 3")}));
  EXPECT_EQ(bilan.tours, 3);
  // Two blanks stand before the first number and one after the slash.
  EXPECT_EQ(FusionCopie::TexteAvancement(12, 340), QStringLiteral("Synchronisation  12/ 340"));
}

// Another workstation adds companies to the source once they are counted:
// the walk takes five more than the count, then ends as a finished pass.
TEST_F(FusionTest, LaGardeArreteLaBoucleAuTotalPlusCinq) {
  for (int i = 0; i < 3; ++i) Societe(*src, QStringLiteral("Comptée %1").arg(i), QStringLiteral("22000"));
  // The hook runs between the count and the walk. The source then holds 13 companies while the
  // total stays at 3, so the walk ends after 3 + 5 = 8 turns.
  FusionCopie::DefinirApresComptage([this] {
    for (int i = 0; i < 10; ++i) Societe(*src, QStringLiteral("Ajoutée %1").arg(i), QStringLiteral("22000"));
  });
  QStringList textes;
  FusionCopie::Suivi suivi;
  suivi.avancement = [&textes](const QString& texte) { textes << texte; };
  const FusionCopie::Bilan bilan = FusionCopie::Fusionner(autre, actuelle, QStringLiteral("sans date"), suivi);
  // Reaching the bound is no error: the pass is reported as finished, with five companies left
  // uncopied.
  EXPECT_EQ(bilan.issue, FusionCopie::Issue::Terminee);
  EXPECT_EQ(bilan.total, 3);
  EXPECT_EQ(bilan.tours, 8);
  EXPECT_EQ(Nombre(*dst, QStringLiteral("SELECT count(*) FROM Societes")), 8);
  // The eighth turn is announced with seven done, so the first number can pass the total.
  EXPECT_EQ(textes.last(), QStringLiteral("Synchronisation  7/ 3"));
}

TEST_F(FusionTest, UneCopieQuiNEstPasUneBaseDuProgrammeEstRefuseeSansRienEcrire) {
  Societe(*src, QStringLiteral("Source"), QStringLiteral("29000"));
  const QString texte = Dossier(QStringLiteral("divers")) + QStringLiteral("/notes.dat");
  {
    QFile f(texte);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 200 lines of 24 bytes make 4800 bytes, well over the 100 bytes of an SQLite header, so the
    // refusal is not due to a short file.
    f.write(QByteArray("ceci n'est pas une base\n").repeated(200));
  }
  const QString etrangere = Dossier(QStringLiteral("divers")) + QStringLiteral("/autre-programme.dat");
  {
    // A sound SQLite file, but without the program's tables: being a database is not enough. The
    // inner block closes it before the merge opens it.
    auto base = Base::Ouvrir(etrangere, ModeOuverture::Creation);
    ASSERT_TRUE(base && base->Executer(QStringLiteral("CREATE TABLE Clients (Id INTEGER, Nom TEXT)")));
  }
  const QString vide = Dossier(QStringLiteral("divers")) + QStringLiteral("/vide.dat");
  // SQLite accepts a file of zero bytes as an empty database, so it has to be refused for its
  // missing tables.
  QFile(vide).open(QIODevice::WriteOnly);
  // Neither the file nor its folder exists.
  const QString absente = Dossier(QStringLiteral("divers")) + QStringLiteral("/absente/Brennix.dat");
  const QString pasUneBase = QStringLiteral("Le fichier indiqué n'est pas une base de données Brennix");

  // The bytes are kept to show at the end that the refused file was not written to.
  const QByteArray avant = [&] {
    QFile f(texte);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  // Each kind of file is tried as the source and, except the empty one, as the destination too. A
  // file that is absent gets another message than one of the wrong kind.
  const struct {
    QString source, destination;
    bool message;  // the exact text of a file of another kind
  } cas[] = {
      {texte, actuelle, true}, {etrangere, actuelle, true}, {vide, actuelle, true}, {autre, texte, true},
      {autre, etrangere, true}, {absente, actuelle, false}, {autre, absente, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(qPrintable(c.source + QStringLiteral(" -> ") + c.destination));
    const FusionCopie::Bilan bilan = FusionCopie::Fusionner(c.source, c.destination, QStringLiteral("sans date"));
    EXPECT_EQ(bilan.issue, FusionCopie::Issue::Refusee);
    if (c.message) EXPECT_EQ(bilan.message, pasUneBase);
    else EXPECT_TRUE(bilan.message.startsWith(QStringLiteral("La base ") + absente + QStringLiteral(" ne peut pas être ouverte"))) << qPrintable(bilan.message);
    EXPECT_EQ(Nombre(*dst, QStringLiteral("SELECT count(*) FROM Societes")), 0);
  }
  // Opening a database for writing can create it; a refused path must leave neither a file nor a
  // folder behind.
  EXPECT_FALSE(QFileInfo::exists(absente));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(absente).absolutePath()));
  QFile f(texte);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), avant);
  // One entry in sqlite_master, the table Clients: no table of the program was added to the
  // foreign file.
  EXPECT_EQ(Nombre(*Base::Ouvrir(etrangere, ModeOuverture::LectureSeule), QStringLiteral("SELECT count(*) FROM sqlite_master")), 1);
}

// A copy of another version: its contacts table lacks columns, has one of
// its own and another order. Each value lands in the column of its name.
TEST_F(FusionTest, UneCopieDAutreVersionEstCopieeParNomDeColonne) {
  // The table is rebuilt with its columns in another order, with Surnom, which the destination
  // lacks, and without Fonction.
  ASSERT_TRUE(src->Executer(QStringLiteral("DROP TABLE Contacts")));
  ASSERT_TRUE(src->Executer(QStringLiteral("CREATE TABLE Contacts (Num INTEGER PRIMARY KEY AUTOINCREMENT, Surnom TEXT, Email TEXT, "
                                           "Telephone TEXT, NumSoc INTEGER, Prenom TEXT, Nom TEXT, DtMAJ TEXT)")));
  // The destination in turn has a column the source does not know.
  ASSERT_TRUE(dst->Executer(QStringLiteral("ALTER TABLE Contacts ADD COLUMN Poste TEXT")));
  const qint64 soc = Societe(*src, U("Crêperie d'Armor"), QStringLiteral("29000"));
  ASSERT_TRUE(src->Executer(QStringLiteral("INSERT INTO Contacts (Surnom, Email, Telephone, NumSoc, Prenom, Nom, DtMAJ) "
                                           "VALUES ('Gwen', 'gwen@armor.bzh', '02 98 00 00 00', ?, 'Gwenaëlle', 'Le Bihan', '2020-01-01 00:00:00')"),
                            {soc}));
  const FusionCopie::Bilan bilan = FusionCopie::Fusionner(autre, actuelle, QStringLiteral("sans date"));
  EXPECT_EQ(bilan.contactsAjoutes, 1);
  // The last columns are comparisons that give 1 when true: DtMAJ was not carried over from the
  // source, and NumSoc is the company's number in this file.
  const QStringList lignes = Lignes(*dst, QStringLiteral("SELECT Nom, Prenom, Email, Telephone, Fonction, Poste, DtMAJ <> '2020-01-01 00:00:00', "
                                                         "NumSoc = (SELECT Num FROM Societes) FROM Contacts"));
  // Fonction and Poste have no value in the source and stay NULL; Surnom has no column here and is
  // dropped.
  EXPECT_EQ(lignes, QStringList{U("Le Bihan|Gwenaëlle|gwen@armor.bzh|02 98 00 00 00|NULL|NULL|1|1")});
}

TEST_F(FusionTest, LesTachesEnAttenteNeSontPasCopiees) {
  const QString tache = QStringLiteral("Processus (PRC12) (TRC4)\r\n") + RegleProcessus::ListeTaches().value(4) + QStringLiteral(":Relance");
  // If the text of a task took another form, the rows below would be ordinary events and the test
  // would check nothing; this stops it first.
  ASSERT_TRUE(RegleProcessus::LireTache(QStringLiteral("Systeme"), tache)) << "the fixture is a pending task";
  const qint64 soc = Societe(*src, QStringLiteral("Taches"), QStringLiteral("44000"));
  // The pending task: user "Systeme" and no line saying it was carried out. It is the one row that
  // must stay behind.
  Evenement(*src, soc, QStringLiteral("2026-12-12 08:00:00"), tache, QStringLiteral("Systeme"));
  // The same task with its line of execution is history and is copied.
  Evenement(*src, soc, QStringLiteral("2026-12-12 09:00:00"), tache + U("\r\nTâche exécutée le 12/12/2026"), QStringLiteral("Systeme"));
  Evenement(*src, soc, QStringLiteral("2026-12-12 10:00:00"), QStringLiteral("Rendez-vous\r\n(OTL00000000ABCDEF)"));
  // The text of a pending task under another user's name is an ordinary event, so it is copied.
  Evenement(*src, soc, QStringLiteral("2026-12-12 11:00:00"), tache, U("Zoé"));

  FusionCopie::Fusionner(autre, actuelle, QStringLiteral("10/12/2026"));
  // Characters 12 and 13 of the stored date are the hour, which names the row: 08 is missing, and
  // 09, 10 and 11 are there.
  EXPECT_EQ(Lignes(*dst, QStringLiteral("SELECT substr(DateEvenement, 12, 2), Utilisateur FROM Evenements ORDER BY DateEvenement")),
            (QStringList{QStringLiteral("09|Systeme"), QStringLiteral("10|") + U("Zoé"), QStringLiteral("11|") + U("Zoé")}));
}

// A missing value and an empty text are one key, on either side.
TEST_F(FusionTest, UneCleNulleDUnCoteEtVideDeLAutreEstTrouvee) {
  // QString("") is stored as an empty text and QVariant() as NULL. In SQL, NULL = '' is not true,
  // so a plain comparison of the keys would add the company again.
  const qint64 ici = Societe(*dst, QStringLiteral("Sans CP"), QString(""));
  Contact(*dst, ici, QStringLiteral("Le Roux"), QString(""));
  Document(*dst, ici, QStringLiteral("Devis"), QStringLiteral("2026-12-01 00:00:00"), QVariant());
  Evenement(*dst, ici, QStringLiteral("2026-12-12 10:00:00"), QString(""));
  const qint64 la = Societe(*src, QStringLiteral("sans cp"), QVariant());
  Contact(*src, la, QStringLiteral("LE ROUX"), QVariant());
  Document(*src, la, QStringLiteral("Devis"), QStringLiteral("2026-12-01 00:00:00"), QString(""));
  // Written directly to get a NULL Detail. The user also differs from that of the destination's
  // event, which must still be found: the user is not part of the key.
  ASSERT_TRUE(src->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) VALUES (?, ?, 'Yann', NULL)"),
                            {la, QStringLiteral("2026-12-12 10:00:00")}));
  const Comptes avant = Compter(*dst);
  // Twice, since a row added wrongly by the first pass could also be added again by the second.
  for (int passe = 0; passe < 2; ++passe) {
    const FusionCopie::Bilan bilan = FusionCopie::Fusionner(autre, actuelle, QStringLiteral("10/12/2026"));
    EXPECT_EQ(bilan.societesAjoutees + bilan.contactsAjoutes + bilan.evenementsAjoutes + bilan.documentsAjoutes, 0);
    EXPECT_EQ(Compter(*dst), avant);
  }
}

// A document stored with a time of day is found again by its day.
TEST_F(FusionTest, UnDocumentAvecUneHeureNEstCopieQuUneFois) {
  const qint64 soc = Societe(*src, QStringLiteral("Heures"), QStringLiteral("13000"));
  // The time of 14:35 is the point here: a search by day alone has to find this row on the second
  // pass.
  Document(*src, soc, QStringLiteral("Devis"), QStringLiteral("2026-12-11 14:35:00"), QStringLiteral("Conseil"));
  FusionCopie::Fusionner(autre, actuelle, QStringLiteral("sans date"));
  FusionCopie::Fusionner(autre, actuelle, QStringLiteral("sans date"));
  // The search goes by day, but the copy keeps the full time.
  EXPECT_EQ(Lignes(*dst, QStringLiteral("SELECT DateCreation, Article1 FROM Finance")), QStringList{QStringLiteral("2026-12-11 14:35:00|Conseil")});
}

// An invoice whose number this copy gave already stays out; the rest of its
// company is copied, and the copy's own invoice is untouched.
TEST_F(FusionTest, UneFactureDeNumeroDejaDonneResteHorsDeLaCopie) {
  const qint64 ici = Societe(*dst, QStringLiteral("Client ici"), QStringLiteral("69000"));
  // Invoice 7 of this copy belongs to another company than invoice 7 of the source; a number must
  // not be given twice.
  Document(*dst, ici, QStringLiteral("Facture"), QStringLiteral("2026-12-01 00:00:00"), QStringLiteral("Ici"), 7);
  const qint64 la = Societe(*src, QStringLiteral("Client là"), QStringLiteral("69000"));
  Contact(*src, la, QStringLiteral("Bernard"), QStringLiteral("b@la.fr"));
  Document(*src, la, QStringLiteral("Facture"), QStringLiteral("2026-12-02 00:00:00"), QStringLiteral("Là"), 7);
  Document(*src, la, QStringLiteral("Devis"), QStringLiteral("2026-12-03 00:00:00"), QStringLiteral("Là aussi"));
  const FusionCopie::Bilan bilan = FusionCopie::Fusionner(autre, actuelle, QStringLiteral("sans date"));
  EXPECT_EQ(bilan.societesAjoutees, 1);
  EXPECT_EQ(bilan.contactsAjoutes, 1);
  // The quote counts and the invoice does not. The company and its contact are copied all the
  // same, so one refused document does not undo the rest.
  EXPECT_EQ(bilan.documentsAjoutes, 1);
  // A quote has no number; coalesce shows it as an empty text.
  EXPECT_EQ(Lignes(*dst, QStringLiteral("SELECT Article1, coalesce(Numero, '') FROM Finance ORDER BY Num")),
            (QStringList{QStringLiteral("Ici|7"), QStringLiteral("Là aussi|")}));
  // The invoice left out is reported in the error journal with its number.
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("7"))) << qPrintable(JournalErreurs());
}

// A copied company's main contact is that contact's row here.
TEST_F(FusionTest, LeContactPrincipalSuitSaCopie) {
  // These rows take the first numbers in the destination, so the copied contacts get others than
  // in the source. A NumContact copied as it is would then point to one of these rows.
  ASSERT_TRUE(dst->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom) VALUES (0, 'occupe'), (0, 'les'), (0, 'numeros')")));
  const qint64 soc = Societe(*src, QStringLiteral("Principale"), QStringLiteral("31000"));
  // Inserted before the main contact, so taking the company's first contact would give the wrong
  // one.
  Contact(*src, soc, QStringLiteral("Second"), QStringLiteral("s@p.fr"));
  const qint64 principal = Contact(*src, soc, QStringLiteral("Premier"), QStringLiteral("p@p.fr"));
  // The link can be set once the contact exists and has its number.
  ASSERT_TRUE(src->Executer(QStringLiteral("UPDATE Societes SET NumContact = ? WHERE Num = ?"), {principal, soc}));
  FusionCopie::Fusionner(autre, actuelle, QStringLiteral("sans date"));
  // The join asks for both: the number in NumContact, and a contact that belongs to this same
  // company.
  EXPECT_EQ(Lignes(*dst, QStringLiteral("SELECT c.Nom FROM Societes s JOIN Contacts c ON c.Num = s.NumContact AND c.NumSoc = s.Num")),
            QStringList{QStringLiteral("Premier")});
}

TEST_F(FusionTest, StopperGardeLesSocietesDejaCopieesEntieres) {
  for (const char* nom : {"Une", "Deux", "Trois"}) {
    const qint64 soc = Societe(*src, QString(QLatin1String(nom)), QStringLiteral("75000"));
    Contact(*src, soc, QString(QStringLiteral("Contact ") + QLatin1String(nom)), QString());
    Evenement(*src, soc, QStringLiteral("2026-12-12 10:00:00"), QStringLiteral("Évènement ") + QLatin1String(nom));
    Document(*src, soc, QStringLiteral("Devis"), QStringLiteral("2026-12-12 00:00:00"), QString(QLatin1String(nom)));
  }
  int tours = 0;
  FusionCopie::Suivi suivi;
  // True at the second question. The company in hand is still completed, so two of the three are
  // in the destination.
  suivi.interrompre = [&tours] { return ++tours == 2; };
  const FusionCopie::Bilan bilan = FusionCopie::Fusionner(autre, actuelle, QStringLiteral("10/12/2026"), suivi);
  EXPECT_EQ(bilan.issue, FusionCopie::Issue::Interrompue);
  // Two of each kind: no company is left without its contact, event or document.
  EXPECT_EQ(Compter(*dst), (Comptes{2, 2, 2, 2}));
  EXPECT_EQ(Lignes(*dst, QStringLiteral("SELECT RaisonSociale FROM Societes ORDER BY Num")), (QStringList{QStringLiteral("Une"), QStringLiteral("Deux")}));
}

// A workstation writes into the destination all through a pass: both keep
// their rows and the file stays whole.
TEST_F(FusionTest, UnAutrePosteEcritDansLaDestinationPendantLaPasse) {
  // A workstation's real wait for another's lock: a writer that saves every
  // few milliseconds, each save flushed to a disk a busy machine shares, can
  // hold a waiter off longer than the tests' short wait.
  ReglagesBase::Courants().attenteVerrouMs = 10000;
  // Opened again now that the longer wait is set, as the connection made by the setup dates from
  // before.
  dst = Base::Ouvrir(actuelle, ModeOuverture::LectureEcriture);
  ASSERT_TRUE(dst);
  for (int i = 0; i < 40; ++i) {
    // The number is padded to three digits, so the postcodes run from 29000 to 29039.
    const qint64 soc = Societe(*src, QStringLiteral("Société %1").arg(i), QStringLiteral("29%1").arg(i, 3, 10, QLatin1Char('0')));
    Contact(*src, soc, QStringLiteral("Contact %1").arg(i), QStringLiteral("c%1@exemple.fr").arg(i));
    Evenement(*src, soc, QStringLiteral("2026-12-12 10:00:00"), QStringLiteral("Évènement %1").arg(i));
  }
  QProcess ecrivain;
  int tours = 0;
  FusionCopie::Suivi suivi;
  suivi.avancement = [&](const QString&) {
    ++tours;
    // Started from inside the pass, at its first company, so that the two writers really overlap.
    if (tours == 1) {
      // The tool is given the destination, the number of rows to write and the user name by which
      // they are counted later.
      ecrivain.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_ecrivain"), {actuelle, QStringLiteral("150"), QStringLiteral("POSTE2")});
      EXPECT_TRUE(ecrivain.waitForStarted());
    }
    // Half-way through the pass, the other workstation is writing.
    if (tours == 20) {
      const QString ecrites = QStringLiteral("SELECT count(*) FROM Evenements WHERE Utilisateur = 'POSTE2'");
      // Waits up to 1000 times 10 ms for ten rows of the other writer; the pass stands still
      // meanwhile, between two companies.
      for (int i = 0; i < 1000 && Nombre(*dst, ecrites) < 10; ++i) QThread::msleep(10);
      // Fewer than 150 rows means that the writer has not finished, so the rest of the pass
      // competes with it for the lock.
      EXPECT_LT(Nombre(*dst, ecrites), 150);
    }
  };
  const FusionCopie::Bilan bilan = FusionCopie::Fusionner(autre, actuelle, QStringLiteral("10/12/2026"), suivi);
  // The writer can outlast the pass, so the counts are taken after it has ended.
  ASSERT_TRUE(ecrivain.waitForFinished(60000));
  EXPECT_EQ(ecrivain.exitCode(), 0) << ecrivain.readAllStandardError().constData();
  EXPECT_EQ(bilan.issue, FusionCopie::Issue::Terminee);
  // A company that lost the wait for the lock would be counted here.
  EXPECT_EQ(bilan.societesEchouees, 0);
  EXPECT_EQ(Nombre(*dst, QStringLiteral("SELECT count(*) FROM Evenements WHERE Utilisateur = 'POSTE2'")), 150);
  // 40 events from the source and 150 from the other workstation make 190.
  EXPECT_EQ(Compter(*dst), (Comptes{40, 40, 190, 0}));
  // SQLite's own check of the whole file answers "ok" when it finds no damage.
  EXPECT_EQ(dst->Valeur(QStringLiteral("PRAGMA integrity_check")).valeur.toString(), QStringLiteral("ok"));
}

}  // namespace
