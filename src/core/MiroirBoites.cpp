/*
 * Copies the text of a screen's edits and combo boxes into an EtatAffiche and keeps it current
 * through Qt signals. Relier makes the screen the owner of the state, then passes its child
 * widgets to Ajouter; each later write first checks that the owner is still the same. The state is
 * emptied when its owner is destroyed or given to Delier.
 */
#include "core/MiroirBoites.h"

#include "core/ContexteEcrans.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace MiroirBoites {

namespace {

// The object name is the key in the state, so an unnamed box has none; names in qt_ are those Qt
// gives to inner parts of its widgets.
bool NomDeBoite(const QString& nom) { return !nom.isEmpty() && !nom.startsWith(u"qt_"); }

}  // namespace

// Marks a box already connected, so that a second Relier does not connect it twice.
constexpr char kRelie[] = "_MiroirBoites";

void Ajouter(QWidget* boite, EtatAffiche& etat) {
  if (!boite || !NomDeBoite(boite->objectName()) || boite->property(kRelie).isValid()) return;
  const QString nom = boite->objectName();
  // A box of a screen that is gone must not write into the state of the one
  // that replaced it.
  const void* proprietaire = etat.Proprietaire();
  auto ecrire = [&etat, nom, proprietaire](const QString& texte) {
    if (etat.Proprietaire() == proprietaire) etat.Definir(nom, texte);
  };
  if (auto* ligne = qobject_cast<QLineEdit*>(boite)) {
    // The edit line of a combo box is the combo box's text.
    if (qobject_cast<QComboBox*>(boite->parentWidget())) return;
    boite->setProperty(kRelie, true);
    ecrire(ligne->text());
    // The box is also the context object, so the connection ends with it.
    QObject::connect(ligne, &QLineEdit::textChanged, ligne, ecrire);
  } else if (auto* texte = qobject_cast<QPlainTextEdit*>(boite)) {
    boite->setProperty(kRelie, true);
    ecrire(texte->toPlainText());
    QObject::connect(texte, &QPlainTextEdit::textChanged, texte, [texte, ecrire] { ecrire(texte->toPlainText()); });
  } else if (auto* riche = qobject_cast<QTextEdit*>(boite)) {
    boite->setProperty(kRelie, true);
    ecrire(riche->toPlainText());
    QObject::connect(riche, &QTextEdit::textChanged, riche, [riche, ecrire] { ecrire(riche->toPlainText()); });
  } else if (auto* liste = qobject_cast<QComboBox*>(boite)) {
    boite->setProperty(kRelie, true);
    ecrire(liste->currentText());
    QObject::connect(liste, &QComboBox::currentTextChanged, liste, ecrire);
  }
}

void Relier(QWidget* ecran, EtatAffiche& etat) {
  if (!ecran) return;
  // Only a change of owner empties the state; the same screen calling again keeps its values.
  if (etat.Proprietaire() != ecran) {
    etat.Vider();
    etat.DefinirProprietaire(ecran);
    etat.DefinirCharge(true);
    // The state may belong to another screen by then. ecran is compared, not dereferenced.
    QObject::connect(ecran, &QObject::destroyed, [&etat, ecran] {
      if (etat.Proprietaire() == ecran) etat.Vider();
    });
  }
  for (QWidget* enfant : ecran->findChildren<QWidget*>()) Ajouter(enfant, etat);
}

void Delier(const QWidget* ecran) {
  if (!ecran) return;
  ContexteEcrans& contexte = ContexteEcrans::Instance();
  // A state left out of this list would keep its text until its screen is destroyed.
  for (EtatAffiche* etat : {static_cast<EtatAffiche*>(&contexte.societe), static_cast<EtatAffiche*>(&contexte.action),
                            static_cast<EtatAffiche*>(&contexte.finance), static_cast<EtatAffiche*>(&contexte.campagne),
                            static_cast<EtatAffiche*>(&contexte.modele)})
    if (etat->Proprietaire() == ecran) etat->Vider();
}

}  // namespace MiroirBoites
