// The recipient tree on a real database file: the coordinates by kind, the
// exclusions, the nodes built from the filter in its two forms, the checks
// and counts, and the tree of a stored campaign with its done rules.

#include "JournalTest.h"
#include "core/MessageBox.h"
#include "sales/DestinatairesCampagne.h"

#include <gtest/gtest.h>

namespace {

namespace D = DestinatairesCampagne;

// "cle|texte" of every node, indented by depth, with its look.
QStringList Decrire(const D::Arbre& arbre) {
  QStringList lignes;
  for (const D::Noeud& n : arbre.Noeuds()) {
    int profondeur = 0;
    // Roots have a negative parent index, so the climb counts ancestors: 0 for a category, 1 for a
    // company, 2 for a contact. Contact keys begin with a space of their own, which is why a
    // contact at depth 2 shows five spaces and not four.
    for (int p = n.parent; p >= 0; p = arbre.Noeuds().at(p).parent) ++profondeur;
    QString ligne = QString(profondeur * 2, u' ') + n.cle + u'|' + n.texte;
    // A node without a valid colour adds nothing, so an expected line that ends after its text
    // also asserts that no colour, bold or tick was set.
    if (n.couleur.isValid()) ligne += QStringLiteral("|%1,%2,%3").arg(n.couleur.red()).arg(n.couleur.green()).arg(n.couleur.blue());
    if (n.gras) ligne += QStringLiteral("|gras");
    if (n.coche) ligne += QStringLiteral("|coché");
    lignes << ligne;
  }
  return lignes;
}

// Fixture for trees read from the database: the helpers insert rows and DepuisFiltre reads them
// back.
class DestinatairesTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    reponses = RepondeurScripte::Installer();
  }
  // A category can be NULL or an empty string, two cases the tree has to treat alike. A failed
  // ASSERT_TRUE leaves this helper but not the calling test, which goes on with the row missing.
  void Societe(qint64 num, const QString& raison, const QVariant& categorie, const QString& nomContact = QString(),
               const QString& ville = QStringLiteral("Brest"), const QVariant& adresse1 = QStringLiteral("3 rue de l'Église"),
               const QVariant& email = QVariant()) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie, NomContact, Adresse1, "
                                              "Adresse2, CP, Ville, Email) VALUES (?, ?, ?, ?, ?, NULL, '29200', ?, ?)"),
                               {num, raison, categorie, nomContact, adresse1, ville, email}));
  }
  void Contact(qint64 num, qint64 numSoc, const QString& prenom, const QString& nom, const QVariant& email,
               const QVariant& telephone = QVariant(), const QVariant& remarques = QVariant(),
               const QString& fonction = QStringLiteral("Gérant")) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (Num, NumSoc, Prenom, Nom, Fonction, Email, Telephone, "
                                              "Remarques) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                               {num, numSoc, prenom, nom, fonction, email, telephone, remarques}));
  }
  // The method returns a value, so it has to use EXPECT: the fatal macros contain a bare return.
  D::Arbre Filtre(const QString& filtre, const QString& type = QStringLiteral("0"), bool principaux = false) {
    D::Construction c = D::DepuisFiltre(*base, filtre, principaux, type);
    EXPECT_TRUE(c.message.isEmpty()) << c.message.toStdString();
    return c.arbre;
  }
};

// Covers grouping, order and look in one tree. Category text is upper-cased, accents included; a
// company takes its category's colour while a contact has none. Bold marks the contact named in
// the company's NomContact, here Anaïs O'Neil but not Paul Durand.
TEST_F(DestinatairesTest, ArbreDesCategoriesSocietesEtContacts) {
  Societe(1, QStringLiteral("L'Été d'Anaïs"), QStringLiteral("Client fidèle"), QStringLiteral("Anaïs O'Neil"));
  Societe(2, QStringLiteral("Bêta « Services »"), QVariant());
  // The category is compared upper-cased with its accents: "privés" would
  // not read as "PRIVE".
  Societe(3, QStringLiteral("Privé SA"), QStringLiteral("Contacts prive"));
  // This is the excluded category, so the company and its contact 14 must both vanish; the
  // category of company 3, one letter shorter, stays.
  Societe(4, QStringLiteral("Cachée"), QStringLiteral("CONTACTS PRIVES"));
  // An empty category joins the NULL one of company 2 under " N.C.", whose leading space places
  // the group ahead of the lettered categories.
  Societe(5, QStringLiteral("Gamma"), QStringLiteral(""));
  Contact(10, 1, QStringLiteral("Anaïs"), QStringLiteral("O'Neil"), QStringLiteral("anais@ete.fr"));
  Contact(11, 1, QStringLiteral("Paul"), QStringLiteral("Durand"), QStringLiteral("paul@ete.fr"), QVariant(), QVariant(),
          QStringLiteral("Directeur (RH)"));
  Contact(12, 2, QStringLiteral("Zoé"), QStringLiteral("Martin"), QStringLiteral("zoe@beta.fr"));
  Contact(13, 3, QStringLiteral("Léa"), QStringLiteral("Roux"), QStringLiteral("lea@prive.fr"));
  Contact(14, 4, QStringLiteral("Max"), QStringLiteral("Caché"), QStringLiteral("max@cache.fr"));
  Contact(15, 5, QStringLiteral("Ugo"), QStringLiteral("Blanc"), QStringLiteral("ugo@gamma.fr"));
  const D::Arbre arbre = Filtre(QString());
  EXPECT_EQ(Decrire(arbre),
            (QStringList{" N.C.| N.C.|85,119,221",
                         "   N.C. #2|Bêta « Services »|85,119,221",
                         "     2n 12|Zoé Martin, Gérant (zoe@beta.fr)",
                         "   N.C. #5|Gamma|85,119,221",
                         "     5n 15|Ugo Blanc, Gérant (ugo@gamma.fr)",
                         "CLIENT FIDÈLE|CLIENT FIDÈLE|221,96,0",
                         "  CLIENT FIDÈLE #1|L'Été d'Anaïs|221,96,0",
                         "     1n 10|Anaïs O'Neil, Gérant (anais@ete.fr)|gras",
                         "     1n 11|Paul Durand, Directeur (RH) (paul@ete.fr)",
                         "CONTACTS PRIVE|CONTACTS PRIVE|0,160,0",
                         "  CONTACTS PRIVE #3|Privé SA|0,160,0",
                         "     3n 13|Léa Roux, Gérant (lea@prive.fr)"}));
  EXPECT_TRUE(arbre.DepuisFiltre());
  EXPECT_TRUE(arbre.Deplie());
}

TEST_F(DestinatairesTest, CoordonneesSelonLeGenre) {
  D::LigneContact l;
  l.raisonSociale = QStringLiteral("L'Été");
  l.nom = QStringLiteral("O'Neil");
  // The row is captured by reference, so a field assigned below is seen by the next call. Values
  // set for one kind are still there when the next kind is read.
  const auto coordonnee = [&](const char* type) { return D::Coordonnee(QLatin1String(type), l); };
  l.email = QStringLiteral("a@b.c.fr");  // 8 characters
  EXPECT_EQ(coordonnee("0"), QStringLiteral("a@b.c.fr"));
  EXPECT_EQ(coordonnee(""), QStringLiteral("a@b.c.fr"));
  // Eight characters raw but six trimmed: the refusal shows that blanks go before the length is
  // measured. With the seven-character case that follows, the limit lies between 7 and 8.
  l.email = QStringLiteral(" a@b.fr ");  // 6 once trimmed
  EXPECT_EQ(coordonnee("0"), QString());
  l.email = QStringLiteral("ab@c.fr");  // 7
  EXPECT_EQ(coordonnee("0"), QString());
  // Postal: separators alone are no address; a city alone is enough.
  EXPECT_EQ(coordonnee("1"), QString());
  // Company and contact names were already set, yet the call above gave nothing: they make no
  // address by themselves. With a city, the parts are joined by " - " and empty ones are kept,
  // hence three bare separators before Brest.
  l.ville = QStringLiteral("Brest");
  EXPECT_EQ(coordonnee("1"), QStringLiteral(" -  -  - Brest - L'Été - O'Neil"));
  // Telephone, else mobile, formatted and without blanks.
  l.mobile = QStringLiteral("06.12.34.56.78");
  // The mobile serves while the telephone is empty. Comparing the last nine digits leaves the form
  // of the prefix open, but the dots must be gone.
  EXPECT_TRUE(coordonnee("3").endsWith(QStringLiteral("612345678"))) << coordonnee("3").toStdString();
  EXPECT_FALSE(coordonnee("3").contains(u' '));
  l.telephone = QStringLiteral("01-23-45-67-89");
  // The mobile is still filled in, so this also proves that the telephone takes precedence.
  EXPECT_TRUE(coordonnee("3").endsWith(QStringLiteral("123456789"))) << coordonnee("3").toStdString();
  EXPECT_FALSE(coordonnee("3").contains(u' '));
  // A contact who left, or a wrong address, in any case.
  l.email = QStringLiteral("anais@ete.fr");
  // The e-mail is long enough, so an empty result can come from the remark alone. The word may
  // stand anywhere in the text and in mixed case.
  for (const char* remarque : {"a quitté la société", "Adresse INVALIDE", "plus parti ?", "mail incorrect", "QuItTé"}) {
    l.remarques = QString::fromUtf8(remarque);
    EXPECT_EQ(coordonnee("0"), QString()) << remarque;
  }
  // Compared on the upper-cased text with its accents.
  l.remarques = QStringLiteral("adresse invalidée");
  // "INVALIDÉE" does not contain "INVALIDE", since É and E are different letters, so the address
  // is kept.
  EXPECT_EQ(coordonnee("0"), QStringLiteral("anais@ete.fr"));
}

// An address is dropped when it repeats the one just before: contact 11 follows 10 with the same
// e-mail and disappears. Contact 13 has that e-mail too but comes after Marc's, so it stays.
// Removing duplicates across the whole tree would break the last expected line.
TEST_F(DestinatairesTest, DoublonsConsecutifsEtHomonymes) {
  // Two companies of one name in one category stay apart.
  Societe(1, QStringLiteral("Dupont"), QStringLiteral("A"));
  Societe(2, QStringLiteral("Dupont"), QStringLiteral("A"));
  Societe(3, QStringLiteral("Zèbre"), QStringLiteral("A"));
  Contact(10, 1, QStringLiteral("Jean"), QStringLiteral("Un"), QStringLiteral("meme@exemple.fr"));
  Contact(11, 1, QStringLiteral("Jeanne"), QStringLiteral("Deux"), QStringLiteral("meme@exemple.fr"));
  Contact(12, 2, QStringLiteral("Marc"), QStringLiteral("Trois"), QStringLiteral("marc@exemple.fr"));
  Contact(13, 3, QStringLiteral("Luc"), QStringLiteral("Quatre"), QStringLiteral("meme@exemple.fr"));
  EXPECT_EQ(Decrire(Filtre(QString())),
            (QStringList{"A|A|85,119,221", "  A #1|Dupont|85,119,221", "     1n 10|Jean Un, Gérant (meme@exemple.fr)",
                         "  A #2|Dupont|85,119,221", "     2n 12|Marc Trois, Gérant (marc@exemple.fr)",
                         "  A #3|Zèbre|85,119,221", "     3n 13|Luc Quatre, Gérant (meme@exemple.fr)"}));
}

TEST_F(DestinatairesTest, LeFiltreSousSesDeuxFormes) {
  Societe(1, QStringLiteral("Brestoise"), QStringLiteral("A"));
  Societe(2, QStringLiteral("Parisienne"), QStringLiteral("A"), QString(), QStringLiteral("Paris"));
  Contact(10, 1, QStringLiteral("Jean"), QStringLiteral("Un"), QStringLiteral("jean@brest.fr"));
  Contact(11, 2, QStringLiteral("Marc"), QStringLiteral("Deux"), QStringLiteral("marc@paris.fr"));
  // The filter may be a bare condition or carry its own WHERE, in upper or lower case and after a
  // leading blank. The three spellings select company 2 alone and must give identical trees.
  for (const char* filtre : {" societes.num in (2)", " where Ville = 'Paris'", "WHERE (Societes.Num = 2)"}) {
    const QStringList noeuds = Decrire(Filtre(QLatin1String(filtre)));
    EXPECT_EQ(noeuds, (QStringList{"A|A|85,119,221", "  A #2|Parisienne|85,119,221", "     2n 11|Marc Deux, Gérant (marc@paris.fr)"}))
        << filtre;
  }
  // A filter SQLite refuses: the message, nothing selected.
  const D::Construction refus = D::DepuisFiltre(*base, QStringLiteral(" where Colonne = 1"), false, QStringLiteral("0"));
  // DepuisFiltre is called directly above because the helper Filtre would fail on this message.
  EXPECT_EQ(refus.message, QStringLiteral("Combinaison de recherche trop complexe"));
  EXPECT_TRUE(refus.arbre.EstVide());
}

TEST_F(DestinatairesTest, ContactsPrincipauxSeulement) {
  Societe(1, QStringLiteral("Acme"), QStringLiteral("A"), QStringLiteral("Jean Un"), QStringLiteral("Brest"),
          QStringLiteral("1 rue"), QStringLiteral("jean@acme.fr"));
  Contact(10, 1, QStringLiteral("Jean"), QStringLiteral("Un"), QStringLiteral("jean@acme.fr"));
  Contact(11, 1, QStringLiteral("Marc"), QStringLiteral("Deux"), QStringLiteral("marc@acme.fr"));
  // With the main-contacts flag, contact 11 is left out. The one that remains is the main contact
  // yet is not bold, unlike in the full tree.
  EXPECT_EQ(Decrire(Filtre(QString(), QStringLiteral("0"), true)),
            (QStringList{"A|A|85,119,221", "  A #1|Acme|85,119,221", "     1n 10|Jean Un, Gérant (jean@acme.fr)"}));
}

TEST_F(DestinatairesTest, DeplieEnDessousDeDeuxCentsNoeuds) {
  // One category, one company each: 1 + 2 * n nodes.
  for (const int n : {99, 100}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    QList<D::LigneContact> lignes;
    for (int i = 1; i <= n; ++i) {
      D::LigneContact l;
      l.categorie = QStringLiteral("A");
      l.raisonSociale = QStringLiteral("Société %1").arg(i);
      // A distinct number per row gives a distinct company node, which the size of 1 + 2 * n
      // depends on; distinct addresses keep rows from being dropped as repeats.
      l.numSoc = i;
      l.numContact = i;
      l.email = QStringLiteral("c%1@exemple.fr").arg(i);
      lignes << l;
    }
    const D::Arbre arbre = D::ConstruireDepuisLignes(lignes, QStringLiteral("0"), true);
    EXPECT_EQ(arbre.Taille(), 1 + 2 * n);
    EXPECT_EQ(arbre.Deplie(), arbre.Taille() < 200);
  }
}

TEST_F(DestinatairesTest, CocherUneCategorieNeCompteQueLesContacts) {
  QList<D::LigneContact> lignes;
  const char* categories[] = {"A", "A", "A", "B"};
  for (int i = 0; i < 4; ++i) {
    D::LigneContact l;
    l.categorie = QLatin1String(categories[i]);
    l.raisonSociale = i < 2 ? QStringLiteral("Un") : QStringLiteral("Deux");
    // The numbers come out as 1, 1, 4, 5, so the two companies called Deux are different ones, in
    // categories A and B.
    l.numSoc = i < 2 ? 1 : 2 + i;
    l.numContact = 10 + i;
    l.email = QStringLiteral("c%1@exemple.fr").arg(i);
    lignes << l;
  }
  D::Arbre arbre = D::ConstruireDepuisLignes(lignes, QStringLiteral("0"), true);
  // A, Un, two contacts, Deux, a contact; B, Deux, a contact.
  ASSERT_EQ(arbre.Taille(), 9);
  // Cocher takes a node index and applies the state to the branch under it. It returns the ticked
  // contacts of the whole tree, without categories and companies: 3 after ticking A, 1 after
  // clearing Un, 2 after adding the contact of B.
  EXPECT_EQ(arbre.Cocher(0, true), 3);
  EXPECT_EQ(arbre.Noeuds().at(5).coche, true);
  EXPECT_EQ(arbre.Noeuds().at(6).coche, false);  // category B
  EXPECT_EQ(arbre.Cocher(1, false), 1);          // company Un: its two contacts
  EXPECT_EQ(arbre.Cocher(8, true), 2);           // a contact alone
  EXPECT_EQ(arbre.ToutCocher(), 4);
}

class CampagneStockeeTest : public DestinatairesTest {
 protected:
  // Returns the number of the journal entry, which the tests expect before the n in the node key;
  // the company number, 7 by default, comes after it.
  qint64 Entree(const QString& detail, const QString& date = QStringLiteral("2026-03-15 09:30:00"), qint64 numSoc = 7) {
    return AjouterLigne(numSoc, date, date, QStringLiteral("Systeme"), detail);
  }
  // Composes the stored text of one recipient: campaign line, recipient line, state, then the
  // model and the results. An empty model or suite adds no line, so no blank line slips in. The
  // word mot is read as Latin-1 and has to stay ASCII; the other pieces are UTF-8.
  static QString Texte(const char* mot, const char* ligne, const char* suite, const char* modele = "Modèle : Offre") {
    QString texte = QStringLiteral("Campagne %1 (CPG12)\r\n").arg(QLatin1String(mot)) + QString::fromUtf8(ligne) +
                    QStringLiteral("\r\nEtat : Initialisé");
    if (*modele) texte += QStringLiteral("\r\n") + QString::fromUtf8(modele);
    if (*suite) texte += QStringLiteral("\r\n") + QString::fromUtf8(suite);
    return texte;
  }
};

TEST_F(CampagneStockeeTest, EMailingEnvoyesEchouesEtRestants) {
  const qint64 a = Entree(Texte("Mailing", "A B, (a@exemple.fr)[1]", "10:00:01 : Envoi réussi"));
  const qint64 b = Entree(Texte("Mailing", "C D, (c@exemple.fr)[2]", "10:00:02 : Echec d envoi"));
  // A later success outweighs the earlier failure: grey and counted as done, where entry b, with
  // the failure alone, turns orange and is not counted.
  const qint64 c = Entree(Texte("Mailing", "E F, (e@exemple.fr)[3]", "10:00:02 : Echec d envoi\r\n11:00:00 : Envoi réussi"));
  // The model name contains "Envoi" but is no result, so the entry still has to be sent and stays
  // ticked.
  const qint64 d = Entree(Texte("Mailing", "G H, (g@exemple.fr)[4]", "", "Modèle : Envoi catalogue"));
  // Three decoys: an entry dated the next day, one of campaign 112, and a note that quotes (CPG12)
  // without the campaign heading. None may reach the tree.
  Entree(Texte("Mailing", "Lendemain, (l@exemple.fr)[5]", ""), QStringLiteral("2026-03-16 00:00:01"));
  Entree(Texte("Mailing", "Autre, (x@exemple.fr)[6]", "").replace(QStringLiteral("CPG12"), QStringLiteral("CPG112")));
  Entree(QStringLiteral("Note (CPG12) sans campagne"));
  const qint64 manuel = Entree(QStringLiteral("Campagne Mailing (CPG12)\r\nZoé L Hôte, (zoe@beta.fr)[45]\r\n"
                                              "Etat : Initialisé, ajouté manuellement"));
  const D::Construction c12 = D::DepuisCampagne(*base, 12, QStringLiteral("2026-03-15 09:00:00"), QStringLiteral("Mailing"));
  EXPECT_TRUE(c12.message.isEmpty());
  EXPECT_EQ(Decrire(c12.arbre),
            (QStringList{QStringLiteral(" %1n 7|A B, (a@exemple.fr)[1]|160,160,160").arg(a),
                         QStringLiteral(" %1n 7|C D, (c@exemple.fr)[2]|255,85,17").arg(b),
                         QStringLiteral(" %1n 7|E F, (e@exemple.fr)[3]|160,160,160").arg(c),
                         QStringLiteral(" %1n 7|G H, (g@exemple.fr)[4]|coché").arg(d),
                         QStringLiteral(" %1n 7|Zoé L Hôte, (zoe@beta.fr)[45]|coché").arg(manuel)}));
  EXPECT_EQ(c12.nbRealise, 2);
  EXPECT_FALSE(c12.arbre.DepuisFiltre());
}

// Here a result leaves the recipient ticked, where a mailing result unticks it. The first four
// outcomes give a colour and count as done; "Absent" and "Pas de réponse" do neither.
TEST_F(CampagneStockeeTest, PhoningResultatsComptesMaisCoches) {
  const char* resultats[] = {"Intéressé", "Pas intéressé", "Très intéressé", "Messagerie", "Absent", "Pas de réponse"};
  for (const char* r : resultats)
    Entree(Texte("Phoning", "A B, (0123456789)[1]", QByteArray(QByteArray("17/03/2026 10:00:00 marc : ") + r).constData())
               .replace(QStringLiteral("Etat : Initialisé"), QStringLiteral("Etat : Appelé")));
  const D::Construction c = D::DepuisCampagne(*base, 12, QStringLiteral("2026-03-15 09:00:00"), QStringLiteral("Phoning"));
  ASSERT_EQ(c.arbre.Taille(), 6);
  for (int i = 0; i < 6; ++i) {
    // Nodes are matched to results by position, which relies on the tree keeping the order of
    // insertion; the entries share one date.
    const D::Noeud& n = c.arbre.Noeuds().at(i);
    EXPECT_TRUE(n.coche) << resultats[i];
    EXPECT_EQ(n.couleur.isValid(), i < 4) << resultats[i];
  }
  EXPECT_EQ(c.nbRealise, 4);
  // No entry: the done count is not touched.
  EXPECT_FALSE(D::DepuisCampagne(*base, 13, QStringLiteral("2026-03-15 09:00:00"), QStringLiteral("Phoning")).nbRealise);
}

// The first entry has the heading but no recipient line. One bad entry must not cost the rest of
// the campaign: it is skipped with an error in the log and the next one is still shown.
TEST_F(CampagneStockeeTest, UneEntreeIlisibleEstSauteeEtNotee) {
  Entree(QStringLiteral("Campagne Mailing (CPG12)"));
  const qint64 b = Entree(Texte("Mailing", "C D, (c@exemple.fr)[2]", ""));
  const D::Construction c = D::DepuisCampagne(*base, 12, QStringLiteral("2026-03-15 09:00:00"), QStringLiteral("Mailing"));
  EXPECT_EQ(Decrire(c.arbre), QStringList{QStringLiteral(" %1n 7|C D, (c@exemple.fr)[2]|coché").arg(b)});
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("Entrée de campagne illisible")));
}

TEST(Destinataires, ClesEtLignes) {
  // The key starts with a blank and has another after the n; the two readers recover the numbers
  // from either side.
  EXPECT_EQ(D::CleContact(12, 45), QStringLiteral(" 12n 45"));
  EXPECT_EQ(D::NombreEnTeteCle(QStringLiteral(" 12n 45")), 12);
  EXPECT_EQ(D::NombreApresN(QStringLiteral(" 12n 45")), 45);
  // The number sits in the bracket that closes the line, whatever parentheses come before it; a
  // bracket without a number gives 0.
  EXPECT_EQ(D::ContactDeLigne(QStringLiteral("Jean Dupont, Directeur (RH) (01 23)[45]")), 45);
  EXPECT_EQ(D::ContactDeLigne(QStringLiteral("Jean [x] Dupont")), 0);
  EXPECT_EQ(D::Libelle(12), QStringLiteral("Destinataires     ( 12 lignes )"));
  EXPECT_EQ(D::PartieEtat(QStringLiteral("Campagne\r\nA\r\nEtat : Initialisé\r\nModèle : M")),
            QStringLiteral("Etat : Initialisé\r\nModèle : M"));
  EXPECT_EQ(D::PartieEtat(QStringLiteral("Rien")), QString());
  // The model line is left out although it contains "Envoi", a word that results use too.
  EXPECT_EQ(D::LignesResultat(QStringLiteral("C\r\nL\r\nEtat : Initialisé\r\nModèle : Envoi\r\n10:00 : Envoi réussi")),
            QStringLiteral("10:00 : Envoi réussi"));
}

}  // namespace
