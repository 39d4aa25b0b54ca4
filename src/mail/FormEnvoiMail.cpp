#include "mail/FormEnvoiMail.h"

#include "platform/Twips.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

FormEnvoiMail::FormEnvoiMail(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Nouveau message"));
  auto* disposition = new QFormLayout(this);
  const std::pair<const char*, const char*> boites[] = {
      {"Emetteur", "De"}, {"Destinataire", "A"}, {"Nom", "Nom"}, {"Sujet", "Objet"}, {"NumSoc", nullptr}};
  for (const auto& [nom, libelle] : boites) {
    auto* boite = new QLineEdit(this);
    boite->setObjectName(QString::fromLatin1(nom));
    if (libelle)
      disposition->addRow(QString::fromUtf8(libelle), boite);
    else
      boite->hide();
  }
  // The message's editor: the page it shows is named by its property url.
  auto* editeur = new QWidget(this);
  editeur->setObjectName(QStringLiteral("HTMLED"));
  editeur->hide();
  auto* note = new QLabel(QStringLiteral("L'envoi des e-mails arrive avec une prochaine version de Brennix."), this);
  note->setAlignment(Qt::AlignCenter);
  disposition->addRow(note);
  resize(Twips::VersPixels(9000), Twips::VersPixels(6000));
}

void FormEnvoiMail::AfficherRepondre() { ++m_preparations; }
