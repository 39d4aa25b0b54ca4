#include "mail/FormEnvoiMail.h"

#include "companies/NomsSocietes.h"
#include "core/BoitesEcrans.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "mail/NomsMail.h"
#include "mail/PiecesAEnvoyer.h"
#include "platform/Twips.h"

#include <QDir>
#include <QListWidget>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

FormEnvoiMail::FormEnvoiMail(QWidget* parent) : QWidget(parent), m_pieces(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("Nouveau message"));
  auto* disposition = new QFormLayout(this);
  const std::pair<const char*, const char*> boites[] = {
      {"Emetteur", "De"}, {"Destinataire", "A"}, {"Nom", "Nom"}, {"Sujet", "Objet"}, {"NumSoc", nullptr}, {"NumContact", nullptr}};
  for (const auto& [nom, libelle] : boites) {
    auto* boite = new QLineEdit(this);
    boite->setObjectName(QString::fromLatin1(nom));
    if (libelle) {
      disposition->addRow(QString::fromUtf8(libelle), boite);
    } else {
      // The company and the contact of the message: the card's when the
      // composer loads, until an opener writes its own.
      boite->setText(QStringLiteral("-1"));
      boite->hide();
    }
  }
  if (const QWidget* carte = Fenetres::Instance(QString::fromLatin1(NomsSocietes::FormProspect::Nom))) {
    BoitesEcrans::Ecrire(this, NomsMail::FormEnvoiMail::NumSoc, BoitesEcrans::Lire(carte, NomsSocietes::FormProspect::Num));
    BoitesEcrans::Ecrire(this, NomsMail::FormEnvoiMail::NumContact,
                         BoitesEcrans::Lire(carte, NomsSocietes::FormProspect::NumContact));
  }
  m_pieces->setObjectName(QStringLiteral("File1"));
  disposition->addRow(QStringLiteral("Pièces jointes"), m_pieces);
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

void FormEnvoiMail::pjToSend() {
  const QString dossier = Chemins::DossierPiecesMail();
  PiecesAEnvoyer::Deplacer(Chemins::DossierPiecesAEnvoyer(), dossier);
  m_pieces->clear();
  m_pieces->addItems(QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name));
}
