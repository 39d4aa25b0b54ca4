/*
 * Runs a modal question and returns the answer as a string. Saisir builds a FormSaisie on the
 * stack with the main window as parent, blocks in exec() until the box is closed, and reads the
 * text before the box is destroyed. The constructor builds the whole box, so it needs no later
 * set-up call.
 */
#include "shell/FormSaisie.h"

#include "core/Fenetres.h"
#include "core/Traduction.h"
#include "platform/Twips.h"
#include "shell/NomsShell.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormSaisie::FormSaisie(const QString& invite, const QString& titre, const QString& defaut, QWidget* parent)
    : QDialog(parent), m_texte(new QLineEdit(this)) {
  // A given title is translated; the application name is used as it stands.
  setWindowTitle(titre.isEmpty() ? QApplication::applicationName() : Traduire(titre));
  auto* libelle = new QLabel(Traduire(invite), this);
  libelle->setObjectName(QStringLiteral("Invite"));
  libelle->setWordWrap(true);
  m_texte->setObjectName(QStringLiteral("Texte"));
  m_texte->setText(defaut);
  // With the suggestion selected, the first key typed replaces it.
  m_texte->selectAll();
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  boutons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(libelle);
  disposition->addWidget(m_texte);
  disposition->addWidget(boutons);
  setMinimumWidth(Twips::VersPixels(5400));
}

QString FormSaisie::Texte() const { return m_texte->text(); }

QString RepondeurFormSaisie::Saisir(const QString& invite, const QString& titre, const QString& defaut) {
  FormSaisie boite(invite, titre, defaut, Fenetres::Instance(NomsShell::Principale::Nom));
  // Escape or closing the box counts as a refusal too. The answer is then empty, as it also is
  // after OK on an empty text box, so an emptiness test does not tell the two apart.
  return boite.exec() == QDialog::Accepted ? boite.Texte() : QString();
}
