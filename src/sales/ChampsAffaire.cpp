/*
 * Keeps the custom field definitions in step between the slots in memory, the shared settings text
 * and a workstation copy. Texte and Remplir convert between slots and text. Each edit changes one
 * slot, saves all of them, then reloads through Charger, so the slots end up compacted as the
 * stored text reads.
 */
#include "sales/ChampsAffaire.h"

#include "core/Chemins.h"
#include "core/Droits.h"
#include "core/Fichiers.h"
#include "core/MessageBox.h"
#include "core/Parametres.h"
#include "core/Principale.h"

#include <QFileInfo>

namespace ChampsAffaire {

Emplacements Conception() {
  Emplacements emplacements;
  emplacements[0].nom = kAjouterChamp;
  emplacements[0].nomVisible = true;
  return emplacements;
}

QString TexteParDefaut() { return Texte(Conception()); }

// Writes all ten slots, empty ones included, hence ten "|" each time. Nothing is escaped, so names
// and values must already be free of separators.
QString Texte(const Emplacements& emplacements) {
  QString texte;
  for (const Emplacement& e : emplacements) texte += e.nom + u';' + e.valeursPossibles + u'|';
  return texte;
}

// The read index e and the write index w differ once an empty name is met. With "A;1|;|B;2|", A
// goes to slot 0, the empty entry to slot 1 without advancing w, and B then overwrites slot 1.
void Remplir(const QString& texte, bool administrateur, Emplacements& emplacements) {
  const QStringList entrees = texte.split(u'|');
  int w = 0;
  for (int e = 0; e < kNombre && e < entrees.size(); ++e) {
    // A text not written here may hold an entry without ";": all of it is the name.
    const qsizetype separateur = entrees[e].indexOf(u';');
    const QString nom = separateur < 0 ? entrees[e] : entrees[e].left(separateur);
    const QString valeurs = separateur < 0 ? QString() : entrees[e].mid(separateur + 1);
    if (w < kNombre) {
      Emplacement& slot = emplacements[w];
      slot.nom = nom;
      slot.nomVisible = !nom.isEmpty();
      slot.valeurVisible = slot.EstChamp();
      slot.valeursPossibles = valeurs;
    }
    if (!nom.isEmpty()) ++w;
    // The placeholder does not advance w, so a following entry may replace it. If the text itself
    // holds the placeholder, the slot before w is no real field and no second one is added.
    if (w > 0 && w < kNombre && administrateur && emplacements[w].nom.isEmpty() && emplacements[w - 1].EstChamp()) {
      emplacements[w].nom = kAjouterChamp;
      emplacements[w].nomVisible = true;
      emplacements[w].valeurVisible = false;
    }
  }
}

QString TexteACharger(const QString& partage, const QString& copie) {
  return partage.isEmpty() ? copie : partage;
}

QString FichierCopie() { return Chemins::FichierTemporaire(kFichierCopie); }

void Charger(Emplacements& emplacements, bool administrateur) {
  const QString partage = Principale::Public.Texte(kCle);
  const QString fichier = FichierCopie();
  // An empty shared text is refilled from the copy, in memory at this point; otherwise the copy is
  // brought into line with the shared text.
  if (partage.isEmpty() && !fichier.isEmpty() && QFileInfo::exists(fichier))
    Principale::Public.DefinirTexte(kCle, TexteACharger(partage, Fichiers::LireFichier(fichier)));
  else if (!partage.isEmpty() && !fichier.isEmpty() && Fichiers::LireFichier(fichier) != partage)
    (void)Fichiers::RemplacerTexte(fichier, partage);
  // The setting is read again here because the step above may have filled it.
  if (Principale::Public.Texte(kCle).count(u'|') < 9) (void)Enregistrer(emplacements);
  Remplir(Principale::Public.Texte(kCle), administrateur, emplacements);
}

// The result reflects the settings store alone; a copy that could not be written does not make the
// save fail.
bool Enregistrer(const Emplacements& emplacements) {
  const QString texte = Texte(emplacements);
  Principale::Public.DefinirTexte(kCle, texte);
  (void)Fichiers::RemplacerTexte(FichierCopie(), texte);
  return EnregistrerParametres();
}

bool PeutDefinir() { return Habilitation(Droit::Administration); }

QString VerifierDefinition(const QString& nom, const QString& valeurs) {
  // A ";" or "|" inside a name or value would be taken as a separator when Remplir reads the text
  // back.
  for (const QString& texte : {nom, valeurs})
    if (texte.contains(u';') || texte.contains(u'|') || texte.contains(u'=')) return kTexteCaracteresRefuses;
  return QString();
}

Edition Ouvrir(const Emplacements& emplacements, int numModif) {
  if (numModif < 0 || numModif >= kNombre) return {};
  const Emplacement& slot = emplacements[numModif];
  return {slot.nom == kAjouterChamp ? QString() : slot.nom, slot.valeursPossibles};
}

bool Valider(Emplacements& emplacements, int numModif, const QString& nom, const QString& valeurs) {
  if (numModif < 0 || numModif >= kNombre) return false;
  const QString refus = VerifierDefinition(nom, valeurs);
  if (!refus.isEmpty()) {
    AfficherMessage(refus, 0);
    return false;
  }
  emplacements[numModif].nom = nom;
  emplacements[numModif].valeursPossibles = valeurs;
  (void)Enregistrer(emplacements);
  // Reloading after an emptied name can move later fields to lower slots, so a slot number kept
  // from before may designate another field.
  Charger(emplacements, PeutDefinir());
  return true;
}

bool Supprimer(Emplacements& emplacements, int numModif) {
  if (numModif < 0 || numModif >= kNombre) return false;
  if (AfficherMessage(kQuestionSuppression, 1) != Reponse::Ok) return false;
  // Emptying the name is enough: Remplir overwrites a nameless entry with the next one.
  emplacements[numModif].nom.clear();
  (void)Enregistrer(emplacements);
  Charger(emplacements, PeutDefinir());
  return true;
}

QStringList ValeursProposees(const Emplacement& emplacement) {
  // Splitting an empty text would give one empty entry, and so a blank choice.
  if (emplacement.valeursPossibles.isEmpty()) return {};
  return emplacement.valeursPossibles.split(QStringLiteral("\r\n"));
}

}  // namespace ChampsAffaire
