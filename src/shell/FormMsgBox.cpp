#include "shell/FormMsgBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

struct Bouton {
  const char* libelle;
  int reponse;
  QMessageBox::ButtonRole role;
};

QList<Bouton> BoutonsDuStyle(int style) {
  switch (style) {
    case 0: return {{"Ok", Reponse::Ok, QMessageBox::AcceptRole}};
    case 1: return {{"OK", Reponse::Ok, QMessageBox::AcceptRole}, {"Cancel", Reponse::Annuler, QMessageBox::RejectRole}};
    case 2: return {{"Cancel", Reponse::Annuler, QMessageBox::RejectRole}};
    case 3:
      return {{"Oui", Reponse::Oui, QMessageBox::YesRole},
              {"Non", Reponse::Non, QMessageBox::NoRole},
              {"Annuler", Reponse::Annuler, QMessageBox::RejectRole}};
    case 4: return {{"Oui", Reponse::Oui, QMessageBox::YesRole}, {"Non", Reponse::Non, QMessageBox::NoRole}};
    case 6: return {{"Oui", Reponse::Oui, QMessageBox::YesRole}};
    case 7: return {{"Non", Reponse::Non, QMessageBox::NoRole}};
    default: return {{"Ok", Reponse::Aucune, QMessageBox::AcceptRole}, {"Annuler", Reponse::Aucune, QMessageBox::RejectRole}};
  }
}

}  // namespace

int RepondeurFormMsgBox::Repondre(const QString& texte, int style) {
  QMessageBox boite;
  boite.setWindowTitle(QStringLiteral("CRM Brennix"));
  QString affiche = texte;
  affiche.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  boite.setText(affiche);
  boite.setIcon(texte.contains(u'?') ? QMessageBox::Question
                                     : (texte.contains(u'!') ? QMessageBox::Warning : QMessageBox::NoIcon));
  QHash<QAbstractButton*, int> reponses;
  for (const Bouton& b : BoutonsDuStyle(style)) {
    QPushButton* bouton = boite.addButton(QString::fromUtf8(b.libelle), b.role);
    reponses.insert(bouton, b.reponse);
  }
  boite.exec();
  return reponses.value(boite.clickedButton(), Reponse::Aucune);
}
