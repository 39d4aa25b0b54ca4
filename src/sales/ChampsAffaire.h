#pragma once
// The custom deal fields: ten slots, each a name and its possible values
// (one a line), shared by every workstation through the settings key
// "ChampsAffaire" ("name;values|" ten times) and copied on each workstation
// into ChampsAffaires.txt of the private temporary folder. The values of one
// deal live in its record (AffaireStore). No widget here.

#include <QString>
#include <QStringList>
#include <array>

namespace ChampsAffaire {

inline constexpr int kNombre = 10;
inline const QString kCle = QStringLiteral("ChampsAffaire");
inline const QString kFichierCopie = QStringLiteral("ChampsAffaires.txt");
// The place where a new field can be added: a name without a value box.
inline const QString kAjouterChamp = QStringLiteral("Ajouter un champ");
inline const QString kQuestionSuppression = QStringLiteral("Confirmez-vous la suppression de ce champ ?");
inline const QString kTexteCaracteresRefuses = QStringLiteral(
    "Le nom et les valeurs possibles d'un champ ne peuvent contenir ni point-virgule, ni barre verticale, ni signe "
    "égal.");

struct Emplacement {
  QString nom;
  QString valeursPossibles;  // lines joined by CR LF
  QString valeur;            // the shown deal's value
  bool nomVisible = false;
  bool valeurVisible = false;

  // A real field (not empty, not the placeholder).
  bool EstChamp() const { return !nom.isEmpty() && nom != kAjouterChamp; }
};
using Emplacements = std::array<Emplacement, kNombre>;

// The slots as the screen is designed: the placeholder in slot 0.
Emplacements Conception();
// The definitions of a firm that never defined a field.
QString TexteParDefaut();

// The settings text of the slots: name, ";", values, "|" for each.
QString Texte(const Emplacements& emplacements);

// Fills the slots from the text, compacting: an entry with an empty name is
// overwritten by the next one; the placeholder follows the last field for an
// administrator; slots after the last written keep what they held. Values
// are left as they are.
void Remplir(const QString& texte, bool administrateur, Emplacements& emplacements);

// The text to load: the shared one, or the workstation copy when the shared
// text is empty (a definition deleted elsewhere never comes back from an
// older copy).
QString TexteACharger(const QString& partage, const QString& copie);

// The workstation copy's path (empty when the private folder is refused).
QString FichierCopie();

// Loads the definitions into the slots (ChargerChampsAffaire). A text with
// fewer than nine "|" first saves the slots as they are (on a new database,
// the design's placeholder); a shared text that differs from the copy
// rewrites the copy.
void Charger(Emplacements& emplacements, bool administrateur);
// Saves the slots: the settings field, the copy (written whole), the
// settings store (EnregistrerChampsAffaire). False when the settings could
// not be saved (the user was told).
bool Enregistrer(const Emplacements& emplacements);

// Whether the current user may define fields (the administration right).
bool PeutDefinir();

// The editor of one slot, as plain operations on the slots.
// "" when the name and values can be stored, else the message to show.
QString VerifierDefinition(const QString& nom, const QString& valeurs);
// The editor's boxes when opening slot numModif: the name (empty for the
// placeholder) and the values.
struct Edition {
  QString nom;
  QString valeurs;
};
Edition Ouvrir(const Emplacements& emplacements, int numModif);
// "Valider": the slot takes the name and values, then save and reload; an
// empty name deletes the field. A name or value holding ";", "|" or "=" is
// refused with its message and nothing changes: false then (the editor
// stays open).
bool Valider(Emplacements& emplacements, int numModif, const QString& nom, const QString& valeurs);
// "Supprimer": asks; on OK the slot's name is emptied, saved and reloaded
// (true: the editor closes); on Cancel nothing changes.
bool Supprimer(Emplacements& emplacements, int numModif);

// The entries the value chooser offers for a slot: one per line of its
// values, empty lines included; none when the slot has no values (the user
// types freely).
QStringList ValeursProposees(const Emplacement& emplacement);

}  // namespace ChampsAffaire
