#pragma once
// Rules of the company tree that need no database and no window: grouping
// modes, group keys, colours, leaf texts and the region of a department.

#include "core/Droits.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

namespace ReglesListe {

// Grouping modes, derived from the grouping key.
enum Mode : int { ParColonne = 0, ParCategorie = 1, ParLettre = 2, ParContact = 3, ParRegion = 4 };

inline const QString kSansValeur = QStringLiteral("N.C.");
// The region of a department that the region table does not know.
inline const QString kRegionInconnue = QStringLiteral(" N.C.");
inline const QString kContactsPrives = VisibiliteSociete::kContactsPrives;
inline const QString kCorbeille = QStringLiteral("Corbeille Trash");
inline const QString kCandidats = QStringLiteral("CANDIDATS");

// Colours as 0x00BBGGRR.
constexpr qint64 kBleu = 14514005;
constexpr qint64 kOrangeClient = 33023;
constexpr qint64 kVertPrive = 40960;
constexpr qint64 kGrisCorbeille = 10526880;
constexpr qint64 kFondSocieteAffichee = 15658734;

constexpr int kImageFeuille = 2;
constexpr int kImageGroupe = 6;

// A group of more companies than this is not filled: a placeholder stands
// for them.
constexpr qint64 kSeuilGroupeLourd = 200;

int ModeDuRegroupement(const QString& regroupement);

// The number a text begins with, read as a decimal number whose digits may
// be separated by blanks; 0 when the text does not begin with one
// ("12 AB" 12, "06 12 34" 61234, "A12" 0).
double NombreEnTete(QStringView texte);

// Not empty, and only digits and "+".
bool EstCodeNumerique(const QString& texte);

// Blue, orange when the text holds CLIENT, green when it holds PRIVE, grey
// for the trash; the last test that matches wins.
qint64 CouleurGroupe(const QString& texte);
// The colours a category group may have.
bool EstCouleurDeGroupe(qint64 couleur);

// The region of a department code by the main window's region list; " N.C."
// when the code is shorter than 2 characters or no region lists it.
QString RegionDuDepartement(const QString& code);

// Empty or "N C" (what the matching key makes of "N.C.").
bool EstSansValeur(const QString& cle);

// Key of a company's group in the column grouping: the matching key of the
// value, after the column's name when the key begins with a number; the
// no-value group for an empty key or one that sorts from "0" to "9".
QString CleColonne(const QString& colonne, const QVariant& valeur);
// The text a group shows: its key, the day alone for a date column
// ("DateCreation 03/01/2018" shows "03/01/2018").
QString TexteGroupe(int mode, const QString& regroupement, const QString& cle);
// The category group: its matching key, the no-value group when empty.
QString CleCategorie(const QString& categorie);
// The first-letter group of a name (company or contact).
QString CleLettre(const QString& nom);
// The region group of an address: the region of a French postcode of five
// characters, else the country in capitals.
QString CleRegion(const QString& codePostal, const QString& pays);
// Countries that make a bold group.
bool EstEtranger(const QString& pays);

// Leaf texts.
QString TexteSociete(int mode, const QString& raisonSociale, const QString& nomContact);
QString TexteContact(const QString& nom, const QString& prenom, const QString& fonction);
// Text of the placeholder of a heavy group: " 250 Contacts".
QString TextePlaceholder(qint64 nombre);
// " 1234 occurrences".
QString TexteOccurrences(qint64 nombre);

QString CleSociete(qint64 num);
QString CleContact(qint64 numSoc, qint64 num);
QString ClePlaceholder(const QString& cleGroupe);

}  // namespace ReglesListe
