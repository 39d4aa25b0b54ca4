/*
 * Builds the synchronisation window and keeps it in step with its model. A click on "Synchroniser"
 * copies the boxes into ModeleSynchronisation, whose pass calls back through three functions set
 * in the constructor to refresh the texts, let pending events in and switch the cursor. Since
 * events are handled in the middle of a pass, m_enCours and m_fermerEnFin hold back the unloading
 * of the window until the model has returned. The factory registered at the end builds the window
 * and calls Form_Load, which fills and shows it.
 */
#include "sync/FormSynchronisation.h"

#include "core/Ecrans.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "platform/DialoguesFichier.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"
#include "sync/NomsSync.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QRect Place(int gauche, int haut, int largeur, int hauteur) {
  return QRect(Twips::VersPixels(gauche), Twips::VersPixels(haut), Twips::VersPixels(largeur), Twips::VersPixels(hauteur));
}

QString ChoisirDansDialogue(QWidget* parent) {
  QFileDialog dialogue(parent, QStringLiteral("Sélection de la base de données"), Environnement::Variable(QStringLiteral("HOMEPATH")),
                       QStringLiteral("Base de données Brennix (Brennix.dat)"));
  // Set first, so that the dialog handed to Franciser below is Qt's own and not the system's.
  dialogue.setOption(QFileDialog::DontUseNativeDialog, true);
  dialogue.setFileMode(QFileDialog::ExistingFile);
  dialogue.setAcceptMode(QFileDialog::AcceptOpen);
  dialogue.setOption(QFileDialog::ReadOnly, false);
  dialogue.selectFile(QString());
  DialoguesFichier::Franciser(dialogue);
  // Cancelling gives an empty text, which Parcourir_Click takes as "leave the box as it is".
  if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return {};
  return dialogue.selectedFiles().first();
}

// One chooser shared by every window of this kind, empty until DefinirChoixFichier sets it. While
// it is empty, "..." opens the dialog above.
FormSynchronisation::ChoixFichier& Choix() {
  static FormSynchronisation::ChoixFichier choix;
  return choix;
}

}  // namespace

void FormSynchronisation::DefinirChoixFichier(ChoixFichier choix) { Choix() = std::move(choix); }

FormSynchronisation::FormSynchronisation(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(NomsSync::FormSynchronisation::Nom);
  setWindowTitle(QStringLiteral("Synchronisation de bases de données"));
  resize(Twips::VersPixels(8400), Twips::VersPixels(5900));
  const auto libelle = [this](const QString& texte, const QRect& place, const char* nom) {
    auto* l = new QLabel(texte, this);
    l->setObjectName(QLatin1String(nom));
    l->setGeometry(place);
    return l;
  };
  QLabel* resume = libelle(QStringLiteral("Synchronisation - Mise à jour des données"), Place(240, 120, 7900, 330), "Resume");
  QFont titre = resume->font();
  titre.setBold(true);
  resume->setFont(titre);
  const auto boite = [this](const char* nom, const QRect& place) {
    auto* b = new QLineEdit(this);
    b->setObjectName(QLatin1String(nom));
    b->setGeometry(place);
    return b;
  };
  libelle(QStringLiteral("Base actuelle"), Place(240, 600, 2000, 255), "Label2")->setFont(titre);
  libelle(QStringLiteral("Base sur laquelle Brennix est actuellement connecté"), Place(2280, 600, 5900, 255), "Label1");
  m_baseActuelle = boite("BaseActuelle", Place(240, 900, 7900, 315));
  libelle(QStringLiteral("Autre base"), Place(240, 1380, 2000, 255), "Label3")->setFont(titre);
  libelle(QStringLiteral("Base sur laquelle les données sont à récupérer ou doivent être mises à jour"), Place(240, 1650, 7900, 255), "Label1");
  m_autreBase = boite("AutreBase", Place(240, 1950, 7400, 315));
  m_parcourir = new QPushButton(QStringLiteral("..."), this);
  m_parcourir->setObjectName(QStringLiteral("Parcourir"));
  m_parcourir->setGeometry(Place(7700, 1950, 440, 315));
  // The order is that of ModeleSynchronisation::Option: button i gets the id i, so the third text
  // (id 2) is Bilaterale. Moving a text here changes what its button does.
  const char16_t* options[] = {u"Mettre à jour la base actuelle avec les données de l'autre base",
                               u"Mettre à jour l'autre base à partir des données de la base actuelle", u"Mise à niveau bilatérale"};
  auto* groupe = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    m_options[i] = new QRadioButton(QString::fromUtf16(options[i]), this);
    m_options[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    m_options[i]->setGeometry(Place(240, 2470 + i * 360, 7900, 315));
    groupe->addButton(m_options[i], i);
  }
  // idClicked reports the user's clicks only; the setChecked of Montrer does not come back through
  // here into the model.
  connect(groupe, &QButtonGroup::idClicked, this, [this](int id) { m_modele.option = id; });
  QLabel* depuis =
      libelle(QStringLiteral("Synchroniser depuis le (date de dernière synchronisation) : "), Place(240, 3690, 5200, 255), "Label4");
  m_derniereSynchro = boite("DerniereSynchro", Place(5500, 3650, 1600, 315));
  // The label ends with its " : " in view: the date's box starts after it.
  const int finLibelle = depuis->x() + depuis->fontMetrics().horizontalAdvance(depuis->text()) + 4;
  depuis->resize(finLibelle - depuis->x(), depuis->height());
  // The box moves only to the right, when the text in the current font runs past its planned
  // place. A label at x = 16 with a text 360 pixels wide ends at 16 + 360 + 4 = 380: a box at 366
  // moves to 380, one at 400 stays.
  if (finLibelle > m_derniereSynchro->x()) m_derniereSynchro->move(finLibelle, m_derniereSynchro->y());
  m_info = libelle(QString(), Place(240, 4230, 7900, 300), "Info");
  m_synchroniser = new QPushButton(QStringLiteral("Synchroniser"), this);
  m_synchroniser->setObjectName(QStringLiteral("BoutonDNL2"));
  m_synchroniser->setGeometry(Place(240, 4950, 2000, 420));
  m_interrompre = new QPushButton(QStringLiteral("Stopper"), this);
  m_interrompre->setObjectName(QStringLiteral("Interrompre"));
  m_interrompre->setGeometry(Place(3200, 4950, 2000, 420));
  m_fermer = new QPushButton(QStringLiteral("Fermer"), this);
  m_fermer->setObjectName(QStringLiteral("BoutonDNL1"));
  m_fermer->setGeometry(Place(6140, 4950, 2000, 420));
  connect(m_parcourir, &QPushButton::clicked, this, &FormSynchronisation::Parcourir_Click);
  connect(m_synchroniser, &QPushButton::clicked, this, &FormSynchronisation::BoutonDNL2_Click);
  connect(m_interrompre, &QPushButton::clicked, this, &FormSynchronisation::Interrompre_Click);
  connect(m_fermer, &QPushButton::clicked, this, &FormSynchronisation::BoutonDNL1_Click);

  // The functions hold this window; the model is one of its members, so they go together with it.
  m_modele.afficher = [this] { Montrer(); };
  // The merge runs on the interface's own thread: a click on "Stopper" or "Fermer" is seen during
  // a pass only because pending events are handled here.
  m_modele.laisserPasser = [] { QCoreApplication::processEvents(); };
  // Qt stacks override cursors, so each call with true needs its call with false; the model makes
  // one pair per pass.
  m_modele.sablier = [](bool occupe) {
    if (occupe)
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
      QGuiApplication::restoreOverrideCursor();
  };
}

void FormSynchronisation::Form_Load() {
  if (QWidget* principale = Fenetres::Instance(Ecrans::Principale::Nom)) {
    // Centred on the main window when there is one: with the main window at x = 100 and 1200 wide,
    // a window 560 wide goes to 100 + 600 - 280 = 420.
    const QRect p = principale->geometry();
    move(p.x() + p.width() / 2 - width() / 2, p.y() + p.height() / 2 - height() / 2);
  }
  // Runs while the boxes are still empty, before Montrer puts the paths and the date in them.
  TraduireForm(this);
  m_modele.Charger(Principale::Chemin);
  Montrer();
  show();
  raise();
  m_autreBase->setFocus();
}

// Overwrites the boxes with the model's values. The pass calls it at each progress step, so text
// typed meanwhile is replaced by the values the pass runs with.
void FormSynchronisation::Montrer() {
  m_baseActuelle->setText(m_modele.baseActuelle);
  m_autreBase->setText(m_modele.autreBase);
  m_derniereSynchro->setText(m_modele.derniereSynchro);
  m_info->setText(m_modele.info);
  // The index is held within 0 to 2, since option is a plain int: a value of 7 would check button
  // 2 instead of reading past the array.
  m_options[qBound(0, m_modele.option, 2)]->setChecked(true);
}

// What the user typed goes to the model before it acts.
void FormSynchronisation::Reprendre() {
  m_modele.baseActuelle = m_baseActuelle->text();
  m_modele.autreBase = m_autreBase->text();
  m_modele.derniereSynchro = m_derniereSynchro->text();
  // With no button checked, option keeps the value it had.
  for (int i = 0; i < 3; ++i)
    if (m_options[i]->isChecked()) m_modele.option = i;
}

void FormSynchronisation::Parcourir_Click() {
  const QString fichier = Choix() ? Choix()(this) : ChoisirDansDialogue(this);
  // Only the box changes; the model learns of the path when Reprendre runs.
  if (!fichier.isEmpty()) m_autreBase->setText(fichier);
}

void FormSynchronisation::BoutonDNL2_Click() {
  Reprendre();
  // The pass lets window events through: no second pass starts meanwhile.
  m_enCours = true;
  // The greyed button keeps out a second click, while m_enCours is what the closing handlers look
  // at.
  m_synchroniser->setEnabled(false);
  m_modele.Synchroniser();
  m_synchroniser->setEnabled(true);
  m_enCours = false;
  Montrer();
  // Kept as the last statement: the window may be gone after it, so no member is touched any more.
  if (m_fermerEnFin) Fenetres::Decharger(NomsSync::FormSynchronisation::Nom);
}

// Only raises a flag, which the merge reads between two companies. A click while nothing runs has
// no effect, as the next pass lowers the flag before it starts.
void FormSynchronisation::Interrompre_Click() { m_modele.interruptionDemandee = true; }

// Closing while a pass runs stops it after its company; the window goes
// once the pass is over.
void FormSynchronisation::BoutonDNL1_Click() {
  if (m_enCours) {
    m_modele.interruptionDemandee = true;
    m_fermerEnFin = true;
    return;
  }
  Fenetres::Decharger(NomsSync::FormSynchronisation::Nom);
}

void FormSynchronisation::closeEvent(QCloseEvent* evenement) {
  // The title bar's close takes the same way as "Fermer". The event is refused because
  // Synchroniser is still on the call stack and works on members of this window.
  if (m_enCours) {
    evenement->ignore();
    BoutonDNL1_Click();
    return;
  }
  QWidget::closeEvent(evenement);
}

void EnregistrerFenetresSync() {
  // The window gets no parent, and Form_Load has already shown it when the factory returns it.
  Fenetres::Enregistrer(NomsSync::FormSynchronisation::Nom, [] {
    auto* fenetre = new FormSynchronisation;
    fenetre->Form_Load();
    return fenetre;
  });
}
