/*
 * Lays out the main window and turns its links and buttons into calls, leaving files and processes
 * to m_controle. Form_Load asks m_controle to locate the database, and its Modifie signal leads to
 * Montrer, which copies the path and the link's colour into the widgets. A file picked by hand
 * goes to m_controle first and is then shown the same way. Compacter and OuvrirBase take the path
 * from the text box, so what the user sees is what they work on. The compaction window has no
 * parent, and its lifetime is managed here through a QPointer.
 */
#include "tools/FormControleBX.h"

#include "core/Base.h"
#include "platform/DialoguesFichier.h"
#include "platform/Twips.h"
#include "remote/BoutonDNL.h"
#include "tools/FormCompacter.h"
#include "tools/LienControle.h"
#include "tools/PoliceOutils.h"

#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace controlebx {

const QColor FormControleBX::kCouleurLien(0x33, 0x44, 0xBB);
const QColor FormControleBX::kCouleurLienGris(0xC0, 0xC0, 0xC0);
const QColor FormControleBX::kCouleurDescription(0x00, 0x80, 0x00);

namespace {

// One chooser shared by all the windows, built at first use so that it can be set at any moment.
// While it is empty, the real dialog is run.
FormControleBX::ChoixFichier& ChoixCourant() {
  static FormControleBX::ChoixFichier choix;
  return choix;
}

// Blocks until the dialog is closed. Cancelling and accepting without a selection both give an
// empty string, and the second test also keeps constFirst() off an empty list.
QString ChoixDuDialogue(QFileDialog& dialogue) {
  if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return QString();
  return dialogue.selectedFiles().constFirst();
}

// Sets the look only; the constructor connects Click, so a new link does nothing until it is
// connected there.
LienControle* Lien(QWidget* parent, const QString& objet, const QString& texte, const QRect& place) {
  auto* lien = new LienControle(texte, parent);
  lien->setObjectName(objet);
  lien->setGeometry(place);
  QFont police = PoliceOutils(9.75);
  police.setUnderline(true);
  lien->setFont(police);
  lien->setCursor(Qt::PointingHandCursor);
  lien->DefinirCouleur(FormControleBX::kCouleurLien);
  return lien;
}

// Returns nothing because the text never changes afterwards; the label belongs to parent and can
// be found by its object name.
void Description(QWidget* parent, const QString& objet, const QString& texte, const QRect& place) {
  auto* label = new QLabel(texte, parent);
  label->setObjectName(objet);
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(place);
  label->setFont(PoliceOutils(8.25));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, FormControleBX::kCouleurDescription);
  label->setPalette(palette);
}

QLabel* Intitule(QWidget* parent, const QString& texte, const QRect& place, double points) {
  auto* label = new QLabel(texte, parent);
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(place);
  label->setFont(PoliceOutils(points));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, FormControleBX::kCouleurLien);
  label->setPalette(palette);
  return label;
}

}  // namespace

// Stays in force for every later choice until replaced; passing an empty function brings the real
// dialog back.
void FormControleBX::DefinirChoixFichier(ChoixFichier choix) { ChoixCourant() = std::move(choix); }

// The caller owns the dialog even though it has a parent: destroying it through the pointer also
// takes it off the parent's list of children, so it is not deleted twice.
std::unique_ptr<QFileDialog> FormControleBX::CreerDialogueSelection(QWidget* parent) {
  auto dialogue = std::make_unique<QFileDialog>(parent, QStringLiteral("Sélection de la base de données"));
  // One file only: a multiple choice would put a folder and several names
  // into the path box.
  dialogue->setFileMode(QFileDialog::ExistingFile);
  dialogue->setAcceptMode(QFileDialog::AcceptOpen);
  // Makes Qt draw the dialog itself, so that its captions and list can be put into French below.
  dialogue->setOption(QFileDialog::DontUseNativeDialog);
  dialogue->setOption(QFileDialog::ReadOnly, false);
  // Applies to file names only: AllDirs below exempts folders, which must stay visible for the
  // user to browse. "Brennix2.dat" and a folder "Archives" are listed, "Autre.dat" is not.
  dialogue->setNameFilter(QStringLiteral("Base de données Brennix (Brennix*.dat)"));
  // No QDir::CaseSensitive in the filter: "BRENNIX.DAT" is shown too.
  dialogue->setFilter(QDir::AllDirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot);
  dialogue->selectFile(QString());
  // French whatever the locale: the captions through Qt's French catalogue,
  // the list's kinds, sizes and dates by the program's own dialogs.
  DialoguesFichier::Franciser(*dialogue);
  return dialogue;
}

FormControleBX::FormControleBX(QWidget* parent)
    // A fixed border with no minimise or maximise box: a dialog's frame.
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("FormControleBX"));
  setWindowTitle(QStringLiteral("Controle et dépannage Base de Données"));
  setFixedSize(Twips::VersPixels(8595), Twips::VersPixels(6030));
  setFont(PoliceOutils(9.75));

  Intitule(this, QStringLiteral("Contrôle des bases des applications Quorvel"), Twips::Rectangle(120, 120, 7695, 315),
           14.25)
      ->setObjectName(QStringLiteral("Label1_0"));
  Intitule(this, QStringLiteral("Base de données actuellement désignée"), Twips::Rectangle(1080, 660, 5955, 315), 9.75)
      ->setObjectName(QStringLiteral("Label1_1"));
  m_baseActuelle = new QLineEdit(this);
  m_baseActuelle->setObjectName(QStringLiteral("BaseActuelle"));
  // The path changes through Montrer only, never by typing, so the box and m_controle hold the
  // same value.
  m_baseActuelle->setReadOnly(true);
  m_baseActuelle->setGeometry(Twips::Rectangle(1080, 1005, 6705, 315));
  m_choisir = new remote::BoutonDNL(this);
  m_choisir->setObjectName(QStringLiteral("BoutonDNL2"));
  m_choisir->DefinirLibelle(QStringLiteral("..."));
  m_choisir->setGeometry(Twips::Rectangle(7845, 1020, 450, 300));

  m_lienRedirection = Lien(this, QStringLiteral("Label2"), QStringLiteral("Supprimer la redirection à cette base"),
                           Twips::Rectangle(1080, 1560, 7215, 255));
  Description(this, QStringLiteral("Label3"), QStringLiteral("Connexion à la base locale par défaut"),
              Twips::Rectangle(1740, 1860, 6495, 255));
  m_lienCompacter = Lien(this, QStringLiteral("Label4"), QStringLiteral("Compacter la base de données"),
                         Twips::Rectangle(1080, 2280, 7215, 255));
  Description(this, QStringLiteral("Label5"),
              QStringLiteral("Réorganisation de la base et gain de place. Améliore les temps d'accès"),
              Twips::Rectangle(1740, 2580, 6495, 255));
  m_lienArreter = Lien(this, QStringLiteral("Label9"), QStringLiteral("Forcer la fermeture de CRM Brennix et Dunlith V5"),
                       Twips::Rectangle(1065, 4725, 7215, 255));
  Description(this, QStringLiteral("Label8"), QStringLiteral("Tue les processus associés au programme Brennix.exe"),
              Twips::Rectangle(1725, 5025, 6495, 255));

  auto* ligne = new QFrame(this);
  ligne->setObjectName(QStringLiteral("Line1"));
  ligne->setFrameShape(QFrame::HLine);
  ligne->setFrameShadow(QFrame::Plain);
  // Two pixels high and starting one above 5445 twips, so the rule straddles that height; it
  // begins 15 twips outside the left edge to leave no gap there.
  ligne->setGeometry(Twips::VersPixels(-15), Twips::VersPixels(5445) - 1, Twips::VersPixels(8580), 2);

  m_fermer = new remote::BoutonDNL(this);
  m_fermer->setObjectName(QStringLiteral("BoutonDNL1"));
  m_fermer->DefinirLibelle(QStringLiteral("Fermer"));
  m_fermer->setGeometry(Twips::Rectangle(6825, 5565, 1515, 300));

  // These connections must exist before Form_Load, as the window learns of changes in m_controle
  // through Modifie.
  connect(&m_controle, &ControleBase::Modifie, this, &FormControleBX::Montrer);
  connect(&m_controle, &ControleBase::Fini, this, [this] { m_arretEnCours = false; });
  connect(m_choisir, &remote::BoutonDNL::Click, this, &FormControleBX::Choisir);
  connect(m_fermer, &remote::BoutonDNL::Click, this, &FormControleBX::Fermer);
  connect(m_lienRedirection, &LienControle::Click, &m_controle, &ControleBase::SupprimerRedirection);
  connect(m_lienCompacter, &LienControle::Click, this, &FormControleBX::Compacter);
  connect(m_lienArreter, &LienControle::Click, this, &FormControleBX::Arreter);
}

// Qt would not delete a window without a parent. The pointer is null when none was opened or when
// closing has already destroyed it.
FormControleBX::~FormControleBX() {
  // The compaction window is a window of its own: it goes with this one.
  if (m_compacteur) delete m_compacteur.data();
}

// Null when no compaction window is open. Defined here because the header only declares
// FormCompacter, and the QPointer needs the full type to convert to it.
FormCompacter* FormControleBX::Compacteur() const { return m_compacteur.data(); }

void FormControleBX::Form_Load() { m_controle.Localiser(); }

void FormControleBX::Montrer() {
  m_baseActuelle->setText(m_controle.BaseActuelle());
  // setText leaves the cursor at the end, which would scroll a long path to its tail; this shows
  // its beginning.
  m_baseActuelle->setCursorPosition(0);
  m_lienCompacter->DefinirCouleur(m_controle.LienCompactageGris() ? kCouleurLienGris : kCouleurLien);
}

void FormControleBX::Choisir() {
  const std::unique_ptr<QFileDialog> dialogue = CreerDialogueSelection(this);
  // A replacement chooser receives the same configured dialog as the user would see, so its
  // settings can be examined.
  const QString choisi = ChoixCourant() ? ChoixCourant()(*dialogue) : ChoixDuDialogue(*dialogue);
  if (choisi.isEmpty()) return;
  // The setter emits no signal, hence the direct call to Montrer.
  m_controle.DefinirBaseActuelle(choisi);
  Montrer();
}

void FormControleBX::Compacter() {
  // One compaction window at a time: a second click brings the open one forward. That window keeps
  // the path it was created with, so another file chosen meanwhile counts only after it is closed
  // and opened again.
  if (m_compacteur) {
    m_compacteur->raise();
    m_compacteur->activateWindow();
    return;
  }
  // A grey link still opens the window: it then has no file to measure and
  // its button does nothing.
  m_compacteur = new FormCompacter(m_baseActuelle->text());
  m_compacteur->Form_Load();
}

void FormControleBX::Arreter() {
  // The stop runs on a timer for two seconds: a second click meanwhile
  // would only stop the same programs again.
  if (m_arretEnCours) return;
  // Set before the call, so that a Fini arriving during it is not overwritten. Only Fini clears
  // the flag; without that signal the link would stay inactive.
  m_arretEnCours = true;
  m_controle.ArreterProgrammes();
}

// The signal can follow close() because this window does not delete itself on closing, unlike the
// compaction window.
void FormControleBX::Fermer() {
  if (m_compacteur) m_compacteur->close();
  close();
  Q_EMIT FinDemandee();
}

std::shared_ptr<Base> FormControleBX::OuvrirBase() const {
  return Base::Ouvrir(m_baseActuelle->text(), ModeOuverture::LectureEcriture);
}

}  // namespace controlebx
