/*
 * Runs a pasted list of addresses through ListeEmails and reports on the assistant's own widgets.
 * The paste is converted to CR LF, integrated with the typed category while a label shows the
 * running count, and the last address and company number found go back to their boxes. The paste
 * box is emptied at the end.
 */
#include "import/AssistantListeEmails.h"

#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "import/ListeEmails.h"
#include "import/NomsImport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

void IntegrerListeEmails(QWidget& assistant) {
  auto* receptacle = assistant.findChild<QPlainTextEdit*>(NomsImport::FormAssistImportSoc::Receptacle);
  auto* categorie = assistant.findChild<QLineEdit*>(NomsImport::FormAssistImportSoc::Categorie);
  auto* email = assistant.findChild<QLineEdit*>(NomsImport::FormAssistImportSoc::Email);
  auto* numSoc = assistant.findChild<QLineEdit*>(NomsImport::FormAssistImportSoc::NumSoc);
  auto* info = assistant.findChild<QLabel*>(NomsImport::FormAssistImportSoc::Info);
  auto* resultat = assistant.findChild<QLabel*>(NomsImport::FormAssistImportSoc::Resultat);
  // All six widgets are required before anything is touched, so the code below uses them without
  // further tests.
  if (!receptacle || !categorie || !email || !numSoc || !info || !resultat) return;
  if (receptacle->toPlainText().isEmpty()) {
    AfficherMessage(ListeEmails::kReceptacleVide, 0);
    return;
  }
  // The box gives LF line ends; the list is split at CR LF.
  const QString texte = ListeEmails::AvecCRLF(receptacle->toPlainText());
  // Only the display gets the cleaned list; Integrer receives the text as converted above.
  receptacle->setPlainText(ListeEmails::Nettoyer(texte));
  QFile::remove(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")));
  const std::shared_ptr<Base> base = OuvrirBase();
  ListeEmails::Resultat fin;
  if (base) {
    fin = ListeEmails::Integrer(*base, texte, categorie->text(), Principale::Utilisateur(), [info](int compte) {
      info->setText(QStringLiteral("Reprise E-mail : ") + QString::number(compte));
      // The work holds the interface thread, so the label is repainted and pending events are
      // handled here.
      info->repaint();
      QApplication::processEvents();
    });
  } else {
    fin.categorie = categorie->text();
    fin.message = ListeEmails::MessageFinal(0, texte.size() > ListeEmails::kTailleMax);
  }
  categorie->setText(fin.categorie);
  // An empty result leaves the box as it was.
  if (!fin.dernierEmail.isEmpty()) email->setText(fin.dernierEmail);
  if (!fin.dernierNumSoc.isEmpty()) numSoc->setText(fin.dernierNumSoc);
  Q_EMIT Notificateur::Instance().SocieteModifiee(0);
  receptacle->clear();
  resultat->setText(fin.message);
  info->setText(QStringLiteral("Traitement terminé"));
}
