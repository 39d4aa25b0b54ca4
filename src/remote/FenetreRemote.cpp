/*
 * Builds the window by hand at fixed places and joins it to the poll loop, the server and the
 * relay. The timer fires TickRelais, whose end, like the changes signalled by the state, the loop
 * and the server, leads to Rafraichir, which copies FormRemote::Instance() into the controls.
 * Buttons and links act the other way: they call the server or change that state. The constructor
 * makes the objects before the controls, and Charger must follow it to start the server and give
 * the relay its address. Hiding goes through a notice whose Ok calls Reduire, and closing ends in
 * closeEvent.
 */
#include "remote/FenetreRemote.h"

#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "platform/DialoguesFichier.h"
#include "platform/Twips.h"
#include "remote/BoucleInterrogation.h"
#include "remote/BoutonDNL.h"
#include "remote/FormReduire.h"
#include "remote/FormRemote.h"
#include "remote/ModFonctionnel.h"
#include "remote/RelaisHttp.h"
#include "remote/ServeurRemote.h"
#include "remote/TickRelais.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

namespace remote {

namespace {

const QColor kFond(0xE0, 0xEA, 0xFF);
const QColor kClignotement(0xFF, 0xDD, 0xDD);
constexpr int kLargeur = 533;

QLabel* Etiquette(QWidget* parent, const QString& texte, const QRect& place, int taille = 8, bool gras = false,
                  const QString& couleur = QStringLiteral("#24345C")) {
  auto* label = new QLabel(texte, parent);
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(taille);
  police.setBold(gras);
  label->setFont(police);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(couleur));
  label->setGeometry(place);
  label->setWordWrap(true);
  return label;
}

// A label that acts as a link: underlined, blue, a hand over it.
QLabel* Lien(QWidget* parent, const QString& texte, const QRect& place) {
  QLabel* lien = Etiquette(parent, texte, place, 8, false, QStringLiteral("#0000C0"));
  QFont police = lien->font();
  police.setUnderline(true);
  lien->setFont(police);
  lien->setCursor(Qt::PointingHandCursor);
  return lien;
}

}  // namespace

// The loop comes first because the server and the tick both take a reference to it, and the tick
// needs the relay too. The members are destroyed in the reverse order of their declaration, so the
// tick and the server go before the loop and the relay they use. Construire connects a button to
// m_serveur and Rafraichir reads the server and the loop, hence their place at the end.
FenetreRemote::FenetreRemote(std::unique_ptr<RelaisWeb> relais, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_minuterie(new QTimer(this)) {
  FormRemote& etat = FormRemote::Instance();
  m_boucle = std::make_unique<BoucleInterrogation>(etat, [this](int intervalle) {
    // The loop sets its own pace through this function: zero or less stops the polling, and any
    // other interval restarts the timer from now with that many milliseconds.
    if (intervalle <= 0) return m_minuterie->stop();
    m_minuterie->start(intervalle);
  });
  m_serveur = std::make_unique<ServeurRemote>(etat, *m_boucle);
  m_relais = std::move(relais);
  if (!m_relais) {
    // The address is read when the window loads; the relay follows it.
    m_relais = std::make_unique<RelaisHttp>(QString());
  }
  m_tick = std::make_unique<TickRelais>(etat, *m_boucle, *m_relais);
  connect(m_minuterie, &QTimer::timeout, m_tick.get(), &TickRelais::Tick);
  connect(m_boucle.get(), &BoucleInterrogation::IndicateurModifie, this, &FenetreRemote::Rafraichir);
  connect(m_serveur.get(), &ServeurRemote::ServiceModifie, this, &FenetreRemote::Rafraichir);
  connect(m_tick.get(), &TickRelais::TickFini, this, &FenetreRemote::Rafraichir);
  connect(&etat, &FormRemote::CheminModifie, this, &FenetreRemote::Rafraichir);
  connect(&etat, &FormRemote::JournalModifie, this, &FenetreRemote::Rafraichir);
  Construire();
  Rafraichir();
}

// Quitter runs here while the loop and the relay still exist, as members are destroyed after this
// body. Fermer and closeEvent call it too, so one way out can call it three times, and it has to
// bear that.
FenetreRemote::~FenetreRemote() { m_serveur->Quitter(); }

// Everything is laid out at once, the history included: its title starts at y = 392, just under
// the compact height of 391, so the window's edge hides it. The last field ends at 514 + 22 = 536,
// within the 548 of the tall form. A control added between these heights shows only with the
// history.
void FenetreRemote::Construire() {
  setWindowTitle(QStringLiteral("CRM Brennix Web Access"));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kFond);
  setPalette(palette);
  setAutoFillBackground(true);
  setFixedSize(kLargeur, kHauteurCompacte);

  Etiquette(this, QStringLiteral("CRM Brennix Web Access"), QRect(16, 10, 400, 22), 13, true);
  Etiquette(this, QStringLiteral("Serveur d'acces distant Brennix"), QRect(16, 32, 400, 18), 9);
  Etiquette(this, QStringLiteral("Base de données partagée"), QRect(16, 62, 300, 16), 8, true);
  m_base = Lien(this, QString(), QRect(16, 80, 400, 32));
  // A QLabel has no click signal: each link hands its events to eventFilter, which acts on the
  // release of the mouse.
  m_base->installEventFilter(this);

  const auto bouton = [this](const QString& libelle, const QRect& place, const QString& bulle = QString()) {
    auto* b = new BoutonDNL(this);
    b->DefinirLibelle(libelle);
    b->setGeometry(place);
    b->setToolTip(bulle);
    // Kept so that Bouton can find it by its caption; the window, as parent, owns it.
    m_boutons << b;
    return b;
  };
  connect(bouton(QStringLiteral("Parcourir"), QRect(430, 84, 86, 20), QStringLiteral("Choisir la base de données à partager")),
          &BoutonDNL::Click, this, &FenetreRemote::Parcourir);

  Etiquette(this, QStringLiteral("Adresse URL d'accès à vos données"), QRect(16, 122, 300, 16), 8, true);
  m_url = Lien(this, QString(), QRect(16, 140, 500, 18));
  m_url->installEventFilter(this);
  Etiquette(this, QStringLiteral("adresse du site pivot"), QRect(16, 160, 160, 14), 7, false, QStringLiteral("#808080"));
  Etiquette(this, QStringLiteral("Votre identifiant"), QRect(200, 160, 140, 14), 7, false, QStringLiteral("#808080"));
  Etiquette(this, QStringLiteral("Utilisateur"), QRect(380, 160, 120, 14), 7, false, QStringLiteral("#808080"));
  Etiquette(this, QStringLiteral("Cette adresse n'est pas modifiable"), QRect(16, 176, 300, 14), 7, false,
            QStringLiteral("#808080"));
  QLabel* nouvelId = Lien(this, QStringLiteral("Générer nouvel ID"), QRect(330, 176, 100, 14));
  // The links without a member of their own are told apart by this name in eventFilter, so both
  // places must change together.
  nouvelId->setObjectName(QStringLiteral("LienNouvelId"));
  nouvelId->installEventFilter(this);
  QLabel* choisir = Lien(this, QStringLiteral("Choisir pour envoi"), QRect(430, 176, 100, 14));
  choisir->setObjectName(QStringLiteral("LienChoisir"));
  choisir->installEventFilter(this);
  Etiquette(this,
            QStringLiteral("Cette URL vous est personnelle. Vous pouvez l'envoyer par Email aux personnes que vous "
                           "autorisez à accéder aux données"),
            QRect(16, 196, 500, 30));
  connect(bouton(QStringLiteral("Envoyer URL"), QRect(16, 232, 100, 20), QStringLiteral("Envoyer l'URL par Email")),
          &BoutonDNL::Click, this, [this] {
            // When no invitation could be sent, the list of users opens and blinks to ask for a
            // choice.
            if (!m_serveur->EnvoyerInvitation()) {
              ChoisirPourEnvoi();
              Clignoter();
            }
          });
  connect(bouton(QStringLiteral("Copier URL"), QRect(124, 232, 100, 20), QStringLiteral("Envoyer l'URL par Email")),
          &BoutonDNL::Click, this, [this] {
            QGuiApplication::clipboard()->clear();
            QGuiApplication::clipboard()->setText(FormRemote::Instance().URL);
            AfficherMessage(m_serveur->MessageCopie());
          });
  connect(bouton(QStringLiteral("Tester"), QRect(232, 232, 100, 20), QStringLiteral("Envoyer l'URL par Email")),
          &BoutonDNL::Click, this, [this] {
            m_serveur->Tester();
            m_serveur->EnregistrerParamWeb();
          });

  Etiquette(this, QStringLiteral("Etat actuel du serveur"), QRect(16, 272, 160, 16), 8, true);
  m_indicateur = new QLabel(this);
  m_indicateur->setGeometry(180, 272, 14, 14);
  m_etat = Etiquette(this, QString(), QRect(202, 272, 120, 16), 8, true);
  m_demarrer = bouton(QStringLiteral("Démarrer"), QRect(16, 300, 100, 20));
  connect(m_demarrer, &BoutonDNL::Click, m_serveur.get(), &ServeurRemote::BasculerService);
  connect(bouton(QStringLiteral("Masquer"), QRect(124, 300, 100, 20)), &BoutonDNL::Click, this, &FenetreRemote::Masquer);
  connect(bouton(QStringLiteral("Fermer"), QRect(232, 300, 100, 20)), &BoutonDNL::Click, this, &FenetreRemote::Fermer);
  QLabel* observer = Lien(this, QStringLiteral("Observation des connexions"), QRect(16, 350, 200, 16));
  observer->setObjectName(QStringLiteral("LienObservation"));
  observer->installEventFilter(this);

  Etiquette(this, QStringLiteral("Historique du trafic - Requêtes"), QRect(16, 392, 300, 16), 8, true);
  m_log = new QListWidget(this);
  m_log->setObjectName(QStringLiteral("Log"));
  // One line each: the list finds any line without measuring the others.
  m_log->setUniformItemSizes(true);
  m_log->setGeometry(16, 410, 330, 100);
  m_resultat = new QLineEdit(this);
  m_resultat->setObjectName(QStringLiteral("Resultat"));
  m_resultat->setReadOnly(true);
  m_resultat->setGeometry(16, 514, 330, 22);
  Etiquette(this,
            QStringLiteral("Lancement en ligne de commande : \nTelvane.exe /s /h\n/s : Start, démarrage immédiat\n/h : "
                           "Hidden, masqué"),
            QRect(360, 410, 160, 80), 7);

  // The list lies over the controls around it and stays hidden until ChoisirPourEnvoi raises it.
  m_listeUtil = new QListWidget(this);
  m_listeUtil->setGeometry(330, 192, 190, 120);
  m_listeUtil->hide();
  m_listeUtil->installEventFilter(this);
  connect(m_listeUtil, &QListWidget::itemClicked, this, [this](QListWidgetItem* element) {
    // Only the row is passed on. It stands for the same place in ListeUtil because
    // ChoisirPourEnvoi fills the view from that list in its order; sorting or filtering the view
    // would choose another user.
    m_serveur->ChoisirUtilisateur(m_listeUtil->row(element));
    m_listeUtil->hide();
    Rafraichir();
  });
  // Centred at the compact height, so the history later extends the window downwards. On a free
  // area of 1920 x 1040 the centres are (959, 519) and (266, 195), which puts the corner at (693,
  // 324).
  if (const QScreen* ecran = screen()) move(ecran->availableGeometry().center() - rect().center());
}

BoutonDNL* FenetreRemote::Bouton(const QString& libelle) const {
  // Compares the present captions: the start button answers to "Démarrer" or to "Arrêter"
  // according to the state of the service. The first match wins, and an unknown caption gives
  // nullptr.
  for (BoutonDNL* bouton : m_boutons) {
    if (bouton->Libelle() == libelle) return bouton;
  }
  return nullptr;
}

bool FenetreRemote::Charger(const QString& ligneDeCommande) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool continuer = m_serveur->Demarrer(ligneDeCommande);
  QApplication::restoreOverrideCursor();
  // Done after Demarrer, since the constructor gave the relay an empty address. A relay of another
  // type passed by the caller fails the cast and is left as it is.
  if (auto* http = dynamic_cast<RelaisHttp*>(m_relais.get())) http->DefinirAdresse(FormRemote::Instance().AdresseRelais);
  Rafraichir();
  // The option is looked for anywhere in the line and in lower case: "/s /h" hides the window,
  // "/H" does not.
  if (continuer && ligneDeCommande.contains(QLatin1String("/h"))) Masquer();
  return continuer;
}

void FenetreRemote::Rafraichir() {
  const FormRemote& etat = FormRemote::Instance();
  // Each request refreshes the window: what did not change is not set again
  // (a style sheet set is parsed anew, a caption lays the button out again).
  const auto poser = [](auto* controle, const QString& texte) {
    if (controle->text() != texte) controle->setText(texte);
  };
  poser(m_base, etat.BaseDeDonnees());
  poser(m_url, etat.URL);
  const bool enService = m_serveur->EnService();
  poser(m_etat, enService ? kEtatMarche : kEtatArret);
  const QString styleEtat = enService ? QStringLiteral("color: #00C000;") : QStringLiteral("color: #808080;");
  if (m_etat->styleSheet() != styleEtat) m_etat->setStyleSheet(styleEtat);
  const QString libelle = enService ? QStringLiteral("Arrêter") : QStringLiteral("Démarrer");
  if (m_demarrer->text() != libelle) m_demarrer->DefinirLibelle(libelle);
  const QString styleIndicateur = QStringLiteral("background: %1; border: 1px solid #808080; border-radius: 7px;")
                                      .arg(m_boucle->Indicateur().name());
  if (m_indicateur->styleSheet() != styleIndicateur) m_indicateur->setStyleSheet(styleIndicateur);
  // The traffic list only grows or is emptied: its new lines are appended
  // to the view, which keeps the last kLignesVues of them (the list of the
  // state keeps its 20000).
  if (m_lignesVues > etat.Log.size()) {
    // Fewer lines than already shown means the list was emptied. AjouterAuJournal signals right
    // after it clears the list, so the drop is seen here before new lines can make up the count.
    m_log->clear();
    m_lignesVues = 0;
  }
  if (m_lignesVues < etat.Log.size()) {
    // With nothing shown yet and 250 lines in the state, the copy starts at 150. With 120 seen and
    // 121 present it starts at 120, adds one line, and the loop below drops the oldest of the
    // view; takeItem hands the item over, hence the delete.
    for (qsizetype i = std::max(m_lignesVues, etat.Log.size() - kLignesVues); i < etat.Log.size(); ++i)
      m_log->addItem(etat.Log.at(i));
    while (m_log->count() > kLignesVues) delete m_log->takeItem(0);
    // Counts the lines of the state, not those of the view, which stop at kLignesVues.
    m_lignesVues = etat.Log.size();
    // Brings the fifth line from the end to the top, as far as the list can scroll: item 95 of
    // 100.
    if (m_log->count() > 5) m_log->scrollToItem(m_log->item(m_log->count() - 5), QAbstractItemView::PositionAtTop);
  }
  poser(m_resultat, etat.Resultat.left(FormRemote::kLongueurLigneJournal));
}

void FenetreRemote::BasculerHistorique() {
  // The height itself is the only record of which form is shown.
  setFixedHeight(height() == kHauteurHistorique ? kHauteurCompacte : kHauteurHistorique);
}

void FenetreRemote::ChoisirPourEnvoi() {
  FormRemote& etat = FormRemote::Instance();
  // Users already loaded are used again; only an empty list is filled.
  if (etat.ListeUtil.isEmpty()) ChargerUtilisateurs();
  m_listeUtil->clear();
  m_listeUtil->addItems(etat.ListeUtil);
  m_listeUtil->show();
  m_listeUtil->raise();
  // Needed for the list to close by itself: eventFilter hides it when it loses the focus.
  m_listeUtil->setFocus();
}

void FenetreRemote::Clignoter() {
  // Twice: 500 ms in the blink colour, 500 ms white.
  const auto colorer = [this](const QColor& couleur) {
    QPalette palette = m_listeUtil->palette();
    palette.setColor(QPalette::Base, couleur);
    m_listeUtil->setPalette(palette);
  };
  colorer(kClignotement);
  // Each timer holds its own copy of colorer, which outlives this call. With the window as
  // context, a shot still pending when the window is destroyed is dropped.
  QTimer::singleShot(500, this, [colorer] { colorer(Qt::white); });
  QTimer::singleShot(1000, this, [colorer] { colorer(kClignotement); });
  QTimer::singleShot(1500, this, [colorer] { colorer(Qt::white); });
}

void FenetreRemote::Parcourir() {
  QFileDialog dialogue(this, QStringLiteral("Sélection de la base à accéder"), FormRemote::Instance().Chemin());
  dialogue.setOption(QFileDialog::DontUseNativeDialog);
  dialogue.setFileMode(QFileDialog::ExistingFile);
  dialogue.setNameFilter(QStringLiteral("Fichier de données (brennix.dat)"));
  // The file is "Brennix.dat": matched without regard to case.
  dialogue.setFilter(dialogue.filter() & ~QDir::CaseSensitive);
  DialoguesFichier::Franciser(dialogue);
  if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return;
  // Only the folder is kept: DefinirChemin adds the file name again and its signal refreshes the
  // window. The settings are saved after it, so that they hold the new folder.
  FormRemote::Instance().DefinirChemin(QFileInfo(dialogue.selectedFiles().first()).absolutePath());
  m_serveur->EnregistrerParamWeb();
}

void FenetreRemote::Masquer() {
  m_serveur->EnregistrerParamWeb();
  hide();
  if (!m_avis) {
    // Made without a parent, so it stays visible while this window is hidden. It deletes itself
    // when closed, and the connection to destroyed clears the pointer so that the next Masquer
    // makes a new one.
    m_avis = new FormReduire;
    m_avis->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_avis, &FormReduire::Ok, this, &FenetreRemote::Reduire);
    connect(m_avis, &QObject::destroyed, this, [this] { m_avis = nullptr; });
  }
  m_avis->show();
  m_avis->raise();
  m_avis->activateWindow();
}

void FenetreRemote::Reduire() {
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    if (!m_icone) {
      m_icone = new QSystemTrayIcon(windowIcon().isNull() ? QApplication::windowIcon() : windowIcon(), this);
      m_icone->setToolTip(QStringLiteral("Serveur Web Access CRM Brennix"));
      connect(m_icone, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason raison) {
        // Other reasons, such as the context menu or the middle button, leave the window hidden.
        if (raison != QSystemTrayIcon::Trigger && raison != QSystemTrayIcon::DoubleClick) return;
        showNormal();
        raise();
        activateWindow();
      });
    }
    m_icone->show();
    hide();
  } else {
    // Without a notification area the server stays reachable in the task bar.
    showMinimized();
  }
  // This often runs from the notice's own Ok signal. Qt deletes a widget closed this way later,
  // from the event loop, so the signal can finish first.
  if (m_avis) m_avis->close();
}

void FenetreRemote::Fermer() {
  // Any answer but Ok leaves the server running and the window open.
  if (AfficherMessage(kQuestionFermer, 1) != Reponse::Ok) return;
  if (m_icone) m_icone->hide();
  m_serveur->Quitter();
  m_serveur->EnregistrerParamWeb();
  close();
}

void FenetreRemote::closeEvent(QCloseEvent* evenement) {
  // The title bar's button comes here without passing through Fermer, so the server is stopped
  // here as well. The notice has no parent to close it and would otherwise stay on the screen.
  m_serveur->Quitter();
  if (m_avis) m_avis->close();
  evenement->accept();
  Q_EMIT Fermee();
}

bool FenetreRemote::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::FocusOut && objet == m_listeUtil) {
    // The event still goes on to the list, as false is returned.
    m_listeUtil->hide();
    return false;
  }
  if (evenement->type() != QEvent::MouseButtonRelease) return QWidget::eventFilter(objet, evenement);
  if (objet == m_base) {
    LanceurCourant().OuvrirAvecBureau(FormRemote::Instance().Chemin());
  } else if (objet == m_url) {
    m_serveur->Tester();
  } else if (objet->objectName() == u"LienNouvelId") {
    if (AfficherMessage(kQuestionNouvelId, 1) == Reponse::Ok) m_serveur->NouvelIdentifiant();
  } else if (objet->objectName() == u"LienChoisir") {
    ChoisirPourEnvoi();
  } else if (objet->objectName() == u"LienObservation") {
    BasculerHistorique();
  }
  // A new identifier may change URL, which has no signal of its own among those the window listens
  // to; this shows it at once.
  Rafraichir();
  return false;
}

}  // namespace remote
