// The leaves of a large search result are made when their group is first
// expanded: once expanded, the tree holds the nodes, in the order, with the
// pictures and colours that making them at once gives.

#include "ArbreTest.h"
#include "VerrouExterne.h"
#include "companies/ArbreSocietes.h"
#include "companies/ReglesListe.h"
#include "core/Arbres.h"
#include "core/Principale.h"
#include "core/Schema.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ReglesListe;

namespace {

// One line a node: depth, key, text, picture, background.
QStringList Decrire(const QTreeWidget& vue) {
  QStringList lignes;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&vue)); *it; ++it) {
    int profondeur = 0;
    for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++profondeur;
    lignes << QStringLiteral("%1 %2|%3|%4|%5")
                  .arg(profondeur)
                  .arg(Arbres::Cle(**it), (*it)->text(0))
                  .arg((*it)->data(0, Arbres::RoleImage).toInt())
                  .arg((*it)->background(0).color().name());
  }
  return lignes;
}

QStringList Cles(const ArbreSocietes& arbre) {
  QStringList cles;
  for (const QTreeWidgetItem* noeud : arbre.Ordre()) cles << Arbres::Cle(*noeud);
  return cles;
}

struct Feuille {
  const char* parent;
  const char* cle;
  const char* texte;
  qint64 fond;
};

}  // namespace

TEST(ArbreDiffere, UneFoisDeplieLArbreEstCeluiQueDonnentLesNoeudsFaitsDuPremierCoup) {
  const Feuille feuilles[] = {
      {"CLIENT", "s1", "Zèbre", -1},   {"CLIENT", "s2", "eau", -1},         {"CLIENT", "s3", "École", kFondSocieteAffichee},
      {"CLIENT", "s4", "Étude", -1},   {"CLIENT", "s5", "ÉCOLE", -1},       {"PROSPECT", "s6", "l'Arbre", -1},
      {"PROSPECT", "s7", "Abeille", -1}, {"N.C.", "s8", "« Guillemets »", -1}, {"N.C.", "s9", "", -1},
      {"VIP", "s10", "Œuvre", -1},     {"CLIENT", "s11", "eau", -1},
  };
  QTreeWidget vueDirecte, vueDifferee;
  const QList<QIcon> images(10);
  ArbreSocietes directe(vueDirecte, images), differee(vueDifferee, images);
  for (ArbreSocietes* arbre : {&directe, &differee}) {
    arbre->Suspendre();
    for (const char* groupe : {"PROSPECT", "CLIENT", "N.C.", "CLIENT2"})
      arbre->Ajouter(QString(), QString::fromUtf8(groupe), QString::fromUtf8(groupe), kImageGroupe);
    arbre->Ajouter(QStringLiteral("CLIENT2"), QStringLiteral("VIP"), QStringLiteral("VIP"), kImageGroupe);
  }
  for (const Feuille& f : feuilles) {
    const QString parent = QString::fromUtf8(f.parent), cle = QString::fromUtf8(f.cle), texte = QString::fromUtf8(f.texte);
    if (QTreeWidgetItem* noeud = directe.Ajouter(parent, cle, texte, kImageFeuille); noeud && f.fond >= 0)
      ArbreSocietes::DefinirCouleurFond(*noeud, f.fond);
    EXPECT_TRUE(differee.AjouterPlusTard(parent, cle, texte, kImageFeuille, f.fond));
  }
  // A key is taken whether its node is made or waits.
  EXPECT_FALSE(differee.AjouterPlusTard(QStringLiteral("CLIENT"), QStringLiteral("s1"), QStringLiteral("x"), 0));
  EXPECT_EQ(differee.Ajouter(QStringLiteral("CLIENT"), QStringLiteral("s1"), QStringLiteral("x")), nullptr);
  EXPECT_FALSE(differee.AjouterPlusTard(QStringLiteral("INCONNU"), QStringLiteral("s99"), QStringLiteral("x"), 0));
  for (ArbreSocietes* arbre : {&directe, &differee}) {
    arbre->Trier(true, true);
    arbre->Reprendre();
  }

  EXPECT_EQ(differee.Nombre(), directe.Nombre());
  EXPECT_TRUE(differee.Existe(QStringLiteral("s8")));
  // Only the groups are made, each showing it can be expanded.
  EXPECT_EQ(Decrire(vueDifferee).size(), 5);
  EXPECT_TRUE(differee.AEnfants(*differee.Noeud(QStringLiteral("VIP"))));
  EXPECT_EQ(vueDifferee.visualItemRect(differee.Noeud(QStringLiteral("N.C."))).isValid(), true);

  // Expanded as the view does it, one group after the other.
  for (const char* groupe : {"CLIENT", "CLIENT2", "VIP", "PROSPECT", "N.C."}) {
    vueDifferee.expandItem(differee.Noeud(QString::fromUtf8(groupe)));
    vueDirecte.expandItem(directe.Noeud(QString::fromUtf8(groupe)));
  }
  EXPECT_EQ(Decrire(vueDifferee), Decrire(vueDirecte));
  EXPECT_EQ(Cles(differee), Cles(directe));
  EXPECT_EQ(differee.Nombre(), directe.Nombre());
}

// A leaf asked for by its key is made with its brothers; one removed before
// it is made never appears.
TEST(ArbreDiffere, UneFeuilleDemandeeParSaCleEstFaiteAvecSesSoeurs) {
  QTreeWidget vue;
  ArbreSocietes arbre(vue, QList<QIcon>(10));
  arbre.Ajouter(QString(), QStringLiteral("CLIENT"), QStringLiteral("CLIENT"), kImageGroupe);
  for (const char* cle : {"s1", "s2", "s3"})
    arbre.AjouterPlusTard(QStringLiteral("CLIENT"), QString::fromUtf8(cle), QString::fromUtf8(cle), kImageFeuille);
  arbre.Supprimer(QStringLiteral("s2"));
  EXPECT_FALSE(arbre.Existe(QStringLiteral("s2")));
  EXPECT_EQ(arbre.Nombre(), 3);

  QTreeWidgetItem* s3 = arbre.Noeud(QStringLiteral("s3"));
  ASSERT_TRUE(s3);
  EXPECT_EQ(s3->parent(), arbre.Noeud(QStringLiteral("CLIENT")));
  EXPECT_EQ(Cles(arbre), (QStringList{"CLIENT", "s1", "s3"}));
  arbre.Vider();
  EXPECT_EQ(arbre.Nombre(), 0);
  EXPECT_FALSE(arbre.Existe(QStringLiteral("s1")));
}

// Leaves added a group at a time, whose keys are indexed only when asked
// for, answer every question as leaves added one by one do: a table of
// steps run on both trees, then both expanded whole.
TEST(ArbreDiffere, LesFeuillesAjouteesParGroupeRepondentCommeUneAUne) {
  const QHash<QString, QString> textes{{"s1", "Zèbre"}, {"s2", "eau"},   {"s3", "École"},
                                       {"s4", "l'Arbre"}, {"s5", "« x »"}, {"s6", "Œuvre"},
                                       {"s7", "Abeille"}, {"s8", ""},      {"s9", "Dupont"}};
  const auto completion = [&](QList<ArbreSocietes::Attente>& attentes) {
    for (ArbreSocietes::Attente& attente : attentes) attente.texte = textes.value(attente.cle);
    return true;
  };
  QTreeWidget vueUneAUne, vueParGroupe;
  const QList<QIcon> images(10);
  ArbreSocietes uneAUne(vueUneAUne, images), parGroupe(vueParGroupe, images);
  const QMap<QString, QStringList> groupes{{"CLIENT", {"s1", "s2", "s3"}}, {"PROSPECT", {"s4", "s5"}},
                                           {"VIP", {"s6", "s7"}}};
  for (ArbreSocietes* arbre : {&uneAUne, &parGroupe}) {
    arbre->DefinirCompletion(completion);
    arbre->Suspendre();
    for (const QString& groupe : groupes.keys()) arbre->Ajouter(QString(), groupe, groupe, kImageGroupe);
  }
  // A leaf already waiting under VIP, added alone.
  for (ArbreSocietes* arbre : {&uneAUne, &parGroupe})
    EXPECT_TRUE(arbre->AjouterSansTexte(QStringLiteral("VIP"), QStringLiteral("s9"), kImageFeuille));
  for (auto it = groupes.cbegin(); it != groupes.cend(); ++it) {
    QList<ArbreSocietes::Attente> attentes;
    for (const QString& cle : it.value()) {
      attentes.append({cle, QString(), kImageFeuille, cle == u"s3" ? kFondSocieteAffichee : -1});
      EXPECT_TRUE(uneAUne.AjouterSansTexte(it.key(), cle, kImageFeuille, attentes.last().fond));
    }
    EXPECT_TRUE(parGroupe.AjouterSansTextes(it.key(), attentes));
  }
  EXPECT_FALSE(parGroupe.AjouterSansTextes(QStringLiteral("INCONNU"), {{QStringLiteral("s8"), QString(), 0, -1}}));
  EXPECT_FALSE(parGroupe.Existe(QStringLiteral("s8")));

  struct Pas {
    const char* quoi;
    const char* cle;
  };
  const Pas pas[] = {
      {"nombre", ""},          {"existe", "s3"},       {"existe", "s99"},      {"existe", "CLIENT"},
      {"existe", "S3"},        {"ajouter", "s2"},      {"plustard", "s4"},     {"existe", "s9"},
      {"supprimer", "s5"},     {"nombre", ""},         {"existe", "s5"},       {"supprimer", "CORBEILLE"},
      {"supprimer", "VIP"},    {"existe", "s6"},       {"existe", "s9"},       {"nombre", ""},
      {"noeud", "s1"},         {"nombre", ""},         {"existe", "s2"},       {"ajouter", "s4"},
      {"plustard", "s10"},     {"noeud", "s4"},        {"noeud", ""},          {"nombre", ""},
  };
  const auto jouer = [](ArbreSocietes& arbre, const Pas& p) -> QString {
    const QString cle = QString::fromUtf8(p.cle), quoi = QString::fromUtf8(p.quoi);
    if (quoi == u"nombre") return QString::number(arbre.Nombre());
    if (quoi == u"existe") return arbre.Existe(cle) ? QStringLiteral("oui") : QStringLiteral("non");
    if (quoi == u"ajouter") return arbre.Ajouter(QStringLiteral("CLIENT"), cle, QStringLiteral("x")) ? QStringLiteral("fait") : QStringLiteral("refus");
    if (quoi == u"plustard")
      return arbre.AjouterPlusTard(QStringLiteral("PROSPECT"), cle, QStringLiteral("y"), kImageFeuille) ? QStringLiteral("fait") : QStringLiteral("refus");
    if (quoi == u"noeud") {
      const QTreeWidgetItem* noeud = arbre.Noeud(cle);
      return noeud ? noeud->text(0) + u'/' + Arbres::Cle(*noeud->parent()) : QStringLiteral("aucun");
    }
    arbre.Supprimer(cle);
    return QString::number(arbre.Nombre());
  };
  for (const Pas& p : pas) EXPECT_EQ(jouer(parGroupe, p), jouer(uneAUne, p)) << p.quoi << ' ' << p.cle;

  for (ArbreSocietes* arbre : {&uneAUne, &parGroupe}) {
    arbre->Reprendre();
    arbre->DeplierTout();
  }
  EXPECT_EQ(Decrire(vueParGroupe), Decrire(vueUneAUne));
  EXPECT_EQ(Cles(parGroupe), Cles(uneAUne));
  EXPECT_EQ(parGroupe.Nombre(), uneAUne.Nombre());
  EXPECT_TRUE(Decrire(vueParGroupe).contains(QStringLiteral("1 s3|École|%1|%2")
                                                 .arg(kImageFeuille)
                                                 .arg(QColor(int(kFondSocieteAffichee & 0xFF), int(kFondSocieteAffichee >> 8 & 0xFF),
                                                             int(kFondSocieteAffichee >> 16 & 0xFF)).name())));
}

class ArbreDiffereEcran : public ArbreTest {};

// A contact name borne by many companies: the tree shows its groups at once,
// and a click on a group shows its companies in order.
TEST_F(ArbreDiffereEcran, UnClicSurUnGroupeMontreSesSocietes) {
  {
    Transaction transaction(*base);
    for (int i = 0; i < 260; ++i) {
      const qint64 num = Societe(QStringLiteral("Société %1").arg(259 - i, 3, 10, QChar(u'0')),
                                 i % 2 ? QStringLiteral("Client") : QStringLiteral("Prospect"));
      Contact(num, QStringLiteral("Durand"));
    }
    ASSERT_TRUE(transaction.Valider());
  }
  ecran->Recherche()->setText(QStringLiteral("durand"));
  Construire(QStringLiteral("Categorie"));

  EXPECT_EQ(ecran->NombreNoeuds(), 262);
  EXPECT_EQ(Noeuds(), (QStringList{"CLIENT|CLIENT", "PROSPECT|PROSPECT"}));

  Clic(QStringLiteral("PROSPECT"));
  const QStringList noeuds = Noeuds();
  ASSERT_EQ(noeuds.size(), 2 + 130);
  EXPECT_EQ(noeuds.mid(0, 3), (QStringList{"CLIENT|CLIENT", "PROSPECT|PROSPECT", "  s259|Société 001"}));
  EXPECT_EQ(noeuds.last(), QStringLiteral("  s1|Société 259"));
  EXPECT_EQ(ecran->Arbre().Ordre().size(), 132u);
}

// A group removed and made again takes the leaves added after it: the tree
// never puts a leaf under the node that went, made or waiting.
TEST(ArbreDiffere, UnGroupeRefaitApresSaSuppressionRecoitLesFeuilles) {
  QTreeWidget vue;
  ArbreSocietes arbre(vue, QList<QIcon>(10));
  for (const bool vider : {false, true}) {
    SCOPED_TRACE(vider);
    arbre.Ajouter(QString(), QStringLiteral("CLIENT"), QStringLiteral("CLIENT"), kImageGroupe);
    ASSERT_TRUE(arbre.Ajouter(QStringLiteral("CLIENT"), QStringLiteral("s1"), QStringLiteral("Un")));
    if (vider) arbre.Vider();
    else arbre.Supprimer(QStringLiteral("CLIENT"));
    EXPECT_EQ(arbre.Ajouter(QStringLiteral("CLIENT"), QStringLiteral("s2"), QStringLiteral("Deux")), nullptr);
    EXPECT_FALSE(arbre.AjouterPlusTard(QStringLiteral("CLIENT"), QStringLiteral("s3"), QStringLiteral("Trois"), kImageFeuille));

    QTreeWidgetItem* groupe = arbre.Ajouter(QString(), QStringLiteral("CLIENT"), QStringLiteral("CLIENT"), kImageGroupe);
    ASSERT_TRUE(groupe);
    QTreeWidgetItem* feuille = arbre.Ajouter(QStringLiteral("CLIENT"), QStringLiteral("s4"), QStringLiteral("Quatre"));
    ASSERT_TRUE(feuille);
    EXPECT_EQ(feuille->parent(), groupe);
    ASSERT_TRUE(arbre.AjouterPlusTard(QStringLiteral("CLIENT"), QStringLiteral("s5"), QStringLiteral("Cinq"), kImageFeuille));
    EXPECT_EQ(arbre.Noeud(QStringLiteral("s5"))->parent(), groupe);
    EXPECT_EQ(Cles(arbre), (QStringList{"CLIENT", "s4", "s5"}));
    arbre.Vider();
  }
}

namespace {

// The leaves under each group, one line a leaf: group, key, text, picture;
// then the order of the leaves in Ordre().
QStringList DecrireFeuilles(const ArbreSocietes& arbre) {
  QStringList lignes;
  QTreeWidget& vue = arbre.Controle();
  for (int i = 0; i < vue.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* groupe = vue.topLevelItem(i);
    for (int j = 0; j < groupe->childCount(); ++j) {
      const QTreeWidgetItem* feuille = groupe->child(j);
      lignes << QStringLiteral("%1 > %2|%3|%4")
                    .arg(Arbres::Cle(*groupe), Arbres::Cle(*feuille), feuille->text(0))
                    .arg(feuille->data(0, Arbres::RoleImage).toInt());
    }
  }
  for (const QTreeWidgetItem* noeud : arbre.Ordre())
    if (noeud->parent()) lignes << QStringLiteral("ordre ") + Arbres::Cle(*noeud);
  return lignes;
}

const char* const kNomsMeles[] = {"Martin", "martin", "École Dupont", "ecole dupont", "Éco", "Zoé l'Artisan",
                                  "« Chez Léon »", "", nullptr, "Œuvre d'Art", "B&B", "MARTIN"};
const char* const kCategoriesMelees[] = {"Client", "client", "CLIENT", nullptr, "", "Prospect chaud", "prospect chaud",
                                         "Salon 1"};
const char* const kContactsMeles[] = {"DUPONT", nullptr, "", "L’HÔTE", "O'BRIEN"};

QVariant Valeur(const char* texte) { return texte ? QVariant(QString::fromUtf8(texte)) : QVariant(); }

}  // namespace

// A contact name borne by many companies of messy names and categories
// (equal names in several spellings of one category, no name, no category):
// the groups come first, their companies are read when each is expanded,
// and once expanded the tree is the one a build of the same companies
// makes at once. A company deleted meanwhile is not shown.
TEST_F(ArbreDiffereEcran, LesNomsLusAuDepliageSontCeuxDeLArbreEntier) {
  qint64 partie = 0;
  {
    Transaction transaction(*base);
    for (int i = 0; i < 240; ++i) {
      const qint64 num = Societe(Valeur(kNomsMeles[i % 12]).toString(), Valeur(kCategoriesMelees[i % 8]),
                                 {{"NomContact", Valeur(kContactsMeles[i % 5])}});
      if (!kNomsMeles[i % 12]) ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET RaisonSociale = NULL WHERE Num = ?"), {num}));
      Contact(num, QStringLiteral("Durand"));
      if (i == 130) partie = num;
    }
    ASSERT_TRUE(transaction.Valider());
  }
  Construire(QStringLiteral("Categorie"));
  QStringList attendues = DecrireFeuilles(ecran->Arbre());
  ASSERT_EQ(attendues.size(), 2 * 240);
  const QString clePartie = CleSociete(partie);
  attendues.removeIf([&](const QString& ligne) { return ligne.contains(u' ' + clePartie + u'|') || ligne.endsWith(u' ' + clePartie); });

  ecran->Recherche()->setText(QStringLiteral("durand"));
  Construire(QStringLiteral("Categorie"));
  EXPECT_EQ(ecran->NombreNoeuds(), Noeuds().size() + 240);
  EXPECT_TRUE(DecrireFeuilles(ecran->Arbre()).isEmpty()) << "no leaf is made before its group is expanded";
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes WHERE Num = ?"), {partie}));

  QStringList groupes;
  for (int i = 0; i < ecran->Liste()->topLevelItemCount(); ++i) groupes << Arbres::Cle(*ecran->Liste()->topLevelItem(i));
  for (const QString& groupe : groupes) {
    if (!Noeud(groupe)->isExpanded()) Clic(groupe);
    if (!Noeud(groupe)->isExpanded()) ecran->Liste()->expandItem(Noeud(groupe));
  }
  EXPECT_EQ(DecrireFeuilles(ecran->Arbre()), attendues);
  EXPECT_FALSE(ecran->Arbre().Existe(clePartie));
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

// A group whose names cannot be read now (the base held by another
// workstation) stays folded, with its leaves still to come, and the user is
// told once; expanded again later, it shows them.
TEST_F(ArbreDiffereEcran, UnGroupeIlliblePourLeMomentResteReplie) {
  {
    Transaction transaction(*base);
    for (int i = 0; i < 210; ++i) Contact(Societe(QStringLiteral("Société %1").arg(i), QStringLiteral("Client")), QStringLiteral("Durand"));
    ASSERT_TRUE(transaction.Valider());
  }
  ecran->Recherche()->setText(QStringLiteral("durand"));
  Construire(QStringLiteral("Categorie"));
  QTreeWidgetItem* client = Noeud(QStringLiteral("CLIENT"));
  ASSERT_TRUE(client);
  ASSERT_EQ(client->childCount(), 0);
  {
    VerrouExterne autre(Principale::Chemin + QStringLiteral("/Brennix.dat"));
    ASSERT_TRUE(autre.Pret());
    ecran->Liste()->expandItem(client);
    EXPECT_EQ(client->childCount(), 0);
    EXPECT_FALSE(client->isExpanded());
    EXPECT_TRUE(ecran->Arbre().AEnfants(*client));
  }
  QCoreApplication::processEvents();
  ASSERT_EQ(reponses->Textes().size(), 1);
  EXPECT_TRUE(reponses->Textes().at(0).startsWith(QStringLiteral("La base de données ne peut pas être lue pour le moment")))
      << qPrintable(reponses->Textes().at(0));

  ecran->Liste()->expandItem(client);
  EXPECT_TRUE(client->isExpanded());
  EXPECT_EQ(client->childCount(), 210);
  EXPECT_EQ(client->child(0)->text(0), QStringLiteral("Société 0"));
  EXPECT_EQ(reponses->Textes().size(), 1);
}

// The groups of a large contact-name result read the number, category and
// owner of each company from a narrow index: a file where that index is
// missing (made before it, or where it could not be made) finds the same
// groups and, once they are expanded, the same companies; a private contact
// of another user stays hidden either way, the user's own shows.
TEST_F(ArbreDiffereEcran, UnGrandResultatSeLitAvecOuSansLIndexEtroit) {
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  qint64 priveAutre = 0, priveMien = 0;
  {
    Transaction transaction(*base);
    for (int i = 0; i < 240; ++i) {
      QVariantMap champs{{"NomContact", Valeur(kContactsMeles[i % 5])}};
      QVariant categorie = Valeur(kCategoriesMelees[i % 8]);
      if (i % 40 == 7) {
        categorie = QStringLiteral("Contacts privés");
        champs.insert(QStringLiteral("Proprietaire"), i % 80 == 7 ? QStringLiteral("mmartin") : QStringLiteral("JDupont"));
      }
      const qint64 num = Societe(Valeur(kNomsMeles[i % 12]).toString(), categorie, champs);
      if (i == 7) priveAutre = num;
      if (i == 47) priveMien = num;
      Contact(num, QStringLiteral("Durand"));
    }
    ASSERT_TRUE(transaction.Valider());
  }
  struct Cas {
    const char* nom;
    bool sansIndex;
    const char* recherche;  // another spelling each time: no repeated search
  };
  QStringList attendus;
  for (const Cas cas : {Cas{"avec l'index", false, "durand"}, Cas{"sans l'index", true, "Durand"}}) {
    SCOPED_TRACE(cas.nom);
    if (cas.sansIndex) ASSERT_TRUE(base->Executer(QStringLiteral("DROP INDEX ") + Schema::kIndexSocietesNumCategorie));
    ASSERT_EQ(Schema::IndexPresent(*base, Schema::kIndexSocietesNumCategorie), !cas.sansIndex);
    ecran->Recherche()->setText(QString::fromUtf8(cas.recherche));
    Construire(QStringLiteral("Categorie"));
    ASSERT_TRUE(reponses->Textes().isEmpty()) << qPrintable(reponses->Textes().join(u'\n'));
    QStringList groupes;
    for (int i = 0; i < ecran->Liste()->topLevelItemCount(); ++i) groupes << Arbres::Cle(*ecran->Liste()->topLevelItem(i));
    ASSERT_GE(groupes.size(), 4);
    for (const QString& groupe : groupes)
      if (!Noeud(groupe)->isExpanded()) Clic(groupe);
    const QStringList arbre = Noeuds();
    EXPECT_FALSE(ecran->Arbre().Existe(CleSociete(priveAutre)));
    EXPECT_TRUE(ecran->Arbre().Existe(CleSociete(priveMien)));
    EXPECT_EQ(ecran->NombreNoeuds(), arbre.size());
    EXPECT_EQ(std::count_if(arbre.cbegin(), arbre.cend(), [](const QString& n) { return n.startsWith(u"  "); }), 240 - 3)
        << "the three private contacts of another user are left out";
    if (attendus.isEmpty()) attendus = arbre;
    else EXPECT_EQ(arbre, attendus);
  }
}
