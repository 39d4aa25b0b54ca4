/*
 * Writes the company tree out as comma-separated lines and builds it again from them. Texte walks
 * the made nodes in the tree's order, which puts groups before the leaves below them, and Ecrire
 * stores the result in the grouping's own file. Lire splits that file and gives each usable line
 * to Ajouter, so a parent's line has to come before its children's. The parent field is written as
 * the parent's text but read as a key: a child finds its place again when its group's key equals
 * its text.
 */
#include "companies/CacheListe.h"

#include "companies/ArbreSocietes.h"
#include "companies/ReglesListe.h"
#include "core/Arbres.h"
#include "core/Fichiers.h"
#include "core/Principale.h"

#include <QFile>
#include <QTreeWidgetItem>
#include <optional>

namespace CacheListe {

namespace {

using namespace ReglesListe;

const QString kFinLigne = QStringLiteral("\r\n");
constexpr int kChampsMin = 6;
constexpr qsizetype kTailleMinFichier = 5;

// A top-level node is kept in every mode; for the others only the direct parent's text counts.
bool EstGarde(const QTreeWidgetItem& noeud, int mode) {
  const QTreeWidgetItem* parent = noeud.parent();
  if (!parent) return true;
  const QString texteParent = parent->text(0);
  if (texteParent == kContactsPrives) return false;
  return mode == ParCategorie || texteParent != kRegionInconnue;
}

// The node's line, added to the end of texte without a string of its own.
void AjouterLigne(QString& texte, const QTreeWidgetItem& noeud) {
  const QTreeWidgetItem* parent = noeud.parent();
  const int image = Arbres::Image(noeud);
  const qint64 couleur = Arbres::CouleurTexte(noeud);
  if (parent) texte += parent->text(0);
  texte += u',';
  // The reader skips this field: Decouper takes fields 0 and 2 and the end of the line.
  texte += QString::number(noeud.childCount());
  texte += u',';
  texte += ArbreSocietes::Cle(noeud);
  texte += u',';
  texte += noeud.text(0);
  texte += u',';
  if (image > 0) texte += QString::number(image);
  texte += u',';
  // A negative colour, the default one, goes out as 0, which Lire turns back into -1.
  texte += QString::number(qMax<qint64>(couleur, 0));
  texte += kFinLigne;
}

struct LigneCache {
  QString parent, cle, texte, image, couleur;
};

std::optional<LigneCache> Decouper(const QString& ligne) {
  const QStringList champs = ligne.split(u',');
  const qsizetype n = champs.size();
  if (n < kChampsMin) return std::nullopt;
  // "G,0,s12,Dupont, Fils,3,0" splits into 7 fields: the text is the 7 - 5 = 2 fields from index
  // 3, joined again as "Dupont, Fils", then image 3 and colour 0.
  return LigneCache{champs.at(0), champs.at(2), champs.mid(3, n - 5).join(u','), champs.at(n - 2), champs.at(n - 1)};
}

// What a line adds to the counter: the count of a placeholder, 1 otherwise.
qint64 Compte(const LigneCache& ligne) {
  const double nombre = NombreEnTete(ligne.texte);
  const bool placeholder = !ligne.parent.isEmpty() && ligne.parent != kCandidats && nombre > 0 &&
                           ligne.texte.contains(QStringLiteral("Contacts"));
  // A placeholder for which NombreEnTete gives 12 adds 12 to the counter.
  return placeholder ? qint64(nombre) : 1;
}

bool EstCategorie(const LigneCache& ligne, qint64 couleur) {
  return EstCouleurDeGroupe(couleur) && (ligne.parent.isEmpty() || Principale::SousCat()) &&
         NombreEnTete(ligne.texte) == 0;
}

}  // namespace

QString Texte(const ArbreSocietes& arbre, int mode) {
  QString texte;
  // The writer stops after the line that crosses the limit: room for it.
  texte.reserve(kTailleMax + 1024);
  for (const QTreeWidgetItem* noeud : arbre.Ordre()) {
    if (!EstGarde(*noeud, mode)) continue;
    AjouterLigne(texte, *noeud);
    if (texte.size() > kTailleMax) break;
  }
  return texte;
}

void Ecrire(const ArbreSocietes& arbre, int mode) {
  const QString chemin = Fichiers::FichierCacheListe(mode);
  QFile::remove(chemin);
  const QString texte = Texte(arbre, mode);
  if (texte.size() > kTailleMinFichier) Fichiers::EcrireFichier(chemin, texte, 0);
}

void Lire(ArbreSocietes& arbre, EtatListe& etat, EcranListe& ecran, int mode) {
  arbre.Suspendre();
  arbre.Vider();
  if (mode == ParCategorie) {
    etat.ListeCategories.clear();
    etat.MenuCatItem.clear();
  }
  qint64 compteur = 0;
  const QStringList lignes = Fichiers::LireFichier(Fichiers::FichierCacheListe(mode)).split(kFinLigne);
  for (const QString& texteLigne : lignes) {
    const std::optional<LigneCache> ligne = Decouper(texteLigne);
    if (!ligne) continue;
    QTreeWidgetItem* noeud = arbre.Ajouter(ligne->parent, ligne->cle, ligne->texte, int(NombreEnTete(ligne->image)));
    // A refused line leaves before the counter and the category lists are touched.
    if (!noeud) continue;
    compteur += Compte(*ligne);
    const qint64 couleur = qint64(NombreEnTete(ligne->couleur));
    if (mode == ParCategorie && EstCategorie(*ligne, couleur)) {
      etat.ListeCategories << ligne->texte;
      etat.MenuCatItem << ligne->texte;
    }
    ArbreSocietes::DefinirCouleurTexte(*noeud, couleur == 0 ? -1 : couleur);
  }
  etat.NbOccurrences = compteur;
  ecran.AfficherCompteur(TexteOccurrences(compteur));
  if (mode == ParCategorie) {
    etat.TerminerCategories();
    ecran.CategoriesChangees();
  }
  // Removed after the loop, so that its children had a parent to go under and their lines were
  // counted.
  arbre.Supprimer(kCandidats);
  arbre.Reprendre();
}

}  // namespace CacheListe
