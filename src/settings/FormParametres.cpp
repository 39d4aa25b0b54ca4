#include "settings/FormParametres.h"

#include "core/OutilsFenetres.h"
#include "core/Fenetres.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "platform/Twips.h"
#include "settings/NomsParametres.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

FormParametres::FormParametres(QWidget* parent) : QWidget(parent), m_libelle(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Paramètres"));
  m_libelle->setObjectName(QStringLiteral("LibellePage"));
  QFont police = m_libelle->font();
  police.setPointSizeF(12);
  police.setBold(true);
  m_libelle->setFont(police);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(m_libelle);
  // The mail account page.
  m_pageEmails = new QWidget(this);
  m_pageEmails->setObjectName(QStringLiteral("PageEmails"));
  auto* colonne = new QVBoxLayout(m_pageEmails);
  colonne->setContentsMargins(0, 0, 0, 0);
  auto* compte = new QFormLayout;
  const std::pair<const char*, const char*> boites[] = {{"SMTP", "Serveur SMTP"},
                                                        {"PorSMTP", "Port"},
                                                        {"CDOAuth", "Authentification"},
                                                        {"CodeUtilisateurOut", "Utilisateur"},
                                                        {"MotDePasseOut", "Mot de passe"}};
  for (const auto& [nom, libelle] : boites) {
    auto* boite = new QLineEdit(m_pageEmails);
    boite->setObjectName(QString::fromLatin1(nom));
    if (qstrcmp(nom, "MotDePasseOut") == 0) boite->setEchoMode(QLineEdit::Password);
    compte->addRow(QString::fromUtf8(libelle), boite);
    m_boitesParametres << boite;
  }
  for (const char* nom : {"CDOAuth", "MotDePasseOut", "CodeUtilisateurOut", "SMTP", "PorSMTP"})
    m_boitesCompte << m_pageEmails->findChild<QLineEdit*>(QString::fromLatin1(nom));
  m_ssl = new QCheckBox(QStringLiteral("Connexion sécurisée (SSL)"), m_pageEmails);
  m_ssl->setObjectName(QStringLiteral("UseSSL"));
  compte->addRow(m_ssl);
  colonne->addLayout(compte);
  m_journal = new QPlainTextEdit(m_pageEmails);
  m_journal->setObjectName(QStringLiteral("Text1"));
  m_journal->setReadOnly(true);
  m_journal->hide();
  colonne->addWidget(m_journal, 1);
  m_pageEmails->hide();
  disposition->addWidget(m_pageEmails, 3);
  // The firm's identity page: the boxes the printing of a document asks
  // the user to fill, with the settings' values.
  m_pageIdentite = new QWidget(this);
  m_pageIdentite->setObjectName(QStringLiteral("PageIdentite"));
  auto* identite = new QFormLayout(m_pageIdentite);
  const std::pair<const char*, const char*> champsIdentite[] = {{NomsParametres::FormParametres::RaisonSociale, "Raison sociale"},
                                                                {NomsParametres::FormParametres::Adresse1, "Adresse"},
                                                                {NomsParametres::FormParametres::Siret, "Siret"}};
  for (const auto& [nom, libelle] : champsIdentite) {
    auto* boite = new QLineEdit(m_pageIdentite);
    boite->setObjectName(QString::fromLatin1(nom));
    identite->addRow(QString::fromUtf8(libelle), boite);
    m_boitesParametres << boite;
  }
  m_pageIdentite->hide();
  disposition->addWidget(m_pageIdentite, 3);
  disposition->addStretch(1);
  // The e-mail box of the identity page, which other screens give the focus
  // to; the pages are not built yet.
  auto* monEmail = new QLineEdit(this);
  monEmail->setObjectName(NomsParametres::FormParametres::MonEmail);
  monEmail->hide();
  // Likewise the SMS gateway's address of the telephony page.
  auto* emailSMS = new QLineEdit(this);
  emailSMS->setObjectName(NomsParametres::FormParametres::EmailSMS);
  emailSMS->hide();
  resize(Twips::VersPixels(9000), Twips::VersPixels(7000));
  Fenetres::CentrerSurPrincipaleALOuverture(this);
  RelireParametres();
  // A save elsewhere (the SMTP check, the POP3 probe, the user's address
  // asked for at a send) changes what the boxes show.
  connect(&Notificateur::Instance(), &Notificateur::ParametresModifies, this, &FormParametres::RelireParametres);
}

void FormParametres::RelireParametres() {
  for (QLineEdit* boite : m_boitesParametres) boite->setText(Principale::Texte(boite->objectName()));
  m_ssl->setChecked(Principale::Coche(m_ssl->objectName()) == 1);
}

bool FormParametres::JournalVisible() const { return !m_journal->isHidden(); }

void FormParametres::ViderJournal() { m_journal->setPlainText(QString()); }

void FormParametres::AjouterAuJournal(const QString& texte) {
  if (JournalVisible()) m_journal->setPlainText(m_journal->toPlainText() + texte + QStringLiteral("\r\n"));
}

void FormParametres::RemplacerJournal(const QString& texte) {
  if (JournalVisible()) m_journal->setPlainText(texte + QStringLiteral("\r\n"));
}

void FormParametres::CopierCompte() {
  for (const QLineEdit* boite : m_boitesCompte) {
    if (ChampParametre* cible = Principale::Champ(boite->objectName())) cible->texte = boite->text();
  }
  if (ChampParametre* cible = Principale::Champ(m_ssl->objectName())) cible->coche = int(m_ssl->isChecked());
}

QString FormParametres::LibellePage(int page) {
  switch (page) {
    case 0:
      return QStringLiteral("Identité société");
    case 1:
      return QStringLiteral("Identité personnelle");
    case 3:
      return QStringLiteral("Champs personnalisables");
    case 7:
      return QStringLiteral("Actions programmées");
    case 9:
      return QStringLiteral("Paramètres e-mails");
    case 11:
      return QStringLiteral("A propos");
    case 13:
      return QStringLiteral("Agendas externes");
    case 14:
      return QStringLiteral("Système");
    case 15:
      return QStringLiteral("Liens Internet");
    case 16:
      return QStringLiteral("Utilisateurs");
    case 20:
      return QStringLiteral("Synchronisation");
    case 5:
      return QStringLiteral("Téléphonie");
    case 8:
      return QStringLiteral("Base de données");
    case 10:
      return QStringLiteral("Analyse des e-mails");
    default:
      return QString();
  }
}

void FormParametres::AfficherParam(int page) {
  m_page = page;
  m_libelle->setText(LibellePage(page));
  m_pageEmails->setVisible(page == 9);
  m_pageIdentite->setVisible(page == 0);
  show();
}

void FormParametres::DonnerFocus(const QString& boite) {
  m_focusDonnes << boite;
  if (auto* controle = findChild<QWidget*>(boite)) controle->setFocus();
}

void EnregistrerFenetresParametres() {
  Fenetres::Enregistrer(NomsParametres::FormParametres::Nom, [] { return new FormParametres; });
}
