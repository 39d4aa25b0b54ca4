#include "core/RechercheAppelant.h"

#include "core/BaseDonnees.h"
#include "core/Schema.h"

namespace {

// Digits compared: a French number without its leading 0 or +33.
constexpr qsizetype kChiffresCompares = 9;

QString Chiffres(const QString& numero) {
  QString chiffres;
  for (QChar c : numero) {
    if (c >= u'0' && c <= u'9') chiffres.append(c);
  }
  return chiffres;
}

// Nine digits go through the index of the number's end; a shorter number
// is compared on the digits it has.
QString FinDe(const QString& colonne, qsizetype longueur) {
  if (longueur == kChiffresCompares) return Schema::FinTelephone(colonne) + QStringLiteral(" = ?");
  return QStringLiteral("substr(%1, -%2) = ?").arg(Schema::ChiffresTelephone(colonne)).arg(longueur);
}

}  // namespace

QString RechercherAppelant(const QString& numero) {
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
