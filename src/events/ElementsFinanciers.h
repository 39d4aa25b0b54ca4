#pragma once
// The finance side of the follow-up pane: the list of the company's
// financial documents (rows of Finance in creation order, in padded columns
// of a fixed-pitch font) and the quick entry of one document with its
// history event. No widget here: PanneauFinance shows it.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class Base;

namespace Finances {

inline const QString kEnteteEtroite = QStringLiteral("Date                   Type                                       Total HT    Etat");
inline const QString kEnteteLarge = QStringLiteral("Date                    Type                                     Total  HT                   TTC   Etat                             Règlement");
// The finance panel is laid out narrow up to this width.
inline constexpr int kLargeurEtroiteTwips = 6000;
// The type column of the rows, and the least it gives up to on a narrow list.
inline constexpr int kLargeurType = 15;
inline constexpr int kLargeurTypeMinimale = 7;
// The list shows this many rows once scrolled to its end.
inline constexpr int kLignesVisibles = 11;

inline const QStringList kTypesDocument = {QStringLiteral("Devis"), QStringLiteral("Bon de commande"),
                                           QStringLiteral("Proposition commerciale"), QStringLiteral("Facture"),
                                           QStringLiteral("Avoir")};

// One document of the list, as read from Finance (null values kept null).
struct Document {
  qint64 num = 0;
  QVariant dateCreation;
  QString typeDocument;
  QVariant totalHT;
  QVariant totalTTC;
  QString etat;
  QVariant montantRegle;
  QVariant dateReglement;
};

// A number as the list and the event text write it: "." as decimal point
// and a leading blank for a positive number (120 gives " 120").
QString TexteNombre(double valeur);
// A stored date as text: day/month/year, with the time when it has one;
// empty for a null or unreadable value.
QString TexteDate(const QVariant& valeur);
// Filled with blanks on the right, then cut to the width.
QString Cadrer(const QString& texte, int largeur);
// Blanks on the left, then the rightmost characters.
QString AlignerADroite(const QString& texte, int largeur);

// The row text of a document for the panel's width; largeurType is the
// width of the type column (15, less where the list is too narrow for it).
QString Ligne(const Document& document, bool large, int largeurType = kLargeurType, int largeurMontant = 10);
// The rows of the documents in at most place characters where they can: the
// wide layout when the panel is wide and its rows fit, else the narrow one,
// whose type column gives up characters (down to kLargeurTypeMinimale), then
// its amount column the blanks before its widest amount, so that the amount
// and the state still show.
struct Lignes {
  bool large = false;
  QStringList textes;
};
Lignes LignesQuiTiennent(const QList<Document>& documents, bool panneauLarge, int place);
inline bool EstLarge(int largeurTwips) { return largeurTwips > kLargeurEtroiteTwips; }
inline const QString& Entete(bool large) { return large ? kEnteteLarge : kEnteteEtroite; }
// The row shown at the top once the list is filled.
inline int PremiereLigneVisible(int nombre) { return nombre > kLignesVisibles ? nombre - kLignesVisibles : 0; }

// The company's documents in creation order; nullopt when they cannot be read.
std::optional<QList<Document>> LireDocuments(Base& base, qint64 numSoc);
// The same through the shared connection, tried a second time on a
// connection opened anew.
std::optional<QList<Document>> LireDocumentsPartages(qint64 numSoc);

// The quick entry of one document.
struct SaisieRapide {
  QString typeDocument;
  QString totalHT;
  QString totalTTC;
  qint64 numSoc = 0;
  QString raisonSociale;
};

enum class IssueSaisie {
  Enregistree,
  MontantManquant,   // "Veuillez saisir un montant"
  SansEffet,         // no type or no company: nothing, silently
  DroitsInsuffisants,
  MontantIncorrect,  // "Montant saisi incorrect"
  EchecEcriture,     // nothing written; the database's reason in erreur
};

struct ResultatSaisie {
  IssueSaisie issue = IssueSaisie::SansEffet;
  // The amounts as they read after completion (the missing one computed).
  QString totalHT;
  QString totalTTC;
  qint64 numFinance = 0;
  qint64 numEvenement = 0;
  QString erreur;
};

inline const QString kTexteMontantManquant = QStringLiteral("Veuillez saisir un montant");
inline const QString kTexteMontantIncorrect = QStringLiteral("Montant saisi incorrect");
inline const QString kTexteDroits = QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action");

// The largest amount a document holds to the cent (a thousand billion
// less a cent): a longer number is a typing slip, not an amount.
inline constexpr double kMontantMaximal = 999999999999.99;
// An amount as the user's number format reads it: blanks between digits,
// a decimal comma or point; nullopt for anything else ("12abc") and beyond
// kMontantMaximal.
std::optional<double> ConvertirMontant(const QString& texte);

// Checks and completes the amounts, then writes the Finance row and its
// history event in one transaction. The VAT rate, the currency and the
// login are the settings' (TVA, Devise, Utilisateur).
ResultatSaisie Enregistrer(Base& base, const SaisieRapide& saisie);

// The event text of a quick entry.
QString TexteEvenement(const QString& type, const QString& totalTTC, const QString& devise);

// After a quick entry: the feed line of a proposal, then the processes of
// trigger 5 for the company, the type as their parameter.
void Annoncer(const SaisieRapide& saisie);

}  // namespace Finances
