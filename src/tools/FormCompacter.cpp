/*
 * Builds the compaction window and keeps its widgets in step with a SuiviCompactage, which holds
 * the whole state of the run. Form_Load fills the labels and starts the timer; from then on
 * Timer1_Timer advances the tracker and Montrer copies its users, text, bar width and button
 * visibility into the widgets. Compacter starts a run, and the later ticks discover its end.
 * Form_Load has to follow the constructor, which leaves the path empty, the window hidden and the
 * timer stopped.
 */
#include "tools/FormCompacter.h"

#include "core/Chemins.h"
#include "core/MessageBox.h"
#include "platform/Twips.h"
#include "remote/BoutonDNL.h"
#include "tools/PoliceOutils.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace controlebx {

namespace {

const QColor kTitre(0x33, 0x55, 0xCC);
const QColor kChemin(0x80, 0x80, 0x80);

// Makes a label owned by parent. Plain text is forced because QLabel otherwise guesses the format
// and could read markup in a path; the colour goes into the label's own palette, so its neighbours
// keep theirs.
QLabel* Etiquette(QWidget* parent, const QString& texte, const QRect& place, const QColor& couleur, double points,
                  bool gras = false) {
  auto* label = new QLabel(texte, parent);
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(place);
  label->setFont(PoliceOutils(points, gras));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, couleur);
  label->setPalette(palette);
  return label;
}

}  // namespace

// Static because the constructor needs it for m_suivi before any widget exists. The same value
// sizes the frame and a full bar, so the two end together: 180 + 5715 = 5895 twips, also the right
// edge of the list (2220 + 3675).
int FormCompacter::LargeurCadre() { return Twips::VersPixels(5715); }

FormCompacter::FormCompacter(const QString& base, const QString& copie, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_base(base),
      m_suivi(base, copie.isEmpty() ? Chemins::FichierTemporaire(QStringLiteral("s.mdb")) : copie, LargeurCadre()) {
  setObjectName(QStringLiteral("FormCompacter"));
  setWindowTitle(QStringLiteral("Maintenance"));
  // Closing destroys the object, so it must be created with new, and whoever keeps a pointer needs
  // one that clears itself, as the QPointer in FormControleBX does.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(Twips::VersPixels(6060), Twips::VersPixels(3360));
  setFont(PoliceOutils(9.75));
  setAutoFillBackground(true);
  QPalette fond = palette();
  fond.setColor(QPalette::Window, Qt::white);
  setPalette(fond);

  const QColor noir(Qt::black);
  auto* titre = Etiquette(this, QStringLiteral("Compactage / Optimisation de la base de données"),
                          Twips::Rectangle(180, 120, 5835, 315), kTitre, 12, true);
  titre->setObjectName(QStringLiteral("Label1_0"));
  m_baseActuelle = Etiquette(this, QString(), Twips::Rectangle(180, 540, 5775, 255), kChemin, 8.25);
  m_baseActuelle->setObjectName(QStringLiteral("BaseActuelle"));
  Etiquette(this, QStringLiteral("Taille actuelle :"), Twips::Rectangle(180, 900, 1995, 255), kTitre, 9.75);
  m_taille = Etiquette(this, QStringLiteral("0"), Twips::Rectangle(2250, 900, 2535, 240), noir, 9.75);
  m_taille->setObjectName(QStringLiteral("Taille"));
  Etiquette(this, QStringLiteral("Denière modification :"), Twips::Rectangle(180, 1200, 1995, 255), kTitre, 9.75);
  m_dateModif = Etiquette(this, QStringLiteral("0"), Twips::Rectangle(2250, 1200, 2535, 240), noir, 9.75);
  m_dateModif->setObjectName(QStringLiteral("DateModif"));
  Etiquette(this, QStringLiteral("Utilisateurs actuels :"), Twips::Rectangle(180, 1500, 1995, 255), kTitre, 9.75);
  m_listeUtils = new QListWidget(this);
  m_listeUtils->setObjectName(QStringLiteral("ListeUtils"));
  m_listeUtils->setGeometry(Twips::Rectangle(2220, 1500, 3675, 990));
  m_listeUtils->setFont(PoliceOutils(9));
  m_listeUtils->setSelectionMode(QAbstractItemView::SingleSelection);
  m_progression = Etiquette(this, QStringLiteral("Progression"), Twips::Rectangle(180, 2340, 5595, 255), kTitre, 8.25);
  m_progression->setObjectName(QStringLiteral("Label1_3"));

  auto* cadre = new QFrame(this);
  cadre->setObjectName(QStringLiteral("Shape1"));
  cadre->setFrameShape(QFrame::Box);
  cadre->setGeometry(Twips::VersPixels(180), Twips::VersPixels(2580), LargeurCadre(), Twips::VersPixels(255));
  m_cadre = cadre;
  m_barre = new QWidget(this);
  m_barre->setObjectName(QStringLiteral("Image1"));
  m_barre->setAttribute(Qt::WA_StyledBackground);
  m_barre->setStyleSheet(
      QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #9fe29f, stop:1 #2e8b2e);"));
  // Sits inside the frame's border: 15 twips below its top (2595 against 2580) and 30 less in
  // height (225 against 255). Montrer changes the width only.
  m_barre->setGeometry(Twips::Rectangle(180, 2595, 15, 225));

  m_compacter = new remote::BoutonDNL(this);
  m_compacter->setObjectName(QStringLiteral("BoutonDNL1"));
  m_compacter->DefinirLibelle(QStringLiteral("Compacter"));
  m_compacter->setGeometry(Twips::Rectangle(3180, 2940, 1335, 300));
  m_fermer = new remote::BoutonDNL(this);
  m_fermer->setObjectName(QStringLiteral("BoutonDNL2"));
  m_fermer->DefinirLibelle(QStringLiteral("Fermer"));
  m_fermer->setGeometry(Twips::Rectangle(4560, 2940, 1335, 300));

  m_timer = new QTimer(this);
  m_timer->setObjectName(QStringLiteral("Timer1"));
  m_timer->setInterval(1000);
  // The timer and both tracker signals below share this slot, so ticks may come faster than one a
  // second. The end is still announced once, since Tick returns true a single time for each run.
  connect(m_timer, &QTimer::timeout, this, &FormCompacter::Timer1_Timer);
  connect(m_compacter, &remote::BoutonDNL::Click, this, &FormCompacter::Compacter);
  connect(m_fermer, &remote::BoutonDNL::Click, this, &QWidget::close);
  // The program's progress and its end shown as they come.
  connect(m_suivi.Suivi(), &SuiviFerlune::Avance, this, &FormCompacter::Timer1_Timer);
  connect(m_suivi.Suivi(), &SuiviFerlune::Termine, this, &FormCompacter::Timer1_Timer);
}

void FormCompacter::Form_Load() {
  // A long path keeps its end, the file's name, in view; the whole path is
  // the label's tip.
  m_baseActuelle->setText(
      m_baseActuelle->fontMetrics().elidedText(m_base, Qt::ElideMiddle, m_baseActuelle->width()));
  m_baseActuelle->setToolTip(m_base);
  show();
  // Must come before the reads below: until Ouvrir has measured the file, the tracker gives a size
  // of zero and no date.
  m_suivi.Ouvrir();
  m_taille->setText(m_suivi.Taille());
  m_dateModif->setText(m_suivi.DateModif());
  Montrer();
  // Runs from the opening and not from the launch, so the list of users stays current while no
  // compaction is under way.
  m_timer->start();
}

// Tick comes first because everything shown here is read from the state it leaves. The message
// comes last, so that the full or reset bar and the buttons are already in place when it appears.
void FormCompacter::Timer1_Timer() {
  const bool termine = m_suivi.Tick();
  if (termine) {
    // Size and date as the file is now.
    m_taille->setText(m_suivi.Taille());
    m_dateModif->setText(m_suivi.DateModif());
  }
  Montrer();
  // What happened, said once: a failure is never shown as a success.
  if (termine) AfficherMessage(m_suivi.Fin(), 0);
}

void FormCompacter::Montrer() {
  // The list is filled again only when it changed, so that a line the
  // user selected or scrolled to stays.
  QStringList affiches;
  // The lines on screen are gathered in order, so a mere change of order also counts as a change
  // and refills the list.
  for (int i = 0; i < m_listeUtils->count(); ++i) affiches << m_listeUtils->item(i)->text();
  if (affiches != m_suivi.Utilisateurs()) {
    m_listeUtils->clear();
    m_listeUtils->addItems(m_suivi.Utilisateurs());
  }
  m_progression->setText(m_suivi.Progression());
  // Already in pixels, since the tracker was given LargeurCadre(); no twips conversion belongs
  // here.
  m_barre->resize(m_suivi.LargeurBarre(), m_barre->height());
  m_barre->raise();
  // Both buttons go while the program works, so a second launch cannot be clicked; they come back
  // on the first tick after its end.
  m_compacter->setVisible(m_suivi.BoutonsVisibles());
  m_fermer->setVisible(m_suivi.BoutonsVisibles());
}

void FormCompacter::Compacter() {
  // The text shown for a MySQL database, or a file gone since the opening:
  // there is nothing the compaction program could work on.
  if (!m_suivi.BaseMesurable()) return;
  // A program that cannot start is said so.
  if (!m_suivi.Lancer(ProgrammeCompactage())) AfficherMessage(m_suivi.Fin(), 0);
  // Hides the buttons and resets the bar at once instead of at the next tick. After a failed
  // launch the tracker's buttons, bar and text are unchanged, so the window stays ready for
  // another try.
  Montrer();
}

}  // namespace controlebx
