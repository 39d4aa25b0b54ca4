// The word-processor merge over a real database and the screens it reads.

#include "DocumentFusionTest.h"
#include "FixtureFusion.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/ContexteEcrans.h"
#include "templates/FenetresModeles.h"
#include "templates/ModelBinder.h"
#include "templates/NomsModeles.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Gives each test a new database with two companies, a known user and a stopped clock, so that the
// merged text can be compared word for word.
class LierModeleTest : public FixtureFusion {
 protected:
  void SetUp() override {
    FixtureFusion::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    // Date fields are filled from this clock; without a fixed time the expected texts would change
    // from day to day.
    Horloge::Fixer(QDateTime(QDate(2024, 3, 5), QTime(10, 30, 15)));
    base = OuvrirBase();
    ASSERT_TRUE(base);
    // The NULL columns are deliberate material for the tests: company 1 has no second address
    // line, and company 2 has neither telephone nor Siret.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Adresse1, Adresse2, CP, Ville, Telephone, Siret) VALUES "
        "(1, 'ACME', '1 rue de l''Église', NULL, '75001', 'Paris', '0102030405', '12345678900011'), "
        "(2, 'Bêta & Fils', 'quai Nord', 'bât. B', '69001', 'Lyon', NULL, NULL)")));
  }
  void TearDown() override {
    // The amount format is shared by the whole program and several tests set it. Left in place, it
    // would change tests that expect unformatted amounts, such as the "5" in
    // EditeurDeModelesOuvertProposeUnDocument.
    Principale::FormatMontant.clear();
    FixtureFusion::TearDown();
  }

  // Merges a text and returns the resulting body. A company of -1 means none is given: it is then
  // found through the contact or, for events and financial documents, through the open card. A
  // contact of -1 takes the company's first one, and 0 takes none. A finance number of 0 leaves
  // the choice of document to the merge.
  static QString Lier(const QString& texte, int soc, int contact, int finance = 0) {
    DocumentFusionTest document(texte);
    ModelBinder::LierModele(document, soc, contact, finance);
    return document.Corps();
  }

};

TEST_F(LierModeleTest, LesDatesSeulesNOuvrentPasLaBase) {
  int ouvertures = 0;
  DocumentFusionTest document(QStringLiteral("Paris, le [datelong] ([DATE])"));
  // The last argument supplies the database on demand. Counting its calls proves that a text with
  // date fields alone is merged without opening it, even though a company, a contact and a
  // document are given.
  ModelBinder::LierModele(document, 1, 1, 1, [&] {
    ++ouvertures;
    return OuvrirBase();
  });
  EXPECT_EQ(document.Corps(), QStringLiteral("Paris, le 05 mars 2024 (05/03/2024)"));
  EXPECT_EQ(ouvertures, 0);
}

// The rows show the order in which a title is looked for: the title column, then a title at the
// head of the remarks, then the first name. "M.;note" makes Marie "M." and leaves "note" as the
// remark, while "client fidèle" holds no title and is kept whole.
TEST_F(LierModeleTest, CiviliteDuContact) {
  const struct {
    const char* prenom;
    QVariant remarques;
    QVariant titre;
    const char* attendu;  // titre|titrecourt|titrelong|remarquescont
  } cas[] = {
      {"Jean", QVariant(), QStringLiteral("Mme"), "Mme|Mme|Madame|"},
      {"Marie", QStringLiteral("M.;note"), QVariant(), "M.|M.|Monsieur|note"},
      {"Marie", QVariant(), QVariant(), "Mme|Mme|Madame|"},
      {"Paul", QStringLiteral("client fidèle"), QVariant(), "M.|M.|Monsieur|client fidèle"},
      {"Marie", QVariant(), QStringLiteral("  "), "Mme|Mme|Madame|"},  // a blank title is no title
  };
  for (const auto& c : cas) {
    // The optional values go by position: service, function, remarks, title, telephone. An empty
    // QVariant stores NULL.
    const qint64 num = Contact(1, QStringLiteral("DUPONT-durand"), QString::fromUtf8(c.prenom),
                               {QVariant(), QVariant(), c.remarques, c.titre});
    EXPECT_EQ(Lier(QStringLiteral("[nom] [nommaj]:[titre]|[titrecourt]|[titrelong]|[remarquescont]"), -1, int(num)),
              QStringLiteral("Dupont-Durand DUPONT-DURAND:") + QString::fromUtf8(c.attendu))
        << c.prenom << " " << c.titre.toString().toStdString();
  }
}

TEST_F(LierModeleTest, PremierContactOuAucun) {
  Contact(1, QStringLiteral("Dupont"), QStringLiteral("Jean"));
  Contact(1, QStringLiteral("Martin"), QStringLiteral("Luc"));
  EXPECT_EQ(Lier(QStringLiteral("Cher [prenom] [nom], [titre]"), 1, -1), QStringLiteral("Cher Jean Dupont, Monsieur"));
  // With contact 0 the name is emptied. The second paragraph held nothing but the field and
  // disappears, whereas the first keeps its other words.
  EXPECT_EQ(Lier(QStringLiteral("Cher [nom],\n[nom]\nFin"), 1, 0), QStringLiteral("Cher ,\nFin"));
  EXPECT_EQ(Lier(QStringLiteral("[nom]"), 2, -1), QString());  // a company without contacts
}

TEST_F(LierModeleTest, TelephoneDuContactAvantCeluiDeLaSociete) {
  const qint64 num =
      Contact(1, QStringLiteral("Dupont"), QStringLiteral("Jean"), {QVariant(), QVariant(), QVariant(), QVariant(),
                                                                    QStringLiteral("0611223344")});
  // No company is given, yet the town is filled in: it comes from the contact's own company. The
  // contact's number is preferred here.
  EXPECT_EQ(Lier(QStringLiteral("[nom] [telephone] [ville]"), -1, int(num)), QStringLiteral("Dupont 0611223344 Paris"));
  // The same contact, reached through the company this time, comes with the company's number and
  // not with their own.
  EXPECT_EQ(Lier(QStringLiteral("[nom] [telephone] [ville]"), 1, -1), QStringLiteral("Dupont 0102030405 Paris"));
  // No such contact: no company either.
  EXPECT_EQ(Lier(QStringLiteral("[nom] [ville]"), -1, 999), QString());
}

TEST_F(LierModeleTest, VariablesDeLaSociete) {
  // Shows the reshaping of each value: capitals at the start of words in the address, the first
  // nine digits of the Siret as [siren], and 0102030405 written in international form. The NULL
  // address line and the unset field leave nothing between the bars.
  EXPECT_EQ(Lier(QStringLiteral("[raisonsociale]|[adresse1]|[adresse2]|[siren]|[telephonedest]|[Free1]"), 1, 0),
            QStringLiteral("ACME|1 Rue De L'église||123456789|+33(0)1 02 03 04 05|"));
  EXPECT_EQ(Lier(QStringLiteral("[raisonsociale]"), -1, 0), QString());
}

TEST_F(LierModeleTest, PersonnelParService) {
  Contact(1, QStringLiteral("Durand"), QStringLiteral("Anne"), {QStringLiteral("Direction générale"), QStringLiteral("PDG")});
  Contact(1, QStringLiteral("Li"), QStringLiteral("Bo"), {QStringLiteral("Informatique")});
  Contact(1, QStringLiteral("Petit"), QStringLiteral("Paul"));
  Contact(1, QStringLiteral("Martin"), QStringLiteral("Luc"), {QStringLiteral("Support"), QStringLiteral("Comptable")});
  // A person can appear more than once: Anne Durand is expected twice under [Direction], and Luc
  // Martin under two different fields. Paul Petit, who has no service, comes under [Exploitation],
  // and Bo Li under none of the five. Each name ends with its own line break.
  EXPECT_EQ(Lier(QStringLiteral("[Direction]|[Exploitation]|[Informatique]|[Comptabilite]|[Commercial]"), 1, 0),
            QStringLiteral("Anne Durand\r\nAnne Durand\r\n|Paul Petit\r\n|Luc Martin\r\n|Luc Martin\r\n|"));
  // [Informatique] alone does not start the step: its field is removed.
  EXPECT_EQ(Lier(QStringLiteral("A[Informatique]B"), 1, 0), QStringLiteral("AB"));
}

TEST_F(LierModeleTest, EvenementDeLaSocieteFusionnee) {
  // The first event is at midnight, which counts as having no time: [Heure] stays empty and
  // [DateEvenement] shows the date alone. The second has a time and shows it in both.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES "
      "(1, '2024-03-12 00:00:00', '2024-01-02 09:00:00', 'jdupont', 'Rendez-vous chez ACME'), "
      "(2, '2024-04-10 14:30:00', '2024-01-02 09:00:00', 'jdupont', 'Visite à Lyon')")));
  Carte(QStringLiteral("2"));
  const QString texte = QStringLiteral("[JourJ]|[Heure]|[TexteAction]|[DateEvenement]");
  // Company 1 is given and wins over the card open on company 2. The next call gives none and
  // falls back to the card.
  EXPECT_EQ(Lier(texte, 1, 0), QStringLiteral("12 mars 2024||Rendez-vous chez ACME|12/03/2024"));
  EXPECT_EQ(Lier(texte, -1, 0), QStringLiteral("10 avril 2024|14:30|Visite à Lyon|10/04/2024 14:30:00"));
  EXPECT_EQ(Lier(QStringLiteral("[JourJ]|[Heure]"), 3 /* no event */, 0), QStringLiteral("|"));
}

// With no event stored, the values come from the controls of the open editor, and [texteaction]
// finds its control despite the different case. The time loses its seconds and follows "à", unlike
// the date and time read from the database in the test above.
TEST_F(LierModeleTest, EvenementDeLEditeurDAction) {
  QWidget* action = Ecran(QStringLiteral("FormAction"), {QStringLiteral("JourJ"), QStringLiteral("Heure"),
                                                         QStringLiteral("TypedAction"), QStringLiteral("TexteAction")});
  BoitesEcrans::Ecrire(action, QStringLiteral("JourJ"), QStringLiteral("12/03/2024"));
  BoitesEcrans::Ecrire(action, QStringLiteral("Heure"), QStringLiteral("09:00:00"));
  BoitesEcrans::Ecrire(action, QStringLiteral("TexteAction"), QStringLiteral("Démo"));
  EXPECT_EQ(Lier(QStringLiteral("[JourJ] / [DateEvenement] : [texteaction]"), 1, 0),
            QStringLiteral("12 mars 2024 / 12/03/2024 à 09:00 : Démo"));
}

TEST_F(LierModeleTest, DonneesPropresEtSignature) {
  Principale::Public.DefinirTexte(QStringLiteral("Siret"), QStringLiteral("98765432100017"));
  Principale::Perso.DefinirTexte(QStringLiteral("MaSignature"), QStringLiteral("<b>Jean</b>\r\nVentes"));
  DocumentFusionTest document(QStringLiteral("[monnom] [monprenom] [monsiren] [masignature]"));
  ModelBinder::LierModele(document, -1, 0, 0);
  // The user name stands in for [monnom] as long as no name is set in the parameters. The Siret
  // 98765432100017 gives its first nine digits. A signature that contains tags goes in as HTML,
  // with its line breaks turned into <br>.
  EXPECT_EQ(document.Corps(), QStringLiteral("jdupont  987654321 {html:<b>Jean</b><br>Ventes}"));
  Principale::Perso.DefinirTexte(QStringLiteral("MaSignature"), QStringLiteral("Jean\r\nVentes"));
  Contexte::Parametres().monNom = QStringLiteral("Martin");
  // The parameter now wins over the user name, and a signature without tags goes in as plain text
  // with its line break kept.
  EXPECT_EQ(Lier(QStringLiteral("[monnom]/[monprenom]/[masignature]"), -1, 0), QStringLiteral("Martin//Jean\r\nVentes"));
  Contexte::Parametres().monNom.clear();
}

// --- financial-document variables ------------------------------------------

TEST_F(LierModeleTest, SansRemiseLesMotsDeLaRemisePartent) {
  Principale::FormatMontant = QStringLiteral("0.00");
  Document(1, QStringLiteral("TypeDocument, Remise, TotalTTC, TVA1"), {QStringLiteral("Devis"), 0.0, 1200.0, 20.0});
  // A discount of zero empties both fields and turns each of the four wordings into one space,
  // including the one split over two lines. "Acompte 100 %" and "TVA 20,00 %" must survive
  // although both contain "00 %".
  EXPECT_EQ(Lier(QStringLiteral("[TotalTTC]|[Remise]|[Pourcentage]|Remise exceptionnelle|Remise \r\n  exceptionnelle|"
                                "00 %|0,00 %|Acompte 100 %|TVA [TVA1] %"),
                 1, 0),
            QStringLiteral("1200,00||| | | | |Acompte 100 %|TVA 20,00 %"));
}

TEST_F(LierModeleTest, PourcentageDeRemise) {
  Principale::FormatMontant = QStringLiteral("0.00");
  // The rate is worked out on the total before the discount: 100 / (900 + 100) = 10 %. Dividing by
  // 900 would give 11,11 %.
  Document(1, QStringLiteral("Remise, TotalTTC"), {100.0, 900.0});
  EXPECT_EQ(Lier(QStringLiteral("TotalTTC [TotalTTC]; [Remise] soit [Pourcentage]; Remise exceptionnelle"), 1, 0),
            QStringLiteral("TotalTTC 900,00; 100,00 soit 10,00 %; Remise exceptionnelle"));
}

TEST_F(LierModeleTest, TotauxDesLignes) {
  Principale::FormatMontant = QStringLiteral("0.00");
  Document(1,
           QStringLiteral("Article1, Montant1, Quantite1, TVA1, Montant2, Quantite2, Montant3, Quantite3, TVA3, "
                          "Montant6, Quantite6, TVA6, Article7"),
           {QStringLiteral("Clé USB"), 10.0, 3.0, 20.0, 7.0, 0.0, 4.0, QVariant(), 20.0, 5.0, 2.0, 50.0,
            QStringLiteral("Câble")});
  EXPECT_EQ(Lier(QStringLiteral("[TotalHT][Article1] [PUHT1] [TTC1]|[Quantite2][PUHT2][TTC2]|[PUHT3]|"
                                "[PUHT6] [TTC6]|[TVA]|[Article7]"),
                 1, 0),
            QStringLiteral("Clé USB 30,00 36,00|||10,00 15,00|6,00|Câble"));
}

TEST_F(LierModeleTest, ReferenceEtBlocDeLaSociete) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (Num, NumSoc, Reference, DateCreation) VALUES "
                                            "(345, 12, 'DEV-1', '2024-03-01 00:00:00'), "
                                            "(346, 2, NULL, '2024-03-01 00:00:00')")));
  // [Ref] joins the company number and the document number, 12 and 345, while [Reference] is the
  // stored text. The word TotalHT without brackets is left alone.
  EXPECT_EQ(Lier(QStringLiteral("TotalHT [Ref] [Reference]"), 12, 0, 345), QStringLiteral("TotalHT 12-345 DEV-1"));
  // The block is that of the document's company, not the card's.
  Carte(QStringLiteral("1"));
  // The replacement puts the expected street back in the small letter it was stored with: the
  // address block keeps its case, whereas [adresse1] alone gets capitals. The second address line
  // has its own row.
  EXPECT_EQ(Lier(QStringLiteral("TotalHT [Soc]"), 2, 0), QStringLiteral("TotalHT Bêta & Fils\r\nQuai Nord\r\nbât. B\r\n69001 Lyon")
                                                              .replace(QStringLiteral("Quai"), QStringLiteral("quai")));
}

TEST_F(LierModeleTest, LaSocieteFusionneeDonneSonDocument) {
  Principale::FormatMontant = QStringLiteral("0.00");
  Document(1, QStringLiteral("TotalTTC"), {111.0});
  Document(2, QStringLiteral("TotalTTC"), {222.0});
  const qint64 num = Contact(2, QStringLiteral("Dupont"), QStringLiteral("Jean"));
  Carte(QStringLiteral("1"));
  // The contact belongs to company 2, so that company's document is used although the card shows
  // company 1.
  EXPECT_EQ(Lier(QStringLiteral("[nom] [TotalTTC]"), -1, int(num)), QStringLiteral("Dupont 222,00"));
  EXPECT_EQ(Lier(QStringLiteral("[TotalTTC]"), -1, 0), QStringLiteral("111,00"));  // no company: the card's
}

TEST_F(LierModeleTest, SansDocumentNiEditeurAucuneQuestion) {
  // With no document to be found and no template editor open, the field is emptied and the user
  // isn't asked anything.
  EXPECT_EQ(Lier(QStringLiteral("Total [TotalHT]."), 1, 0), QStringLiteral("Total ."));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(LierModeleTest, EditeurDeModelesOuvertProposeUnDocument) {
  // Registration comes before AuPremierPlan, which brings up the window by its name. The template
  // name typed into it is what later makes the merge look for an invoice.
  EnregistrerFenetresModeles();
  BoitesEcrans::Ecrire(Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom), NomsModeles::FormNewModeles::Modele,
                       QStringLiteral("Facture client"));
  // The answer must be queued before the merge, because the question is put while Lier is running.
  // After the refusal the merge still finishes, with the field left empty.
  reponses->Prevoir(Reponse::Annuler);
  EXPECT_EQ(Lier(QStringLiteral("Total [TotalHT]."), 1, 0), QStringLiteral("Total ."));
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().first().texte,
            QStringLiteral("Ce modèle fait référence à un élément financier. Souhaitez-vous en créer un pour ce contact ?"));
  EXPECT_EQ(reponses->Questions().first().style, 1);

  // An invoice template takes the newest invoice, not the newer quote.
  Document(1, QStringLiteral("TypeDocument, TotalHT"), {QStringLiteral("Facture"), 5.0}, QStringLiteral("2024-01-01 00:00:00"));
  Document(1, QStringLiteral("TypeDocument, TotalHT"), {QStringLiteral("Devis"), 7.0}, QStringLiteral("2024-02-01 00:00:00"));
  // The invoice of January has 5 and the quote of February 7, so taking the latest document
  // whatever its type would give 7. The question count below stays at one, since a document now
  // exists.
  EXPECT_EQ(Lier(QStringLiteral("[TotalHT]"), 1, 0), QStringLiteral("5"));
  EXPECT_EQ(reponses->Questions().size(), 1);
}

// An open editor supplies the values as they stand in its controls. Each gets a leading space, and
// the amounts the currency after them. A zero discount removes the wording altogether here, where
// a stored document leaves a space.
TEST_F(LierModeleTest, EditeurFinancierOuvert) {
  QWidget* editeur = Ecran(QStringLiteral("FormDetailFinance"),
                           {QStringLiteral("Devise"), QStringLiteral("Remise"), QStringLiteral("Pourcentage"),
                            QStringLiteral("TotalHT"), QStringLiteral("Objet")});
  BoitesEcrans::Ecrire(editeur, QStringLiteral("Devise"), QStringLiteral("EUR"));
  BoitesEcrans::Ecrire(editeur, QStringLiteral("Remise"), QStringLiteral("0"));
  BoitesEcrans::Ecrire(editeur, QStringLiteral("TotalHT"), QStringLiteral("100,00"));
  BoitesEcrans::Ecrire(editeur, QStringLiteral("Objet"), QStringLiteral("Étude"));
  EXPECT_EQ(Lier(QStringLiteral("[TotalHT]|[Objet]|Remise exceptionnelle|[Pourcentage]"), 1, 0),
            QStringLiteral(" 100,00 EUR| Étude|| "));
  BoitesEcrans::Ecrire(editeur, QStringLiteral("Remise"), QStringLiteral("12,5"));
  BoitesEcrans::Ecrire(editeur, QStringLiteral("Pourcentage"), QStringLiteral("5"));
  // The rate typed as 5 is formatted as "05,00 %", while the discount keeps its typed "12,5". Of
  // the two spaces between them, one comes from the template and one from the value.
  EXPECT_EQ(Lier(QStringLiteral("[Pourcentage] [Remise] Remise exceptionnelle"), 1, 0),
            QStringLiteral("05,00 %  12,5 EUR Remise exceptionnelle"));
}

// Headers and footers are merged with the body, but the body decides what is loaded: it has no
// company field, so [raisonsociale] in the header is emptied although company 1 is given. An
// unknown field that stands alone in its paragraph goes with that paragraph, in the parts as in
// the body.
TEST_F(LierModeleTest, LesEntetesSontRemplisEtNettoyes) {
  const qint64 num = Contact(1, QStringLiteral("Dupont"), QStringLiteral("Jean"));
  DocumentFusionTest document(QStringLiteral("Cher [nom],\n[fax]"),
                              {{1, QStringLiteral("[raisonsociale] [nom]")}, {4, QStringLiteral("[inconnu]\npage")}});
  ModelBinder::LierModele(document, 1, int(num), 0);
  EXPECT_EQ(document.Corps(), QStringLiteral("Cher Dupont,"));
  EXPECT_EQ(document.parties.at(1), QStringLiteral(" Dupont"));  // no company field in the body
  EXPECT_EQ(document.parties.at(4), QStringLiteral("page"));
}

}  // namespace
