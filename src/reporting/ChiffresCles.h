#pragma once
// The key figures and the two top lists of the statistics screen, without
// widgets: their queries (values bound, dates as stored texts) and their
// rows.
//
// The key figures take the invoices of type "Facture" created strictly
// after the period's first day; a receivable is an invoice not cancelled
// whose amount paid (none counting as 0) is below its total with tax, and
// the figure adds its pre-tax total. The article top adds unit price times
// quantity of the first three lines of every document whose type begins
// with "Fact", per article text (letter case counts).

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <optional>

class Base;

namespace ChiffresCles {

struct Requete {
  QString sql;
  QVariantList parametres;
};

// The query of the figure ChiffreCle(index): 0 to 3 over the sliding year,
// 5 to 8 over the financial year; none for 4, 9 and others.
std::optional<Requete> RequeteChiffre(int index, const QDate& debutAnneeGlissante, const QDate& debutExercice);

// The figures whose query gives a value, as the labels show them (a whole
// number); a failing query or a sum over nothing leaves its figure out.
QMap<int, QString> Calculer(Base& base, const QDate& debutAnneeGlissante, const QDate& debutExercice);

// A row of a top list: its key number (the row's number for an article, the
// company's number for a client), its text and its amount text.
struct LigneTop {
  qint64 numero = 0;
  QString texte;
  QString montant;
};

// The article top's query.
QString RequeteArticles();
// Adds the article's row, or adds the amount to the row of the same text
// (exact case); the amounts are read with a decimal comma or point and the
// sum written in the format (empty: the general number form). A blank
// article adds nothing.
void AjouterLigneArticle(QList<LigneTop>& lignes, int numero, const QString& article, const QString& montant,
                         const QString& format);
QList<LigneTop> Articles(Base& base, const QString& format);

// The companies by pre-tax total of the documents "Fact…" of the 365 days
// before now.
Requete RequeteClients(const QDateTime& maintenant);
QList<LigneTop> Clients(Base& base, const QDateTime& maintenant, const QString& format);

// What a click on a figure prints: the invoices behind the turnover (0, 5)
// or the receivables (3, 8) of the last 365 days; none for the others.
struct Impression {
  QString titre;
  Requete requete;
};
std::optional<Impression> ImpressionChiffre(int index, const QDateTime& maintenant);
// Every financial document with its company (the export and print icons).
QString RequeteElementsFinanciers();

}  // namespace ChiffresCles
