/*
 * Builds the window for one text message and takes it from recipient to send. The opener passes a
 * contact number, and the change signal of a hidden field loads the company and the mobile from it
 * or closes the window with a message. Editing the text refreshes the counter; picking a template
 * replaces the text. The send hands company, mobile and text to EnvoiSMS and closes the window
 * only when that call returns true. Cancel, failure, success and the title bar end in Fermer,
 * which unloads the window once.
 */
#include "mail/FormEnvoiSMS.h"

#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "mail/EnvoiSMS.h"
#include "mail/ModEmails.h"
#include "mail/LibelleCliquable.h"
#include "mail/NomsMail.h"
#include "platform/Twips.h"
#include "settings/NomsParametres.h"
#include "shell/NomsShell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {


// The send settings link.
class Lien : public LibelleCliquable {
 public:
  Lien(const QString& texte, std::function<void()> clic, QWidget* parent) : LibelleCliquable(texte, std::move(clic), parent) {
    setStyleSheet(QStringLiteral("color: rgb(51, 85, 170); text-decoration: underline;"));
  }
};


}  // namespace

FormEnvoiSMS::FormEnvoiSMS(QWidget* parent)
    : QWidget(parent),
      m_numContact(new QLineEdit(this)),
      m_numSoc(new QLineEdit(this)),
      m_text1(new QPlainTextEdit(this)),
      m_modeles(new QListWidget(this)),
      m_compteur(new QLabel(this)) {
  setObjectName(NomsMail::FormEnvoiSMS::Nom);
  setWindowTitle(QStringLiteral("Envoi SMS"));
  m_numContact->setObjectName(NomsMail::FormEnvoiSMS::NumContact);
  m_numContact->hide();
  m_numSoc->setObjectName(QStringLiteral("NumSoc"));
  m_numSoc->hide();
  m_text1->setObjectName(QStringLiteral("Text1"));
  m_modeles->setObjectName(QStringLiteral("ListeModeles"));
  m_compteur->setObjectName(QStringLiteral("Label1"));

  auto* titreModeles = new QLabel(QStringLiteral("Modèles de SMS"), this);
  titreModeles->setObjectName(QStringLiteral("Label2"));
  auto* parametres = new Lien(QStringLiteral("Paramètres d'envoi"), [this] { Label7_Click(); }, this);
  parametres->setObjectName(QStringLiteral("Label7"));
  auto* annuler = new QPushButton(QStringLiteral("Annuler"), this);
  annuler->setObjectName(QStringLiteral("BoutonDNL1"));
  auto* envoyer = new QPushButton(QStringLiteral("Envoyer"), this);
  envoyer->setObjectName(QStringLiteral("BoutonDNL2"));

  auto* gauche = new QVBoxLayout;
  gauche->addWidget(titreModeles);
  gauche->addWidget(m_modeles);
  auto* droite = new QVBoxLayout;
  droite->addWidget(m_text1, 1);
  droite->addWidget(m_compteur);
  auto* milieu = new QHBoxLayout;
  milieu->addLayout(gauche, 2);
  milieu->addLayout(droite, 3);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(parametres);
  boutons->addStretch();
  boutons->addWidget(annuler);
  boutons->addWidget(envoyer);
  auto* disposition = new QVBoxLayout(this);
  disposition->addLayout(milieu, 1);
  disposition->addLayout(boutons);
  resize(Twips::VersPixels(7500), Twips::VersPixels(4200));
  TraduireForm(this);

  // Connected after the fields are built and translated, so nothing done above runs a handler.
  connect(m_numContact, &QLineEdit::textChanged, this, &FormEnvoiSMS::NumContact_Change);
  connect(m_text1, &QPlainTextEdit::textChanged, this, &FormEnvoiSMS::Text1_Change);
  connect(m_modeles, &QListWidget::itemClicked, this, &FormEnvoiSMS::ListeModeles_Click);
  connect(annuler, &QPushButton::clicked, this, &FormEnvoiSMS::BoutonDNL1_Click);
  connect(envoyer, &QPushButton::clicked, this, &FormEnvoiSMS::BoutonDNL2_Click);

  // The offset from the main window is horizontal only: the height on the screen is fixed.
  if (QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom))
    move(principale->x() + Twips::VersPixels(9700), Twips::VersPixels(5000));
  ChargerModelesSMS();
}

void FormEnvoiSMS::ChargerModelesSMS() {
  m_modeles->clear();
  m_modeles->addItems(EnvoiSMS::NomsModeles());
}

void FormEnvoiSMS::NumContact_Change() {
  // The mobile is emptied first, so that a failed lookup cannot leave the one of an earlier
  // contact for the send.
  m_numero.clear();
  const std::optional<EnvoiSMS::Contact> contact = EnvoiSMS::LireContact(m_numContact->text());
  if (!contact) {
    AfficherMessage(QStringLiteral("Problème d'accès à ce contact"));
    Fermer();
    return;
  }
  m_numSoc->setText(contact->numSoc);
  m_numero = contact->numero;
  if (m_numero.isEmpty()) {
    AfficherMessage(QStringLiteral("Ce contact ne possède pas de numéro de téléphone mobile"));
    Fermer();
    return;
  }
  setWindowTitle(EnvoiSMS::Titre(*contact));
}

// Setting the field is enough: textChanged runs NumContact_Change before this returns. The number
// already held emits no signal, so it is not read again.
void FormEnvoiSMS::PrendreContact(const QString& numContact) { m_numContact->setText(numContact); }

void FormEnvoiSMS::Text1_Change() { m_compteur->setText(EnvoiSMS::Compteur(m_text1->toPlainText())); }

void FormEnvoiSMS::ListeModeles_Click() {
  const QListWidgetItem* choix = m_modeles->currentItem();
  if (!choix || choix->text().isEmpty()) return;
  // Replaces what was typed. The change signal brings the counter up to date.
  m_text1->setPlainText(EnvoiSMS::ContenuModele(choix->text(), m_numSoc->text(), m_numContact->text()));
}

void FormEnvoiSMS::Label7_Click() {
  EnvoiSMS::OuvrirParametresSMS();
  Fenetres::Appeler(EnvoiSMS::kParametres, NomsParametres::FormParametres::DonnerFocus,
                    QString::fromLatin1(NomsParametres::FormParametres::EmailSMS));
}

void FormEnvoiSMS::BoutonDNL1_Click() { Fermer(); }

void FormEnvoiSMS::BoutonDNL2_Click() {
  // The wait for the gateway lets the other windows run: a second press
  // sends nothing more, and a window unloaded meanwhile is not touched again
  // (the send itself goes on to its event).
  if (m_envoiEnCours) return;
  m_envoiEnCours = true;
  // The guarded pointer turns null if the window is destroyed during the wait; resetting the flag
  // would then write to freed memory.
  const QPointer<FormEnvoiSMS> vivante(this);
  // The box keeps the message in the CR LF line breaks of the journal.
  const bool fini =
      EnvoiSMS::Envoyer({m_numSoc->text(), m_numero, m_text1->toPlainText().replace(u'\n', QStringLiteral("\r\n"))});
  if (!vivante) return;
  m_envoiEnCours = false;
  // A send the settings refused keeps the text typed.
  if (fini) Fermer();
}

void FormEnvoiSMS::closeEvent(QCloseEvent* evenement) {
  QWidget::closeEvent(evenement);
  // Fermer unloads by name, so a window that is not the registered instance must not call it: it
  // would unload the other one.
  if (Fenetres::Instance(NomsMail::FormEnvoiSMS::Nom) == this) Fermer();
}

// Runs once, however many paths ask for it. The unload waits for the event loop, so that the slot
// or close event that called it, or an opener still inside PrendreContact, finishes on a live
// window. With the window as context, the timer is dropped if the window goes first.
void FormEnvoiSMS::Fermer() {
  if (m_fermeture) return;
  m_fermeture = true;
  QTimer::singleShot(0, this, [] { Fenetres::Decharger(NomsMail::FormEnvoiSMS::Nom); });
}

void EnregistrerFormEnvoiSMS() {
  Fenetres::Enregistrer(NomsMail::FormEnvoiSMS::Nom, [] { return new FormEnvoiSMS; });
}
