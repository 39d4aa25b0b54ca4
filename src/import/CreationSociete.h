#pragma once
// Creation of a company, its first contact and its history event from the
// boxes of the assistant's manual panel; or, from the capture browser, the
// completion of the company of the same name.

#include <QString>

class Base;

namespace CreationSociete {

inline const QString kCreationEffectuee = QStringLiteral("Création effectuée");
inline const QString kMiseAJourEffectuee = QStringLiteral("Mise à jour effectuée.");
inline const QString kDoublon = QStringLiteral("Une société du même nopm existe déjà dans la base.");

// The boxes of the panel, the multi-line text with CR LF line ends.
struct Saisie {
  QString raisonSociale, statutJuridique, adresse1, adresse2, cp, ville, maisonMere, siret, naf, telephone, ca, siteWeb,
      effectif, free1, nom, prenom, fonction, email, texteAction;
};

enum class Issue { Creation, MiseAJour, Doublon };

struct Resultat {
  Issue issue = Issue::Creation;
  qint64 numSoc = 0;  // 0 when none was created or found
};

// The name box in upper case, the first-name box in proper-name casing.
void NormaliserNoms(Saisie& saisie);

// The postcode and the country of a new company: a French postcode of five
// characters, or a Swiss, Luxembourg or Belgian one of four characters by
// the city. `villeBoite` is the city as typed (the Luxembourg test reads
// it), `ville` as stored.
struct CodePays {
  QString cp;
  QString pays;
};
CodePays RegleDuPays(const QString& cp, const QString& ville, const QString& villeBoite);

// The history event of a created company, by "System": "Création société
// par saisie simplifiée :", CR LF, then texte, dated maintenant (the
// company's own time). False when it was not written.
bool EcrireEvenementCreation(Base& base, qint64 numSoc, const QString& texte, const QString& maintenant);

// A contact of the company numSoc from the boxes (its surname from the
// e-mail when neither name is given), made the model's process contact.
bool AjouterContactSaisi(Base& base, const Saisie& saisie, qint64 numSoc);

// Completes the company numSoc from the boxes of a captured identity: its
// contact added when no contact of any company has its e-mail (or, without
// one, its surname); Adresse1, Telephone, CP and Ville written where they
// hold the empty text; DtMAJ. False when a write failed.
bool Completer(Base& base, const Saisie& saisie, qint64 numSoc);

// Creates (or, when `depuisNavigateur`, completes) the company of the
// boxes; the boxes' names must already be normalised. Writes
// the model's process contact for each contact added.
Resultat Creer(Base& base, const Saisie& saisie, bool depuisNavigateur);

}  // namespace CreationSociete
