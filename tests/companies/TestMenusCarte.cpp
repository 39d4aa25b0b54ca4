// The category and event menus of the company screen, and the vCard writer
// read back field for field.

#include "ApercuTemoin.h"
#include "LanceurTest.h"
#include "ListeTest.h"
#include "companies/ExportVCard.h"
#include "companies/MenusCarte.h"
#include "core/BoiteSaisie.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/Rafraichissement.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A small reader of what the writer is meant to produce, after RFC 2426:
// lines unfolded, each property split into its name and its components,
// escapes undone.
struct Propriete {
  // Holds everything before the first colon, parameters included, so a lookup must give the whole
  // text, "TEL;TYPE=CELL" and not just "TEL".
  QString nom;
  QStringList composantes;
};
using Carte = QList<Propriete>;

// Splits on bare semicolons and undoes the escapes in the same pass: `a\;b;c` gives "a;b" and "c".
// The list starts with one empty part, so last() is valid from the first character and an empty
// value gives one empty component, not an empty list.
QStringList Composantes(const QString& valeur) {
  QStringList parties{QString()};
  for (qsizetype i = 0; i < valeur.size(); ++i) {
    const QChar c = valeur.at(i);
    // A backslash at the very end has nothing to escape; it fails this test and is kept as an
    // ordinary character.
    if (c == u'\\' && i + 1 < valeur.size()) {
      // Stepping over the escaped character here keeps an escaped semicolon from reaching the
      // separator branch below.
      const QChar suivant = valeur.at(++i);
      parties.last() += (suivant == u'n' || suivant == u'N') ? QChar(u'\n') : suivant;
    } else if (c == u';') {
      parties << QString();
    } else {
      parties.last() += c;
    }
  }
  return parties;
}

// Turns the raw bytes into cards: BEGIN opens a new one, END is dropped, and a property met before
// the first BEGIN is ignored.
QList<Carte> LireCartes(const QByteArray& octets) {
  QList<Carte> cartes;
  QByteArray deplie = octets;
  // Folds are removed on the bytes, before decoding and before the split into lines. Done later,
  // the continuation would already be a line of its own.
  deplie.replace("\r\n ", "");
  const QStringList lignes = QString::fromUtf8(deplie).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  for (const QString& ligne : lignes) {
    // Only the first colon separates, so a value may contain others.
    const qsizetype deuxPoints = ligne.indexOf(u':');
    const Propriete propriete{ligne.left(deuxPoints), Composantes(ligne.mid(deuxPoints + 1))};
    if (propriete.nom == u"BEGIN") cartes.append(Carte());
    else if (propriete.nom != u"END" && !cartes.isEmpty()) cartes.last().append(propriete);
  }
  return cartes;
}

// Returns the first property of that name. An absent property gives an empty list, a present but
// empty one gives a list of one empty string; callers that use value(0) see both as an empty
// string.
QStringList Valeur(const Carte& carte, const QString& nom) {
  for (const Propriete& propriete : carte)
    if (propriete.nom == nom) return propriete.composantes;
  return {};
}

}  // namespace

// Runs the menu actions with the outside world replaced: documents to open are recorded in
// `ouvertures`, typed input comes from the answers queued in `saisies`, and the clock stands
// still. A test queues its answers before it triggers an entry.
class MenusTest : public ListeTest {
 protected:
  void SetUp() override {
    ListeTest::SetUp();
    ouvertures = std::make_shared<LanceurTest>();
    DefinirLanceur(ouvertures);
    saisies = RepondeurSaisieScripte::Installer();
    Horloge::Fixer(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
  }
  void TearDown() override {
    // Both replacements are withdrawn before the base fixture is taken down, so they do not stay
    // installed for the next test.
    DefinirLanceur(nullptr);
    DefinirRepondeurSaisie(nullptr);
    ListeTest::TearDown();
  }
  // Gives "name=category" pairs in order of Num, so that a whole-list comparison shows the
  // companies that moved and also those that had to stay.
  QStringList Categories() const {
    QStringList categories;
    Enregistrements lignes =
        base->OuvrirEnregistrements(QStringLiteral("SELECT RaisonSociale, Categorie FROM Societes ORDER BY Num"));
    for (; !lignes.EstFin(); lignes.Suivant())
      categories << lignes.Texte(QStringLiteral("RaisonSociale")) + u'=' + lignes.Texte(QStringLiteral("Categorie"));
    return categories;
  }
  // Finds an entry by its object name, which does not depend on the French caption.
  QAction* Entree(QMenu* menu, const char* nom) const { return menu->findChild<QAction*>(QString::fromLatin1(nom)); }

  std::shared_ptr<LanceurTest> ouvertures;
  std::shared_ptr<RepondeurSaisieScripte> saisies;
};

// Separators become "-" and hidden entries get a suffix, so one ordered comparison covers
// captions, order, grouping and visibility.
TEST_F(MenusTest, LesMenusOntLeursEntreesDansLOrdre) {
  QStringList textes;
  for (QAction* entree : MenusCarte::MenuCategorie(*ecran)->actions())
    textes << (entree->isSeparator() ? QStringLiteral("-") : entree->text() + (entree->isVisible() ? "" : " (cachée)"));
  EXPECT_EQ(textes, (QStringList{"Renommer la catégorie", "Supprimer la catégorie", "Créer une nouvelle catégorie", "-",
                                 "Exporter les éléments de cette catégorie", "Exporter au format VCard",
                                 "Envoyer vers Google Contacts (cachée)", "-", "Imprimer les éléments de la catégorie",
                                 "Imprimer les éléments de toutes les catégories"}));
}

TEST_F(MenusTest, RenommerUneCategorieAvecApostropheDeplaceSesSocietes) {
  // The tree names the group by its key; a caller may also pass the name as stored.
  for (const char* nodeSel : {"L ATELIER DU BOIS", "L'Atelier du Bois"}) {
    SCOPED_TRACE(nodeSel);
    // Both tables are emptied for each round, because the event count below must come from this
    // round's rename alone.
    EXPECT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    EXPECT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    const qint64 a = Societe(QStringLiteral("A"), QStringLiteral("L'Atelier du Bois"));
    // B differs from the category only by case and must move with A. C holds just a part of the
    // name and D continues it with a quote and SQL text; both must stay, so the match is on the
    // whole name and the quote stays data.
    Societe(QStringLiteral("B"), QStringLiteral("L'ATELIER DU BOIS"));
    Societe(QStringLiteral("C"), QStringLiteral("Atelier"));
    Societe(QStringLiteral("D"), QStringLiteral("L'Atelier du Bois ' OR 1=1 --"));
    ecran->DefinirNodeSel(QString::fromUtf8(nodeSel));
    saisies->Prevoir(QStringLiteral("Menuiserie d'art"));
    Entree(MenusCarte::MenuCategorie(*ecran), "MenuRenommerCat")->trigger();

    EXPECT_EQ(Categories(), (QStringList{"A=Menuiserie d'art", "B=Menuiserie d'art", "C=Atelier",
                                         "D=L'Atelier du Bois ' OR 1=1 --"}));
    // The event quotes the old category as it was stored, apostrophe included, even in the round
    // where the node was selected by its key.
    EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ?"), {a}).valeur.toString(),
              QStringLiteral("Changement catégorie : L'Atelier du Bois > Menuiserie d'art Par jdupont"));
    // Two events, one for A and one for B; the companies that did not move get none.
    EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Evenements WHERE Utilisateur = 'Systeme'")).valeur.toInt(), 2);
    // The tree is checked after the refresh has run. Its key for the new name is in capitals with
    // the apostrophe turned into a space: "Menuiserie d'art" gives "MENUISERIE D ART".
    Rafraichissement::Executer();
    EXPECT_TRUE(Noeud(QStringLiteral("MENUISERIE D ART")));
  }
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(MenusTest, ImprimerUneCategorieAvecApostropheListeSesSocietes) {
  Societe(QStringLiteral("Scierie Le Hénaff"), QStringLiteral("L'Atelier"));
  Societe(QStringLiteral("Bois & Co"), QStringLiteral("l'atelier"));
  Societe(QStringLiteral("Étranger"), QStringLiteral("Autre"));
  struct Cas {
    const char* entree;
    // The filter is tried empty, with a leading " where" and as a bare condition; the last two
    // forms must print the same companies.
    const char* filtre;
    // These names are searched in the page's HTML source, hence "&amp;amp;" for an ampersand.
    QStringList presentes;
    QStringList absentes;
    const char* titre;
  };
  const QList<Cas> cas{
      {"MenuImprimerCat", "", {"Scierie Le Hénaff", "Bois &amp; Co"}, {"Étranger"}, "Sociétés de la catégorie L ATELIER"},
      {"MenuImprimerToutesCat", "", {"Scierie Le Hénaff", "Bois &amp; Co", "Étranger"}, {}, "Sociétés affichées"},
      {"MenuImprimerToutesCat", " where Categorie = 'Autre'", {"Étranger"}, {"Bois &amp; Co"}, "Sociétés affichées"},
      {"MenuImprimerToutesCat", "Categorie = 'Autre'", {"Étranger"}, {"Bois &amp; Co"}, "Sociétés affichées"},
  };
  // The selected node narrows only the entry for one category. The entry for all categories still
  // prints "Étranger", which is outside it.
  ecran->DefinirNodeSel(QStringLiteral("L ATELIER"));
  const ApercuTemoin apercu;
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.entree) + c.filtre);
    // The witness keeps the pages of earlier cases, so each case compares with the count before
    // its own click.
    const qsizetype avant = apercu.Fichiers().size();
    // The filter is shared state; setting it in each case, even to empty, keeps one case from
    // affecting the next.
    Principale::Filtre = QString::fromUtf8(c.filtre);
    Entree(MenusCarte::MenuCategorie(*ecran), c.entree)->trigger();
    ASSERT_EQ(apercu.Fichiers().size(), avant + 1);
    const QString page = ApercuTemoin::Lignes(apercu.Fichiers().last()).join(u'\n');
    EXPECT_TRUE(page.contains(QString::fromUtf8(c.titre)));
    for (const QString& nom : c.presentes) EXPECT_TRUE(page.contains(nom)) << nom.toStdString();
    for (const QString& nom : c.absentes) EXPECT_FALSE(page.contains(nom)) << nom.toStdString();
  }
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(MenusTest, SupprimerUneCategoriePlaceSesSocietesALaCorbeilleEtLeNote) {
  Societe(QStringLiteral("A"), QStringLiteral("Fournisseur"));
  Societe(QStringLiteral("B"), QStringLiteral("Client"));
  ecran->DefinirNodeSel(QStringLiteral("FOURNISSEUR"));
  // The answers are used in order: the first click meets "no" and must change nothing, the second
  // meets "yes" and moves the company to the trash category.
  for (int reponse : {Reponse::Non, Reponse::Oui}) reponses->Prevoir(reponse);
  QAction* supprimer = Entree(MenusCarte::MenuCategorie(*ecran), "MenuSupprimerCat");
  supprimer->trigger();
  EXPECT_EQ(Categories(), (QStringList{"A=Fournisseur", "B=Client"}));
  supprimer->trigger();
  EXPECT_EQ(Categories(), (QStringList{"A=CORBEILLE TRASH", "B=Client"}));
  EXPECT_TRUE(Fichiers::LireFichier(Principale::Chemin + QStringLiteral("/PJ/BX_log_suppression.txt"))
                  .contains(QStringLiteral("Catégorie supprimée : FOURNISSEUR par jdupont")));
}

TEST_F(MenusTest, CreerUneCategorieLAjouteALaListeDeLaCarte) {
  saisies->Prevoir(QStringLiteral("Sous-traitants d'été"));
  Entree(MenusCarte::MenuCategorie(*ecran), "MenuCreerCat")->trigger();
  // The list shows the name in its key form: capitals, no accents, and spaces for the hyphen and
  // the apostrophe.
  EXPECT_FALSE(ecran->ListeCategories()->findItems(QStringLiteral("SOUS TRAITANTS D ETE"), Qt::MatchExactly).isEmpty());
}

TEST_F(MenusTest, LaCarteVCardDeTroisContactsSeRelitChampPourChamp) {
  // The first card puts commas, semicolons, a newline and a backslash into the fields. The second
  // has a note of 60 two-byte letters, 120 bytes, which has to be folded. The third has no surname
  // and an address made of a postcode and a town only.
  const QList<FicheVCard> fiches{
      {{0, "M.", "Le Hénaff", "François", "Directeur, achats; ventes", "Bâtiment", "f.lehenaff@exemple.fr", "02 98 00 00 00",
        "06 12 34 56 78"},
       "Rappeler après l'été,\nsans faute\\ merci", "Scierie Le Hénaff, père & fils", "12, rue de l'Église",
       "Bâtiment C", "29000", "Quimper", "France"},
      {{0, "Mme", "Lœwy", "Zoë", "", "", "zoe@exemple.fr", "", ""}, QString(60, QChar(0x00E9)) + QStringLiteral("fin"), "Ça, c'est",
       "", "", "", "", ""},
      {{0, "", "", "Amélie", "Gérante", "", "", "", ""}, "", "", "", "", "75001", "Paris", ""},
  };
  const QByteArray octets = ExportVCard::Ecrire(fiches);

  // Splitting on the line feed leaves the carriage return at the end of each line, so it is taken
  // off before the 75 limit is checked. The size is in bytes, not in characters.
  for (const QByteArray& ligne : octets.split('\n')) {
    if (ligne.isEmpty()) continue;
    EXPECT_TRUE(ligne.endsWith('\r'));
    EXPECT_LE(ligne.size() - 1, 75) << ligne.toStdString();
  }
  // A fold placed inside a two-byte letter would decode to replacement characters and change the
  // bytes. LireCartes joins the bytes before decoding and would not notice it.
  EXPECT_EQ(QString::fromUtf8(octets).toUtf8(), octets);

  const QList<Carte> cartes = LireCartes(octets);
  ASSERT_EQ(cartes.size(), 3);
  for (qsizetype i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const FicheVCard& f = fiches[i];
    const Carte& c = cartes[i];
    EXPECT_EQ(Valeur(c, "VERSION"), QStringList{"3.0"});
    EXPECT_EQ(Valeur(c, "N"), (QStringList{f.nom, f.prenom, "", f.titre, ""}));
    // Trimming matters for the third card: "Amélie", a space and an empty surname must give
    // "Amélie".
    EXPECT_EQ(Valeur(c, "FN").value(0), QString(f.prenom + u' ' + f.nom).trimmed());
    EXPECT_EQ(Valeur(c, "TITLE").value(0), f.fonction);
    EXPECT_EQ(Valeur(c, "EMAIL;TYPE=INTERNET").value(0), f.email);
    EXPECT_EQ(Valeur(c, "TEL;TYPE=WORK,VOICE").value(0), f.telephone);
    EXPECT_EQ(Valeur(c, "TEL;TYPE=CELL").value(0), f.mobile);
    EXPECT_EQ(Valeur(c, "NOTE").value(0), f.remarques);
    EXPECT_EQ(Valeur(c, "ORG").value(0), f.societe);
    EXPECT_EQ(Valeur(c, "ORG").value(1), f.service);
    const QStringList adresse = Valeur(c, "ADR;TYPE=WORK");
    // Only the second card has neither postcode nor first address line, and it must have no ADR at
    // all. The third has a postcode, so its ADR is expected with an empty street.
    if (f.cp.isEmpty() && f.adresse1.isEmpty()) {
      EXPECT_TRUE(adresse.isEmpty());
    } else {
      // The second address line stays in the street component, after a newline, so the other
      // components keep their positions.
      const QString rue = f.adresse2.isEmpty() ? f.adresse1 : f.adresse1 + u'\n' + f.adresse2;
      EXPECT_EQ(adresse, (QStringList{"", "", rue, f.ville, "", f.cp, f.pays}));
    }
  }
}

TEST_F(MenusTest, LExportVCardDUneCategorieEcritSesContacts) {
  const qint64 a = Societe(QStringLiteral("Scierie"), QStringLiteral("L'Atelier"), {{"Ville", "Brest"}});
  const qint64 b = Societe(QStringLiteral("Autre"), QStringLiteral("Client"));
  Contact(a, QStringLiteral("Hénaff"), QStringLiteral("Loïc"), {{"Mobile", "0612345678"}});
  Contact(a, QStringLiteral("Kerouac"), QStringLiteral("Élise"));
  Contact(b, QStringLiteral("Ailleurs"));
  // The selected key stands for "L'Atelier", so the contact of the "Client" company must not be
  // exported.
  ecran->DefinirNodeSel(QStringLiteral("L ATELIER"));
  Entree(MenusCarte::MenuCategorie(*ecran), "MenuExporterVCard")->trigger();
  ASSERT_EQ(ouvertures->documents.size(), 1);
  QFile fichier(ouvertures->documents.first());
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  const QList<Carte> cartes = LireCartes(fichier.readAll());
  ASSERT_EQ(cartes.size(), 2);
  EXPECT_EQ(Valeur(cartes[0], "FN").value(0), QStringLiteral("Loïc Hénaff"));
  // The number is stored without spaces and written in pairs.
  EXPECT_EQ(Valeur(cartes[0], "TEL;TYPE=CELL").value(0), QStringLiteral("06 12 34 56 78"));
  EXPECT_EQ(Valeur(cartes[0], "ADR;TYPE=WORK").value(3), QStringLiteral("Brest"));
  EXPECT_EQ(Valeur(cartes[1], "N").value(0), QStringLiteral("Kerouac"));

  // Forgets the first export, so that the empty list below proves the second one opened nothing.
  ouvertures->documents.clear();
  ecran->DefinirNodeSel(QStringLiteral("VIDE"));
  Entree(MenusCarte::MenuCategorie(*ecran), "MenuExporterVCard")->trigger();
  EXPECT_TRUE(ouvertures->documents.isEmpty());
  // This is the list of messages since the start of the test, so it also shows that the successful
  // export raised none.
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Aucun contact à exporter dans cette catégorie.")});
}

TEST_F(MenusTest, LeDossierImprimeLaSocieteDeLaCarteEtSesContacts) {
  const qint64 num = Societe(QStringLiteral("Scierie <Le Hénaff>"), QStringLiteral("Client"), {{"Ville", "Quimper"}});
  Contact(num, QStringLiteral("Kerbrat"), QStringLiteral("Maëlle"));
  const ApercuTemoin apercu;
  // With no company on the card, the command must stop at its message and print nothing.
  ecran->MenuImprimerProspect_Click();
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Veuillez d'abord sélectionner une société")});
  EXPECT_TRUE(apercu.Fichiers().isEmpty());

  ecran->AfficherItem(int(num));
  ecran->MenuImprimerProspect_Click();
  ASSERT_EQ(apercu.Fichiers().size(), 1);
  EXPECT_EQ(apercu.Apercus(), 1);
  const QString page = ApercuTemoin::Lignes(apercu.Fichiers().first()).join(u'\n');
  // The company's angle brackets must reach the page escaped, or they would be read as a tag.
  for (const char* attendu : {"Scierie &lt;Le Hénaff&gt;", "Quimper", "Maëlle", "Kerbrat"})
    EXPECT_TRUE(page.contains(QString::fromUtf8(attendu))) << attendu;
}
