/*
 * Builds the menu window, fades it in over its shadow and turns pointer events on its labels into
 * hovers and clicks. The event filter finds a label's entry index through m_textes; a hover moves
 * the grey bar and loads or unloads the sub-menu, while a click hides the menu, runs the entry and
 * then has both menus unloaded. A new window must go through Charger before use, which the factory
 * in EnregistrerMenusSysteme sees to. RelayerSouris, OuvrirParametres and FermerMenus are free
 * functions because the sub-menu works through them too.
 */
#include "shell/MenuSysteme.h"
#include "automation/NomsAutomation.h"

#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Lanceur.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/OutilsFenetres.h"
#include "companies/NomsSocietes.h"
#include "core/Principale.h"
#include "import/ImportVCard.h"
#include "platform/DialoguesFichier.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"
#include "settings/NomsParametres.h"
#include "shell/MenuSysteme2.h"
#include "shell/NomsShell.h"
#include "shell/OutilsControles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace {

const QString kNom = NomsShell::MenuSysteme::Nom;
const QString kSousMenu = NomsShell::MenuSysteme2::Nom;
const QString kOmbre = NomsShell::FormBlack::Nom;
const QString kPrincipale = NomsShell::Principale::Nom;

// The first two are entry indexes, the last two the window's size in twips.
constexpr int kParametres = 10;
constexpr int kImportVCard = 24;
constexpr int kLargeur = 2295;
constexpr int kHauteur = 3495;

QRect EnPixels(int x, int y, int largeur, int hauteur) { return Twips::Rectangle(x, y, largeur, hauteur); }

// The outer rectangle of the main window on the screen; empty when it is
// not loaded.
QRect CadrePrincipale() {
  const QWidget* principale = Fenetres::Instance(kPrincipale);
  return principale ? principale->frameGeometry() : QRect();
}

// A companion program, beside this one unless tests name another folder.
QString ProgrammeCompagnon(QLatin1StringView nom) {
  const QString dossier = MenuSysteme::s_dossierProgrammes.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                      : MenuSysteme::s_dossierProgrammes;
  return dossier + u'/' + nom;
}

// The program gets no arguments, and a failed start goes to the log without a message box.
void Demarrer(const QString& programme) {
  if (!LanceurCourant().Demarrer({programme, {}}))
    Logs::LogErreur(QStringLiteral("MenuSysteme"), 0, QStringLiteral("démarrage impossible : ") + programme);
}

// The vCard files chosen in the open dialog, from the home folder.
QStringList DialogueVCard() {
  QFileDialog dialogue(QApplication::activeWindow(), QStringLiteral("Sélection d'un fichier à intégrer"),
                       Environnement::Variable(QStringLiteral("HOMEPATH")), QStringLiteral("Carte de visite (*.vcf)"));
  dialogue.setFileMode(QFileDialog::ExistingFiles);
  dialogue.setAcceptMode(QFileDialog::AcceptOpen);
  dialogue.setOption(QFileDialog::ReadOnly, false);
  DialoguesFichier::Franciser(dialogue);
  // Cancelling gives an empty list, which Executer takes as nothing to import.
  if (dialogue.exec() != QDialog::Accepted) return {};
  return dialogue.selectedFiles();
}

}  // namespace

namespace {

// The right an entry asks for (greyed entries only have one).
std::optional<Droit> DroitDeLEntree(int index) {
  // An unknown index and an entry without a right both give nothing, so the caller cannot tell
  // them apart.
  for (const MenuSysteme::Entree& entree : MenuSysteme::Entrees())
    if (entree.index == index) return entree.droit;
  return std::nullopt;
}

}  // namespace

MenuSysteme::ChoixFichiers MenuSysteme::s_choixFichiers;
QString MenuSysteme::s_dossierProgrammes;

const QList<MenuSysteme::Entree>& MenuSysteme::Entrees() {
  // The indexes must match the cases of Executer; their order here has no effect. Entry 24 is not
  // in the table, so Charger never changes its enabled state.
  static const QList<Entree> entrees = {
      {1, u"Base de données", 135, Droit::CreationContacts},  {11, u"Synchroniser", 495, Droit::Administration}, {16, u"Utilisateurs", 870, Droit::Administration},
      {18, u"Processus", 1380, Droit::Administration},     {26, u"SmartPhone", 1860, Droit::ConsultationAutrui},  {kParametres, u"Paramètres", 2220, std::nullopt},
      {14, u"Aide", 2685, std::nullopt},          {19, u"A propos", 3045, std::nullopt},
  };
  return entrees;
}

MenuSysteme::MenuSysteme(QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_imageSel(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Options"));
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  setAutoFillBackground(true);
  Controles::Colorer(this, QPalette::Window, palette().color(QPalette::Base));
  Controles::Colorer(this, QPalette::WindowText, QColor(160, 160, 160));
  // The 2 extra pixels hold the 1-pixel frame on both sides.
  setFixedSize(Twips::VersPixels(kLargeur) + 2, Twips::VersPixels(kHauteur) + 2);

  // No bar shows until the pointer first rests on an entry.
  m_imageSel->setObjectName(QStringLiteral("ImageSel"));
  m_imageSel->setAutoFillBackground(true);
  Controles::Colorer(m_imageSel, QPalette::Window, QColor(225, 225, 225));
  // A top of 3960 twips lies below the window's height of 3495, so the bar is clipped away.
  // Hovering later changes only its y.
  m_imageSel->setGeometry(EnPixels(315, 3960, 1785, 330));

  // Each line falls in a gap between two entries: the first, at 1275, lies between the end of the
  // entry at 870 (870 + 270 = 1140) and the next top, 1380.
  for (int y : {1275, 1725, 2565}) {
    auto* ligne = new QWidget(this);
    ligne->setAutoFillBackground(true);
    Controles::Colorer(ligne, QPalette::Window, QColor(224, 224, 224));
    ligne->setGeometry(Twips::VersPixels(405), Twips::VersPixels(y), Twips::VersPixels(2040 - 405), 1);
  }
  auto* fleche = new QLabel(this);
  fleche->setObjectName(QStringLiteral("Fleche"));
  fleche->setPixmap(Controles::Image(QStringLiteral("FlecheGauche.png")));
  fleche->setGeometry(Twips::VersPixels(150), Twips::VersPixels(2250), 8, 13);
  fleche->setScaledContents(true);

  for (const Entree& entree : Entrees()) {
    QLabel* texte = Controles::NouveauLibelle(this, QStringLiteral("TexteMenu%1").arg(entree.index), Qt::black,
                                              Qt::AlignLeft | Qt::AlignVCenter,
                                              Controles::Police(QStringLiteral("Arial"), 11.25));
    texte->setText(QString::fromUtf16(entree.libelle));
    texte->setGeometry(EnPixels(405, entree.haut, 1800, 270));
    // Without tracking, a label gets move events only while a button is held down.
    texte->setMouseTracking(true);
    texte->setCursor(Qt::PointingHandCursor);
    texte->installEventFilter(this);
    m_textes.insert(entree.index, texte);
  }
  // The vCard import has its place in the entries without a caption of its
  // own: it stays hidden and runs when its entry is clicked.
  auto* vcard = new QLabel(this);
  vcard->setObjectName(QStringLiteral("TexteMenu%1").arg(kImportVCard));
  vcard->hide();
  // The map must hold it, since TexteMenu_Click returns at once for an index it does not find.
  m_textes.insert(kImportVCard, vcard);

  // Thirteen steps, 20 ms apart, take the opacity from 1 to 241; the next one makes the window
  // opaque and stops the timer, about 260 ms after the start.
  m_fondu.setInterval(20);
  connect(&m_fondu, &QTimer::timeout, this, &MenuSysteme::PasDuFondu);
}

// A menu destroyed without a close event still takes its sub-menu with it.
MenuSysteme::~MenuSysteme() { Fenetres::Decharger(kSousMenu); }

// Page 0 asks for the Administration right in the sub-menu's table; page 1 asks for none, so it
// suits everyone else.
int MenuSysteme::PageParametres() { return Habilitation(Droit::Administration) ? 0 : 1; }

void MenuSysteme::Charger() {
  hide();
  const QRect principale = CadrePrincipale();
  // Without a main window the menu keeps its position. The shadow is laid out from x() and y(), so
  // this move has to come first.
  if (principale.isValid())
    move(principale.x() + principale.width() - width() - Twips::VersPixels(150),
         principale.y() + Twips::VersPixels(1540));
  // Rights are read here, once a load; hovers and clicks then look only at the label's enabled
  // state.
  for (const Entree& entree : Entrees()) m_textes.value(entree.index)->setEnabled(!entree.droit || Habilitation(*entree.droit));
  if (QWidget* ombre = Fenetres::Charger(kOmbre)) {
    // The shadow begins 200 twips left of the menu and is 200 wider, so the right edges meet; it
    // shows on the left and for 170 twips below.
    ombre->setGeometry(x() - Twips::VersPixels(200), y(), width() + Twips::VersPixels(200),
                       height() + Twips::VersPixels(170));
    Fenetres::RendreTransparent(ombre, 1);
    Fenetres::AuPremierPlan(kOmbre);
  }
  m_opacite = 1;
  Fenetres::RendreTransparent(this, 1);
  // The steps run on a timer, so that the window is already the loaded
  // menu while it fades in, and the program's events keep running.
  m_fondu.start();
  // The first step runs now rather than after 20 ms: it shows the menu, still almost invisible,
  // and raises it above the shadow.
  PasDuFondu();
}

// Opacity 1, 21 ... 241, the shadow a quarter of it; then opaque, the
// shadow staying at 60.
void MenuSysteme::PasDuFondu() {
  // After 241 comes 261, which would wrap to 5 in a quint8, so the end is tested before the cast.
  if (m_opacite > 255) {
    m_fondu.stop();
    Fenetres::RendreTransparent(this, 255);
    return;
  }
  Fenetres::RendreTransparent(this, static_cast<quint8>(m_opacite));
  // The shadow is looked up again at each step because it can be unloaded during the fade. Its
  // opacity is at least 1: 1 / 4 would round to 0, while 241 / 4 gives 60.
  if (QWidget* ombre = Fenetres::Instance(kOmbre))
    Fenetres::RendreTransparent(ombre, static_cast<quint8>(qMax(1, qRound(m_opacite / 4.0))));
  show();
  raise();
  repaint();
  m_opacite += 20;
}

void MenuSysteme::TexteMenu_MouseMove(int index) {
  QLabel* texte = m_textes.value(index);
  // Over a greyed entry the bar and the sub-menu stay as the last enabled entry left them.
  if (texte == nullptr || !texte->isEnabled()) return;
  // The bar is 330 twips high and the label 270, so starting 50 above leaves 10 below.
  m_imageSel->move(m_imageSel->x(), texte->y() - Twips::VersPixels(50));
  if (index != kParametres) {
    Fenetres::Decharger(kSousMenu);
    return;
  }
  QWidget* sousMenu = Fenetres::Charger(kSousMenu);
  if (sousMenu == nullptr) return;
  const QRect principale = CadrePrincipale();
  // The sub-menu is 2805 twips wide, so its right edge comes 5100 − 2805 = 2295 from the main
  // window's. The menu's left edge is at 2295 + 150 = 2445, so the two overlap by about 150 twips.
  if (principale.isValid())
    sousMenu->move(principale.x() + principale.width() - Twips::VersPixels(5100),
                   principale.y() + Twips::VersPixels(2220 + 1200));
  Fenetres::AuPremierPlan(kSousMenu);
}

void MenuSysteme::TexteMenu_Click(int index) {
  QLabel* texte = m_textes.value(index);
  if (texte == nullptr) return;
  // A greyed entry says why it does nothing; the menu stays open.
  if (!texte->isEnabled()) {
    if (const std::optional<Droit> droit = DroitDeLEntree(index))
      AfficherMessage(QStringLiteral("Vous n'avez pas accès à cette fonctionnalité : elle demande le droit « %1 ».")
                          .arg(LibelleDroit(*droit)),
                      0);
    return;
  }
  // The menu stays on top of other windows, so it is hidden before Executer opens a dialog or a
  // message that it would cover.
  hide();
  Fenetres::Decharger(kOmbre);
  Executer(index);
  FermerMenus({kSousMenu, kNom});
  // Lowering the main window keeps it from covering what the entry has just opened.
  if (QWidget* principale = Fenetres::Instance(kPrincipale)) principale->lower();
}

// The cases are entry indexes, not settings pages: entry 1 opens page 8 and entry 19 page 11. An
// unknown index does nothing.
void MenuSysteme::Executer(int index) {
  switch (index) {
    case 1: OuvrirParametres(8); break;
    case 11: OuvrirParametres(20); break;
    case 16: OuvrirParametres(16); break;
    case 18: Fenetres::AuPremierPlan(NomsAutomation::FormProcessus::Nom); break;
    case 26: {
      const QString telvane = ProgrammeCompagnon(QLatin1StringView("telvane"));
      // A missing or non-executable file is told to the user; a start that fails after this test
      // is only logged.
      if (QFileInfo(telvane).isExecutable()) Demarrer(telvane);
      else AfficherMessage(QStringLiteral("Impossible de lancer Telvane. Exécuter à nouveau le fichier d'installation de Brennix"), 0);
      break;
    }
    case kParametres: OuvrirParametres(PageParametres()); break;
    case 14: {
      const QString aide = ProgrammeCompagnon(QLatin1StringView("aidebx"));
      if (QFileInfo(aide).isExecutable()) Demarrer(aide);
      else AfficherMessage(QStringLiteral("Impossible de lancer l'aide. Exécuter à nouveau le fichier d'installation de Brennix"), 0);
      break;
    }
    case 19: OuvrirParametres(11); break;
    case kImportVCard: {
      const QStringList fichiers = s_choixFichiers ? s_choixFichiers() : DialogueVCard();
      // A cancelled choice also skips the reload of the list, which otherwise runs once after the
      // last file.
      if (fichiers.isEmpty()) break;
      for (const QString& fichier : fichiers) ImporterVCard(fichier);
      Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::InitListe);
      break;
    }
    default: break;
  }
}

// The map is keyed by index, so the label is searched by value. The result is false in every case,
// which leaves the event to the label as well.
bool MenuSysteme::eventFilter(QObject* objet, QEvent* evenement) {
  for (auto it = m_textes.cbegin(); it != m_textes.cend(); ++it) {
    if (it.value() != objet) continue;
    const int index = it.key();
    RelayerSouris(evenement, [&] { TexteMenu_MouseMove(index); }, [&] { TexteMenu_Click(index); });
    break;
  }
  return false;
}

void MenuSysteme::closeEvent(QCloseEvent* evenement) {
  // A step still due would call show() and bring the closing window back.
  m_fondu.stop();
  Fenetres::Decharger(kSousMenu);
  Fenetres::Decharger(kOmbre);
  QFrame::closeEvent(evenement);
}

// Enter counts as a hover, so an entry reacts even if the pointer stops as soon as it arrives. The
// cast to QMouseEvent is valid only because the type is tested before it.
void RelayerSouris(const QEvent* evenement, const std::function<void()>& survol, const std::function<void()>& clic) {
  if (evenement->type() == QEvent::MouseMove || evenement->type() == QEvent::Enter) survol();
  if (evenement->type() == QEvent::MouseButtonRelease &&
      static_cast<const QMouseEvent*>(evenement)->button() == Qt::LeftButton)
    clic();
}

void OuvrirParametres(int page) {
  // The dialog is brought up first, so that it is there to receive the page number.
  Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
  Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, page);
}

void FermerMenus(const QStringList& noms) {
  // A QPointer turns null when its window is destroyed, so the delayed call never holds a dangling
  // pointer.
  QList<QPair<QString, QPointer<QWidget>>> fenetres;
  for (const QString& nom : noms) {
    if (QWidget* fenetre = Fenetres::Instance(nom)) {
      fenetre->hide();
      fenetres.append({nom, fenetre});
    }
  }
  Fenetres::Decharger(kOmbre);
  // The click comes from a label inside one of these windows, and unloading at once could destroy
  // that label while its event is being handled. The zero timer waits for the event loop.
  QTimer::singleShot(0, [fenetres] {
    for (const auto& [nom, fenetre] : fenetres) {
      // By now the name may belong to a newly loaded window; only the very one hidden above is
      // unloaded.
      if (!fenetre.isNull() && Fenetres::Instance(nom) == fenetre.data()) Fenetres::Decharger(nom);
    }
  });
}

void EnregistrerMenusSysteme() {
  Fenetres::Enregistrer(kNom, [] {
    auto* menu = new MenuSysteme;
    menu->Charger();
    return menu;
  });
  // No Charger here: the constructor does the whole set-up and TexteMenu_MouseMove places the
  // window.
  Fenetres::Enregistrer(kSousMenu, [] { return new MenuSysteme2; });
}
