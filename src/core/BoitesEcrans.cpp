/*
 * Reads and writes the text of a named box, looking first for a widget below the screen and then
 * for a property of the screen itself. Lire and Ecrire try the same widget classes in the same
 * order, so a class added to one belongs in the other too. A name that matches neither is reported
 * through Fenetres.
 */
#include "core/BoitesEcrans.h"

#include "core/Fenetres.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace BoitesEcrans {

QString Lire(const QWidget* ecran, const QString& nom) {
  if (!ecran) return QString();
  const QWidget* boite = ecran->findChild<QWidget*>(nom);
  if (!boite) {
    // An invalid value means that the screen has no such property; one that holds an empty text is
    // valid and is not reported.
    const QVariant valeur = ecran->property(nom.toUtf8().constData());
    if (!valeur.isValid()) Fenetres::SignalerAbsent(ecran->objectName(), nom, QStringLiteral("la boîte"));
    return valeur.toString();
  }
  if (const auto* ligne = qobject_cast<const QLineEdit*>(boite)) return ligne->text();
  if (const auto* libelle = qobject_cast<const QLabel*>(boite)) return libelle->text();
  if (const auto* texte = qobject_cast<const QPlainTextEdit*>(boite)) return texte->toPlainText();
  if (const auto* riche = qobject_cast<const QTextEdit*>(boite)) return riche->toPlainText();
  if (const auto* liste = qobject_cast<const QComboBox*>(boite)) return liste->currentText();
  return boite->property("text").toString();
}

bool Ecrire(QWidget* ecran, const QString& nom, const QString& texte) {
  if (!ecran) return false;
  QWidget* boite = ecran->findChild<QWidget*>(nom);
  if (!boite) {
    const QByteArray propriete = nom.toUtf8();
    // Checked before setProperty, which would quietly create a dynamic property under an
    // undeclared name.
    if (!Fenetres::OffrePropriete(ecran, propriete.constData())) {
      Fenetres::SignalerAbsent(ecran->objectName(), nom, QStringLiteral("la boîte"));
      return false;
    }
    ecran->setProperty(propriete.constData(), texte);
    return true;
  }
  if (auto* ligne = qobject_cast<QLineEdit*>(boite)) ligne->setText(texte);
  else if (auto* libelle = qobject_cast<QLabel*>(boite)) libelle->setText(texte);
  else if (auto* edition = qobject_cast<QPlainTextEdit*>(boite)) edition->setPlainText(texte);
  else if (auto* riche = qobject_cast<QTextEdit*>(boite)) riche->setPlainText(texte);
  else if (auto* liste = qobject_cast<QComboBox*>(boite)) liste->setCurrentText(texte);
  else boite->setProperty("text", texte);
  // True tells that the box was found, not that its text changed: a combo box that is not editable
  // keeps its choice when no entry matches texte.
  return true;
}

}  // namespace BoitesEcrans
