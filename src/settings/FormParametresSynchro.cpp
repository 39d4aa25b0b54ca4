// Pages 19, 20 and 21 of the settings dialog: the Internet synchronisation
// (its settings, a manual run, the workstation list, the resets), the choice
// between it and a merge of two local databases, and the exclusion of a
// workstation. The runs are
// Synchronisation's; this file wires them to the widgets.

#include "settings/FormParametres.h"

#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Ecrans.h"
#include "core/Fichiers.h"
#include "core/LancementSynchro.h"
#include "core/MessageBox.h"
#include "platform/Twips.h"
#include "settings/Synchronisation.h"
#include "sync/NomsSync.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The names a workstation entry of ListeSynchro carries.
constexpr int kRoleUtilisateur = Qt::UserRole;
// Image13_Click writes both roles and MenuExclure_Click reads them back. The two numbers must stay
// different, or the computer name would overwrite the user name.
constexpr int kRoleOrdinateur = Qt::UserRole + 1;

// Starts from the label's own font so that only the weight changes.
QLabel* EnteteSynchro(const QString& texte, QWidget* parent) {
  auto* titre = new QLabel(texte, parent);
  QFont police = titre->font();
  police.setBold(true);
  titre->setFont(police);
  return titre;
}

// The window is called by name through Ecrans. SynchroNow_Click sends an empty text at the end of
// its run to replace the progress message.
void AfficherInfoSynchro(const QString& texte) {
  Ecrans::Appeler(Ecrans::FormBasDePage::Nom, Ecrans::FormBasDePage::AfficherInfo, texte);
}

}  // namespace

// Builds the synchronisation page and returns it without a parent. The depth box, the list and the
// result pane are kept in members because the run methods below read or fill them.
QWidget* FormParametres::ConstruirePage19() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  colonne->addWidget(EnteteSynchro(QStringLiteral("Synchronisation avec une base de référence CLOUD"), cadre));
  colonne->addWidget(new QLabel(QStringLiteral("Synchronisation automatique de bases distantes via Internet."), cadre));
  // BoiteChamp returns a plain QWidget. The cast in the connection below relies on this field
  // being a check box.
  QWidget* mode = BoiteChamp("ModeSynchro", cadre);
  mode->setToolTip(QStringLiteral("Afin de maintenir à jour des bases distantes géographiquement"));
  // The database page draws the synchronisation paths from it.
  connect(static_cast<QCheckBox*>(mode), &QCheckBox::clicked, this, &FormParametres::ModeSynchro_Click);
  colonne->addWidget(mode);
  auto* formulaire = new QFormLayout;
  formulaire->addRow(QStringLiteral("Identifiant de synchronisation"), BoiteChamp("SN", cadre));
  // The value stands between its caption and its unit: "Fréquence : [15] mn".
  auto avecUnite = [cadre](QWidget* boite, const QString& unite) {
    auto* ligne = new QHBoxLayout;
    // The narrow box and the stretch at the end of the line keep the unit right beside its value
    // instead of at the far edge.
    boite->setMaximumWidth(Twips::VersPixels(800));
    ligne->addWidget(boite);
    ligne->addWidget(new QLabel(unite, cadre));
    ligne->addStretch(1);
    return ligne;
  };
  formulaire->addRow(QStringLiteral("Fréquence :"), avecUnite(BoiteChamp("FrequenceSynchro", cadre), QStringLiteral("mn")));
  formulaire->addRow(QStringLiteral("Serveur de synchronisation"), BoiteChamp("ServeurSynchro", cadre));
  // This box does not come from BoiteChamp, so it is not looked up in m_boites. It starts at 30,
  // and SynchroNow_Click passes its number on as the mode of the run.
  m_profondeur = new QLineEdit(QStringLiteral("30"), cadre);
  m_profondeur->setObjectName(QStringLiteral("Profondeur"));
  formulaire->addRow(QStringLiteral("Profondeur :"), avecUnite(m_profondeur, QStringLiteral("jours")));
  colonne->addLayout(formulaire);
  colonne->addWidget(LienSysteme("SynchroNow", QStringLiteral("Synchroniser maintenant"), cadre));
  colonne->addWidget(new QLabel(QStringLiteral("Vos postes synchronisés"), cadre));
  m_listeSynchro = new QListWidget(cadre);
  m_listeSynchro->setObjectName(QStringLiteral("ListeSynchro"));
  m_listeSynchro->setMaximumHeight(100);
  // The list's mouse presses arrive at its viewport, and ListeSynchro_MouseDown works with
  // positions in that viewport.
  m_listeSynchro->viewport()->installEventFilter(this);
  colonne->addWidget(m_listeSynchro);
  // The menu is built once and belongs to the dialog. ListeSynchro_MouseDown only opens it at the
  // right place.
  m_menuUtil = new QMenu(this);
  m_menuUtil->setObjectName(QStringLiteral("MenuUtil"));
  QAction* exclure = m_menuUtil->addAction(QStringLiteral("Exclure"));
  exclure->setObjectName(QStringLiteral("MenuExclure"));
  connect(exclure, &QAction::triggered, this, &FormParametres::MenuExclure_Click);
  auto* actualiser = new QHBoxLayout;
  actualiser->addWidget(LienSysteme("Image13", QStringLiteral("Actualiser la liste"), cadre));
  // "Options": the picture and its link refresh the list as well.
  QLabel* image6 = LienSysteme("Image6", QStringLiteral("⚙"), cadre);
  image6->setToolTip(QStringLiteral("Options"));
  actualiser->addSpacing(Twips::VersPixels(300));
  actualiser->addWidget(image6);
  actualiser->addWidget(LienSysteme("Label25_1", QStringLiteral("Options"), cadre));
  actualiser->addStretch(1);
  colonne->addLayout(actualiser);
  colonne->addWidget(LienSysteme("Label23", QStringLiteral("Réinitialiser toute la synchronisation"), cadre));
  colonne->addWidget(LienSysteme("Label26", QStringLiteral("Effacer les données de synchronisation"), cadre));
  // The pane does more than display: LancerSynchro writes the result of a run into it, and
  // Image13_Click reads the workstation list back from that text.
  m_resSynchro = new QPlainTextEdit(cadre);
  m_resSynchro->setObjectName(QStringLiteral("ResSynchro"));
  m_resSynchro->setReadOnly(true);
  colonne->addWidget(m_resSynchro, 1);
  return cadre;
}

QWidget* FormParametres::ConstruirePage20() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  colonne->addWidget(EnteteSynchro(QStringLiteral("Synchronisation de bases de données"), cadre));
  colonne->addWidget(new QLabel(QStringLiteral("Vous souhaitez :"), cadre));
  // The two radio buttons share the parent cadre, so Qt makes them exclusive. Keeping this one in
  // a member is enough, since SuivantSynchro_Click treats its unticked state as the local choice.
  m_choixSynchroInternet = new QRadioButton(QStringLiteral("Synchroniser via Internet"), cadre);
  m_choixSynchroInternet->setObjectName(QStringLiteral("ChoixSynchro4"));
  colonne->addWidget(m_choixSynchroInternet);
  colonne->addWidget(
      new QLabel(QStringLiteral("Stratégie de synchronisation permanente de bases de données distantes via Internet"), cadre));
  auto* local = new QRadioButton(QStringLiteral("Synchroniser deux bases localement"), cadre);
  local->setObjectName(QStringLiteral("ChoixSynchro5"));
  // The local merge is the initial choice, so one of the two options is ticked from the start.
  local->setChecked(true);
  colonne->addWidget(local);
  auto* explication = new QLabel(QStringLiteral("Opération épisodique permettant la reprise de données ou la mise à "
                                                "niveau de deux bases accessibles localement ou via le réseau"),
                                 cadre);
  explication->setWordWrap(true);
  colonne->addWidget(explication);
  auto* suivant = new QPushButton(QStringLiteral("Suivant"), cadre);
  suivant->setObjectName(QStringLiteral("SuivantSynchro"));
  connect(suivant, &QPushButton::clicked, this, &FormParametres::SuivantSynchro_Click);
  colonne->addWidget(suivant, 0, Qt::AlignLeft);
  colonne->addStretch(1);
  return cadre;
}

void FormParametres::SuivantSynchro_Click() {
  if (m_choixSynchroInternet->isChecked()) {
    // The Internet choice stays in this dialog and moves to the page built by ConstruirePage19.
    AfficherParam(19);
    return;
  }
  // The merge of two local databases has its own window.
  Fenetres::AuPremierPlan(NomsSync::FormSynchronisation::Nom);
}

// Common path of the four kinds of run. SynchroNow_Click passes the depth in days, for instance
// 30, Label23_Click passes -1, Label26_Click -2 and Image13_Click -3. The outcome goes to
// m_resSynchro, not to the caller.
void FormParametres::LancerSynchro(int mode) {
  // Without a server the program would be started on "/sync" alone.
  if (LancementSynchro::Serveur().isEmpty()) {
    AfficherMessage(LancementSynchro::kServeurManquant, 0);
    return;
  }
  // The identifier is taken from the box as it stands, applied or not, while the server comes from
  // LancementSynchro.
  const QString compte = static_cast<QLineEdit*>(m_boites.value(QStringLiteral("SN")))->text();
  // The callback lets Synchronisation put the progress text in the pane without knowing the
  // widget.
  const std::optional<QString> resultat = Synchronisation::Executer(mode, compte, [this] {
    m_resSynchro->setPlainText(Synchronisation::kEnCours + QStringLiteral("\r\n"));
  });
  // Without a result the pane keeps the text it already has.
  if (resultat) m_resSynchro->setPlainText(*resultat);
}

void FormParametres::SynchroNow_Click() {
  setCursor(Qt::WaitCursor);
  // Image13_Click hides the pane after its refresh, so it has to be shown again before a run whose
  // result the user should read.
  m_resSynchro->show();
  AfficherInfoSynchro(QStringLiteral("Synchronisation en cours"));
  LancerSynchro(m_profondeur->text().trimmed().toInt());
  // The cache is emptied before the list is initialised again. In the other order the list could
  // be built on entries from before the run. Both steps also take place when LancerSynchro stopped
  // for lack of a server.
  Fichiers::ViderCache();
  Ecrans::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::InitListe);
  AfficherInfoSynchro(QString());
  unsetCursor();
}

// Refreshes the workstation list through a run in mode -3. The old entries go first, so they do
// not remain if the run brings nothing back.
void FormParametres::Image13_Click() {
  m_listeSynchro->clear();
  setCursor(Qt::WaitCursor);
  LancerSynchro(-3);
  // A text widget returns its lines separated by a bare line feed, whereas LirePostes is given CR
  // LF. For example, "a\nb" becomes "a\r\nb".
  const QString statut = m_resSynchro->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
  for (const Synchronisation::Poste& poste : Synchronisation::LirePostes(statut)) {
    // Passing the list to the constructor inserts the item and makes the list its owner, so
    // clear() deletes it at the next refresh.
    auto* element = new QListWidgetItem(poste.libelle, m_listeSynchro);
    element->setData(kRoleUtilisateur, poste.utilisateur);
    element->setData(kRoleOrdinateur, poste.ordinateur);
  }
  // The text only served to carry the list here. SynchroNow_Click shows the pane again.
  m_resSynchro->hide();
  unsetCursor();
}

void FormParametres::Label23_Click() {
  // The right is checked before the question, so a user without it sees the refusal and is never
  // asked to confirm.
  if (!Habilitation(Droit::ConsultationAutrui)) {
    AfficherMessage(Synchronisation::kHabilitationsReinit, 0);
    return;
  }
  // Only the answer 1 starts the run in mode -1.
  if (AfficherMessage(Synchronisation::kQuestionReinit, 1) == 1) LancerSynchro(-1);
}

// Same order as Label23_Click, the right and then the question, but the run uses mode -2.
void FormParametres::Label26_Click() {
  if (!Habilitation(Droit::ConsultationAutrui)) {
    AfficherMessage(Synchronisation::kHabilitationsEffacer, 0);
    return;
  }
  if (AfficherMessage(Synchronisation::kQuestionEffacer, 1) == 1) LancerSynchro(-2);
}

// The page only collects the choice. The exclusion itself is done by ExclurePoste at the apply,
// and the button on this page goes back without excluding.
QWidget* FormParametres::ConstruirePage21() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  colonne->addWidget(EnteteSynchro(QStringLiteral("Exclure un poste de la synchronisation"), cadre));
  // The caption is provisional: MenuExclure_Click completes it with the chosen workstation.
  m_concernant = new QLabel(QStringLiteral("Concernant"), cadre);
  m_concernant->setObjectName(QStringLiteral("Label5_49"));
  colonne->addWidget(m_concernant);
  m_optionExclure[0] = new QRadioButton(QStringLiteral("Excure de la synchronisation"), cadre);
  m_optionExclure[1] = new QRadioButton(QStringLiteral("Excure de la synchronisation et supprimer ses données locales"), cadre);
  // The index counts: it forms the names OptionExclure0 and OptionExclure1, and ExclurePoste reads
  // button 1 as the order to delete the local data too.
  for (int i = 0; i < 2; ++i) {
    m_optionExclure[i]->setObjectName(QStringLiteral("OptionExclure%1").arg(i));
    colonne->addWidget(m_optionExclure[i]);
  }
  m_optionExclure[0]->setChecked(true);
  auto* retour = new QPushButton(QStringLiteral("Retour"), cadre);
  retour->setObjectName(QStringLiteral("RetourSynchro"));
  connect(retour, &QPushButton::clicked, this, &FormParametres::RetourSynchro_Click);
  colonne->addWidget(retour, 0, Qt::AlignLeft);
  colonne->addStretch(1);
  return cadre;
}

// A right-button press on an entry selects it and opens the menu.
void FormParametres::ListeSynchro_MouseDown(const QPoint& position) {
  QListWidgetItem* element = m_listeSynchro->itemAt(position);
  // A press on the empty part of the list selects nothing and opens no menu.
  if (!element) return;
  // The entry must become the current one first, because MenuExclure_Click finds its workstation
  // through currentItem.
  m_listeSynchro->setCurrentItem(element);
  // The position belongs to the viewport, so the viewport must convert it. popup returns at once,
  // and the choice comes later through the action's signal.
  m_menuUtil->popup(m_listeSynchro->viewport()->mapToGlobal(position));
}

void FormParametres::MenuExclure_Click() {
  if (!Habilitation(Droit::ConsultationAutrui)) {
    AfficherMessage(Synchronisation::kHabilitationsExclure, 0);
    return;
  }
  const QListWidgetItem* element = m_listeSynchro->currentItem();
  if (!element) return;
  // The three texts are copied, so they remain valid for ExclurePoste even if a refresh deletes
  // the list entry meanwhile.
  m_posteAExclure = {element->text(), element->data(kRoleUtilisateur).toString(),
                     element->data(kRoleOrdinateur).toString()};
  AfficherParam(21);
  // The first ten characters of the entry are left out of the caption. An entry of ten characters
  // or fewer adds nothing after the colon.
  m_concernant->setText(QStringLiteral("Concernant : ") + element->text().mid(10));
}

void FormParametres::RetourSynchro_Click() { AfficherParam(19); }

// The apply's step on page 21: the question, then the workstation's row
// marked. False when the user refused or no row was marked (said so).
bool FormParametres::ExclurePoste() {
  const QString question =
      Synchronisation::kQuestionExclure + m_posteAExclure.libelle + Synchronisation::kQuestionExclureFin;
  // A refusal returns false without a message, and the dialog stays on page 21.
  if (AfficherMessage(question, 1) != Reponse::Ok) return false;
  const std::shared_ptr<Base> base = OuvrirBase();
  QString raison;
  // The base is tested first, so Exclure is never called without one. The reason is filled by
  // Exclure alone, which is why the message below falls back on a fixed text when the base did not
  // open.
  if (!base || !Synchronisation::Exclure(*base, m_posteAExclure, m_optionExclure[1]->isChecked(), &raison)) {
    AfficherMessage(base ? raison : QStringLiteral("La base de données n'a pas pu être ouverte."), 0);
    return false;
  }
  // Success returns to the synchronisation page. The list there is not refreshed by this method.
  AfficherParam(19);
  return true;
}
