#pragma once
// What the preview of one financial document shows, without a window: its
// panel texts, the template it is rendered from (read once per type), the
// state colour, the company's other documents with its two key figures, and
// the place of the age cursor.

#include "core/Base.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace ApercuFinance {

struct Panneau {
  qint64 num = 0;
  qint64 numSoc = 0;
  QVariant numero;  // Null when the document has none
  QString dateCreation;  // as the editor shows it ("05/03/2026")
  QString utilisateur;
  QString reference;
  QString typeDocument;
  QString conditions;  // "Conditions : ..."
  QString total;       // "Total TTC : 1 234,50 USD"
  QString etat;        // "Etat : ..."
};

// The row of that number; nullopt when there is none. The currency is the
// document's own; an empty one falls back to the settings' (deviseParDefaut).
std::optional<Panneau> LirePanneau(Base& base, qint64 num, const QString& formatMontant, const QString& deviseParDefaut);

QString TexteEtat(const QString& etat, const QVariant& montantRegle, const QString& type);

// The back colour of the state box for its text and the creation date shown.
QColor CouleurEtat(const QString& texteEtat, const QString& dateCreation, const QDate& aujourdhui);

// The template last read, kept as long as the screen.
struct CacheModele {
  QString modeleCharge;  // NomModele of the template last read
  QString contenu;
  int typeModele = 0;
  int lectures = 0;  // reads of the table, for the statement count
};
// The template of that type ("Facture" when the type has none of its own):
// the table is read only when the type is not the name of the template kept.
// False when neither exists (the cache is then left as it was).
bool ChoisirModele(Base& base, const QString& type, CacheModele& cache);

// An HTML template as the preview loads it.
QString PreparerHtml(const QString& contenu);

struct LigneSociete {
  qint64 num = 0;
  QString texte;
};
struct PanneauSociete {
  QString raisonSociale, nomContact, adresse, cpVille;
  QList<LigneSociete> documents;  // newest first
  QString totalFact = QStringLiteral("0 TTC");
  QString moyenne = QStringLiteral("0");
};
PanneauSociete LireSociete(Base& base, qint64 numSoc, const QString& formatMontant);

// Left edge of the age cursor, in twips.
int PositionCurseur(const QString& dateCreation, const QDate& aujourdhui);

}  // namespace ApercuFinance
