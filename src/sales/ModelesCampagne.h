#pragma once
// The template half of the campaign screen, without widgets: the templates
// a campaign kind offers, the template row of a name, the phoning script
// merged for the recipient in hand, the preview page and the warning about
// framed postal letters.

#include <QString>
#include <QStringList>
#include <optional>

class Base;

namespace ModelesCampagne {

// A row of Modeles as the screen reads it.
struct Modele {
  QString nom;
  QString contenu;
  QString sujet;
  int type = 0;
};

// The template kinds shown in the word-processor viewer, and in the preview.
bool EstTraitementTexte(int type);
bool EstHtml(int type);

// The names offered for a campaign kind ("1": kinds 1, 2, 4, 5; another
// text: that kind), by name.
QStringList Noms(Base& base, const QString& typeModele);
// The template of that name (letter case ignored); nullopt when none.
std::optional<Modele> Charger(Base& base, const QString& nom);

// "#nom#", "#prenom#" (any case) and "#titrelong#" ("madame" or
// "monsieur" by the first name), the values escaped as the HTML merge
// escapes them; then the HTML merge for the company.
QString FusionnerScript(const QString& texte, const QString& prenom, const QString& nom, qint64 numSoc);

// Writes the preview page "TempQuorvel.html" of the private temporary
// folder (the text with its entities, then CR LF); its path, empty when it
// could not be written.
QString EcrireApercu(const QString& texte);

// The warning of a postal letter with absolutely placed frames.
inline const QString kAvertissementCadres = QStringLiteral(
    "Ce modèle contient des éléments de type cadre en position absolue qui peuvent être incompatibles avec une "
    "édition multi-pages.");
bool AvertirCadres(const QString& texte, const QString& typeModele);

}  // namespace ModelesCampagne
