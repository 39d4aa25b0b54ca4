#pragma once
// The deal tree as records: one node per key (unique in the whole tree),
// parents before their children, each with its text, picture, colour
// (0x00BBGGRR, -1 for the tree's own colour), bold and expanded state. The
// lists, the detection and the commands build and change it; the deals
// screen shows it in its tree widget (ArbreAffairesVue). No widget here.

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace ArbreAffaires {

// The branch roots, keyed by their texts, and the fixed nodes.
inline const QString kRacineSuivies = QStringLiteral("AFFAIRES SUIVIES");
inline const QString kRacineSansProposition = QStringLiteral("AFFAIRES SUIVIES SANS PROPOSITION COMMERCIALE");
inline const QString kRacineSupposees = QStringLiteral("AFFAIRES SUPPOSEES");
inline const QString kCleDetection = QStringLiteral("detect");
inline const QString kTexteDetection = QStringLiteral("Lancer la recherche...");
inline const QString kAucuneAffaire = QStringLiteral("Aucune affaire");
inline const QString kCleRien = QStringLiteral("Rien");
inline const QString kCleRien2 = QStringLiteral("Rien2");
inline const QString kCleRien3 = QStringLiteral("Rien3");

// Colours as 0x00BBGGRR numbers.
inline constexpr qint64 kBleu = 14514005;   // 85, 119, 221
inline constexpr qint64 kVert = 1105936;    // 16, 224, 16
inline constexpr qint64 kRouge = 1052896;   // 224, 16, 16
inline constexpr qint64 kGris = 6316128;    // 96, 96, 96
inline constexpr qint64 kDefaut = -1;

// Pictures of the tree's image list.
inline constexpr int kImagePointilles = 1;
inline constexpr int kImageDossier = 3;

struct Noeud {
  QString parent;  // empty for a root-level node
  QString cle;
  QString texte;
  int image = 0;   // 0: none
  qint64 couleur = kDefaut;
  bool gras = false;
  bool deplie = false;
};

// The key of a company's deal node: "s" + number.
QString CleAffaire(qint64 numSoc);
// The company of a deal node's key: "s" followed by digits only.
std::optional<qint64> NumeroAffaire(const QString& cle);

class Arbre {
 public:
  // Adds the node; false, nothing added, when its key exists or its parent
  // is not in the tree.
  bool Ajouter(const Noeud& noeud);
  // Removes the node and everything below it; false when there is none.
  bool Retirer(const QString& cle);
  bool Contient(const QString& cle) const { return m_index.contains(cle); }
  Noeud* Trouver(const QString& cle);
  const Noeud* Trouver(const QString& cle) const;
  int NombreEnfants(const QString& cle) const;
  // Every node, parents before children, children in the order they came.
  QList<Noeud> Noeuds() const;
  int Nombre() const { return int(m_index.size()); }
  void Vider();

  // DeplacerNoeudAffaire: the deal node goes under cleParent with its key,
  // text and picture; colour and bold are not carried over. False when the
  // node or the parent is not there.
  bool Deplacer(qint64 numSoc, const QString& cleParent);

 private:
  void AjouterSous(const QString& cle, QList<Noeud>& sortie) const;

  QHash<QString, Noeud> m_index;
  QHash<QString, QStringList> m_enfants;  // "" holds the roots
};

}  // namespace ArbreAffaires
