// The campaign run without widgets: the body cut of a mailing, the reading
// of recipient lines, the joined page of HTML letters with its page breaks
// and the word-processor letter of a recipient, merged on a real database
// file through the template store and written to PDF by the program itself.

#include "../templates/ChampsEcritsTx.h"
#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/FusionDocuments.h"
#include "core/Principale.h"
#include "core/SortiesTx.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "sales/ExecutionCampagne.h"
#include "templates/FenetresModeles.h"

#include <QDate>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using namespace ExecutionCampagne;

// A fixed day, so that the date field of a letter gives 15/03/2026 whenever the tests run.
const QDate kJour(2026, 3, 15);

TEST(ExecutionCampagneMailing, LaCoupeDuCorps) {
  struct Cas {
    const char* modele;
    const char* corps;
  } cas[] = {
      {"<html><head>t</head><BODY>Bonjour</BODY></html>", "<BODY>Bonjour</BODY>"},
      {"Bonjour sans balises", "Bonjour sans balises"},
      // An opening tag with attributes is not found: the head stays.
      {"<html><head>t</head><body style=\"x\">Bonjour</body> fin", "<html><head>t</head><body style=\"x\">Bonjour</body>"},
      {"<Body>a</BODY>b</body>", "<Body>a</BODY>"},
      {"<body>a", "<body>a"},
  };
  // Each tag is looked for by itself, without regard to case. A missing opening tag keeps the text
  // from its start, a missing closing tag keeps it to its end, and the first closing tag ends the
  // cut: "<Body>a</BODY>b</body>" stops after "a</BODY>".
  for (const Cas& c : cas) EXPECT_EQ(Corps(QString::fromUtf8(c.modele)), QString::fromUtf8(c.corps)) << c.modele;
}

TEST(ExecutionCampagneMailing, LAdresseEtLeContactDeLaLigne) {
  struct Cas {
    const char* ligne;
    const char* adresse;
    qint64 contact;
  } cas[] = {
      {"Jean Dupont, Directeur (jean@ete.fr)[12]", "jean@ete.fr", 12},
      {"Paul Durand, Directeur (RH) ( paul@ete.fr )[11]", "paul@ete.fr", 11},
      {"Zoé Roux, (zoe@beta.fr)", "zoe@beta.fr", -1},
  };
  // The address comes from the last pair of brackets, trimmed, so a function written "Directeur
  // (RH)" is not taken for it. A line without "[number]" gives the contact -1.
  for (const Cas& c : cas) {
    EXPECT_EQ(Adresse(QString::fromUtf8(c.ligne)), QString::fromUtf8(c.adresse)) << c.ligne;
    EXPECT_EQ(Contact(QString::fromUtf8(c.ligne)), c.contact) << c.ligne;
  }
}

TEST(ExecutionCampagneMailing, LExpediteur) {
  struct Cas {
    const char* boite;
    const char* emailSociete;
    const char* attendu;
  } cas[] = {
      {"moi@ete.fr", "contact@ete.fr", "moi@ete.fr"},
      {"", "contact@ete.fr", "contact@ete.fr"},
      {"sans arobase", "", "jean@brennix.fr"},
  };
  // The choice falls from the mailbox to the company's address and then to the last argument. A
  // mailbox text without "@" counts as no address, so the third case passes over both and ends on
  // the last one.
  for (const Cas& c : cas)
    EXPECT_EQ(AdresseExpediteur(QString::fromUtf8(c.boite), QString::fromUtf8(c.emailSociete), QStringLiteral("jean@brennix.fr")),
              QString::fromUtf8(c.attendu))
        << c.boite;
  // A name holding "<", ">" or a line end cannot move the address.
  EXPECT_EQ(Expediteur(QStringLiteral("Dupont <Martin>\r\n& Cie"), QStringLiteral("a@b.fr")),
            QStringLiteral("Dupont Martin& Cie<a@b.fr>"));
}

TEST(ExecutionCampagneCourrier, LaLigneDUnDestinataire) {
  // A line reads "first name last name, function (address 1 - address 2 - postcode - town -
  // company - name)[contact]". The first blank of the name part splits it, so "Anaïs O Neil" gives
  // "Anaïs" and "O Neil", and two separators in a row give an empty second address.
  struct Cas {
    const char* ligne;
    // The first name of the recipient before this one, which stays when the name part is a single
    // word.
    const char* prenomAvant;
    qint64 contact;
    const char* prenom;
    const char* nom;
    const char* adresse1;
    const char* adresse2;
    const char* cp;
    const char* ville;
    const char* societe;  // nullptr: no sixth part
  } cas[] = {
      {"Anaïs O Neil, Gérante (3 rue de l Église -  - 29200 - Brest - L Été d Anaïs - O Neil)[10]", "", 10, "Anaïs", "O Neil",
       "3 rue de l Église", "", "29200", "Brest", "L Été d Anaïs"},
      // No "[": merged by hand; no blank in the name part keeps the first name given.
      {"Dupont, (1 place « Verte » - Bât. B - 75001 - Paris)", "Anaïs", -1, "Anaïs", "Dupont", "1 place « Verte »", "Bât. B",
       "75001", "Paris", nullptr},
      // The contact is read after the first "[".
      {"Max Petit, (2 rue -  - 35000 - Rennes - Bêta - Petit)[13][99]", "", 13, "Max", "Petit", "2 rue", "", "35000", "Rennes",
       "Bêta"},
  };
  for (const Cas& c : cas) {
    const DestinataireCourrier d = LireCourrier(QString::fromUtf8(c.ligne), QString::fromUtf8(c.prenomAvant));
    EXPECT_EQ(d.contact, c.contact) << c.ligne;
    EXPECT_EQ(d.prenom, QString::fromUtf8(c.prenom)) << c.ligne;
    EXPECT_EQ(d.nom, QString::fromUtf8(c.nom)) << c.ligne;
    EXPECT_EQ(d.adresse1, QString::fromUtf8(c.adresse1)) << c.ligne;
    EXPECT_EQ(d.adresse2, QString::fromUtf8(c.adresse2).trimmed()) << c.ligne;
    EXPECT_EQ(d.cp, QString::fromUtf8(c.cp)) << c.ligne;
    EXPECT_EQ(d.ville, QString::fromUtf8(c.ville)) << c.ligne;
    // An absent company is an unset value and not an empty string. The difference matters later:
    // FusionnerLettreHtml leaves "#raisonsociale#" standing when the value is unset.
    EXPECT_EQ(d.raisonSociale.has_value(), c.societe != nullptr) << c.ligne;
    if (c.societe) EXPECT_EQ(*d.raisonSociale, QString::fromUtf8(c.societe)) << c.ligne;
  }
}

TEST(ExecutionCampagneCourrier, LeModeleCommenceAuBaliseHtml) {
  // What precedes the html tag is replaced by two blanks. They belong to the result, and the page
  // test below expects them at the head of each letter. A template without the tag comes back
  // unchanged.
  EXPECT_EQ(TexteLettreHtml(QStringLiteral("<!DOCTYPE html>\r\n<html><body>x</body></html>")),
            QStringLiteral("  <html><body>x</body></html>"));
  EXPECT_EQ(TexteLettreHtml(QStringLiteral("<p>x</p>")), QStringLiteral("<p>x</p>"));
}

TEST(ExecutionCampagneCourrier, LaFusionALaMainEchappeLesValeurs) {
  // The values hold markup characters on purpose, in the name, the address and the company, to
  // show that data cannot add tags to the letter.
  const DestinataireCourrier d =
      LireCourrier(QStringLiteral("Léa <b>Roux</b>, (1 rue & co -  - 29200 - Brest - L'Été <i> - Roux)"), QString());
  // The name is put in capitals before it is escaped, hence "&lt;B&gt;" and not "&LT;B&GT;". The
  // function and the country are emptied, and "#NOM#" stays because field names are matched with
  // their case.
  EXPECT_EQ(FusionnerLettreHtml(QStringLiteral("#prenom# #nom# #nommaj#|#adresse1#|#cp# #ville#|#raisonsociale#|#date#|"
                                               "#fonction##pays#|#NOM#"),
                                d, kJour),
            QStringLiteral("Léa &lt;b&gt;Roux&lt;/b&gt; &lt;B&gt;ROUX&lt;/B&gt;|1 rue &amp; co|29200 Brest|L'Été &lt;i&gt;|"
                           "15/03/2026||#NOM#"));
  // Without a company part "#raisonsociale#" stays.
  const DestinataireCourrier sansSociete = LireCourrier(QStringLiteral("Max Petit, (2 rue -  - 35000 - Rennes)"), QString());
  EXPECT_EQ(FusionnerLettreHtml(QStringLiteral("#raisonsociale#"), sansSociete, kJour), QStringLiteral("#raisonsociale#"));
}

TEST(ExecutionCampagneCourrier, LesSautsDePageSaufApresLeDernierNoeud) {
  const QString lignes[] = {"Anaïs O Neil, Gérante (3 rue -  - 29200 - Brest - Été - O Neil)",
                            "Paul Durand, Chef (4 rue -  - 29200 - Brest - Été - Durand)",
                            "Max Petit, (5 rue -  - 35000 - Rennes - Bêta - Petit)",
                            "Zoé Martin, (6 rue -  - 75001 - Paris - Bêta - Martin)",
                            "Dupont, (7 rue -  - 75002 - Paris - Gamma - Dupont)",
                            "Léo Blanc, (8 rue -  - 75003 - Paris - Gamma - Blanc)"};
  // Builds the first nodes of the list and ticks those whose position, counted from 1, is in
  // coches. The last member is true for a node without children, the kind that can be a letter.
  const auto noeuds = [&lignes](int nombre, std::initializer_list<int> coches) {
    QList<NoeudCourrier> n;
    for (int i = 0; i < nombre; ++i) n.append({lignes[i], std::find(coches.begin(), coches.end(), i + 1) != coches.end(), true});
    return n;
  };
  const QString modele = QStringLiteral("<html><body>#prenom# #nom#</body></html>");
  struct Cas {
    int nombre;
    QStringList attendu;
  } cas[] = {
      // Nodes 1, 2 and 5 of five: no break after the last node's letter.
      {5,
       {"  <html><body>Ana&iuml;s O Neil</body></html>", kSautDePage, "  <html><body>Paul Durand</body></html>", kSautDePage,
        "  <html><body>Paul Dupont</body></html>"}},
      // The same three of six: a break after each.
      {6,
       {"  <html><body>Ana&iuml;s O Neil</body></html>", kSautDePage, "  <html><body>Paul Durand</body></html>", kSautDePage,
        "  <html><body>Paul Dupont</body></html>", kSautDePage}},
  };
  // The break depends on the node's place in the whole list and not on its rank among the ticked
  // ones: node 5 ends a list of five and gets none, but gets one in a list of six. The page also
  // writes accents as entities, which FusionnerLettreHtml does not do.
  for (const Cas& c : cas) {
    QString prenom = QStringLiteral("Jean"), nom;
    // The two names go in and come out. Node 5 has a single word for a name, so it takes the first
    // name left by node 2, and the "Jean" given at the start is replaced by the first letter.
    EXPECT_EQ(PageCourrier(modele, noeuds(c.nombre, {1, 2, 5}), kJour, &prenom, &nom), c.attendu) << c.nombre;
    // The last recipient's names stay with the screen.
    EXPECT_EQ(prenom, QStringLiteral("Paul"));
    EXPECT_EQ(nom, QStringLiteral("Dupont"));
  }
  // A node with children or without "(" is no letter.
  QList<NoeudCourrier> n{{QStringLiteral("Client"), true, false}, {QStringLiteral("Société (x)"), true, false},
                         {QStringLiteral("Sans parenthèse"), true, true}};
  QString prenom, nom;
  // All three nodes are ticked, so the tick alone makes no letter. The second has a bracket but
  // also children; the third has no children but no bracket.
  EXPECT_TRUE(PageCourrier(modele, n, kJour, &prenom, &nom).isEmpty());
}

TEST(ExecutionCampagneCourrier, LesChampsDUneLettreSansContactDansLOrdre) {
  const DestinataireCourrier d = LireCourrier(QStringLiteral("Jean Kerbrat, (1 rue - B - 29200 - Brest - Ker - Kerbrat)"), {});
  QStringList noms, valeurs;
  // The pairs are read in the order VariablesLettre returns them, and the comparison below covers
  // that order as well as the content.
  for (const auto& [nom, valeur] : VariablesLettre(d, kJour)) {
    noms << nom;
    valeurs << valeur;
  }
  // The line names a company, yet no pair carries it. The function and the country are present
  // with empty values, so that their fields are cleared in the letter.
  EXPECT_EQ(noms, (QStringList{"#nom#", "#nommaj#", "#prenom#", "#adresse1#", "#adresse2#", "#cp#", "#ville#", "#date#",
                               "#fonction#", "#pays#"}));
  EXPECT_EQ(valeurs, (QStringList{"Kerbrat", "KERBRAT", "Jean", "1 rue", "B", "29200", "Brest", "15/03/2026", "", ""}));
}

// --- Word-processor letters, merged by the template store ---------------------------

class LettreTxTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    EnregistrerFenetresModeles();
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville) VALUES (1, 'L''Été d''Anaïs', '3 rue de l''Église', "
        "'29200', 'Brest')")));
    // The contact's name has an apostrophe here and a blank in the recipient line of the test.
    // "O'neil" in the letter therefore proves that the name came from this row and not from the
    // line.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Contacts (Num, NumSoc, Prenom, Nom, Fonction) VALUES (10, 1, 'Anaïs', 'O''Neil', 'Gérante')")));
  }
  // A template of three pages whose fields are named as given.
  static QByteArray Modele(const QString& prenom, const QString& nom) {
    // The bracketed names become the fields of the document, and each form feed starts a page: two
    // of them make the three pages counted after the merge.
    DocumentTx d;
    EcrireAvecChamps(d, QStringLiteral("Madame [%1] [%2],\nvoici notre offre.\fSuite de l'offre.\fConditions.").arg(prenom, nom));
    // A failed save gives an empty array, which the caller checks before it goes on to the merge.
    return d.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray());
  }
  // Needs the pdftotext program on the machine; when it cannot start, the text is empty and the
  // checks on it fail. Folding the white space makes line ends and page breaks single blanks, so
  // the expected texts do not depend on the layout.
  static QString TexteDuPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
  }
  std::shared_ptr<Base> base;
};

TEST_F(LettreTxTest, AvecOuSansContactLaLettreEstFusionnee) {
  struct Cas {
    const char* ligne;
    const char* champPrenom;
    const char* champNom;
    const char* attendu;
  } cas[] = {
      // With a contact: the store's merge (the name as it writes names), fields named without hash signs.
      {"Anaïs O Neil, Gérante (3 rue -  - 29200 - Brest - Été - O Neil)[10]", "prenom", "nom", "Madame Anaïs O'neil,"},
      // Without: the hand fill, fields named with them.
      {"Jean Kerbrat, (1 rue -  - 29200 - Brest - Ker - Kerbrat)", "#prenom#", "#nommaj#", "Madame Jean KERBRAT,"},
  };
  // The contact read from the line decides the path: 10 leads to the merge from the database, -1
  // to the fill from the line itself. The two paths expect different field names, so each case
  // builds its own template.
  for (const Cas& c : cas) {
    const QByteArray modele = Modele(QString::fromUtf8(c.champPrenom), QString::fromUtf8(c.champNom));
    ASSERT_FALSE(modele.isEmpty());
    DocumentTx lettre;
    ASSERT_TRUE(PreparerLettreTx(modele, LireCourrier(QString::fromUtf8(c.ligne), QString()), kJour, lettre)) << c.ligne;
    // No field may be left, filled or not, and the three pages must survive the merge.
    EXPECT_TRUE(lettre.Champs().empty()) << c.ligne;
    EXPECT_EQ(SortiesTx::Pages(lettre), 3) << c.ligne;
    const QString pdf = Dossier(QStringLiteral("pdf")) + QStringLiteral("/lettre.pdf");
    ASSERT_TRUE(SortiesTx::Enregistrer(lettre, pdf, Tx::FormatPdf)) << c.ligne;
    const QString texte = TexteDuPdf(pdf);
    // The start of the text belongs to the first page and "Conditions." to the third, so together
    // they show that the PDF holds the letter from end to end.
    EXPECT_TRUE(texte.startsWith(QString::fromUtf8(c.attendu))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Conditions."))) << texte.toStdString();
  }
}

TEST_F(LettreTxTest, UnModeleIlisibleNeDonneAucuneLettre) {
  DocumentTx lettre;
  // Empty bytes are also what Modele returns when a save fails. The refusal comes back as false,
  // and the caller must not use the letter after it.
  EXPECT_FALSE(PreparerLettreTx(QByteArray(), LireCourrier(QStringLiteral("Jean Kerbrat, (1 rue)"), QString()), kJour, lettre));
}

}  // namespace

TEST(MarqueEnvoi, LIssueRemplaceLaMarqueEtSinonSuitLaDerniereLigne) {
  // A detail as it stands before any sending: three lines, none of them a sending mark and none
  // closed by a line end.
  const QString entete = QStringLiteral("Campagne Mailing (CPG12)\r\nZoé, (zoe@x.fr)[3]\r\nEtat : Initialisé");
  const struct {
    QString detail;
    bool enCours;
    QString apres;
  } cas[] = {
      {entete, false, entete + QStringLiteral("\r\n10:00:00 : Envoi réussi")},
      {entete + QStringLiteral("\r\n09:59:58 : Envoi en cours"), true, entete + QStringLiteral("\r\n10:00:00 : Envoi réussi")},
      {entete + QStringLiteral("\r\n09:59:58 : Envoi en cours\r\n"), true, entete + QStringLiteral("\r\n10:00:00 : Envoi réussi")},
      // An earlier mark whose outcome came is history, not the mark.
      {entete + QStringLiteral("\r\n09:00:00 : Envoi en cours\r\n09:00:01 : Echec d envoi"), false,
       entete + QStringLiteral("\r\n09:00:00 : Envoi en cours\r\n09:00:01 : Echec d envoi\r\n10:00:00 : Envoi réussi")},
      {QStringLiteral("09:59:58 : Envoi en cours"), true, QStringLiteral("10:00:00 : Envoi réussi")},
  };
  // The flag true asks for the success wording, "10:00:00 : Envoi réussi".
  const QString issue = ExecutionCampagne::LigneIssue(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 0)), true);
  // What counts is the last line, a line end after it being ignored. When it is the mark, the
  // outcome takes its place, so 09:59:58 disappears; otherwise the outcome goes on a new line. A
  // detail made of the mark alone becomes the outcome alone, with no line end before it.
  for (const auto& c : cas) {
    EXPECT_EQ(ExecutionCampagne::EstEnCours(c.detail), c.enCours) << c.detail.toStdString();
    EXPECT_EQ(ExecutionCampagne::AvecIssue(c.detail, issue), c.apres) << c.detail.toStdString();
  }
  // Hours, minutes and seconds are written with two digits: 9, 5 and 7 give "09:05:07".
  EXPECT_EQ(ExecutionCampagne::LigneEnCours(QDateTime(QDate(2026, 3, 15), QTime(9, 5, 7))), QStringLiteral("09:05:07 : Envoi en cours"));
}
