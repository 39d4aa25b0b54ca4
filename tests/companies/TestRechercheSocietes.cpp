// The search box of the company tree, resolved on a real database.

#include "ListeTest.h"
#include "companies/ReglesListe.h"
#include "core/Arbres.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace ReglesListe;

class RechercheTest : public ListeTest {
 protected:
  void SetUp() override {
    ListeTest::SetUp();
    acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"), {{"Fax", "04 78 00 00 01"}});
    martinSa = Societe(QStringLiteral("Martin SA"), QStringLiteral("Prospect"));
    securite = Societe(QStringLiteral("Securite Plus"), QStringLiteral("Client"),
                       {{"MaisonMere", "Groupe Vigie"}, {"Siret", "12345678900011"}});
    arbre = Societe(QStringLiteral("L Arbre Vert"), QStringLiteral("Client"));
    sept = Societe(QStringLiteral("7 Collines"), QStringLiteral("Client"));
    candidat = Societe(QStringLiteral("ACME Candidat"), QStringLiteral("Candidats"), {{"Num", 42}});
    Contact(acme, QStringLiteral("Martin"), QStringLiteral("Hélène"),
            {{"Email", "h.martin@acme.fr"}, {"Telephone", "01 23 45 67 89"}});
    Contact(securite, QStringLiteral("Durand"), QStringLiteral("Paul"), {{"Mobile", "+33 6 12 34 56 78"}});
  }

  // The company leaves of the tree after a search.
  QStringList Trouvees(const QString& texte, const QString& regroupement = QStringLiteral("Categorie")) {
    ecran->Recherche()->setText(texte);
    Construire(regroupement);
    QStringList cles;
    for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it) {
      if ((*it)->childCount() == 0) cles << Arbres::Cle(**it);
    }
    return cles;
  }
  static QString S(qint64 num) { return CleSociete(num); }

  qint64 acme = 0, martinSa = 0, securite = 0, arbre = 0, sept = 0, candidat = 0;
};

TEST_F(RechercheTest, ChaqueGenreDeTexte) {
  const struct {
    const char* texte;
    QStringList trouvees;
  } cas[] = {
      {"ac", {S(acme)}},                            // beginning of a name, candidates left out
      {"7", {S(sept)}},                             // a small number is the beginning of a name
      {"h.martin@acme.fr", {S(acme)}},              // a contact's e-mail, whole
      {" H.MARTIN@acme.fr ", {S(acme)}},            // blanks around it and case do not count
      {"01 23 45 67 89", {S(acme)}},                // a contact's telephone
      {"+33 1 23 45 67 89", {S(acme)}},             // written another way
      {"06 12 34 56 78", {S(securite)}},            // a contact's mobile
      {"0478000001", {S(acme)}},                    // a company's fax
      {"sécurité", {S(securite)}},                  // é and è are looked for as e
      {"vigie", {S(securite)}},                     // nothing begins with it: parent company
      {"12345678900011", {"zero", "rech"}},         // digits only: a telephone number, not a Siret
      {"Hélène", {S(acme)}},                        // a contact's first name, as typed
      {"%", {}},                                    // a wildcard is a character like any other
  };
  for (const auto& c : cas) EXPECT_EQ(Trouvees(QString::fromUtf8(c.texte)), c.trouvees) << c.texte;
}

// Whatever a name holds (accents, capitals, apostrophes), the text that names
// it finds it; a company's own telephone and e-mail find it too.
TEST_F(RechercheTest, LesNomsSeComparentSurLeurCleRepliee) {
  const qint64 atelier = Societe(QStringLiteral("L'ATELIER DU BOIS"), QStringLiteral("Client"));
  const qint64 ecole = Societe(QStringLiteral("École Saint-Exupéry"), QVariant(),
                               {{"Telephone", "05 55 12 34 56"}, {"Email", "secretariat@ecole-se.fr"}});
  const qint64 delices = Societe(QStringLiteral("Pâtisserie Les Délices"), QStringLiteral(""));
  const qint64 oeuvre = Societe(QStringLiteral("ŒUVRE D’ART"), QStringLiteral("Prospect"));
  Contact(delices, QStringLiteral("ÉTIENNE"), QStringLiteral("Zoé"));
  const struct {
    const char* texte;
    QStringList trouvees;
  } cas[] = {
      {"L'ATELIER DU BOIS", {S(atelier)}},
      {"l atelier", {S(atelier)}},
      {"école", {S(ecole)}},
      {"École", {S(ecole)}},
      {"ECOLE SAINT", {S(ecole)}},
      {"Exupéry", {S(ecole)}},
      {"Saint-Exupéry", {S(ecole)}},
      {"saint-exupery", {S(ecole)}},
      {"Délices", {S(delices)}},
      {"DELICES", {S(delices)}},
      {"oeuvre d'art", {S(oeuvre)}},
      {"etienne", {S(delices)}},
      {"zoe", {S(delices)}},
      {"05 55 12 34 56", {S(ecole)}},
      {"SECRETARIAT@ecole-se.fr", {S(ecole)}},
  };
  for (const auto& c : cas) EXPECT_EQ(Trouvees(QString::fromUtf8(c.texte)), c.trouvees) << c.texte;
}

TEST_F(RechercheTest, UnNumeroDeSocieteMontreCetteSocieteSeule) {
  const QString derniere = ecran->Etat().DerniereRecherche;
  EXPECT_EQ(Trouvees(QString::number(candidat)), QStringList{S(candidat)});
  EXPECT_EQ(ecran->ResultatRecherche(), QString::number(candidat));
  EXPECT_EQ(ecran->Etat().DerniereRecherche, derniere);
}

TEST_F(RechercheTest, LApostropheDevientUnBlanc) {
  EXPECT_EQ(Trouvees(QStringLiteral("L'Arbre")), QStringList{S(arbre)});
  EXPECT_EQ(ecran->Recherche()->text(), QStringLiteral("L Arbre"));
}

TEST_F(RechercheTest, LaMemeRechercheRepeteeCherchePlusLoin) {
  EXPECT_EQ(Trouvees(QStringLiteral("Martin")), QStringList{S(martinSa)});
  EXPECT_EQ(ecran->ResultatRecherche(), QString::number(martinSa));
  // The second time, also the companies whose contacts bear the name.
  EXPECT_EQ(Trouvees(QStringLiteral("Martin")), (QStringList{S(acme), S(martinSa)}));
  EXPECT_EQ(ecran->ResultatRecherche(), QStringLiteral("%1,%2,%1").arg(martinSa).arg(acme));
}

TEST_F(RechercheTest, SansCorrespondanceLaRechercheSurInternetEstProposee) {
  EXPECT_EQ(Trouvees(QStringLiteral("xyz")), (QStringList{"zero", "rech"}));
  EXPECT_EQ(ecran->ResultatRecherche(), QStringLiteral("-1"));
  EXPECT_EQ(Noeuds(), (QStringList{"Local|Base propriétaire", "  zero|aucune correspondance...",
                                   "Internet|Xyz sur Internet (Beta)", "  rech|Lancer la recherche..."}));
  EXPECT_EQ(Couleur(QStringLiteral("Local")), kBleu);
  EXPECT_EQ(Couleur(QStringLiteral("zero")), 6316128);
  EXPECT_EQ(Couleur(QStringLiteral("Internet")), 14496704);
  EXPECT_EQ(Couleur(QStringLiteral("rech")), 6316128);
  EXPECT_TRUE(Noeud(QStringLiteral("Local"))->isExpanded());
  EXPECT_TRUE(Noeud(QStringLiteral("Internet"))->isExpanded());

  // An e-mail address is matched whole.
  EXPECT_EQ(Trouvees(QStringLiteral("h.martin@")), (QStringList{"zero", "rech"}));
  // Two characters that find nothing leave the tree empty.
  EXPECT_EQ(Trouvees(QStringLiteral("xy")), QStringList{});
  EXPECT_EQ(ecran->Arbre().Nombre(), 0);
}

TEST_F(RechercheTest, LaRechercheSeRegroupeCommeLArbre) {
  ecran->Recherche()->setText(QStringLiteral("h.martin@acme.fr"));
  Construire(QStringLiteral("Nom"));
  EXPECT_EQ(Noeuds().size(), 2);
  EXPECT_EQ(Noeuds().value(1).section(u'|', 1), QStringLiteral("Martin Hélène  "));
  EXPECT_TRUE(Noeuds().value(1).startsWith(QStringLiteral("  s%1 ").arg(acme)));

  ecran->Recherche()->setText(QStringLiteral("ac"));
  Construire(QStringLiteral("Societe"));
  EXPECT_EQ(Noeuds(), (QStringList{"A|A", "  " + S(acme) + "|ACME - "}));
  EXPECT_EQ(Compteur(), QStringLiteral(" 1 occurrences"));
}
