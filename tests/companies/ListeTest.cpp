/*
 * Creates an empty database in a temporary folder, opens it and builds the company screen over it,
 * for the fixtures derived from this one. Tests insert companies and contacts, call Construire to
 * rebuild the tree, then compare it as lines of text or look up single nodes by key.
 */
#include "ListeTest.h"

#include "core/Arbres.h"
#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "import/FenetresImport.h"
#include "reporting/FenetresRapports.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

// Returns the new row's Num. QVariantMap gives keys and values in the same sorted order, so each
// mark meets its column: Nom, NumSoc, Prenom for a plain contact.
qint64 Inserer(Base& base, const QString& table, QVariantMap champs) {
  const QStringList colonnes = champs.keys();
  QStringList marques;
  for (qsizetype i = 0; i < colonnes.size(); ++i) marques << QStringLiteral("?");
  const bool ok = base.Executer(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, colonnes.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
                                champs.values());
  EXPECT_TRUE(ok) << base.DerniereErreur().description.toStdString();
  return base.DernierNum();
}

// Writes the node, then its children one level deeper: a leaf under a group reads "  s259|Société
// 001". Leaves still waiting for their group to be expanded are not listed.
void Ecrire(const QTreeWidgetItem& noeud, int profondeur, QStringList& lignes) {
  lignes << QString(profondeur * 2, u' ') + Arbres::Cle(noeud) + u'|' + noeud.text(0);
  for (int i = 0; i < noeud.childCount(); ++i) Ecrire(*noeud.child(i), profondeur + 1, lignes);
}

}  // namespace

void ListeTest::SetUp() {
  EnvironnementTest::SetUp();
  Principale::Chemin = Dossier(QStringLiteral("base"));
  Dossier(QStringLiteral("base/PJ"));
  ASSERT_TRUE(Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat")));
  // Set before the screen is built; CommandesTest::Evenement writes its events under the same
  // name.
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  base = OuvrirBase();
  ASSERT_TRUE(base);
  ecran = std::make_unique<FormProspect>();
  // Print-outs and imports, which the company screen reaches through core.
  EnregistrerFenetresRapports();
  EnregistrerFenetresImport();
}

void ListeTest::TearDown() {
  // The screen goes first, while the base and its folder are still there.
  ecran.reset();
  base.reset();
  EnvironnementTest::TearDown();
}

// The name and category replace any given under the same keys in champs.
qint64 ListeTest::Societe(const QString& nom, const QVariant& categorie, const QVariantMap& champs) {
  QVariantMap ligne = champs;
  ligne.insert(QStringLiteral("RaisonSociale"), nom);
  ligne.insert(QStringLiteral("Categorie"), categorie);
  return Inserer(*base, QStringLiteral("Societes"), ligne);
}

// Numbers are padded to four digits, S0000, S0001, so text order follows number order up to 9999.
// One transaction covers all the inserts.
void ListeTest::Societes(int n, const QString& prefixe, const QString& categorie) {
  Transaction transaction(*base);
  for (int i = 0; i < n; ++i) Societe(prefixe + QString::number(i).rightJustified(4, u'0'), categorie);
  EXPECT_TRUE(transaction.Valider());
}

qint64 ListeTest::Contact(qint64 numSoc, const QString& nom, const QString& prenom, const QVariantMap& champs) {
  QVariantMap ligne = champs;
  ligne.insert(QStringLiteral("NumSoc"), numSoc);
  ligne.insert(QStringLiteral("Nom"), nom);
  ligne.insert(QStringLiteral("Prenom"), prenom);
  return Inserer(*base, QStringLiteral("Contacts"), ligne);
}

void ListeTest::Construire(const QString& regroupement) {
  ecran->DefinirRegroupement(regroupement);
  ecran->InitListe();
}

QStringList ListeTest::Noeuds() const {
  QStringList lignes;
  const QTreeWidget& arbre = *ecran->Liste();
  for (int i = 0; i < arbre.topLevelItemCount(); ++i) Ecrire(*arbre.topLevelItem(i), 0, lignes);
  return lignes;
}

// Asking for a waiting leaf makes it, along with its brothers, so a lookup can change what Noeuds
// returns next.
QTreeWidgetItem* ListeTest::Noeud(const QString& cle) const { return ecran->Arbre().Noeud(cle); }

// -2 means that no node has this key.
qint64 ListeTest::Couleur(const QString& cle) const {
  const QTreeWidgetItem* noeud = Noeud(cle);
  return noeud ? Arbres::CouleurTexte(*noeud) : -2;
}

QString ListeTest::Compteur() const { return ecran->NbContacts()->text(); }

QString ListeTest::Cache(const QString& nom) const {
  return Principale::Chemin + QStringLiteral("/PJ/") + nom;
}
