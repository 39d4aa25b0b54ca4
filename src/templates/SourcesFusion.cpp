#include "templates/SourcesFusion.h"

#include "core/Fenetres.h"
#include "core/Formats.h"
#include "core/Principale.h"
#include "sales/NomsVentes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QThread>

namespace SourcesFusion {

QList<Controle> ControlesTexte(const QWidget* ecran) {
  QList<Controle> controles;
  if (!ecran) return controles;
  for (const QWidget* enfant : ecran->findChildren<QWidget*>()) {
    const QString nom = enfant->objectName();
    if (nom.isEmpty() || nom.startsWith(u"qt_")) continue;
    if (const auto* ligne = qobject_cast<const QLineEdit*>(enfant)) {
      if (!qobject_cast<const QComboBox*>(enfant->parentWidget())) controles.append({nom, ligne->text()});
    } else if (const auto* texte = qobject_cast<const QPlainTextEdit*>(enfant)) {
      controles.append({nom, texte->toPlainText()});
    } else if (const auto* riche = qobject_cast<const QTextEdit*>(enfant)) {
      controles.append({nom, riche->toPlainText()});
    } else if (const auto* liste = qobject_cast<const QComboBox*>(enfant)) {
      controles.append({nom, liste->currentText()});
    }
  }
  return controles;
}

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
  return nom.contains(u"FACTURE") || nom.contains(u"AVOIR") || nom.contains(u"RECOUVREMENT") ||
         nom.contains(u"PAIEMENT") || nom.contains(u"IMPAY");
}

QString ConditionTypeDocument(bool facture) {
  return facture ? QStringLiteral("upper(coalesce(TypeDocument, '')) LIKE '%FACTURE%'")
                 : QStringLiteral("upper(coalesce(TypeDocument, '')) NOT LIKE '%FACTURE%'");
}

bool OuvrirEditeurFinanceEtAttendre(const QString& nomSociete) {
  const QString editeurFinance = NomsVentes::FormDetailFinance::Nom;
  if (!Fenetres::AuPremierPlan(editeurFinance)) return false;
  Fenetres::Appeler(editeurFinance, NomsVentes::FormDetailFinance::NommerSociete, nomSociete);
  while (Fenetres::FormChargee(editeurFinance)) {
    QThread::msleep(20);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace SourcesFusion
