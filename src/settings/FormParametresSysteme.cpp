// Page 14 of the settings dialog, "Système": its three options and the
// operations on the whole database (OperationsSysteme); also the update
// link of page 11 and "Tout effacer" of page 4.

#include "settings/FormParametres.h"

#include "automation/ModMaintenance.h"
#include "automation/NomsAutomation.h"
#include "core/Fenetres.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "settings/OperationsSysteme.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kToutEffacer = QStringLiteral(
    "Confirmez-vous la réinitialisation de tous les paramètres de messagerie ? (A faire uniquement pour indiquer une "
    "autre adresse, sur un autre FAI par exemple)");

QLabel* EnteteSysteme(const QString& texte, QWidget* parent) {
  auto* titre = new QLabel(texte, parent);
  QFont police = titre->font();
  police.setBold(true);
  titre->setFont(police);
  return titre;
}

// The left margin sets the note in under the option it explains, and the wrapping keeps a long
// note from widening the page.
QLabel* NoteSysteme(const QString& texte, QWidget* parent) {
  auto* note = new QLabel(texte, parent);
  note->setWordWrap(true);
  note->setStyleSheet(QStringLiteral("color: #505050;"));
  note->setContentsMargins(24, 0, 0, 0);
  return note;
}

}  // namespace

// Makes a label that acts as a link for pages 14 and 19. The dialog itself is installed as the
// event filter, since a QLabel has no click signal, and the object name identifies the link.
QLabel* FormParametres::LienSysteme(const char* nom, const QString& texte, QWidget* parent) {
  auto* lien = new QLabel(texte, parent);
  lien->setObjectName(QString::fromLatin1(nom));
  lien->setCursor(Qt::PointingHandCursor);
  lien->setStyleSheet(QStringLiteral("QLabel { color: #0000C0; text-decoration: underline; }"));
  lien->installEventFilter(this);
  RendreAtteignable(lien);
  return lien;
}

// Lays out the three options, then one link for each operation. The page is returned without a
// parent, so the caller takes ownership of it.
QWidget* FormParametres::ConstruirePage14() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  colonne->addWidget(EnteteSysteme(QStringLiteral("Options systèmes"), cadre));
  colonne->addWidget(BoiteChamp("ControleMAJ", cadre));
  colonne->addWidget(BoiteChamp("ModeRapide", cadre));
  colonne->addWidget(NoteSysteme(QStringLiteral("En cas de duplication de la base ou en cas d'accès réseau lent."), cadre));
  colonne->addWidget(NoteSysteme(
      QStringLiteral("Les traitements \"lourds\" sont désactivés : Tâches récurrentes, évènements collectifs."), cadre));
  colonne->addWidget(BoiteChamp("NePasExecuterProcessus", cadre));
  colonne->addSpacing(12);
  colonne->addWidget(EnteteSysteme(QStringLiteral("Opérations de maintenance"), cadre));
  colonne->addWidget(LienSysteme("Label10", QStringLiteral("Purger toutes les données de la base"), cadre));
  // This caption and the next are UTF-16 constants from NomsAutomation, which also holds the
  // questions their handlers ask.
  colonne->addWidget(LienSysteme("Label14", QString::fromUtf16(NomsAutomation::Maintenance::LienOperations), cadre));
  colonne->addWidget(LienSysteme("Label12", QString::fromUtf16(NomsAutomation::Maintenance::LienDoublons), cadre));
  colonne->addWidget(LienSysteme("Compacter", QStringLiteral("Compacter (optimiser) la base de données"), cadre));
  colonne->addWidget(LienSysteme("Label5_50", QStringLiteral("Effectuer une sauvegarde"), cadre));
  colonne->addWidget(LienSysteme("Label20", QStringLiteral("Ouvrir l'emplacement de la base"), cadre));
  colonne->addStretch(1);
  return cadre;
}

void FormParametres::Label10_Click() {
  // When Purger returns false the box is left as it is. Otherwise it is unticked by setChecked,
  // which does not emit clicked, so ModeSynchro_Click does not run. CaseChamp may return null,
  // hence the test.
  if (!OperationsSysteme::Purger()) return;
  // The synchronised mode is off: its box too, as if loaded again.
  if (QCheckBox* synchro = CaseChamp("ModeSynchro")) synchro->setChecked(false);
}

void FormParametres::Label14_Click() {
  // Any answer other than 1 leaves before the maintenance starts.
  if (AfficherMessage(QString::fromUtf16(NomsAutomation::Maintenance::QuestionOperations), 1) != 1) return;
  setCursor(Qt::WaitCursor);
  // An empty text means there is nothing to report. The cursor is restored before the message
  // appears, so the user does not answer it under a wait cursor.
  const QString echec = LancerMaintenance();
  unsetCursor();
  // A run that stopped, or whose backup failed, says so.
  if (!echec.isEmpty()) AfficherMessage(echec, 0);
}

void FormParametres::Label12_Click() {
  if (AfficherMessage(QString::fromUtf16(NomsAutomation::Maintenance::QuestionDoublons), 1) != 1) return;
  setCursor(Qt::WaitCursor);
  // Unlike the text from LancerMaintenance, this report is shown after every run, whatever it
  // contains.
  const QString bilan = SupprimerDoublons(true);
  unsetCursor();
  AfficherMessage(bilan, 0);
}

// The compaction window shows itself when loaded; it starts the compaction
// from its own buttons.
void FormParametres::Compacter_Click() { Fenetres::Charger(QString::fromLatin1(NomsAutomation::FormCompacter::Nom)); }

void FormParametres::Label5_50_Click() {
  setCursor(Qt::WaitCursor);
  OperationsSysteme::EffectuerSauvegarde();
  unsetCursor();
}

void FormParametres::Label20_Click() { LanceurCourant().OuvrirAvecBureau(Principale::Chemin); }

void FormParametres::Label13_Click() { OperationsSysteme::MettreAJour(); }

// Empties the account boxes and reopens the assistant. Only widgets change here, nothing is
// written to the settings.
void FormParametres::Label5_38_Click() {
  if (AfficherMessage(kToutEffacer, 1) != 1) return;
  // Six boxes are emptied. The ports, the TLS boxes and the certificate path keep their values.
  for (const char* nom : {"POP3", "SMTP", "CodeUtilisateur", "MotDePasse", "CodeUtilisateurOut", "MotDePasseOut"}) {
    auto* boite = static_cast<QLineEdit*>(m_boites.value(QString::fromLatin1(nom)));
    boite->clear();
    // The flag is set explicitly so that each box counts as modified, even one that was already
    // empty.
    boite->setModified(true);
  }
  // Prepares the assistant as OuvrirPageCompte does for an empty POP3 box: the identity address
  // first, then the panel.
  m_precEmail->setText(static_cast<QLineEdit*>(m_boites.value(QStringLiteral("MonEmail")))->text());
  m_assistant->show();
}
