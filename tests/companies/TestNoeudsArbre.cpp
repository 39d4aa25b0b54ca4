// The nodes of the company tree as its callers see them: the order Trier
// gives every node's children, the key index (each key its own node, however
// alike two keys look), and a shown node's changes reaching its view.

#include "ListeTest.h"
#include "companies/ArbreSocietes.h"
#include "companies/ReglesListe.h"
#include "core/Fichiers.h"
#include "core/Arbres.h"
#include "core/OrdreFrancais.h"

#include <QFile>
#include <QPixmap>
#include <QTreeWidgetItemIterator>
#include <QSignalSpy>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace ReglesListe;

namespace {

QList<QIcon> Images() {
  QList<QIcon> images;
  for (int i = 0; i < 10; ++i) {
    QPixmap image(16, 16);
    image.fill(QColor(20 * i, 0, 0));
    images << QIcon(image);
  }
  return images;
}

QStringList Textes(const QTreeWidgetItem& parent) {
  QStringList textes;
  for (int i = 0; i < parent.childCount(); ++i) textes << parent.child(i)->text(0);
  return textes;
}

// The order the tree must give leaves: a stable sort on the UTF-8 bytes
// toUtf8() gives, in the French order.
QStringList OrdreAttendu(QStringList textes) {
  std::stable_sort(textes.begin(), textes.end(), [](const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return OrdreFrancais::Comparer(x.constData(), int(x.size()), y.constData(), int(y.size())) < 0;
  });
  return textes;
}

QString Texte(const char16_t* texte) { return QString::fromUtf16(texte); }

}  // namespace

// Leaves in the order they were added, then sorted: the order of a stable
// French sort of their UTF-8 texts, whether they came in order or not.
TEST(NoeudsArbre, LesFeuillesTrieesSuiventLOrdreFrancaisDeLeursTextes) {
  const std::vector<std::vector<const char16_t*>> cas = {
      {u"Abeille", u"Boulangerie Martin", u"Conseil", u"Zèbre"},  // already in order
      {u"Abeille", u"Conseil", u"Zèbre", u"Boulangerie"},         // the last out of place
      {u"Zèbre", u"Abeille", u"Conseil"},                         // the first
      {u"eau", u"École", u"Étude", u"ÉCOLE", u"école", u"Eau"},   // accents and case
      {u"l'Arbre", u"« Guillemets »", u"L’arbre", u"", u"-", u"Œuvre", u"oeuvre"},
      {u"Dupont - MARTIN", u"Dupont", u"Dupont - ", u"Dupont - martin"},  // a leaf text with its contact
      {u"same", u"same", u"Same", u"same"},                                // equal texts keep their order
      {u"a\xD800" u"c", u"a?b", u"a?c", u"a\xDC00" u"b"},                   // halves of surrogate pairs alone
      {u"x\U0001F600", u"x\xD83D", u"x", u"x\U0001F600a"},                   // a pair, a half at the end
      {u"x~", u"x\xD800"}, {u"x\xD800", u"x~"}, {u"x@", u"y", u"x\xDC00"},    // a half alone is a '?'
      {u"10 Transports", u"2 Conseil", u"Ébénisterie", u"ébène"},
      {u"seul"},
  };
  for (const std::vector<const char16_t*>& textes : cas) {
    QTreeWidget vue;
    ArbreSocietes arbre(vue, Images());
    arbre.Suspendre();
    arbre.Ajouter(QString(), QStringLiteral("CLIENT"), QStringLiteral("CLIENT"), kImageGroupe);
    QStringList ajoutes;
    for (size_t i = 0; i < textes.size(); ++i) {
      ajoutes << Texte(textes[i]);
      ASSERT_TRUE(arbre.Ajouter(QStringLiteral("CLIENT"), CleSociete(qint64(i + 1)), ajoutes.last(), kImageFeuille));
    }
    arbre.Trier(true, true);
    arbre.Reprendre();
    const QStringList attendu = OrdreAttendu(ajoutes);
    EXPECT_EQ(Textes(*arbre.Noeud(QStringLiteral("CLIENT"))), attendu) << ajoutes.join(u'|').toStdString();
    // The build order follows: the group, then its leaves in the new order.
    QStringList ordre;
    for (const QTreeWidgetItem* noeud : arbre.Ordre()) ordre << noeud->text(0);
    EXPECT_EQ(ordre, QStringList{QStringLiteral("CLIENT")} + attendu);
  }
}

// Groups sorted among themselves, N.C. first, ahead of the leaves of the
// same parent; what Trier is not asked to sort keeps its order.
TEST(NoeudsArbre, LesGroupesPrecedentLesFeuillesEtNCEnTete) {
  struct Cas {
    bool groupes, feuilles;
    QStringList attendu;
  };
  const Cas cas[] = {
      {true, true, {"N.C.", "Alpha", "écureuil", "Zoo", "feuille A", "feuille b", "Feuille C"}},
      {true, false, {"N.C.", "Alpha", "écureuil", "Zoo", "feuille b", "Feuille C", "feuille A"}},
      {false, true, {"Zoo", "N.C.", "écureuil", "Alpha", "feuille A", "feuille b", "Feuille C"}},
      {false, false, {"Zoo", "N.C.", "écureuil", "Alpha", "feuille b", "Feuille C", "feuille A"}},
  };
  for (const Cas& c : cas) {
    QTreeWidget vue;
    ArbreSocietes arbre(vue, Images());
    arbre.Suspendre();
    arbre.Ajouter(QString(), QStringLiteral("HAUT"), QStringLiteral("Haut"), kImageGroupe);
    // Leaves and groups mixed in the order they come.
    const std::pair<const char*, int> enfants[] = {{"feuille b", kImageFeuille}, {"Zoo", kImageGroupe},
                                                   {"Feuille C", kImageFeuille}, {"N.C.", kImageGroupe},
                                                   {"écureuil", kImageGroupe},  {"feuille A", kImageFeuille},
                                                   {"Alpha", kImageGroupe}};
    int numero = 0;
    for (const auto& [texte, image] : enfants) {
      const QString t = QString::fromUtf8(texte);
      const QString cle = t == QStringLiteral("N.C.") ? kSansValeur : image == kImageGroupe ? t.toUpper() : CleSociete(++numero);
      ASSERT_TRUE(arbre.Ajouter(QStringLiteral("HAUT"), cle, t, image));
    }
    arbre.Trier(c.groupes, c.feuilles);
    arbre.Reprendre();
    EXPECT_EQ(Textes(*arbre.Noeud(QStringLiteral("HAUT"))), c.attendu) << c.groupes << c.feuilles;
  }
}

// Keys that differ by a zero, a sign, a case, a blank or a digit too many
// are as many nodes: each is found by its own key and removed alone.
TEST(NoeudsArbre, DesClesVoisinesSontAutantDeNoeuds) {
  const QStringList cles = {"s1",  "s01",  "s001", "s0",  "s00", "s",   "S1",   "s1 2", "s-1", "s+1",
                            "s１", "s 1",  "s1 ",  "1",   "",    "s10", "s100", "s999999999999999999",
                            "s1000000000000000000", "s9223372036854775807", "s18446744073709551617",
                            "s99999999999999999999", "CLIENT1", "sA"};
  QTreeWidget vue;
  ArbreSocietes arbre(vue, Images());
  arbre.Ajouter(QString(), QStringLiteral("CLIENT"), QStringLiteral("CLIENT"), kImageGroupe);
  for (const QString& cle : cles) {
    if (cle.isEmpty()) continue;
    ASSERT_TRUE(arbre.Ajouter(QStringLiteral("CLIENT"), cle, u'<' + cle + u'>', kImageFeuille)) << cle.toStdString();
  }
  for (const QString& cle : cles) {
    if (cle.isEmpty()) continue;
    EXPECT_EQ(arbre.Ajouter(QStringLiteral("CLIENT"), cle, QStringLiteral("double")), nullptr) << cle.toStdString();
    const QTreeWidgetItem* noeud = arbre.Noeud(cle);
    ASSERT_TRUE(noeud) << cle.toStdString();
    EXPECT_EQ(ArbreSocietes::Cle(*noeud), cle);
    EXPECT_EQ(noeud->text(0), u'<' + cle + u'>');
  }
  // Every other key removed: the others stay, each as it was.
  for (qsizetype i = 0; i < cles.size(); i += 2) arbre.Supprimer(cles[i]);
  for (qsizetype i = 0; i < cles.size(); ++i) {
    if (cles[i].isEmpty()) continue;
    const bool garde = i % 2 == 1;
    EXPECT_EQ(arbre.Existe(cles[i]), garde) << cles[i].toStdString();
    if (garde) {
      EXPECT_EQ(arbre.Noeud(cles[i])->text(0), u'<' + cles[i] + u'>');
    }
  }
  // A removed key takes a node again.
  EXPECT_TRUE(arbre.Ajouter(QStringLiteral("CLIENT"), QStringLiteral("s1"), QStringLiteral("de retour"), kImageFeuille));
  EXPECT_EQ(arbre.Noeud(QStringLiteral("s1"))->text(0), QStringLiteral("de retour"));
  EXPECT_EQ(arbre.Noeud(QStringLiteral("s01"))->text(0), QStringLiteral("<s01>"));
  arbre.Vider();
  for (const QString& cle : cles) EXPECT_FALSE(arbre.Existe(cle)) << cle.toStdString();
}

// A node the view shows tells it when its text or picture changes, the
// first time and after it left the view and came back; its key and text
// read back through every path, and a copy bears them too.
TEST(NoeudsArbre, UnNoeudMontreSignaleSesChangements) {
  QTreeWidget vue;
  const QList<QIcon> images = Images();
  ArbreSocietes arbre(vue, images);
  vue.resize(300, 200);
  vue.show();
  QTreeWidgetItem* groupe = arbre.Ajouter(QString(), QStringLiteral("CLIENT"), QStringLiteral("CLIENT"), kImageGroupe);
  QTreeWidgetItem* feuille = arbre.Ajouter(QStringLiteral("CLIENT"), QStringLiteral("s7"), QStringLiteral("Dupont"), kImageFeuille);
  ASSERT_TRUE(groupe && feuille);
  ASSERT_EQ(feuille->treeWidget(), &vue);
  QSignalSpy changements(vue.model(), &QAbstractItemModel::dataChanged);

  arbre.DefinirImage(*feuille, 8);
  EXPECT_EQ(changements.count(), 2);  // the number, then the picture
  EXPECT_EQ(Arbres::Image(*feuille), 8);
  EXPECT_EQ(feuille->icon(0).cacheKey(), images.at(7).cacheKey());
  EXPECT_EQ(vue.model()->index(0, 0, vue.model()->index(0, 0)).data(Arbres::RoleImage).toInt(), 8);
  feuille->setText(0, QStringLiteral("Dupont & fils"));
  EXPECT_EQ(changements.count(), 3);
  EXPECT_EQ(vue.model()->index(0, 0, vue.model()->index(0, 0)).data().toString(), QStringLiteral("Dupont & fils"));
  EXPECT_EQ(ArbreSocietes::Cle(*feuille), QStringLiteral("s7"));
  // The same picture again changes nothing.
  arbre.DefinirImage(*feuille, 8);
  EXPECT_EQ(changements.count(), 3);

  // A node changed while out of the view, then shown and changed again.
  QTreeWidgetItem* autre = arbre.Ajouter(QStringLiteral("CLIENT"), QStringLiteral("s8"), QStringLiteral("Martin"), kImageFeuille);
  ASSERT_TRUE(autre);
  vue.takeTopLevelItem(0);
  ASSERT_EQ(autre->treeWidget(), nullptr);
  arbre.DefinirImage(*autre, 5);
  autre->setText(0, QStringLiteral("Martin « frères »"));
  vue.addTopLevelItem(groupe);
  changements.clear();
  arbre.DefinirImage(*autre, 8);
  EXPECT_EQ(changements.count(), 2);
  const QModelIndex indexAutre = vue.model()->index(1, 0, vue.model()->index(0, 0));
  EXPECT_EQ(indexAutre.data(Arbres::RoleImage).toInt(), 8);
  EXPECT_EQ(indexAutre.data().toString(), QStringLiteral("Martin « frères »"));
  EXPECT_EQ(indexAutre.data(Arbres::RoleCle).toString(), QStringLiteral("s8"));
  EXPECT_EQ(qvariant_cast<QIcon>(indexAutre.data(Qt::DecorationRole)).cacheKey(), images.at(7).cacheKey());

  // A copy bears what the nodes bear.
  QTreeWidgetItem* copie = groupe->clone();
  EXPECT_EQ(ArbreSocietes::Cle(*copie), QStringLiteral("CLIENT"));
  EXPECT_EQ(Arbres::Image(*copie), kImageGroupe);
  ASSERT_EQ(copie->childCount(), 2);
  EXPECT_EQ(copie->child(0)->text(0), QStringLiteral("Dupont & fils"));
  EXPECT_EQ(Arbres::Image(*copie->child(0)), 8);
  EXPECT_EQ(ArbreSocietes::Cle(*copie->child(1)), QStringLiteral("s8"));
  EXPECT_EQ(copie->child(1)->text(0), QStringLiteral("Martin « frères »"));
  EXPECT_EQ(copie->child(1)->icon(0).cacheKey(), images.at(7).cacheKey());
  delete copie;
}

// Company leaves added by number answer as leaves added by their key text:
// the same nodes, keys and order, a taken number refused either way, and a
// key set afterwards read back.
TEST(NoeudsArbre, LesFeuillesAjouteesParNumeroSontCellesAjouteesParCle) {
  const qint64 numeros[] = {7, 0, 42, 999999999999999999, 1000000000000000000, -3, 10, 100};
  QTreeWidget vueTexte, vueNumero;
  ArbreSocietes parTexte(vueTexte, Images()), parNumero(vueNumero, Images());
  for (ArbreSocietes* arbre : {&parTexte, &parNumero}) {
    arbre->Suspendre();
    arbre->Ajouter(QString(), QStringLiteral("CLIENT"), QStringLiteral("CLIENT"), kImageGroupe);
  }
  for (const qint64 numero : numeros) {
    const QString texte = QStringLiteral("Société n° %1").arg(numero);
    ASSERT_TRUE(parTexte.Ajouter(QStringLiteral("CLIENT"), CleSociete(numero), texte, kImageFeuille));
    ASSERT_TRUE(parNumero.AjouterSociete(QStringLiteral("CLIENT"), numero, texte, kImageFeuille)) << numero;
  }
  for (const qint64 numero : numeros) {
    EXPECT_EQ(parNumero.AjouterSociete(QStringLiteral("CLIENT"), numero, QStringLiteral("x"), kImageFeuille), nullptr);
    EXPECT_EQ(parNumero.Ajouter(QStringLiteral("CLIENT"), CleSociete(numero), QStringLiteral("x")), nullptr);
    EXPECT_EQ(parTexte.AjouterSociete(QStringLiteral("CLIENT"), numero, QStringLiteral("x"), kImageFeuille), nullptr);
  }
  EXPECT_EQ(parNumero.AjouterSociete(QStringLiteral("INCONNU"), 5, QStringLiteral("x"), kImageFeuille), nullptr);
  EXPECT_FALSE(parNumero.Existe(CleSociete(5)));
  for (ArbreSocietes* arbre : {&parTexte, &parNumero}) {
    arbre->Trier(true, true);
    arbre->Reprendre();
  }
  const auto decrire = [](const ArbreSocietes& arbre) {
    QStringList lignes;
    for (const QTreeWidgetItem* noeud : arbre.Ordre())
      lignes << ArbreSocietes::Cle(*noeud) + u'|' + noeud->text(0) + u'|' + QString::number(Arbres::Image(*noeud));
    return lignes;
  };
  EXPECT_EQ(decrire(parNumero), decrire(parTexte));
  EXPECT_EQ(parNumero.Noeud(QStringLiteral("s42")), parNumero.Ordre().at(size_t(decrire(parTexte).indexOf("s42|Société n° 42|2"))));
  // A key set on a leaf made by number takes the number's place.
  QTreeWidgetItem* feuille = parNumero.Noeud(QStringLiteral("s10"));
  ASSERT_TRUE(feuille);
  vueNumero.takeTopLevelItem(0);
  Arbres::DefinirCle(*feuille, QStringLiteral("s10 bis"));
  EXPECT_EQ(ArbreSocietes::Cle(*feuille), QStringLiteral("s10 bis"));
  QTreeWidgetItem* copie = feuille->clone();
  EXPECT_EQ(ArbreSocietes::Cle(*copie), QStringLiteral("s10 bis"));
  delete copie;
  // Shown, a leaf made by number keeps its key when it hands its values over.
  vueNumero.addTopLevelItem(parNumero.Noeud(QStringLiteral("CLIENT")));
  QTreeWidgetItem* autre = parNumero.Noeud(QStringLiteral("s100"));
  ASSERT_TRUE(autre && autre->treeWidget());
  autre->setText(0, QStringLiteral("Renommée"));
  EXPECT_EQ(ArbreSocietes::Cle(*autre), QStringLiteral("s100"));
  EXPECT_EQ(autre->text(0), QStringLiteral("Renommée"));
}

// The tree by category rebuilt from a real database of messy companies:
// categories written several ways, NULL and empty values, accents, « »,
// apostrophes, names equal but for their contact, private contacts of the
// user and of another. The nodes, their order, pictures and colours, the
// counter and the cache file are those the tree has always given.
class ArbreParCategorieTest : public ListeTest {};

TEST_F(ArbreParCategorieTest, LArbreDesDonneesDisparatesEstInchange) {
  struct Ligne {
    const char* nom;
    const char* categorie;  // nullptr: NULL
    const char* contact;    // nullptr: NULL
    const char* proprietaire;
  };
  const Ligne lignes[] = {
      {"Boulangerie l'Épi", "Client", "Dupont", nullptr},
      {"boulangerie l'epi", "client", nullptr, ""},
      {"Zèbre & Cie", "CLIENT", "", "jdupont"},
      {"« Atelier »", "Client", "Martin", nullptr},
      {"Atelier", "Client", "Zoé", nullptr},
      {"Atelier", "Client", "Abel", nullptr},
      {"Atelier", "Client", "abel", nullptr},
      {"", "Client", "Sans nom", nullptr},
      {"Sans catégorie SA", nullptr, "Durand", nullptr},
      {"Vide SARL", "", nullptr, nullptr},
      {"Éditions du Seuil", "Éditeurs", "Lefèvre", nullptr},
      {"editions x", "editeurs", "", nullptr},
      {"Secret", "Contacts privés", "Caché", "autre"},
      {"Le mien", "Contacts privés", "Moi", "jdupont"},
      {"Sans maître", "Contacts privés", nullptr, ""},
      {"Stand l'Expo", "Salon « 2024 »", "O'Brien", nullptr},
      {"Œuvre", "Salon « 2024 »", "Ñuñez", nullptr},
      {"oeuvre", "Salon « 2024 »", "Nunez", nullptr},
  };
  for (const Ligne& l : lignes) {
    QVariantMap champs;
    champs.insert(QStringLiteral("NomContact"), l.contact ? QVariant(QString::fromUtf8(l.contact)) : QVariant());
    champs.insert(QStringLiteral("Proprietaire"), l.proprietaire ? QVariant(QString::fromUtf8(l.proprietaire)) : QVariant());
    Societe(QString::fromUtf8(l.nom), l.categorie ? QVariant(QString::fromUtf8(l.categorie)) : QVariant(), champs);
  }
  Construire(QStringLiteral("Categorie"));
  QStringList noeuds;
  for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it) {
    int profondeur = 0;
    for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++profondeur;
    noeuds << QString(profondeur * 2, u' ') + QStringLiteral("%1|%2|%3|%4|%5")
                                                  .arg(Arbres::Cle(**it), (*it)->text(0))
                                                  .arg(Arbres::Image(**it))
                                                  .arg(Arbres::CouleurTexte(**it))
                                                  .arg((*it)->isExpanded());
  }
  QFile fichier(Cache(QStringLiteral("Cache- 1.txt")));
  const QString cache = fichier.open(QIODevice::ReadOnly) ? Fichiers::DecoderTexte(fichier.readAll()) : QStringLiteral("<absent>");
  const QStringList attendus = {
      "N.C.|N.C.|6|14514005|1",
      "  s9|Sans catégorie SA - Durand|2|-1|1",
      "  s10|Vide SARL|2|-1|1",
      "CLIENT|CLIENT|6|33023|1",
      "  s8| - Sans nom|2|-1|1",
      "  s6|Atelier - Abel|2|-1|1",
      "  s7|Atelier - abel|2|-1|1",
      "  s5|Atelier - Zoé|2|-1|1",
      "  s2|boulangerie l'epi|2|-1|1",
      "  s1|Boulangerie l'Épi - Dupont|2|-1|1",
      "  s3|Zèbre & Cie|2|-1|1",
      "  s4|« Atelier » - Martin|2|-1|1",
      "CONTACTS PRIVES|CONTACTS PRIVES|6|40960|1",
      "  s14|Le mien - Moi|2|-1|1",
      "  s15|Sans maître|2|-1|1",
      "EDITEURS|EDITEURS|6|14514005|1",
      "  s11|Éditions du Seuil - Lefèvre|2|-1|1",
      "  s12|editions x|2|-1|1",
      "SALON 2024|SALON 2024|6|14514005|1",
      "  s18|oeuvre - Nunez|2|-1|1",
      "  s17|Œuvre - Ñuñez|2|-1|1",
      "  s16|Stand l'Expo - O'Brien|2|-1|1",
  };
  EXPECT_EQ(noeuds, attendus);
  const QStringList lignesCache = {
      ",2,N.C.,N.C.,6,14514005",
      ",8,CLIENT,CLIENT,6,33023",
      ",2,CONTACTS PRIVES,CONTACTS PRIVES,6,40960",
      ",2,EDITEURS,EDITEURS,6,14514005",
      ",3,SALON 2024,SALON 2024,6,14514005",
      "N.C.,0,s9,Sans catégorie SA - Durand,2,0",
      "N.C.,0,s10,Vide SARL,2,0",
      "CLIENT,0,s8, - Sans nom,2,0",
      "CLIENT,0,s6,Atelier - Abel,2,0",
      "CLIENT,0,s7,Atelier - abel,2,0",
      "CLIENT,0,s5,Atelier - Zoé,2,0",
      "CLIENT,0,s2,boulangerie l'epi,2,0",
      "CLIENT,0,s1,Boulangerie l'Épi - Dupont,2,0",
      "CLIENT,0,s3,Zèbre & Cie,2,0",
      "CLIENT,0,s4,« Atelier » - Martin,2,0",
      "EDITEURS,0,s11,Éditions du Seuil - Lefèvre,2,0",
      "EDITEURS,0,s12,editions x,2,0",
      "SALON 2024,0,s18,oeuvre - Nunez,2,0",
      "SALON 2024,0,s17,Œuvre - Ñuñez,2,0",
      "SALON 2024,0,s16,Stand l'Expo - O'Brien,2,0",
      "",
      "",
  };
  EXPECT_EQ(cache.split(QStringLiteral("\r\n")), lignesCache);
  EXPECT_EQ(Compteur(), QStringLiteral(" 18 occurrences"));
}
