/*
 * Supplies small conversions and name tests to the merges, plus a blocking call that opens the
 * financial-document editor. The amount and date forms come from Formats and the main window's
 * pattern, so the functions keep no state of their own.
 */
#include "templates/SourcesFusion.h"

#include "core/Fenetres.h"
#include "core/Formats.h"
#include "core/Principale.h"
#include "sales/NomsVentes.h"

#include <QCoreApplication>
#include <QThread>

namespace SourcesFusion {

std::optional<QString> TexteValeur(const QVariant& valeur) {
  if (!valeur.isValid() || valeur.isNull()) return std::nullopt;
  switch (valeur.typeId()) {
    case QMetaType::Double:
      return Formats::NombreGeneral(valeur.toDouble());
    case QMetaType::QString:
      return Formats::TexteDateJet(valeur.toString());
    default:
      return valeur.toString();
  }
}

// Three fragments match anywhere in the name, so "PUHT3" is an amount, but the listed names must
// match whole: "TVA" is one and "TVA1" is not.
bool EstMontantEditeur(const QString& nom) {
  static const QStringList noms{QStringLiteral("Remise"),   QStringLiteral("TotalTTC"), QStringLiteral("TotalTVA"),
                                QStringLiteral("TotalHT"),  QStringLiteral("TVA"),      QStringLiteral("MontantRegle")};
  return nom.contains(u"Montant") || nom.contains(u"PUHT") || nom.contains(u"TTC") || noms.contains(nom);
}

QString Montant(double valeur, const QString& prefixe) {
  return Formats::Nombre(valeur, Principale::FormatMontant.isEmpty() ? QString() : prefixe + Principale::FormatMontant);
}

bool ModeleFacture(const QString& nomModele) {
  const QString nom = nomModele.toUpper();
  // "IMPAY" stops before the accented letter, so "Impayé" and "impayes" both match.
  return nom.contains(u"FACTURE") || nom.contains(u"AVOIR") || nom.contains(u"RECOUVREMENT") ||
         nom.contains(u"PAIEMENT") || nom.contains(u"IMPAY");
}

QString ConditionTypeDocument(bool facture) {
  // Without coalesce a null TypeDocument would satisfy neither condition; as an empty text it
  // falls on the NOT LIKE side.
  return facture ? QStringLiteral("upper(coalesce(TypeDocument, '')) LIKE '%FACTURE%'")
                 : QStringLiteral("upper(coalesce(TypeDocument, '')) NOT LIKE '%FACTURE%'");
}

bool OuvrirEditeurFinanceEtAttendre(const QString& nomSociete) {
  const QString editeurFinance = NomsVentes::FormDetailFinance::Nom;
  if (!Fenetres::AuPremierPlan(editeurFinance)) return false;
  Fenetres::Appeler(editeurFinance, NomsVentes::FormDetailFinance::NommerSociete, nomSociete);
  // The caller stays blocked here while events keep running, so other windows can act in the
  // meantime. The short sleep keeps the wait from using a whole processor.
  while (Fenetres::FormChargee(editeurFinance)) {
    QThread::msleep(20);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace SourcesFusion
