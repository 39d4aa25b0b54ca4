#pragma once
// The web links page of the settings dialog, without its widgets: table
// Liens, one row per link, found by its normalised title.

#include <QList>
#include <QString>

class Base;

namespace LiensInternet {

struct Lien {
  QString titre;
  QString adresse;
};

inline constexpr int kLongueurAdresse = 250;
inline const QString kSaisirTitreEtLien = QStringLiteral("Veuillez saisir titre et lien");
inline const QString kConfirmerSuppression = QStringLiteral("Confirmez-vous la suppression de ce lien Internet ?");

// Every link, in the order the database returns them.
QList<Lien> Charger(Base& base);
// The list item: the title, three tabs, the address; and back.
QString TexteElement(const Lien& lien);
Lien DepuisElement(const QString& texte);
// Saves under the normalised title, replacing the address of a row of the
// same title, the address cut to 250 characters. The empty text on
// success, otherwise what to tell the user.
QString Enregistrer(Base& base, const QString& titre, const QString& adresse);
// Deletes the rows whose title is exactly that text (not normalised).
bool Supprimer(Base& base, const QString& titre);

}  // namespace LiensInternet
