#pragma once
// The users page of the settings dialog, without its widgets: the rows of
// table Utilisateurs (one per user and workstation, and the shared
// "Systeme" row), their rights flags and their service line.

#include "core/Droits.h"

#include <QList>
#include <QString>
#include <optional>

class Base;

namespace Utilisateurs {

struct Ligne {
  qint64 num = 0;
  QString userName;
  QString computerName;
  QString utilisateur;
  QString dateConnexion;
  QString droits;
  QString parametres;
};

struct Element {
  QString texte;  // "name sur computer", or the name alone
  qint64 num = 0;
};

// Every row, in the order of the user names.
QList<Element> Liste(Base& base);
std::optional<Ligne> Lire(Base& base, qint64 num);

// The text of the line "MonService=" of a settings text, up to its line end.
QString Service(const QString& parametres);
// The settings text with the service: a text without the line gets it
// appended as typed; a text that has it gets the line rewritten with the
// service in capitals (the other lines kept, every line ended by CR LF).
QString AvecService(const QString& parametres, const QString& service);

// The fourteen rights of a Droits text: an empty text grants them all; a
// flag is granted when its piece is "1". A missing piece leaves the given
// value of the previous row.
QList<bool> DroitsCoches(const QString& droits, QList<bool> precedents = QList<bool>(NombreDroits, true));
// Fourteen "1;" or "0;".
QString TexteDroits(const QList<bool>& coches);

// The shared row, or the row of the Windows user and computer in use:
// their rights are not edited and they are not deleted.
bool EstProtegee(const Ligne& ligne);

inline const QString kNomInterdit = QStringLiteral("Vous ne pouvez pas prendre ce nom");
inline const QString kSelectionner = QStringLiteral("Veuillez d'abord sélectionner un utilisateur");
inline const QString kPasSupprimer = QStringLiteral("Vous ne pouvez pas vous supprimer.");
inline const QString kConfirmerSuppression = QStringLiteral("Confirmez-vous la suppression de cet utilisateur ?");

struct Modification {
  QString nom;
  QString service;
  QList<bool> droits;
};
// Saves the row of that number; the empty text on success, otherwise what
// to tell the user. The row is found by its number, never by the boxes.
QString Enregistrer(Base& base, const Ligne& ligne, const Modification& modification);
// Deletes the row; false when the database refused.
bool Supprimer(Base& base, qint64 num);

}  // namespace Utilisateurs
