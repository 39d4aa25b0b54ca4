#pragma once
// What helps the user fill a financial document: the article history and
// its list, the company search, the pick lists with the defaults a document
// type sets, the discount from a percentage, the state that follows the paid
// amount, and the addresses the document can be mailed to.

#include "core/Base.h"
#include "sales/EtatFinance.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace SaisieFinance {

inline const QStringList kTypesDocument{QStringLiteral("Devis"), QStringLiteral("Bon de commande"),
                                         QStringLiteral("Proposition commerciale"), QStringLiteral("Facture"),
                                         QStringLiteral("Facture pro format"), QStringLiteral("Avoir")};
inline const QStringList kDevises{QStringLiteral("AUD"), QStringLiteral("CAD"), QStringLiteral("CHF"),
                                   QStringLiteral("EUR"), QStringLiteral("GBP"), QStringLiteral("JPY"),
                                   QStringLiteral("NZD"), QStringLiteral("USD"), QStringLiteral("YEN"),
                                   QStringLiteral("ZAR")};
inline const QStringList kModesReglement{QStringLiteral("Cheque"),           QStringLiteral("Virement"),
                                          QStringLiteral("Mandat"),           QStringLiteral("Lettre de change"),
                                          QStringLiteral("Billet à ordre"),   QStringLiteral("Traveller chèque"),
                                          QStringLiteral("Espece"),           QStringLiteral("PayPal"),
                                          QStringLiteral("Troc")};
// The contacts whose numbers the mailing menu keeps.
constexpr int kContactsNumerotes = 21;

// The article history: the lines of PJ/listeArticles.txt of the database
// folder when it exists (read in the 8-bit code page), else the articles of
// lines 1 to 5 of the documents of the last 100 days, each once with its
// smallest amount, sorted without regard to case.
QStringList HistoriqueArticles(Base& base, const QString& dossierBase, const QDateTime& maintenant);

struct Article {
  QString texte;
  std::optional<double> montant;
};
// An item of the history read back: its first 50 characters, and the number
// from its 50th character on.
Article LireArticle(const QString& item);

// The item the typed text scrolls to (the first that begins with it, case
// ignored), nullopt when none does or the list is empty.
std::optional<int> PositionArticle(const QStringList& items, const QString& texte);

// The companies whose name begins with the typed text (1 to 14 characters,
// case ignored, taken literally), by number; nullopt when nothing is
// searched.
struct SocieteTrouvee {
  QString nom;
  qint64 num;
};
std::optional<QList<SocieteTrouvee>> RechercherSocietes(Base& base, const QString& texte);

// The address block of a picked company.
QString DetailSociete(Base& base, qint64 num);

// The picks and their defaults.
void ChoisirArticle(EtatFinance& etat, int ligne, const Article& article, const QString& tauxTva);
void ChoisirTypeDocument(EtatFinance& etat, const QString& type);
void ChoisirModeReglement(EtatFinance& etat, const QString& mode, const QDate& aujourdhui);
// The discount as a share of the lines' amounts with tax (read with that
// many decimals).
void RemiseDuPourcentage(EtatFinance& etat, int decimales);
// The paid amount changed by the user (never by loading a document, so that
// a stored "Annulée" stays): the payment date and the state follow.
void MontantRegleChange(EtatFinance& etat, const QDate& aujourdhui);

// The addresses of the contacts of the document's company that have one,
// and the numbers of the first 21 of them.
struct Destinataires {
  QStringList adresses;
  QList<qint64> numeros;
};
Destinataires ContactsDuDocument(Base& base, qint64 numSoc);

}  // namespace SaisieFinance
