// Page 4 of the settings dialog: the mail account, its two tests, the
// tunnel's configuration and the assistant panel Frame1.

#include "settings/FormParametres.h"

#include "core/ContexteEcrans.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "mail/ConfigStunnel.h"
#include "mail/ModEmails.h"
#include "mail/ReglagesEnvoi.h"
#include "mail/ReleveurPop3.h"
#include "platform/DialoguesFichier.h"
#include "platform/Twips.h"
#include "settings/AssistantMessagerie.h"
#include "settings/ChampsParametres.h"
#include "settings/CompteMessagerie.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// QLabel emits no click signal of its own, so filtre receives the label's events through an event
// filter and has to recognise the click there. The object name is set before anything else so that
// the label can be told apart from the page's other links.
QLabel* LienPage(const QString& nom, const QString& texte, QWidget* parent, QObject* filtre) {
  auto* lien = new QLabel(texte, parent);
  lien->setObjectName(nom);
  lien->setCursor(Qt::PointingHandCursor);
  lien->setStyleSheet(QStringLiteral("QLabel { color: #0000C0; text-decoration: underline; }"));
  lien->installEventFilter(filtre);
  FormParametres::RendreAtteignable(lien);
  return lien;
}

// Both warnings take the same text. Their visibility is not decided here: AvertirSansSsl shows or
// hides each one from its own box.
QLabel* Avertissement(QWidget* parent, const QString& nom) {
  auto* texte = new QLabel(CompteMessagerie::kAvertissementClair, parent);
  texte->setObjectName(nom);
  texte->setStyleSheet(QStringLiteral("color: #A00000;"));
  return texte;
}

}  // namespace

// Builds the whole page once and returns a widget without a parent, so the caller takes ownership
// of it. BoiteChamp must have made a field before it can be looked up in m_boites, which is why
// the connections to UseSSL stand at the end. The boxes created directly with new are reached
// through their own members or object names instead.
QWidget* FormParametres::ConstruirePage4() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  auto* titre = new QLabel(
      QStringLiteral("Paramètres de compte POP3 et SMTP pour l'envoi ou l'analyse des emails entrants"), cadre);
  QFont police = titre->font();
  police.setBold(true);
  titre->setFont(police);
  colonne->addWidget(titre);
  auto* ligne = new QHBoxLayout;
  colonne->addLayout(ligne);
  auto* gauche = new QVBoxLayout;
  auto* droite = new QVBoxLayout;
  ligne->addLayout(gauche, 1);
  ligne->addLayout(droite, 1);
  // The name must be one that ChampsParametres knows, because the result of Chercher is
  // dereferenced at once.
  auto libelle = [](const char* nom) {
    return QString::fromUtf8(ChampsParametres::Chercher(QString::fromLatin1(nom))->libelle);
  };

  auto* entrants = new QGroupBox(QStringLiteral("E-mails entrants"), cadre);
  auto* f1 = new QFormLayout(entrants);
  f1->addRow(libelle("POP3"), BoiteChamp("POP3", entrants));
  auto* portPop = new QHBoxLayout;
  portPop->addWidget(BoiteChamp("PorPOP", entrants));
  // This box is created by hand and kept in m_pop3SSL, while its SMTP counterpart UseSSL comes
  // from BoiteChamp and is read through m_boites.
  m_pop3SSL = new QCheckBox(QStringLiteral("SSL"), entrants);
  m_pop3SSL->setObjectName(QStringLiteral("Pop3SSL"));
  portPop->addWidget(m_pop3SSL);
  f1->addRow(libelle("PorPOP"), portPop);
  m_sansSslPop = Avertissement(entrants, QStringLiteral("SansSslPop"));
  f1->addRow(GarderLaPlace(m_sansSslPop));
  f1->addRow(libelle("CodeUtilisateur"), BoiteChamp("CodeUtilisateur", entrants));
  f1->addRow(libelle("MotDePasse"), BoiteChamp("MotDePasse", entrants));
  gauche->addWidget(entrants);

  auto* sortants = new QGroupBox(QStringLiteral("E-mails sortants"), cadre);
  auto* f2 = new QFormLayout(sortants);
  f2->addRow(libelle("SMTP"), BoiteChamp("SMTP", sortants));
  auto* portSmtp = new QHBoxLayout;
  portSmtp->addWidget(BoiteChamp("PorSMTP", sortants));
  portSmtp->addWidget(BoiteChamp("UseSSL", sortants));
  f2->addRow(libelle("PorSMTP"), portSmtp);
  m_sansSslSmtp = Avertissement(sortants, QStringLiteral("SansSslSmtp"));
  f2->addRow(GarderLaPlace(m_sansSslSmtp));
  f2->addRow(new QLabel(QStringLiteral("Si différents de l'identification E-mails entrants"), sortants));
  f2->addRow(libelle("CodeUtilisateurOut"), BoiteChamp("CodeUtilisateurOut", sortants));
  f2->addRow(libelle("MotDePasseOut"), BoiteChamp("MotDePasseOut", sortants));
  f2->addRow(BoiteChamp("IdentSMTP", sortants));
  // The authentication switch has no caption: kept, not shown.
  BoiteChamp("CDOAuth", sortants)->hide();
  gauche->addWidget(sortants);

  auto* expediteur = new QGroupBox(QStringLiteral("Email d'expéditeur"), cadre);
  auto* f3 = new QFormLayout(expediteur);
  // Each triple gives the object name of the box, its caption, and the m_boites key of the box
  // that receives a copy of its text.
  for (const auto& [nom, texte, miroir] :
       {std::tuple{"EmailExpediteurPerso", "Email personnel", "MonEmail"},
        std::tuple{"EmailExpediteurSoc", "Email société si différent du perso.", "EmailSociete"}}) {
    auto* boite = new QLineEdit(expediteur);
    boite->setObjectName(QString::fromLatin1(nom));
    f3->addRow(QString::fromUtf8(texte), boite);
    // The lambda keeps its own QString copy of the key, since it runs long after this loop has
    // ended.
    const QString cible = QString::fromLatin1(miroir);
    // Every change goes to the mirrored box of the identity pages.
    connect(boite, &QLineEdit::textChanged, this, [this, cible](const QString& valeur) {
      // The target is looked up at each change rather than at connection time, so it need not
      // exist while this page is being built. A missing box gives null and the change is simply
      // not copied. Equal text leaves the target and its modified flag alone.
      if (auto* autre = qobject_cast<QLineEdit*>(m_boites.value(cible)); autre && autre->text() != valeur) {
        autre->setText(valeur);
        // QLineEdit::setText resets the modified flag, so the flag has to be raised after it. In
        // the reverse order the copied address would look untouched.
        autre->setModified(true);
      }
    });
  }
  droite->addWidget(expediteur);

  auto* autres = new QGroupBox(QStringLiteral("Autres paramètres de messagerie"), cadre);
  auto* f4 = new QFormLayout(autres);
  auto* autorites = new QHBoxLayout;
  QWidget* boiteAutorites = BoiteChamp("AutoritesMail", autres);
  // A path: wide enough to read its end.
  boiteAutorites->setMinimumWidth(Twips::VersPixels(3000));
  autorites->addWidget(boiteAutorites, 1);
  autorites->addWidget(LienPage(QStringLiteral("ChoisirAutoritesMail"), QStringLiteral("Choisir..."), autres, this));
  f4->addRow(libelle("AutoritesMail"), autorites);
  f4->addRow(LienPage(QStringLiteral("Image12"), QStringLiteral("Configuration du tunnel (stunnel)"), autres, this));
  droite->addWidget(autres);

  // The two links are kept together because tester_Click disables both during a reading test and
  // FinTestPop3 enables both again.
  m_liensTest = {LienPage(QStringLiteral("tester"), QStringLiteral("Tester les paramètre de lecture"), cadre, this),
                 LienPage(QStringLiteral("testerEnvoi"), QStringLiteral("Tester les paramètres d'envoi"), cadre, this)};
  for (QLabel* lien : m_liensTest) droite->addWidget(lien);
  droite->addWidget(LienPage(QStringLiteral("Label5_38"), QStringLiteral("Tout effacer"), cadre, this));

  // The panel is built hidden. OuvrirPageCompte shows it when the POP3 box is empty, and
  // Label5_38_Click shows it after clearing the account.
  m_assistant = new QGroupBox(QStringLiteral("Paramètrage du compte de messagerie"), cadre);
  m_assistant->setObjectName(QStringLiteral("Frame1"));
  auto* f5 = new QFormLayout(m_assistant);
  m_precEmail = new QLineEdit(m_assistant);
  m_precEmail->setObjectName(QStringLiteral("PrecEmail"));
  m_precPass = new QLineEdit(m_assistant);
  m_precPass->setObjectName(QStringLiteral("PrecPass"));
  m_precPass->setEchoMode(QLineEdit::Password);
  f5->addRow(QStringLiteral("Votre e-mail"), m_precEmail);
  f5->addRow(QStringLiteral("Votre mot de passe"), m_precPass);
  f5->addRow(LienPage(QStringLiteral("TestEmail4"), QStringLiteral("Suivant"), m_assistant, this));
  f5->addRow(new QLabel(QStringLiteral("Cette opération peut prendre une minute"), m_assistant));
  m_assistant->hide();
  droite->addWidget(m_assistant);
  droite->addStretch(1);

  m_journal = new QPlainTextEdit(cadre);
  m_journal->setObjectName(QStringLiteral("Text1"));
  m_journal->setReadOnly(true);
  // Mouse events on a scroll area arrive at its viewport, so a filter on m_journal itself would
  // miss the click that closes the log.
  m_journal->viewport()->installEventFilter(this);
  m_journal->hide();
  colonne->addWidget(m_journal, 1);

  // The servers, ports and TLS boxes reach the holders only through an
  // apply that accepted them: closing the dialog drops what was typed.
  connect(m_pop3SSL, &QCheckBox::clicked, this, &FormParametres::Pop3SSL_Click);
  connect(static_cast<QCheckBox*>(m_boites.value(QStringLiteral("UseSSL"))), &QCheckBox::clicked, this,
          &FormParametres::UseSSL_Click);
  // The toggled signal also fires when code changes the box, while clicked fires for the user
  // alone. The warnings therefore follow every change of state, but a port is rewritten only when
  // the user clicks.
  connect(m_pop3SSL, &QCheckBox::toggled, this, &FormParametres::AvertirSansSsl);
  connect(static_cast<QCheckBox*>(m_boites.value(QStringLiteral("UseSSL"))), &QCheckBox::toggled, this,
          &FormParametres::AvertirSansSsl);
  return cadre;
}

// Each warning is visible exactly while its own box is unticked, and the two are independent of
// each other.
void FormParametres::AvertirSansSsl() {
  m_sansSslPop->setVisible(!m_pop3SSL->isChecked());
  m_sansSslSmtp->setVisible(!static_cast<QCheckBox*>(m_boites.value(QStringLiteral("UseSSL")))->isChecked());
}

void FormParametres::OuvrirPageCompte() {
  // An empty POP3 box is taken as an account not yet set up. The assistant then opens with the
  // address of the identity page already filled in.
  if (static_cast<QLineEdit*>(m_boites.value(QStringLiteral("POP3")))->text().isEmpty()) {
    m_precEmail->setText(static_cast<QLineEdit*>(m_boites.value(QStringLiteral("MonEmail")))->text());
    m_assistant->show();
  }
  auto* port = static_cast<QLineEdit*>(m_boites.value(QStringLiteral("PorSMTP")));
  // The SMTP port is read again from the stored settings, so a value typed in the box and not
  // applied is replaced here.
  port->setText(Principale::Texte(QStringLiteral("PorSMTP")));
  // Setting a box to the state it already has emits no toggled signal, so the warnings are brought
  // up to date by hand.
  AvertirSansSsl();
}

// The TLS rules act on the port boxes only; the apply takes them over.
void FormParametres::Pop3SSL_Click() {
  auto* port = static_cast<QLineEdit*>(m_boites.value(QStringLiteral("PorPOP")));
  // The clicked signal comes after the box has changed, so isChecked gives the new state. PortPop3
  // also receives the current port, and whatever it returns goes back into the box.
  port->setText(CompteMessagerie::PortPop3(m_pop3SSL->isChecked(), port->text()));
}

// Same path as Pop3SSL_Click, for the outgoing port: the new state and the present text go in, and
// the answer replaces the text.
void FormParametres::UseSSL_Click() {
  const bool tls = static_cast<QCheckBox*>(m_boites.value(QStringLiteral("UseSSL")))->isChecked();
  auto* port = static_cast<QLineEdit*>(m_boites.value(QStringLiteral("PorSMTP")));
  port->setText(CompteMessagerie::PortSmtp(tls, port->text()));
}

// The typed path wins, without its outer spaces. A blank box falls back on the path in the
// reception settings, which AppliquerAutoritesMail puts there.
QString FormParametres::AutoritesSaisies() const {
  const QString fichier = static_cast<QLineEdit*>(m_boites.value(QStringLiteral("AutoritesMail")))->text().trimmed();
  return fichier.isEmpty() ? ReglagesReception::Courants().fichierAutorites : fichier;
}

namespace {

// The conversion and the digit test complete each other. "-5" converts but fails on its sign, an
// empty text passes the digit test but does not convert, and "65536" passes both but is out of
// range.
bool PortValable(const QString& texte) {
  bool nombre = false;
  const int port = texte.toInt(&nombre);
  const bool chiffres = std::all_of(texte.begin(), texte.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  return nombre && chiffres && port >= 1 && port <= 65535;
}

}  // namespace

// Returns the first reason to refuse the typed account, or an empty string when it is acceptable.
// The order is the incoming port, the outgoing port, then the certificate file. It reads the boxes
// and changes nothing.
QString FormParametres::RefusCompte() const {
  auto texte = [this](const char* nom) {
    return static_cast<QLineEdit*>(m_boites.value(QString::fromLatin1(nom)))->text().trimmed();
  };
  const struct {
    const char* serveur;
    const char* port;
    const char* boite;
  } ports[] = {{"POP3", "PorPOP", "Port des e-mails entrants (POP3)"},
               {"SMTP", "PorSMTP", "Port des e-mails sortants (SMTP)"}};
  for (const auto& p : ports) {
    const QString port = texte(p.port);
    // A blank port passes only when its server is blank too, meaning that side is not used. With a
    // server filled in, a blank port gets the message below. A port of "abc" is refused even
    // without a server.
    if ((port.isEmpty() && texte(p.serveur).isEmpty()) || PortValable(port)) continue;
    if (port.isEmpty())
      return QStringLiteral("%1 : la case est vide. Indiquez un nombre entre 1 et 65535.").arg(QString::fromUtf8(p.boite));
    return QStringLiteral("%1 : « %2 » n'est pas un port valable. Indiquez un nombre entre 1 et 65535.")
        .arg(QString::fromUtf8(p.boite), port);
  }
  const QString autorites = texte("AutoritesMail");
  // A blank box is accepted here without checking the fallback path that AutoritesSaisies would
  // use.
  if (!autorites.isEmpty()) {
    QFile fichier(autorites);
    // The isFile test refuses a folder and the opening proves that the file can be read. Its
    // content is not examined. The QFile closes itself when it leaves the block.
    if (!QFileInfo(autorites).isFile() || !fichier.open(QIODevice::ReadOnly))
      return QStringLiteral("Certificat de l'autorité des serveurs : le fichier « %1 » est introuvable ou illisible. "
                            "Indiquez un fichier existant ou videz la case.")
          .arg(QDir::toNativeSeparators(autorites));
  }
  return QString();
}

// Collects the account from the boxes, prepares the log and starts the test. The results arrive
// later through the signals of m_testPop3, and FinTestPop3 gives the links back.
void FormParametres::tester_Click() {
  // A click during a running test is dropped, so the log of that test is not restarted midway.
  if (m_testPop3 && m_testPop3->EnCours()) return;
  // The test tries the account as typed, trimmed; nothing of it reaches the
  // settings before an apply.
  auto texte = [this](const char* nom) {
    return static_cast<QLineEdit*>(m_boites.value(QString::fromLatin1(nom)))->text().trimmed();
  };
  CompteMessagerie::CompteSaisi compte;
  compte.serveur = texte("POP3");
  compte.port = texte("PorPOP");
  compte.utilisateur = texte("CodeUtilisateur");
  compte.motDePasse = texte("MotDePasse");
  compte.tls = m_pop3SSL->isChecked();
  compte.fichierAutorites = AutoritesSaisies();
  // Only the server is required here. The other values go to the test as typed, and the log is
  // left as it was when the server is missing.
  if (compte.serveur.isEmpty()) {
    AfficherMessage(CompteMessagerie::kParametresManquants, 0);
    return;
  }
  m_journal->show();
  m_journal->setPlainText(CompteMessagerie::EnTeteTest());
  // The test object is created at the first click and kept as a child of the dialog. Connecting
  // again at each run would write every added text several times.
  if (!m_testPop3) {
    m_testPop3 = new CompteMessagerie::TestPop3(this);
    connect(m_testPop3, &CompteMessagerie::TestPop3::Remplacer, this,
            [this](const QString& texte) { m_journal->setPlainText(texte); });
    connect(m_testPop3, &CompteMessagerie::TestPop3::Ajouter, this, [this](const QString& texte) {
      // The whole text is rewritten because appendPlainText would start a new paragraph, whereas
      // an added piece may continue the last line.
      m_journal->setPlainText(m_journal->toPlainText() + texte);
    });
    connect(m_testPop3, &CompteMessagerie::TestPop3::Fin, this, &FormParametres::FinTestPop3);
  }
  setCursor(Qt::WaitCursor);
  // The links go off before the start, so an end signalled during Demarrer is not undone
  // afterwards.
  for (QLabel* lien : m_liensTest) lien->setEnabled(false);
  // A refused start is closed here by hand, otherwise the wait cursor and the disabled links could
  // remain.
  if (!m_testPop3->Demarrer(compte)) FinTestPop3();
}

// Undoes what tester_Click set up. It may run twice for one test without harm, since it only
// restores fixed states.
void FormParametres::FinTestPop3() {
  unsetCursor();
  for (QLabel* lien : m_liensTest) lien->setEnabled(true);
}

// Sends a message from the address of the identity page to that same address. Unlike tester_Click,
// it passes no server, port or password from the boxes to the call.
void FormParametres::testerEnvoi_Click() {
  m_journal->show();
  m_journal->setPlainText(CompteMessagerie::EnTeteEnvoi());
  const QString adresse = static_cast<QLineEdit*>(m_boites.value(QStringLiteral("MonEmail")))->text();
  // This object lives until the method returns, so it must be created before the send in order to
  // cover it.
  Fenetres::Sablier sablier(*this);
  EnvoyerEmail(adresse, adresse, QString(), QString(), QStringLiteral("Email de test BX"),
               QStringLiteral("Contenu email test BX"), QStringLiteral("<html>Contenu email test BX</html>"), QString());
}

void FormParametres::Text1_Click() { m_journal->hide(); }

void FormParametres::Image12_Click() {
  const QString fichier = ConfigStunnel::Fichier(Principale::CheminInitial);
  // Nothing happens when the initial path is empty or the configuration file does not exist.
  if (!Principale::CheminInitial.isEmpty() && QFileInfo::exists(fichier)) LanceurCourant().OuvrirAvecBureau(fichier);
}

void FormParametres::AutoritesMail_Click() {
  const QString fichier = DialoguesFichier::OuvrirFichier(this, QStringLiteral("Certificat de l'autorité"), QString(),
                                                          QStringLiteral("Certificats PEM (*.pem *.crt)"));
  // An empty result leaves the present path in the box.
  if (fichier.isEmpty()) return;
  auto* boite = static_cast<QLineEdit*>(m_boites.value(QStringLiteral("AutoritesMail")));
  boite->setText(fichier);
  // Raised after setText, which resets the flag.
  boite->setModified(true);
}

// Gives the sending and the reception settings the same path. It reads the stored value and not
// the box, so it must run after the new value has been stored.
void FormParametres::AppliquerAutoritesMail() {
  const QString fichier = Principale::Texte(QStringLiteral("AutoritesMail"));
  ReglagesEnvoi::Courants().fichierAutorites = fichier;
  ReglagesReception::Courants().fichierAutorites = fichier;
}

void FormParametres::TestEmail4_Click() {
  AssistantMessagerie::Lancer(*this);
}
