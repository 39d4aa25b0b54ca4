#include "shell/FormPopMenu.h"

#include "mail/NomsMail.h"
#include "core/Arbres.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/OutilsFenetres.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "platform/Twips.h"
#include "reporting/ImprimerActions.h"
#include "shell/BandeauMenu.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FondsEcran.h"
#include "shell/ImageBande.h"
#include "shell/NomsShell.h"
#include "shell/OutilsControles.h"
#include "shell/PagesPopMenu.h"
#include "shell/PlacementTwips.h"
#include "shell/ServicesSysteme.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <limits>

namespace {

const QString kPanneau = NomsShell::FormPopMenu::Nom;
const QString kOmbre = NomsShell::FormBlack::Nom;
const QString kFormatDate = QStringLiteral("dd/MM/yyyy");
constexpr int kIntervalleTimer = 250;
constexpr int kIntervalleOuverture = 20;
constexpr int kIntervalleFermeture = 10;
// Past this many ticks without use the panel closes (pages 12 and 13 stay).
constexpr int kTicsAvantFermeture = 30;
// Every this many idle ticks the messages page reads its list again while
// a second instance fetches mail.
constexpr int kTicsRelecture = 20;
constexpr qint16 kSaisie = -15;
// Beyond this distance from the main window's right edge the band has no
// room for another icon.
constexpr int kPlaceIcone = 5000;

FenetrePrincipale* Principal() { return qobject_cast<FenetrePrincipale*>(Fenetres::Instance(NomsShell::Principale::Nom)); }

int Page(const QString& numero) { return static_cast<int>(TraitementChaines::ValeurEnTete(numero)); }

}  // namespace

FormPopMenu::FormPopMenu(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_menuEvt(new QMenu(this)), m_timer1(new QTimer(this)) {
  setWindowTitle(QStringLiteral("Menu"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFont(Controles::Police(QStringLiteral("Arial"), 8.25));
  setMouseTracking(true);
  ConstruirePages();
  m_dateJour->setText(Horloge::Aujourdhui().toString(kFormatDate));

  m_menuEvt->setObjectName(QStringLiteral("MenuEvt"));
  QAction* detail = m_menuEvt->addAction(QStringLiteral("Détail"), this, &FormPopMenu::MenuEvtAff_Click);
  detail->setObjectName(QStringLiteral("MenuEvtAff"));
  m_menuEvt->addAction(QStringLiteral("Société"), this, &FormPopMenu::MenuEvtSoc_Click)->setObjectName(QStringLiteral("MenuEvtSoc"));
  m_menuEvt->addSeparator();
  m_menuEvt->addAction(QStringLiteral("Marquer réalisé"), this, &FormPopMenu::MenuEvtFait_Click)
      ->setObjectName(QStringLiteral("MenuEvtFait"));
  m_menuEvt->addAction(QStringLiteral("Supprimer"), this, &FormPopMenu::MenuEvtSuppr_Click)
      ->setObjectName(QStringLiteral("MenuEvtSuppr"));
  m_menuEvt->setDefaultAction(detail);

  m_timer1->setInterval(kIntervalleTimer);
  connect(m_timer1, &QTimer::timeout, this, &FormPopMenu::Timer1_Timer);
  m_timer1->start();
}

FormPopMenu::~FormPopMenu() = default;

QCheckBox* FormPopMenu::MenuPrincipal(int index) const {
  return index >= 0 && index < NombreCases ? m_menuPrincipal[index] : nullptr;
}

QFrame* FormPopMenu::FrameMenu(int page) const { return page >= 1 && page <= NombrePages ? m_frameMenu[page] : nullptr; }

QLabel* FormPopMenu::Menu(int index) const { return index >= 0 && index < NombreEntrees ? m_menu[index] : nullptr; }

QLabel* FormPopMenu::ImageSel(int page) const { return page >= 1 && page <= 7 ? m_imageSel[page] : nullptr; }

void FormPopMenu::DefinirNumMenu(const QString& numero) {
  m_numMenu = numero;
  NumMenu_Change();
}

void FormPopMenu::NumMenu_Change() {
  const int n = Page(m_numMenu);
  if (n <= 0) return;
  const QRect principale = RectanglePrincipale();
  QFrame* frame = FrameMenu(n);
  if (n > 10) {
    Principale::PrecIndex = QStringLiteral("-1");
    if (n == 13) ChargerMails();
    if (n == 11) ChargerAppels();
    if (n == 12) {
      ChargerActionsJour(m_listeActions);
      if (m_listeActions->topLevelItemCount() < 4) frame->resize(frame->width(), Twips::VersPixels(PagesPopMenu::HauteurActionsCourte));
    }
  }
  // Pages 1 to 10 drop out under the icon that opened them.
  int gauche = Placement::Gauche(this);
  if (n <= 10) {
    FenetrePrincipale* fenetre = Principal();
    const ImageBande* icone = fenetre ? fenetre->Bandeau().IconeMenu(n) : nullptr;
    gauche = icone && icone->isVisible() ? Twips::DepuisPixels(icone->mapToGlobal(QPoint(0, 0)).x()) : principale.x() + 50;
  }
  const QSize tailleFrame = frame ? QSize(Placement::Largeur(frame), Placement::Hauteur(frame))
                                  : QSize(Placement::Largeur(this) + PagesPopMenu::MargeGauche,
                                          Placement::Hauteur(this) + PagesPopMenu::MargeHaut);
  const QRect panneau = PagesPopMenu::Panneau(n, principale, tailleFrame, gauche);
  if (frame) {
    for (QFrame* autre : m_frameMenu) {
      if (autre && autre != frame) autre->hide();
    }
    frame->move(Twips::VersPixels(-PagesPopMenu::MargeGauche), Twips::VersPixels(-PagesPopMenu::MargeHaut));
    frame->show();
    frame->raise();
  }
  setGeometry(Twips::Rectangle(panneau.x(), panneau.y(), panneau.width(), panneau.height()));
  if (n == 9) ChargerRapports();
  if (n == 4) ChargerLiens();
  if (n == 8) ChargerModeles();
  if (n == 10) {
    FenetrePrincipale* fenetre = Principal();
    for (int i = 1; i <= NombreCases; ++i) m_menuPrincipal[i - 1]->setChecked(fenetre && fenetre->Bandeau().IconeAffichee(i));
    if (panneau.x() - principale.x() > principale.width() - kPlaceIcone) {
      for (int i = 1; i < NombreCases; ++i) m_menuPrincipal[i]->setEnabled(m_menuPrincipal[i]->isChecked());
    }
  }
  m_compteurInactivite = 0;
  PlacerOmbre();
  QWidget* ombre = Fenetres::Instance(kOmbre);
  Fenetres::RendreTransparent(this, 1);
  show();
  raise();
  update();
  Fondus::Executer({this, ombre}, Fondus::OuverturePanneau(), kIntervalleOuverture);
}

void FormPopMenu::PlacerOmbre() {
  QWidget* ombre = Fenetres::Charger(kOmbre);
  if (!ombre) return;
  const QRect place = PagesPopMenu::Ombre(QRect(Placement::Gauche(this), Placement::Haut(this), Placement::Largeur(this),
                                                Placement::Hauteur(this)));
  ombre->setGeometry(Twips::Rectangle(place.x(), place.y(), place.width(), place.height()));
  Fenetres::RendreTransparent(ombre, 1);
  ombre->show();
  ombre->raise();
}

void FormPopMenu::Decharger() {
  // The panel goes once the handler that asked for it has returned.
  const QPointer<FormPopMenu> moi(this);
  QMetaObject::invokeMethod(
      qApp,
      [moi] {
        if (moi && Fenetres::Instance(kPanneau) == moi.data()) Fenetres::Decharger(kPanneau);
      },
      Qt::QueuedConnection);
}

void FormPopMenu::closeEvent(QCloseEvent* evenement) {
  if (!m_ferme) {
    m_ferme = true;
    m_timer1->stop();
    if (m_choixModifies) EnregistrerParametres();
    Fondus::FondreEnSortant({this, Fenetres::Instance(kOmbre)}, Fondus::FermeturePanneau(), kIntervalleFermeture);
    Fenetres::Decharger(kOmbre);
  }
  QWidget::closeEvent(evenement);
}

void FormPopMenu::mouseMoveEvent(QMouseEvent* evenement) {
  m_compteurInactivite = 0;
  QWidget::mouseMoveEvent(evenement);
}

bool FormPopMenu::eventFilter(QObject* objet, QEvent* evenement) {
  const QString nom = objet->objectName();
  switch (evenement->type()) {
    case QEvent::MouseMove:
      if (objet->property("index").isValid()) Menu_MouseMove(objet->property("index").toInt());
      // The trees of pages 8 and 9 and the list of page 4 are not watched.
      m_compteurInactivite = 0;
      break;
    case QEvent::MouseButtonPress:
      if (objet == m_listeActions->viewport())
        m_clicDroit = static_cast<QMouseEvent*>(evenement)->button() == Qt::RightButton;
      break;
    case QEvent::MouseButtonRelease: {
      const auto* souris = static_cast<QMouseEvent*>(evenement);
      // The list's own click answers the left button only.
      if (objet == m_listeActions->viewport() && souris->button() == Qt::RightButton) {
        if (QTreeWidgetItem* noeud = m_listeActions->itemAt(souris->position().toPoint())) ListeActions_NodeClick(noeud);
        break;
      }
      if (souris->button() != Qt::LeftButton) break;
      if (objet->property("index").isValid()) {
        Menu_Click(objet->property("index").toInt());
        return true;
      }
      if (nom.startsWith(u"Image1_")) Image1_Click(nom.mid(7).toInt());
      else if (nom.startsWith(u"Image2_")) Image2_Click(nom.mid(7).toInt());
      else if (nom == u"JourPrécédent") JourPrecedent_Click();
      else if (nom == u"JourSuivant") JourSuivant_Click();
      else if (nom == u"Imprimer") Imprimer_Click();
      else if (nom == u"Actualiser") Actualiser_Click();
      break;
    }
    case QEvent::FocusIn:
      if (objet == m_text1 || objet == m_text2 || objet == m_recherche) m_compteurInactivite = kSaisie;
      if (objet == m_listeMails) m_compteurInactivite = -10;
      break;
    case QEvent::KeyPress: {
      const int touche = static_cast<QKeyEvent*>(evenement)->key();
      const bool entree = touche == Qt::Key_Return || touche == Qt::Key_Enter;
      if (objet == m_text2) {
        Text2_KeyDown(entree ? 13 : touche);
        if (entree) return true;
      }
      if (objet == m_text1 && entree) {
        Text1_KeyDown(13);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(objet, evenement);
}

void FormPopMenu::Timer1_Timer() {
  if (m_numMenu == u"-1") hide();
  if (m_compteurInactivite < std::numeric_limits<qint16>::max()) ++m_compteurInactivite;
  const int n = Page(m_numMenu);
  if (n == 13 && m_compteurInactivite > 0 && m_compteurInactivite % kTicsRelecture == 0) {
    const auto& instances = ServicesSysteme::Courants().nombreInstances;
    if (instances && (instances(QStringLiteral("Brennix")) >= 2 || instances(QStringLiteral("Dunlith V5")) >= 2)) DeplierMails();
  }
  if (m_compteurInactivite > kTicsAvantFermeture && n != 12 && n != 13) Decharger();
}

void FormPopMenu::JourPrecedent_Click() {
  const QDate jour = QDate::fromString(m_dateJour->text(), kFormatDate);
  if (jour.isValid()) m_dateJour->setText(jour.addDays(-1).toString(kFormatDate));
  ChargerActionsJour(m_listeActions);
}

void FormPopMenu::JourSuivant_Click() {
  const QDate jour = QDate::fromString(m_dateJour->text(), kFormatDate);
  if (jour.isValid()) m_dateJour->setText(jour.addDays(1).toString(kFormatDate));
  ChargerActionsJour(m_listeActions);
}

void FormPopMenu::Imprimer_Click() { ImprimerActions(1, m_dateJour->text(), QString()); }

void FormPopMenu::Image2_Click(int) { Decharger(); }

void FormPopMenu::Image1_Click(int index) {
  QWidget* messagerie = Fenetres::AuPremierPlan(NomsMail::FormMessagerie::Nom);
  if (messagerie) {
    QWidget* fenetre = Fenetres::Enveloppe(NomsMail::FormMessagerie::Nom);
    fenetre->setWindowState(fenetre->windowState() & ~Qt::WindowMinimized);
    if (auto* arbre = messagerie->findChild<QTreeWidget*>(QStringLiteral("TreeView1")))
      Arbres::DeplierCles(*arbre, index == 0 ? QStringList{QStringLiteral("Dossiers de messagerie"), QStringLiteral("Messages reçus")}
                                             : QStringList{QStringLiteral("Dossiers de téléphonie"), QStringLiteral("Appels reçus")});
  }
  Decharger();
}

QString FormPopMenu::Masque(const std::array<bool, NombreCases>& coches) {
  QString masque;
  for (bool coche : coches) masque += coche ? u'1' : u'0';
  return masque + u'1';
}

void FormPopMenu::MenuPrincipal_MouseUp() {
  m_compteurInactivite = 0;
  std::array<bool, NombreCases> coches{};
  for (int i = 0; i < NombreCases; ++i) coches[i] = m_menuPrincipal[i]->isChecked();
  Principale::Perso.DefinirTexte(QStringLiteral("ChoixMenus"), Masque(coches));
  Fenetres::Appeler(NomsShell::Principale::Nom, NomsShell::Principale::AfficherMenu);
  m_choixModifies = true;
}

void EnregistrerFenetresMenus() {
  Fenetres::Enregistrer(kPanneau, [] { return new FormPopMenu(Fenetres::Instance(NomsShell::Principale::Nom)); });
}
