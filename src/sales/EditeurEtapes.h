#pragma once
// The stage editor (FormAffaireItems) without a widget: the eight rows of the
// stage text, the 26-entry catalogue, the rows rebuilt from a catalogue
// selection, the text saved from the rows and "Appliquer".

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace EditeurEtapes {

inline const QString kTitre = QStringLiteral("Etapes liées au processus de vente");
inline const QString kTexteLimite =
    QStringLiteral("Vous ne pouvez sélectionner plus de 8 étapes à votre processus de vente.");
inline const QString kTexteEnregistre = QStringLiteral("Enregistrement effectué");
inline const QString kTexteSeparateurs = QStringLiteral(
    "Les points-virgules et les barres verticales ne sont pas acceptés dans la définition des étapes.");

inline constexpr int kLignes = 8;
struct Ligne {
  QString libelle, poids, reussite, jplus, auteur, detect;
};
using Lignes = std::array<Ligne, kLignes>;

// The catalogue's entries as the list holds them: actor, TAB, label, four
// TABs, day, TAB, success, TAB, weight, TAB, keywords, TAB, "01".
const QStringList& Catalogue();
// The label of an entry: between its first and second TAB.
QString LibelleCatalogue(const QString& entree);

struct Chargement {
  Lignes lignes;
  QList<bool> selection;  // one per catalogue entry
  int derniereRemplie = -1;  // the last row with a label (the cover goes below it)
};
// ChargerEtapes: the rows from the stage text; an entry is selected when its
// label occurs in the text (exact case).
Chargement Charger(const QString& texte);

struct Reconstruction {
  Lignes lignes;
  int nombre = 0;  // rows filled, at most eight
};
// List1_MouseUp: the rows from the selected entries in catalogue order; the
// limit message is shown once per selected entry beyond the eighth.
Reconstruction DepuisCatalogue(const QList<bool>& selection);

// EnregistrerEtapes' text: eight entries, ";" in the keywords written ",".
QString Texte(const Lignes& lignes);
// "" when a typed value can be stored; a label, weight, success, day or
// actor holding ";" or "|", or keywords holding "|", are refused.
QString Verifier(const Lignes& lignes);
// "Appliquer": refused with its message when a value cannot be stored;
// otherwise the text goes into the shared field and the settings are saved;
// "Enregistrement effectué" only when they were. True when saved (the deals
// screen then rebuilds its strip).
bool Appliquer(const Lignes& lignes);

}  // namespace EditeurEtapes
