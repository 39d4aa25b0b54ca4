/*
 * Writes the nodes of a tree as comma-separated lines and rebuilds them from such lines. Saving
 * walks the tree depth first and hands the whole text to Fichiers in one go. Loading reads the
 * content, empties the tree, cuts the content into lists of fields and gives them one by one to a
 * Reconstruction, which remembers the nodes placed so far by key. A child finds its parent only
 * through that table, so the lines must be taken in file order.
 */
#include "core/FichierArbre.h"

#include "core/Arbres.h"
#include "core/Chemins.h"
#include "core/Fichiers.h"

#include <QHash>

namespace Arbres {

namespace {

// A line with another count is refused on loading; that covers the empty line RemplacerTexte
// leaves at the end, which reads as one empty field.
constexpr int kNombreChamps = 7;
const QString kFinDeLigne = QStringLiteral("\r\n");

QString CheminFichier(const QString& nom) { return Chemins::FichierTemporaire(nom); }

QString ChampTexte(const QString& texte) {
  // A quote further inside needs no protection, since the reader takes a quote as opening only at
  // the start of a field. The text a,"b" becomes "a,""b""".
  const bool aProteger = texte.contains(u',') || texte.contains(u'\r') || texte.contains(u'\n') ||
                         texte.startsWith(u'"');
  if (!aProteger) return texte;
  QString protege = texte;
  protege.replace(u'"', QStringLiteral("\"\""));
  return u'"' + protege + u'"';
}

QString LigneDuNoeud(const QTreeWidgetItem& noeud) {
  const QTreeWidgetItem* parent = noeud.parent();
  // Reconstruction::Ajouter reads these by index, so the order is fixed. A negative colour goes
  // out as 0.
  const QStringList champs = {
      ChampTexte(parent ? Cle(*parent) : QString()),
      QString::number(noeud.childCount()),
      ChampTexte(Cle(noeud)),
      ChampTexte(noeud.text(0)),
      QString::number(Image(noeud)),
      QString::number(qMax<qint64>(CouleurTexte(noeud), 0)),
      EstGras(noeud) ? QStringLiteral("1") : QStringLiteral("0"),
  };
  return champs.join(u',');
}

// The node's line, then those of the nodes below it: parents come before
// their children.
void AjouterLignes(const QTreeWidgetItem& noeud, QString& texte) {
  texte += LigneDuNoeud(noeud) + kFinDeLigne;
  for (int i = 0; i < noeud.childCount(); ++i) AjouterLignes(*noeud.child(i), texte);
}

// The lines of the file as lists of fields. A line ends at CR LF outside
// double quotes; what follows the last line end (a line cut by the size cap)
// is no line.
QList<QStringList> LignesDuFichier(const QString& contenu) {
  QList<QStringList> lignes;
  QStringList champs;
  QString champ;
  bool entreGuillemets = false;
  bool debutDeChamp = true;
  for (qsizetype i = 0; i < contenu.size(); ++i) {
    const QChar c = contenu.at(i);
    const QChar suivant = i + 1 < contenu.size() ? contenu.at(i + 1) : QChar();
    if (entreGuillemets) {
      if (c != u'"') {
        champ += c;
      } else if (suivant == u'"') {
        // A doubled quote stands for one; the second is stepped over.
        champ += c;
        ++i;
      } else {
        entreGuillemets = false;
      }
      continue;
    }
    if (c == u'"' && debutDeChamp) {
      entreGuillemets = true;
      debutDeChamp = false;
    } else if (c == u',') {
      champs << champ;
      champ.clear();
      debutDeChamp = true;
    } else if (c == u'\r' && suivant == u'\n') {
      champs << champ;
      lignes << champs;
      champs.clear();
      champ.clear();
      debutDeChamp = true;
      ++i;
    } else {
      champ += c;
      debutDeChamp = false;
    }
  }
  return lignes;
}

// The number a field begins with, blanks ignored; 0 when it begins with none.
qint64 ValeurNumerique(const QString& champ) {
  QString chiffres;
  for (const QChar c : champ) {
    if (c == u' ' || c == u'\t' || c == u'\n') continue;
    const bool signe = chiffres.isEmpty() && (c == u'-' || c == u'+');
    if (!signe && !c.isDigit()) break;
    // Stops at 19 characters, sign included; a number still too large for 64 bits makes toLongLong
    // answer 0.
    if (chiffres.size() > 18) break;
    chiffres += c;
  }
  return chiffres.toLongLong();
}

class Reconstruction {
 public:
  explicit Reconstruction(QTreeWidget& arbre) : m_arbre(arbre) {}

  void Ajouter(const QStringList& champs) {
    if (champs.size() != kNombreChamps) return;
    const QString& cleParent = champs.at(0);
    const QString& cle = champs.at(2);
    QTreeWidgetItem* parent = nullptr;
    if (!cleParent.isEmpty()) {
      parent = m_parCle.value(cleParent);
      // The refused node's key is not recorded, so its own children fail here in turn.
      if (!parent) return;
    }
    if (!cle.isEmpty() && m_parCle.contains(cle)) return;
    const qint64 image = ValeurNumerique(champs.at(4));
    if (image < 0 || image > NombreImages(m_arbre)) return;

    // Created after all the checks, so a refused line leaves nothing to free; the parent or the
    // tree owns the node once it is added.
    auto* noeud = new QTreeWidgetItem(QStringList{champs.at(3)});
    DefinirCle(*noeud, cle);
    DefinirImage(m_arbre, *noeud, static_cast<int>(image));
    DefinirCouleurTexte(*noeud, ValeurNumerique(champs.at(5)));
    if (champs.at(6) == u"1") DefinirGras(*noeud, true);
    if (parent) {
      parent->addChild(noeud);
    } else {
      m_arbre.addTopLevelItem(noeud);
    }
    if (!cle.isEmpty()) m_parCle.insert(cle, noeud);
  }

 private:
  QTreeWidget& m_arbre;
  // Holds only nodes with a key; the pointers are good as long as the tree is not cleared.
  QHash<QString, QTreeWidgetItem*> m_parCle;
};

}  // namespace

bool SauverArbre(const QTreeWidget& arbre, const QString& nom) {
  QString texte;
  for (int i = 0; i < arbre.topLevelItemCount(); ++i) AjouterLignes(*arbre.topLevelItem(i), texte);
  // Replaced whole: a reader never finds half a tree.
  return Fichiers::RemplacerTexte(CheminFichier(nom), texte);
}

void ChargerArbre(QTreeWidget& arbre, const QString& nom) {
  const QString contenu = Fichiers::LireContenu(CheminFichier(nom)).value_or(QString());
  arbre.clear();
  // Painted once, when every node is in.
  const bool peignait = arbre.updatesEnabled();
  arbre.setUpdatesEnabled(false);
  Reconstruction reconstruction(arbre);
  for (const QStringList& champs : LignesDuFichier(contenu)) reconstruction.Ajouter(champs);
  // Puts back the caller's setting, so a tree whose updates were already off stays that way.
  arbre.setUpdatesEnabled(peignait);
}

}  // namespace Arbres
