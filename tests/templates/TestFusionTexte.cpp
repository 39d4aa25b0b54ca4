// The merge of text templates over a real database and the screens it reads.

#include "FixtureFusion.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/ContexteEcrans.h"
#include "sales/FormDetailFinance.h"
#include "templates/FenetresModeles.h"
#include "templates/FusionTexte.h"
#include "templates/NomsModeles.h"

#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The moment the clock is fixed at; the expected "05 mars 2024" and "10:30:15" below come from it.
const QDateTime kMaintenant(QDate(2024, 3, 5), QTime(10, 30, 15));

// Fixture for merges over a real base with two companies and a fixed clock. The derived fixtures
// add an amount format, then an open template editor, and each calls the SetUp of its parent first
// because it builds on that state.
class FusionTest : public FixtureFusion {
 protected:
  void SetUp() override {
    FixtureFusion::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    // Without a fixed clock, the date tokens would give a different text on each day the tests
    // run.
    Horloge::Fixer(kMaintenant);
    base = OuvrirBase();
    ASSERT_TRUE(base);
    // Company 1 has its columns filled, while company 2 has NULLs and an "&" in its name, which
    // serves the escaping test. The doubled apostrophe is SQL's way of writing a single one.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville, APE, Telephone, Siret) VALUES "
        "(1, 'ACME', '1 rue de l''Église', '75001', 'Paris', '6201Z', '0102030405', '12345678900011'), "
        "(2, 'Bêta & Fils', NULL, '69001', 'Lyon', '4711A', NULL, NULL)")));
  }

  // The date is given as ISO text with its time, because the merge treats midnight as a day
  // without an hour. A refused insert fails the calling test.
  void Evenement(int numSoc, const QString& date, const QString& detail) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail) VALUES (?, ?, '2024-01-02 09:00:00', 'jdupont', ?)"),
                               {numSoc, date, detail}));
  }

  // Shortens the calls with the usual defaults: no financial document given, and HTML output. The
  // tests pass -1 for a company or contact that is not chosen; when only a contact is given, the
  // company comes from that contact.
  static QString Fusion(const QString& texte, int soc, int contact, int finance = 0, ModeTexte mode = ModeTexte::Html) {
    return RemplacerChamps(texte, soc, contact, finance, mode);
  }

};

TEST_F(FusionTest, SansJetonRienNeChange) {
  // The lone "#" and "%" signs do not form a token and have to come through unchanged.
  const QString texte = QStringLiteral("<p>Bonjour, rien à fusionner : 100 % # #</p>");
  EXPECT_EQ(Fusion(texte, 1, -1), texte);
  // A text starting with "%PDF" is altered even though it holds no token: here the HTML line break
  // becomes " - ".
  EXPECT_EQ(Fusion(QStringLiteral("%PDF-1.4 a&nbsp;b<br>c"), -1, -1), QStringLiteral("%PDF-1.4 a;b - c"));
}

TEST_F(FusionTest, FormuleSansContact) {
  // The salutation has a general form for when no contact is known, but the name becomes empty, so
  // the blank before the comma remains.
  EXPECT_EQ(Fusion(QStringLiteral("Bonjour #titre# #nom#,"), -1, -1), QStringLiteral("Bonjour Madame, Monsieur ,"));
  // Contact 999 does not exist and is handled like no contact: three empty names between the
  // slashes, then the general salutation.
  EXPECT_EQ(Fusion(QStringLiteral("#nom#/#nommaj#/#prenom#/#titrelong#"), 1, 999),
            QStringLiteral("///Madame, Monsieur"));
}

TEST_F(FusionTest, ContactEtCivilite) {
  // The title is the part of the remarks before the semicolon: "Dr;note" gives "Dr", with
  // "Docteur" as its long form. Without remarks the first name decides: "Marie" gives "Madame",
  // and an empty first name gives "Monsieur".
  const struct {
    const char* prenom;
    const char* remarques;
    const char* attendu;
  } cas[] = {
      {"Jean", "Dr;note", "Docteur|Dr|Docteur"},
      {"Marie", nullptr, "Madame|Mme|Madame"},
      {"", nullptr, "Monsieur|M.|Monsieur"},
      {"Jean", "Sa Majesté;roi", "|Sa Majesté|"},  // a civility the long form does not know
  };
  for (const auto& c : cas) {
    // The remarks are the third extra value, so two nulls hold the places before it. Missing
    // remarks are stored as NULL, not as an empty text.
    const qint64 num = Contact(1, QStringLiteral("Dupont"), QString::fromUtf8(c.prenom),
                               {QVariant(), QVariant(), c.remarques ? QVariant(QString::fromUtf8(c.remarques)) : QVariant()});
    EXPECT_EQ(Fusion(QStringLiteral("#nom#:#titre#|#titrecourt#|#titrelong#"), -1, int(num)),
              QStringLiteral("Dupont:") + QString::fromUtf8(c.attendu))
        << c.remarques;
  }
}

TEST_F(FusionTest, CasseDesJetonsDuContact) {
  const qint64 num = Contact(1, QStringLiteral("Dupont"), QStringLiteral("Jean"));
  // "#NOM#" by itself is left alone, yet the next check expects it to be replaced when "#nom#"
  // stands in the same text. "#NOMMAJ#" stays even beside "#nommaj#", so the case rules differ
  // from token to token.
  EXPECT_EQ(Fusion(QStringLiteral("#NOM#"), -1, int(num)), QStringLiteral("#NOM#"));
  EXPECT_EQ(Fusion(QStringLiteral("#nom# #NOM# #NOMMAJ# #nommaj# #Prénom#"), -1, int(num)),
            QStringLiteral("Dupont Dupont #NOMMAJ# DUPONT Jean"));
  // The contact's company is the merged company; its telephone is shown in
  // the display form.
  EXPECT_EQ(Fusion(QStringLiteral("#nom#, #raisonsociale#, #ville#, #telephonedest#, #naf#"), -1, int(num)),
            QStringLiteral("Dupont, ACME, Paris, +33(0)1 02 03 04 05, 6201Z"));
}

TEST_F(FusionTest, ValeursEchappeesEnHtmlSeulement) {
  // The values carry tags, an ampersand and quotes on purpose, to show where each character is
  // escaped.
  const qint64 num = Contact(2, QStringLiteral("<b>A&B</b>"), QStringLiteral("Zoé \"Z\""));
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Contacts SET Email = ? WHERE Num = ?"),
                             {QStringLiteral("a\"><script>@x.fr"), num}));
  // The signature is HTML of the user's own, so its tags are kept, and its line end becomes an
  // HTML line break.
  Principale::Perso.DefinirTexte(QStringLiteral("MaSignature"), QStringLiteral("<i>Jean</i>\r\nVentes"));
  const QString texte = QStringLiteral("#nom# #prenom# #raisonsociale# #mailto# #masignature#");
  // The address is written twice in two different ways: percent-encoded inside the link target and
  // HTML-escaped in the visible text. Using one form for both places would break the link or the
  // page.
  EXPECT_EQ(Fusion(texte, -1, int(num)),
            QStringLiteral("&lt;b&gt;A&amp;B&lt;/b&gt; Zoé &quot;Z&quot; Bêta &amp; Fils "
                           "<A HREF=\"mailto:a%22%3E%3Cscript%3E@x.fr\">a&quot;&gt;&lt;script&gt;@x.fr</A> "
                           "<i>Jean</i><br>Ventes"));
  // Raw mode gives the same values back without any escaping.
  EXPECT_EQ(Fusion(QStringLiteral("#nom# #raisonsociale#"), -1, int(num), 0, ModeTexte::Brut),
            QStringLiteral("<b>A&B</b> Bêta & Fils"));
}

TEST_F(FusionTest, DonneesPropresEtDates) {
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("moi@acme.fr"));
  Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("Moi SARL"));
  // "#monnom#" gives the login here because monNom has not been set. The three date tokens give
  // the same text, in capitals or not.
  EXPECT_EQ(Fusion(QStringLiteral("#monnom# #masociete# #monemail# #datelong# #DATELONG# #date#"), -1, -1),
            QStringLiteral("jdupont Moi SARL moi@acme.fr 05 mars 2024 05 mars 2024 05 mars 2024"));
  // Once set, this name takes precedence over the login.
  Contexte::Parametres().monNom = QStringLiteral("Martin");
  EXPECT_EQ(Fusion(QStringLiteral("#monnom#"), -1, -1), QStringLiteral("Martin"));
  EXPECT_EQ(Fusion(QStringLiteral("a#-SautDePage-#b"), -1, -1),
            QStringLiteral("a<DIV STYLE=\"PAGE-BREAK-BEFORE: always\"></DIV>b"));
}

TEST_F(FusionTest, RendezVousSansEditeurNiCarte) {
  // With no company, action editor or card to read from, the day falls back to today in its long
  // form, while the hour token stays as it is.
  EXPECT_EQ(Fusion(QStringLiteral("Le #JourJ# à #Heure#"), -1, -1), QStringLiteral("Le 05 mars 2024 à #Heure#"));
}

TEST_F(FusionTest, RendezVousDeLaSocieteFusionnee) {
  // Midnight on the fixed day lies before the fixed time of 10:30:15, yet the event still counts
  // as planned: the day is found, and the hour comes out empty.
  Evenement(1, QStringLiteral("2024-03-05 00:00:00"), QStringLiteral("Rendez-vous chez ACME"));
  Evenement(2, QStringLiteral("2024-04-10 14:30:00"), QStringLiteral("Visite à Lyon"));
  const qint64 num = Contact(1, QStringLiteral("Dupont"), QStringLiteral("Jean"));
  Carte(QStringLiteral("2"));  // the card shows another company
  EXPECT_EQ(Fusion(QStringLiteral("#JourJ#|#Heure#|#TypedAction#|#Detail#|#nom#"), -1, int(num)),
            QStringLiteral("05/03/2024||Rendez-vous / Entretien||Dupont"));
  // An event with a real time fills the hour as 14:30, while the full date token also shows the
  // seconds.
  EXPECT_EQ(Fusion(QStringLiteral("#jourj#|#Heure#|#dateevenement#"), 2, -1),
            QStringLiteral("10/04/2024|14:30|10/04/2024 14:30:00"));
  // No company merged: the card's company.
  EXPECT_EQ(Fusion(QStringLiteral("#JourJ#"), -1, -1), QStringLiteral("10/04/2024"));
  // A company without planned events: today.
  EXPECT_EQ(Fusion(QStringLiteral("#JourJ# #Heure#"), 3, -1), QStringLiteral("05/03/2024 10:30:15"));
}

TEST_F(FusionTest, RendezVousDeLEditeurDAction) {
  // A stand-alone screen with just the boxes the merge reads. No event is put in the base, so the
  // expected values can only come from these boxes.
  QWidget* action = Ecran(QStringLiteral("FormAction"), {QStringLiteral("JourJ"), QStringLiteral("Heure"),
                                                         QStringLiteral("TypedAction"), QStringLiteral("TexteAction")});
  BoitesEcrans::Ecrire(action, QStringLiteral("JourJ"), QStringLiteral("12/03/2024"));
  BoitesEcrans::Ecrire(action, QStringLiteral("Heure"), QStringLiteral("09:00"));
  BoitesEcrans::Ecrire(action, QStringLiteral("TexteAction"), QStringLiteral("Démo <produit>"));
  // The date token joins the day and hour boxes with "à", and the text typed in the box is escaped
  // like a value from the base.
  EXPECT_EQ(Fusion(QStringLiteral("#DateEvenement# : #texteaction#"), 1, -1),
            QStringLiteral("12/03/2024 à 09:00 : Démo &lt;produit&gt;"));
}

TEST_F(FusionTest, ServicesDeLaSociete) {
  Contact(1, QStringLiteral("Dupont"), QStringLiteral("Jean"), {QStringLiteral("DSI")});
  Contact(1, QStringLiteral("Li"), QStringLiteral("Bo"), {QStringLiteral("Comptabilité")});
  // Anne has no first value, just the title "Directrice générale" in the second, and "#Direction#"
  // has to find her through it.
  Contact(1, QStringLiteral("Durand"), QStringLiteral("Anne"), {QVariant(), QStringLiteral("Directrice générale")});
  Contact(1, QStringLiteral("Petit"), QStringLiteral("Paul"), {QStringLiteral("Qualité")});
  EXPECT_EQ(Fusion(QStringLiteral("C: #Comptabilite# D: #Direction# Q: #Qualité#"), 1, -1),
            QStringLiteral("C: Jean Dupont<br> D: Anne Durand<br> Q: Paul Petit<br>#Qualité#"));
  // No contact matches this service, so the token is left in the text instead of being emptied.
  EXPECT_EQ(Fusion(QStringLiteral("#Commercial#"), 1, -1), QStringLiteral("#Commercial#"));
}

// Adds a two-decimal amount format, on which expected texts such as "1 234,50" depend.
class FusionFinanceTest : public FusionTest {
 protected:
  void SetUp() override {
    FusionTest::SetUp();
    Principale::FormatMontant = QStringLiteral("0.00");
  }
};

TEST_F(FusionFinanceTest, DocumentDeLaBase) {
  // The values follow the order of the column list, so a column added to one must be added at the
  // same place in the other.
  Document(1, QStringLiteral("TypeDocument, Reference, Devise, Remise, TotalHT, TotalTTC, Article1, Quantite1, Montant1, TVA1, "
                             "Article2, Quantite2, Montant2, TVA2, Objet"),
           {QStringLiteral("Facture"), QStringLiteral("F-12"), QStringLiteral("EUR"), 0, 1234.5, 1481.4,
            QStringLiteral("Conseil <senior>"), 2.5, 100.0, 20.0, QStringLiteral("Déplacement"), 1.0, 984.5, 20.0,
            QStringLiteral("Mission\r\nmars")});
  const QString texte = QStringLiteral(
      "#TotalHT#|#totalttc#|#Remise#|Remise exceptionnelle|#TVA#|#PUHT1#|#TTC1#|#article1#|#Reference#|#objet#|"
      "#PUHT3#|#Ref#|#MontantRegle#|#Soc#|<td>0</td>");
  // Columns come first: the zero discount and the reference are taken by
  // the column loop, an empty cell becomes a blank one.
  const QString attendu = QStringLiteral(
      "1 234,50|1 481,40|&nbsp;| |246,90 EUR|250,00 EUR|300,00 EUR|Conseil &lt;senior&gt;&nbsp;|F-12&nbsp;|"
      "Mission<br>mars&nbsp;|&nbsp;|1-%1|&nbsp;|ACME<br>1 rue de l'Église<br><br>75001 Paris|<td>&nbsp;</td>");
  // Read right after the insert, before another one can change it; it completes the expected
  // "#Ref#".
  const qint64 num = base->DernierNum();
  EXPECT_EQ(Fusion(texte, 1, -1), attendu.arg(num));
  EXPECT_EQ(Fusion(QStringLiteral("#TotalHT#<td>#MontantRegle#</td>"), 1, -1), QStringLiteral("1 234,50<td>&nbsp;</td>"));
}

TEST_F(FusionFinanceTest, LignesAnciennesEtLignesVides) {
  // Lines without price and quantity: their computed tokens of lines 1 to 5
  // are blanked, those of lines 6 and 7 become "-" (a null column's own
  // token was already blanked by the column loop), line 8 keeps its token.
  Document(1, QStringLiteral("TypeDocument, TotalHT"), {QStringLiteral("Devis"), 10.0});
  EXPECT_EQ(Fusion(QStringLiteral("#TotalHT# #PUHT1# #TTC5# #PUHT6# #Article7# #TTC7# #PUHT8#"), 1, -1),
            QStringLiteral("10,00 &nbsp; &nbsp; - &nbsp; - #PUHT8#"));
}

TEST_F(FusionFinanceTest, DocumentDeLaSocieteFusionneePasDeLaCarte) {
  Document(1, QStringLiteral("TypeDocument, TotalHT"), {QStringLiteral("Facture"), 100.0});
  Document(2, QStringLiteral("TypeDocument, TotalHT"), {QStringLiteral("Facture"), 200.0});
  const qint64 num = Contact(1, QStringLiteral("Dupont"), QStringLiteral("Jean"));
  // The card shows company 2, whose total is 200, but the contact belongs to company 1, so 100,00
  // is expected.
  Carte(QStringLiteral("2"));
  EXPECT_EQ(Fusion(QStringLiteral("#nom# #TotalHT#"), -1, int(num)), QStringLiteral("Dupont 100,00"));
}

TEST_F(FusionFinanceTest, MontantsSansMotif) {
  // Undoes the format set by SetUp, to reach the plain display of numbers.
  Principale::FormatMontant.clear();
  Document(1, QStringLiteral("TypeDocument, TotalHT, Quantite1, Montant1, TVA1"), {QStringLiteral("Devis"), 1234.5, 3.0, 0.1, 5.5});
  // In floating point 3 x 0.1 is slightly more than 0.3, so the expected "0,3" shows that the
  // product is rounded before display. Without a format there is no thousands blank either.
  EXPECT_EQ(Fusion(QStringLiteral("#TotalHT# #PUHT1#"), 1, -1), QStringLiteral("1234,5 0,3"));
}

TEST_F(FusionFinanceTest, EditeurOuvert) {
  // No document is stored in this test; the values come from the boxes of the open editor. The
  // "Numero" and "Pourcentage" boxes are left empty for now.
  QWidget* editeur = Ecran(QStringLiteral("FormDetailFinance"),
                           {QStringLiteral("Devise"), QStringLiteral("Remise"), QStringLiteral("Pourcentage"),
                            QStringLiteral("TotalHT"), QStringLiteral("Objet"), QStringLiteral("Numero")});
  BoitesEcrans::Ecrire(editeur, QStringLiteral("Devise"), QStringLiteral("EUR"));
  BoitesEcrans::Ecrire(editeur, QStringLiteral("Remise"), QStringLiteral("0"));
  BoitesEcrans::Ecrire(editeur, QStringLiteral("TotalHT"), QStringLiteral("250,00"));
  BoitesEcrans::Ecrire(editeur, QStringLiteral("Objet"), QStringLiteral("A & B"));
  // Amounts take the currency from the "Devise" box, and the empty "Numero" box gives a blank. The
  // discount is zero, but the wording about it stays in this text.
  EXPECT_EQ(Fusion(QStringLiteral("Total HT #TotalHT# #objet# #Numero# Remise exceptionnelle"), 1, -1),
            QStringLiteral("Total HT &nbsp;250,00 EUR &nbsp;A &amp; B &nbsp; Remise exceptionnelle"));
  // Here, with "TTC" in the text, the zero discount makes the whole phrase give way to one blank.
  EXPECT_EQ(Fusion(QStringLiteral("#TotalHT# TTC Remise exceptionnelle"), 1, -1),
            QStringLiteral("&nbsp;250,00 EUR TTC &nbsp;"));
  // The two words are blanked separately when they stand apart, even in a text without a token.
  EXPECT_EQ(Fusion(QStringLiteral("Prix TTC : Remise de fin exceptionnelle"), 1, -1),
            QStringLiteral("Prix TTC : &nbsp; de fin &nbsp;"));
  // With a discount that is not zero, the value is shown with its currency, and the percentage
  // gets its sign.
  BoitesEcrans::Ecrire(editeur, QStringLiteral("Remise"), QStringLiteral("12,5"));
  BoitesEcrans::Ecrire(editeur, QStringLiteral("Pourcentage"), QStringLiteral("5"));
  EXPECT_EQ(Fusion(QStringLiteral("#Pourcentage# #Remise#"), 1, -1), QStringLiteral("5 % &nbsp;12,5 EUR"));
}

// Adds the real template editor with a named template open. In that state, a merge that needs a
// financial document and finds none asks whether to create one.
class FusionPropositionTest : public FusionFinanceTest {
 protected:
  void SetUp() override {
    FusionFinanceTest::SetUp();
    // The windows have to be registered first, because the next line asks for one by its name.
    EnregistrerFenetresModeles();
    QWidget* modeles = Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom);
    BoitesEcrans::Ecrire(modeles, NomsModeles::FormNewModeles::Modele, QStringLiteral("Facture client"));
  }
};

TEST_F(FusionPropositionTest, NonContinue) {
  reponses->Prevoir(Reponse::Non);
  // After a "no", the financial token stays in the text while the other tokens are still merged.
  EXPECT_EQ(Fusion(QStringLiteral("#TotalHT# #raisonsociale#"), 1, -1), QStringLiteral("#TotalHT# ACME"));
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().first().texte,
            QStringLiteral("Ce modèle fait référence à un élément financier. Souhaitez-vous en créer un pour ce contact ?"));
  EXPECT_EQ(reponses->Questions().first().style, 4);
}

// The merge learns which template is edited from the context model, as the
// editor keeps it: no editor window needs to be reached.
TEST_F(FusionFinanceTest, LeModeleEditeSeLitDansLeModeleDeContexte) {
  // The model is filled by hand with what an open editor would put there: the loaded flag and the
  // template's name.
  ModeleEdite& modele = Contexte::Modele();
  modele.DefinirCharge(true);
  modele.Definir(QStringLiteral("Modele"), QStringLiteral("Facture client"));
  reponses->Prevoir(Reponse::Non);
  EXPECT_EQ(Fusion(QStringLiteral("#TotalHT# #raisonsociale#"), 1, -1), QStringLiteral("#TotalHT# ACME"));
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().first().style, 4);
  // The question was asked without the merge loading the editor window to find the name.
  EXPECT_FALSE(Fenetres::EstChargee(QString::fromLatin1(NomsModeles::FormNewModeles::Nom)));
  // The editor closed: nothing is asked.
  modele.Vider();
  EXPECT_EQ(Fusion(QStringLiteral("#TotalHT# #raisonsociale#"), 1, -1), QStringLiteral("#TotalHT# ACME"));
  // The count is still one. The merged text is the same as before, so this count alone shows that
  // no question came.
  EXPECT_EQ(reponses->Questions().size(), 1);
}

// The real editor keeps its template's name in the model, and empties it
// when it goes.
TEST_F(FusionPropositionTest, LEditeurTientSonModeleDansLeModeleDeContexte) {
  EXPECT_TRUE(Contexte::Modele().Charge());
  // The name was typed into the editor's box by SetUp, so finding it here shows that the editor
  // passes it on to the model.
  EXPECT_EQ(Contexte::Modele().Modele(), QStringLiteral("Facture client"));
  Fenetres::Decharger(QString::fromLatin1(NomsModeles::FormNewModeles::Nom));
  EXPECT_FALSE(Contexte::Modele().Charge());
  EXPECT_EQ(Contexte::Modele().Modele(), QString());
}

TEST_F(FusionPropositionTest, OuiCreeLeDocumentPuisReprend) {
  // The real financial-document editor: the user types a document and
  // closes it.
  QString societe;
  // Registers a function that builds the editor when the merge opens it, so the test can act on a
  // window it does not create itself.
  Fenetres::Enregistrer(QStringLiteral("FormDetailFinance"), [this, &societe] {
    auto* editeur = new FormDetailFinance;
    // The merge waits while the editor is open, so a timer plays the user's part from within that
    // wait. societe can be captured by reference because the timer fires before Fusion returns.
    QTimer::singleShot(50, [this, &societe, editeur] {
      // Read before the window is unloaded, since editeur must not be used after that.
      societe = editeur->Boite(QStringLiteral("Soc"))->text();
      Document(1, QStringLiteral("TypeDocument, TotalHT"), {QStringLiteral("Facture"), 99.0});
      Fenetres::Decharger(QStringLiteral("FormDetailFinance"));
    });
    return editeur;
  });
  reponses->Prevoir(Reponse::Oui);
  // The 99.0 was stored while the editor was open, so the merge has to read the base again once it
  // is closed.
  EXPECT_EQ(Fusion(QStringLiteral("#TotalHT#"), 1, -1), QStringLiteral("99,00"));
  EXPECT_EQ(societe, QStringLiteral("ACME"));
  // Taking up the merge again does not bring the question back.
  EXPECT_EQ(reponses->Questions().size(), 1);
}

TEST_F(FusionPropositionTest, PasDeQuestionQuandUnDocumentExiste) {
  Document(1, QStringLiteral("TypeDocument, TotalHT"), {QStringLiteral("Devis"), 5.0});
  // Contact 4242 does not exist, but the document is found through company 1. No answer is queued,
  // as no question is expected.
  EXPECT_EQ(Fusion(QStringLiteral("#TotalHT#"), 1, 4242), QStringLiteral("5,00"));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

}  // namespace
