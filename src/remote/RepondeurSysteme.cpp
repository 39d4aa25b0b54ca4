/*
 * Shows a text in a modal Qt box and returns the caller's answer code for the button pressed. The
 * numeric style picks the row of buttons, each tied to its code, and Repondre maps the clicked
 * button back to that code.
 */
#include "remote/RepondeurSysteme.h"

#include <QMessageBox>
#include <QPushButton>

namespace remote {

namespace {

struct Bouton {
  const char* texte;
  QMessageBox::ButtonRole role;
  int reponse;
};

// A style without a case of its own, 0 or 5 for instance, gets the single OK button.
QList<Bouton> BoutonsDuStyle(int style) {
  switch (style) {
    case 1: return {{"OK", QMessageBox::AcceptRole, Reponse::Ok}, {"Annuler", QMessageBox::RejectRole, Reponse::Annuler}};
    case 2: return {{"Annuler", QMessageBox::RejectRole, Reponse::Annuler}};
    case 3:
      return {{"Oui", QMessageBox::YesRole, Reponse::Oui},
              {"Non", QMessageBox::NoRole, Reponse::Non},
              {"Annuler", QMessageBox::RejectRole, Reponse::Annuler}};
    case 4: return {{"Oui", QMessageBox::YesRole, Reponse::Oui}, {"Non", QMessageBox::NoRole, Reponse::Non}};
    case 6: return {{"Oui", QMessageBox::YesRole, Reponse::Oui}};
    case 7: return {{"Non", QMessageBox::NoRole, Reponse::Non}};
    default: return {{"OK", QMessageBox::AcceptRole, Reponse::Ok}};
  }
}

}  // namespace

int RepondeurSysteme::Repondre(const QString& texte, int style) {
  QMessageBox boite;
  boite.setWindowTitle(m_titre);
  QString affiche = texte;
  affiche.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  boite.setText(affiche);
  boite.setIcon(style == 1 || style == 3 || style == 4 ? QMessageBox::Question : QMessageBox::Information);
  // Keyed by button because clickedButton() gives back a pointer; with no clicked button the
  // lookup falls back to Reponse::Aucune.
  QHash<QAbstractButton*, int> reponses;
  const QList<Bouton> boutons = BoutonsDuStyle(style);
  for (const Bouton& bouton : boutons) {
    QPushButton* b = boite.addButton(QString::fromUtf8(bouton.texte), bouton.role);
    reponses.insert(b, bouton.reponse);
  }
  boite.exec();
  return reponses.value(boite.clickedButton(), Reponse::Aucune);
}

}  // namespace remote
