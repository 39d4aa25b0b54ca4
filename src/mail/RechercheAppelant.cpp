/*
 * Turns a caller's number into a list of company numbers, each followed by a comma, as in
 * "12,57,". The last digits of the number are compared with the same count of digits from the
 * stored columns, contacts first, then companies. A company matched by both queries appears twice.
 */
#include "mail/RechercheAppelant.h"

#include "core/BaseDonnees.h"

namespace {

// Digits compared: a French number without its leading 0 or +33.
constexpr int kChiffresCompares = 9;

QString Chiffres(const QString& numero) {
  QString chiffres;
  for (QChar c : numero) {
    if (c >= u'0' && c <= u'9') chiffres.append(c);
  }
  return chiffres;
}

// The column's digits only, in SQL.
QString ChiffresDe(const QString& colonne) {
  QString expression = colonne;
  // Each round wraps the previous one: replace(replace(Telephone, ' ', ''), '.', '') after two.
  for (const char* separateur : {" ", ".", "-", "/", "(", ")", "+"})
    expression = QStringLiteral("replace(%1, '%2', '')").arg(expression, QString::fromLatin1(separateur));
  return expression;
}

// A negative start makes substr count from the end; longueur must be the bound value's length for
// equality to be possible.
QString FinDe(const QString& colonne, qsizetype longueur) {
  return QStringLiteral("substr(%1, -%2) = ?").arg(ChiffresDe(colonne)).arg(longueur);
}

}  // namespace

QString RechercherAppelant(const QString& numero) {
  // "+33 1 23 45 67 89" and "01 23 45 67 89" both give "123456789".
  const QString fin = Chiffres(numero).right(kChiffresCompares);
  if (fin.isEmpty()) return QString();
  auto base = OuvrirBase();
  if (!base) return QString();
  QString resultat;
  auto ajouter = [&](const QString& sql, const QVariantList& parametres) {
    for (Enregistrements e = base->OuvrirEnregistrements(sql, parametres); !e.EstFin(); e.Suivant())
      resultat += QString::number(e.Entier(QStringLiteral("Num"))) + u',';
  };
  ajouter(QStringLiteral("SELECT NumSoc AS Num FROM Contacts WHERE ") + FinDe(QStringLiteral("Telephone"), fin.size()) +
              QStringLiteral(" OR ") + FinDe(QStringLiteral("Mobile"), fin.size()),
          {fin, fin});
  ajouter(QStringLiteral("SELECT Num FROM Societes WHERE ") + FinDe(QStringLiteral("Fax"), fin.size()), {fin});
  return resultat;
}
