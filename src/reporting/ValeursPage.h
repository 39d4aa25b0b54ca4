#pragma once
// What every printed page shares: a value of the database as the page shows
// it, a row read by column name, and the circumstances written in the
// footers (today, the login, the main window's caption).

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class Enregistrements;

// The value as text, as the former engine turned it into text: nothing for
// Null, a stored date as "05/03/2024 14:30:00" (the date alone at midnight),
// decimals in the general form with a decimal comma. Not escaped.
QString TexteValeur(const QVariant& valeur);

// The translation of a label of the page, with the blanks the label had at
// its ends (the translation table gives its texts trimmed; the pages' pieces
// count on those blanks: "Tél: " + the number).
QString Libelle(const QString& texte);

// One row, its fields found by name whatever their case.
class Rangee {
 public:
  void Definir(const QString& nom, const QVariant& valeur) { m_champs.insert(nom.toLower(), valeur); }
  QVariant Valeur(const QString& nom) const { return m_champs.value(nom.toLower()); }
  // TexteValeur of the field; nothing for a field the row does not hold.
  QString Texte(const QString& nom) const { return TexteValeur(Valeur(nom)); }
  // The field escaped for the page.
  QString Html(const QString& nom) const;
  bool Contient(const QString& nom) const { return m_champs.contains(nom.toLower()); }

 private:
  QHash<QString, QVariant> m_champs;
};
using Rangees = QList<Rangee>;

// Every row left in the result (the result is closed after).
Rangees LireRangees(Enregistrements& resultat);

struct ContextePage {
  QDate aujourdhui;
  QString utilisateur;  // the login of the current user
  QString legende;      // the main window's caption
  // The program's: the clock's day, the login, the main window's caption
  // ("Brennix" when there is no main window).
  static ContextePage Courant();
  QString Jour() const { return aujourdhui.toString(QStringLiteral("dd/MM/yyyy")); }
};
