/*
 * Builds the process editor window and ties its boxes, arrows and pick lists to the
 * EditeurProcessus held in m_modele. A typical handler calls Lire to copy the typed text into the
 * model, lets one model method do the work, then calls Montrer to write the model back and
 * Focaliser to place the focus. Lire has to come before a Montrer that should keep unsaved typing,
 * since Montrer overwrites the boxes. The arrows and removal icons are plain labels, so their
 * clicks arrive through eventFilter, which also closes pick lists that lose the focus.
 */
#include "automation/FormProcessus.h"
#include "automation/FormCompacter.h"

#include "automation/NomsAutomation.h"
#include "automation/RegleProcessus.h"
#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/DeclenchementProcessus.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "platform/Twips.h"

#include <QScrollBar>
#include "sales/SaisieFinance.h"
#include "shell/NomsShell.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Row i starts at kHautLigne + kPasLigne * i twips: row 10 starts at 3495 + 2400 = 5895 and ends
// at 6125, above the buttons at 6420. The step exceeds the row height by 10 twips, which keeps the
// boxes apart.
constexpr int kHautLigne = 3495;
constexpr int kPasLigne = 240;
constexpr int kHauteurLigne = 230;

// With points at 0 the label keeps the default font; a positive size also makes it bold, as for
// the headings.
QLabel* Libelle(QWidget* parent, const QString& texte, const QRect& twips, bool gris = false, int points = 0) {
  auto* libelle = new QLabel(texte, parent);
  libelle->setGeometry(Twips::Rectangle(twips));
  if (gris) libelle->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128);"));
  if (points > 0) {
    QFont police = libelle->font();
    police.setPointSize(points);
    police.setBold(true);
    libelle->setFont(police);
  }
  return libelle;
}

QLineEdit* Boite(QWidget* parent, const QString& nom, const QRect& twips, bool verrouillee = false) {
  auto* boite = new QLineEdit(parent);
  boite->setObjectName(nom);
  boite->setGeometry(Twips::Rectangle(twips));
  // Read-only stops typing but not setText, so Montrer can still fill a locked box.
  boite->setReadOnly(verrouillee);
  // A text longer than the box shows whole in its tip.
  QObject::connect(boite, &QLineEdit::textChanged, boite, [boite](const QString& texte) { boite->setToolTip(texte); });
  return boite;
}

constexpr int kLargeurFleche = 240;

// A picture arrow at the right end of a box; the box's text stops before it.
QLabel* Fleche(QWidget* parent, const QString& nom, const QRect& boite, const QString& signe = QStringLiteral("▼")) {
  auto* fleche = new QLabel(signe, parent);
  fleche->setObjectName(nom);
  fleche->setAlignment(Qt::AlignCenter);
  fleche->setCursor(Qt::PointingHandCursor);
  // QRect::right() is left + width - 1, so the arrow ends one twip inside the box: for the trigger
  // box, 2925 + 4995 - 1 - 240 = 7679, and the arrow runs to 7919.
  fleche->setGeometry(Twips::Rectangle(boite.right() - kLargeurFleche, boite.top(), kLargeurFleche, boite.height()));
  // The box is found by its geometry, so it must already exist and have been made from the same
  // rectangle as the one given here. Otherwise no margin is set and long text runs under the
  // arrow.
  for (QLineEdit* voisine : parent->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
    if (voisine->geometry() == Twips::Rectangle(boite)) voisine->setTextMargins(0, 0, Twips::VersPixels(kLargeurFleche), 0);
  return fleche;
}

QListWidget* ListeCachee(QWidget* parent, const QString& nom, const QRect& twips) {
  auto* liste = new QListWidget(parent);
  liste->setObjectName(nom);
  liste->setGeometry(Twips::Rectangle(twips));
  // An explicit hide is needed: Qt would otherwise show the list together with the window's other
  // children.
  liste->hide();
  return liste;
}

QPushButton* Bouton(QWidget* parent, const QString& texte, int gauche) {
  auto* bouton = new QPushButton(texte, parent);
  bouton->setObjectName(texte);
  bouton->setGeometry(Twips::Rectangle(gauche, 6420, 1125, 330));
  return bouton;
}

void Remplir(QListWidget* liste, const QStringList& elements) {
  liste->clear();
  liste->addItems(elements);
}

// Asks the prospect form for its categories through the window registry; an invalid answer
// converts to an empty list.
QStringList CategoriesDuProspect() {
  return Fenetres::Demander(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::Categories).toStringList();
}

}  // namespace

// Registers one factory for each window. Each factory runs Form_Load before handing the window
// over, so the caller gets it already filled. FormCompacter also shows itself there, while the
// editor's Form_Load does not call show().
void EnregistrerFenetresAutomation() {
  Fenetres::Enregistrer(NomsAutomation::FormProcessus::Nom, [] {
    auto* editeur = new FormProcessus;
    editeur->Form_Load();
    return editeur;
  });
  Fenetres::Enregistrer(NomsAutomation::FormCompacter::Nom, [] {
    auto* dialogue = new FormCompacter;
    dialogue->Form_Load();
    return dialogue;
  });
}

// Creates and connects the widgets only; the lists get their contents in Form_Load. Each box must
// be created before its arrow, because Fleche looks for the box among the existing children.
FormProcessus::FormProcessus(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(NomsAutomation::FormProcessus::Nom);
  setWindowTitle(QStringLiteral("Définition des processus automatiques d'enchaînement de tâches"));
  setAutoFillBackground(true);
  QPalette fond = palette();
  fond.setColor(QPalette::Window, Qt::white);
  setPalette(fond);
  // Wider than the design's 11415 twips: the days, the task labels and the
  // parameters show whole.
  setFixedSize(Twips::VersPixels(12735), Twips::VersPixels(6810));

  Libelle(this, QStringLiteral("Processus automatiques d'enchaînement des tâches"), QRect(210, 150, 9000, 400), false, 13);
  Libelle(this, QStringLiteral("Processus enregistrés"), QRect(210, 705, 2565, 240));
  m_listeProcessus = new QListWidget(this);
  m_listeProcessus->setObjectName(QStringLiteral("ListeProcessus"));
  m_listeProcessus->setGeometry(Twips::Rectangle(210, 945, 2565, 5745));

  Libelle(this, QStringLiteral("Description"), QRect(2925, 705, 5175, 240));
  m_description = Boite(this, QStringLiteral("Description"), QRect(2925, 945, 5175, 285));
  m_actif = new QCheckBox(QStringLiteral("Actif"), this);
  m_actif->setGeometry(Twips::Rectangle(8250, 945, 1400, 285));
  // Starts checked to agree with the model, whose actif is true by default.
  m_actif->setChecked(true);
  m_confirmation = new QCheckBox(QStringLiteral("Confirmation manuelle"), this);
  m_confirmation->setGeometry(Twips::Rectangle(8250, 1260, 3000, 285));

  Libelle(this, QStringLiteral("Elément déclencheur"), QRect(2925, 1500, 4005, 285), false, 9);
  Libelle(this, QStringLiteral("Type d'évènement jour J"), QRect(2925, 1800, 4005, 240));
  const QRect declencheur(2925, 2055, 4995, 285);
  m_declencheur = Boite(this, QStringLiteral("Declencheur"), declencheur, true);
  m_image1 = Fleche(this, QStringLiteral("Image1"), declencheur);
  Libelle(this, QStringLiteral("Paramètre"), QRect(8040, 1800, 2865, 240));
  const QRect param(8040, 2055, 2865, 285);
  m_paramDeclencheur = Boite(this, QStringLiteral("ParamDeclencheur"), param);
  m_image4 = Fleche(this, QStringLiteral("Image4"), param);
  // Hidden like the model's initial image4 flag; Montrer then shows or hides it with the trigger.
  m_image4->hide();
  Libelle(this,
          QStringLiteral("Les tâches subordonnées s'appliqueront sur la société concernée dès l'apparition de cet évènement"),
          QRect(2925, 2400, 9420, 420), true)
      ->setWordWrap(true);

  Libelle(this, QStringLiteral("Opérations subordonnées"), QRect(2925, 2880, 5000, 285), false, 9);
  Libelle(this, QStringLiteral("J+"), QRect(2925, 3240, 450, 240));
  Libelle(this, QStringLiteral("Tâche automatique à exécuter"), QRect(3420, 3240, 4335, 240));
  Libelle(this, QStringLiteral("Paramètre 1"), QRect(7830, 3240, 2520, 240), true);
  Libelle(this, QStringLiteral("Paramètre 2"), QRect(10410, 3240, 1950, 240), true);
  // The widget row and the model row share the index i, which also ends the object names: row 3
  // holds JPlus3 and sits at 3495 + 720 = 4215 twips.
  for (int i = 0; i < EditeurProcessus::kLignes; ++i) {
    const int haut = kHautLigne + kPasLigne * i;
    Ligne& ligne = m_lignes[i];
    const QString n = QString::number(i);
    ligne.jours = Boite(this, QStringLiteral("JPlus") + n, QRect(2925, haut, 450, kHauteurLigne));
    const QRect tache(3420, haut, 4335, kHauteurLigne);
    ligne.tache = Boite(this, QStringLiteral("TacheSub") + n, tache, true);
    ligne.image2 = Fleche(this, QStringLiteral("Image2_") + n, tache);
    const QRect parametre(7830, haut, 2520, kHauteurLigne);
    ligne.parametre = Boite(this, QStringLiteral("ParamTacheSub") + n, parametre);
    ligne.image3 = Fleche(this, QStringLiteral("Image3_") + n, parametre);
    ligne.image3->hide();
    ligne.parametre2 = Boite(this, QStringLiteral("ParamT2") + n, QRect(10410, haut, 1950, kHauteurLigne));
    ligne.suppr = new QLabel(QStringLiteral("✕"), this);
    ligne.suppr->setObjectName(QStringLiteral("Suppr") + n);
    ligne.suppr->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    ligne.suppr->setCursor(Qt::PointingHandCursor);
    ligne.suppr->setGeometry(Twips::Rectangle(12405, haut, 240, kHauteurLigne));
    ligne.suppr->hide();
    // QLabel has no clicked signal, so the window watches the mouse events of these images itself.
    for (QLabel* image : {ligne.image2, ligne.image3, ligne.suppr}) image->installEventFilter(this);
    // The parameter box is watched for the focus entering it, which can change its arrow.
    ligne.parametre->installEventFilter(this);
  }
  m_listeDeclencheurs = ListeCachee(this, QStringLiteral("ListeDeclencheurs"), QRect(2910, 2280, 5010, 1710));
  m_listeParam0 = ListeCachee(this, QStringLiteral("ListeParam0"), QRect(8025, 2280, 3090, 1500));
  // The height given to the task and parameter lists is only a starting place: Image2_Click and
  // Image3_Click move them under the row clicked.
  m_listeTaches = ListeCachee(this, QStringLiteral("ListeTaches"), QRect(3405, kHautLigne, 4350, 1290));
  m_listeParam = ListeCachee(this, QStringLiteral("ListeParam"), QRect(7815, kHautLigne, 2535, 870));
  for (QLabel* image : {m_image1, m_image4}) image->installEventFilter(this);
  for (QListWidget* liste : {m_listeDeclencheurs, m_listeParam0, m_listeTaches, m_listeParam}) liste->installEventFilter(this);

  m_nouveau = Bouton(this, QStringLiteral("Nouveau"), 7920);
  m_supprimer = Bouton(this, QStringLiteral("Supprimer"), 9120);
  m_valider = Bouton(this, QStringLiteral("Valider"), 10320);
  m_fermer = Bouton(this, QStringLiteral("Fermer"), 11520);

  // itemClicked also fires for the item that is already current, so the same rule or label can be
  // picked twice in a row.
  connect(m_listeProcessus, &QListWidget::itemClicked, this, &FormProcessus::ListeProcessus_Click);
  connect(m_listeDeclencheurs, &QListWidget::itemClicked, this, &FormProcessus::ListeDeclencheurs_Click);
  connect(m_listeParam0, &QListWidget::itemClicked, this, &FormProcessus::ListeParam0_Click);
  connect(m_listeTaches, &QListWidget::itemClicked, this, &FormProcessus::ListeTaches_Click);
  connect(m_listeParam, &QListWidget::itemClicked, this, &FormProcessus::ListeParam_Click);
  connect(m_nouveau, &QPushButton::clicked, this, &FormProcessus::Nouveau_Click);
  connect(m_supprimer, &QPushButton::clicked, this, &FormProcessus::Supprimer_Click);
  connect(m_valider, &QPushButton::clicked, this, &FormProcessus::Valider_Click);
  connect(m_fermer, &QPushButton::clicked, this, &FormProcessus::Fermer_Click);
}

// Centres the editor on the main window when that one is open, then fills the catalogues and the
// list of saved rules.
void FormProcessus::Form_Load() {
  if (const QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom)) {
    const QRect zone = principale->frameGeometry();
    move(zone.left() + zone.width() / 2 - width() / 2, zone.top() + zone.height() / 2 - height() / 2);
  }
  TraduireForm(this);
  // The handlers pass the row number of these two lists to the model as the catalogue index, so
  // the items must stay in catalogue order; sorting a list would pick the wrong entry.
  Remplir(m_listeDeclencheurs, ::ListeDeclencheurs());
  Remplir(m_listeTaches, RegleProcessus::ListeTaches());
  // The catalogues' lists as wide as their longest label, within the window.
  for (QListWidget* liste : {m_listeDeclencheurs, m_listeTaches}) {
    // Room for the longest label, both frame edges, the scroll bar and 4 spare pixels: a label of
    // 300 with a frame of 1 and a bar of 17 gives 300 + 2 + 17 + 4 = 323.
    const int voulue = liste->sizeHintForColumn(0) + 2 * liste->frameWidth() + liste->verticalScrollBar()->sizeHint().width() + 4;
    // The list never shrinks to fit its labels, but the window limit is applied last and wins over
    // both widths.
    liste->resize(qMin(qMax(liste->width(), voulue), width() - liste->x() - 4), liste->height());
  }
  ChargerListeProcessus();
}

// The list is cleared first, so it stays empty when the database does not open or the table cannot
// be read.
void FormProcessus::ChargerListeProcessus() {
  m_listeProcessus->clear();
  auto base = OuvrirBase();
  if (!base) return;
  if (const std::optional<QStringList> descriptions = EditeurProcessus::ListeProcessus(*base))
    m_listeProcessus->addItems(*descriptions);
}

// Copies what the user can type or tick. The trigger label and the task labels are left out: their
// boxes are locked and the model is their source.
void FormProcessus::Lire() {
  m_modele.description = m_description->text();
  m_modele.actif = m_actif->isChecked();
  m_modele.confirmation = m_confirmation->isChecked();
  m_modele.paramDeclencheur = m_paramDeclencheur->text();
  for (int i = 0; i < EditeurProcessus::kLignes; ++i) {
    m_modele.lignes[i].jours = m_lignes[i].jours->text();
    m_modele.lignes[i].parametre = m_lignes[i].parametre->text();
    m_modele.lignes[i].parametre2 = m_lignes[i].parametre2->text();
  }
}

// Overwrites every box from the model; anything typed since the last Lire is lost.
void FormProcessus::Montrer() {
  m_description->setText(m_modele.description);
  m_actif->setChecked(m_modele.actif);
  m_confirmation->setChecked(m_modele.confirmation);
  m_declencheur->setText(m_modele.declencheur);
  m_paramDeclencheur->setText(m_modele.paramDeclencheur);
  m_image4->setVisible(m_modele.image4);
  // The same flag shows the arrow and locks the box, so a parameter that has a visible arrow is
  // picked, not typed.
  m_paramDeclencheur->setReadOnly(m_modele.image4);
  for (int i = 0; i < EditeurProcessus::kLignes; ++i) {
    const LigneTache& ligne = m_modele.lignes[i];
    m_lignes[i].jours->setText(ligne.jours);
    m_lignes[i].tache->setText(ligne.tache);
    m_lignes[i].parametre->setText(ligne.parametre);
    m_lignes[i].parametre2->setText(ligne.parametre2);
    m_lignes[i].suppr->setVisible(ligne.suppr);
    m_lignes[i].image3->setVisible(ligne.image3);
  }
  // Long texts show from their beginning.
  for (QLineEdit* boite : findChildren<QLineEdit*>()) boite->setCursorPosition(0);
}

// The row number counts only for the four grid fields; Aucun falls to the default and leaves the
// focus where it is.
void FormProcessus::Focaliser(const AvisEditeur& avis) {
  switch (avis.focus) {
    case FocusEditeur::Description: m_description->setFocus(); break;
    case FocusEditeur::Declencheur: m_declencheur->setFocus(); break;
    case FocusEditeur::ParamDeclencheur: m_paramDeclencheur->setFocus(); break;
    case FocusEditeur::JPlus: m_lignes[avis.ligne].jours->setFocus(); break;
    case FocusEditeur::TacheSub: m_lignes[avis.ligne].tache->setFocus(); break;
    case FocusEditeur::ParamTacheSub: m_lignes[avis.ligne].parametre->setFocus(); break;
    case FocusEditeur::ParamT2: m_lignes[avis.ligne].parametre2->setFocus(); break;
    default: break;
  }
}

void FormProcessus::Basculer(QListWidget* liste) {
  liste->setVisible(!liste->isVisible());
  if (liste->isVisible()) {
    liste->raise();
    // Taking the focus is what lets eventFilter close the list when the user goes elsewhere.
    liste->setFocus();
  }
}

void FormProcessus::Image1_Click() {
  // The parameter list depends on the trigger, so it is closed before another trigger can be
  // picked.
  m_listeParam0->hide();
  Basculer(m_listeDeclencheurs);
}

void FormProcessus::ListeDeclencheurs_Click() {
  // The model fills the description only when it is empty, so it must first know what was typed
  // there.
  Lire();
  const FocusEditeur focus = m_modele.ChoisirDeclencheur(m_listeDeclencheurs->currentRow());
  m_listeDeclencheurs->hide();
  Montrer();
  // Placed last, because hiding a list that has the focus makes Qt move the focus on by itself.
  Focaliser({QString(), focus, 0});
}

// A second click on the arrow closes the list and stops there. On opening, the list is filled anew
// for the trigger held in the model, or gives way to a message when that trigger has no list.
void FormProcessus::Image4_Click() {
  Basculer(m_listeParam0);
  if (!m_listeParam0->isVisible()) return;
  m_listeParam0->clear();
  auto base = OuvrirBase();
  if (!base) return;
  const EditeurProcessus::ListeOuAvis liste =
      m_modele.ListeParamDeclencheur(*base, CategoriesDuProspect(), SaisieFinance::kTypesDocument);
  if (!liste.avis.Ok()) {
    // The empty list is put away before the message explains why there is nothing to pick.
    m_listeParam0->hide();
    Focaliser(liste.avis);
    AfficherMessage(liste.avis.message, 0);
    return;
  }
  m_listeParam0->addItems(liste.elements);
}

void FormProcessus::ListeParam0_Click() {
  // Only the box is changed; the model gets the value at the next Lire.
  if (const QListWidgetItem* choisi = m_listeParam0->currentItem()) m_paramDeclencheur->setText(choisi->text());
  m_listeParam0->hide();
}

void FormProcessus::Image2_Click(int i) {
  Lire();
  // On success row i becomes the model's current row, which is how ListeTaches_Click later knows
  // where the task goes. Lire runs first because the check looks at the days typed in the row
  // before.
  const AvisEditeur avis = m_modele.OuvrirTaches(i);
  if (!avis.Ok()) {
    AfficherMessage(avis.message, 0);
    Focaliser(avis);
    return;
  }
  const QRect place = m_listeTaches->geometry();
  // The list opens just under the row: for row 2, whose arrow is at 3975 twips, it goes to about
  // 4220.
  m_listeTaches->move(place.left(), m_lignes[i].image2->geometry().top() + Twips::VersPixels(245));
  Basculer(m_listeTaches);
}

void FormProcessus::ListeTaches_Click() {
  Lire();
  // Applies to the row that Image2_Click made current; Lire beforehand keeps the typing in the
  // other rows.
  m_modele.ChoisirTache(m_listeTaches->currentRow());
  m_listeTaches->hide();
  Montrer();
}

// Moves the parameter list under row i and toggles it; when this click closes it, nothing is read
// from the database.
void FormProcessus::Image3_Click(int i) {
  Lire();
  const QRect place = m_listeParam->geometry();
  m_listeParam->move(place.left(), m_lignes[i].image3->geometry().top() + Twips::VersPixels(245));
  Basculer(m_listeParam);
  if (!m_listeParam->isVisible()) return;
  m_listeParam->clear();
  auto base = OuvrirBase();
  if (!base) return;
  // The call also makes row i current, so that ListeParam_Click writes the value into the right
  // row.
  m_listeParam->addItems(m_modele.ListeParamTache(*base, i, Principale::ListeUtilisateurs, CategoriesDuProspect()));
}

void FormProcessus::ListeParam_Click() {
  // The order matters: a Lire after ChoisirParametre would put the old box text back over the
  // value picked.
  Lire();
  if (const QListWidgetItem* choisi = m_listeParam->currentItem()) m_modele.ChoisirParametre(choisi->text());
  m_listeParam->hide();
  Montrer();
}

void FormProcessus::ListeProcessus_Click() {
  const QListWidgetItem* choisi = m_listeProcessus->currentItem();
  if (!choisi) return;
  auto base = OuvrirBase();
  if (!base) return;
  Lire();
  const AvisEditeur avis = m_modele.Afficher(*base, choisi->text());
  if (!avis.Ok()) {
    AfficherMessage(avis.message, 0);
    // The rule chosen is no longer there, so the list is read again to drop its name; the boxes
    // keep what they showed.
    ChargerListeProcessus();
    return;
  }
  Montrer();
}

void FormProcessus::Suppr_Click(int i) {
  if (AfficherMessage(QStringLiteral("Confirmez-vous la suppression de cette tâche ?"), 1) != Reponse::Ok) return;
  // The rows move up inside the model, so typing in the rows below must reach it first or it would
  // be lost in the shift.
  Lire();
  m_modele.SupprimerLigne(i);
  Montrer();
}

void FormProcessus::Nouveau_Click() {
  // No Lire here: the model is emptied and Montrer then clears whatever was typed.
  m_modele.Nouveau();
  Montrer();
  m_description->setFocus();
}

// Saves what the boxes hold. On a refusal Montrer is not called, so the typing stays in place and
// the focus goes to the field named by the model.
void FormProcessus::Valider_Click() {
  auto base = OuvrirBase();
  if (!base) return;
  Lire();
  const AvisEditeur avis = m_modele.Enregistrer(*base);
  if (!avis.Ok()) {
    AfficherMessage(avis.message, 0);
    Focaliser(avis);
    return;
  }
  // The description may be new or changed, so the list of rules is read again after each
  // successful save.
  ChargerListeProcessus();
  Montrer();
}

void FormProcessus::Supprimer_Click() {
  if (m_modele.num.isEmpty()) {
    AfficherMessage(QStringLiteral("Vous n'avez pas sélectionné de processus"), 0);
    return;
  }
  if (AfficherMessage(QStringLiteral("Confirmez-vous la suppression de ce processus ?"), 1) != Reponse::Ok) return;
  auto base = OuvrirBase();
  if (!base) return;
  QString message;
  if (!m_modele.Supprimer(*base, &message)) {
    AfficherMessage(message, 0);
    return;
  }
  // A successful deletion closes the editor, so the list needs no refresh; a refusal returned
  // earlier and leaves it open.
  Fenetres::Decharger(NomsAutomation::FormProcessus::Nom);
}

void FormProcessus::Fermer_Click() { Fenetres::Decharger(NomsAutomation::FormProcessus::Nom); }

// Handles three things for the watched widgets: lists losing the focus, parameter boxes gaining
// it, and left clicks on the images.
bool FormProcessus::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::FocusOut) {
    // A list with the pointer over it stays open, since hiding it would take it from under a
    // click.
    for (QListWidget* liste : {m_listeDeclencheurs, m_listeParam0, m_listeTaches, m_listeParam})
      if (objet == liste && !liste->underMouse()) liste->hide();
  }
  if (evenement->type() == QEvent::FocusIn) {
    for (int i = 0; i < EditeurProcessus::kLignes; ++i)
      if (objet == m_lignes[i].parametre) {
        // Typed text goes to the model before it decides on the arrow. Only that arrow is then
        // refreshed, as a full Montrer would send the cursor of every box back to the start.
        Lire();
        m_modele.EntrerParametre(i);
        m_lignes[i].image3->setVisible(m_modele.lignes[i].image3);
      }
  }
  // The type is tested first, so the cast is made only on a real mouse event. Everything but a
  // left button release is passed on here.
  if (evenement->type() != QEvent::MouseButtonRelease ||
      static_cast<QMouseEvent*>(evenement)->button() != Qt::LeftButton)
    return QWidget::eventFilter(objet, evenement);
  if (objet == m_image1) Image1_Click();
  else if (objet == m_image4) Image4_Click();
  // The index of the matching image tells the handler which row was clicked; a release on a list
  // or a parameter box matches nothing.
  for (int i = 0; i < EditeurProcessus::kLignes; ++i) {
    if (objet == m_lignes[i].image2) Image2_Click(i);
    else if (objet == m_lignes[i].image3) Image3_Click(i);
    else if (objet == m_lignes[i].suppr) Suppr_Click(i);
  }
  // The base class does not consume the event, so the widget still receives it after the handler
  // has run.
  return QWidget::eventFilter(objet, evenement);
}
