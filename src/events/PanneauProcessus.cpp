/*
 * Lists the processes under way for a company and gives access to their actions, their settings
 * and a manual run. The rows come from the caller through DefinirItems; PreparerExplication must
 * follow, because it decides by the row count whether the explanation box covers the list. A click
 * on that box leads to the guide, while a double click on a row passes its number to the action
 * window.
 */
#include "events/PanneauProcessus.h"
#include "automation/NomsAutomation.h"

#include "agenda/NomsAgenda.h"
#include "core/BaseDonnees.h"
#include "core/BoiteSaisie.h"
#include "core/DeclenchementProcessus.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "events/EntreesProcessus.h"
#include "shell/NomsShell.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>

namespace {

// Holds the whole item, key included, because the visible text lacks the key from which NumeroItem
// takes the number.
constexpr int kRoleItem = Qt::UserRole;
// The key "000123N" stays out of view, as the list once stood left of its
// panel's visible area.
constexpr int kLongueurCle = 7;

}  // namespace

PanneauProcessus::PanneauProcessus(SocieteAffaires societe, QWidget* parent)
    : QGroupBox(QStringLiteral("Opportunités d'affaires - Processus en cours"), parent),
      m_societe(std::move(societe)),
      m_entete(new QLabel(Processus::kEnteteListe, this)),
      m_liste(new QListWidget(this)),
      m_info(new QPlainTextEdit(Processus::kQuestion, this)),
      m_label2(new QLabel(QStringLiteral("<a href=\"#\">Définition des processus automatiques</a>"), this)),
      m_exec(new QPushButton(QStringLiteral("Exec manuel"), this)) {
  setObjectName(QStringLiteral("CadreOpportunites"));
  m_liste->setObjectName(QStringLiteral("ListeOpportunites"));
  m_info->setObjectName(QStringLiteral("InfoProcess"));
  m_info->setReadOnly(true);
  m_info->viewport()->setCursor(Qt::PointingHandCursor);
  // Mouse events of a text box go to its viewport, so a filter on the box itself would miss the
  // clicks.
  m_info->viewport()->installEventFilter(this);
  m_label2->setObjectName(QStringLiteral("Label2"));
  // In a narrow pane the link goes over two lines rather than widening it.
  m_label2->setWordWrap(true);
  m_exec->setObjectName(QStringLiteral("ExecProcessManuel"));

  // The explanation box lies over the list.
  auto* pile = new QStackedLayout;
  // Both widgets stay visible in the same cell. The box is added first and so becomes the current,
  // topmost one, until PreparerExplication hides it.
  pile->setStackingMode(QStackedLayout::StackAll);
  pile->addWidget(m_info);
  pile->addWidget(m_liste);
  auto* disposition = new QGridLayout(this);
  disposition->addWidget(m_entete, 0, 0, 1, 2);
  disposition->addLayout(pile, 1, 0, 1, 2);
  disposition->addWidget(m_label2, 2, 0);
  disposition->addWidget(m_exec, 2, 1, Qt::AlignRight);
  disposition->setRowStretch(1, 1);
  disposition->setColumnStretch(0, 1);

  connect(m_liste, &QListWidget::itemDoubleClicked, this, &PanneauProcessus::ListeOpportunites_DblClick);
  connect(m_label2, &QLabel::linkActivated, this, &PanneauProcessus::Label2_Click);
  connect(m_exec, &QPushButton::clicked, this, &PanneauProcessus::ExecProcessManuel_Click);
}

// Replaces all rows. An item "000123NDevis" shows "Devis" and keeps its full text in the role; an
// item of seven characters or fewer gives a blank row.
void PanneauProcessus::DefinirItems(const QStringList& items) {
  m_liste->clear();
  for (const QString& item : items) {
    auto* ligne = new QListWidgetItem(item.mid(kLongueurCle), m_liste);
    ligne->setData(kRoleItem, item);
  }
}

// Rows in the list hide the box, or it would cover them and take their clicks. For an empty list
// it is shown, raised and given a new text and font size.
void PanneauProcessus::PreparerExplication() {
  if (m_liste->count() > 0) {
    m_info->hide();
    return;
  }
  m_info->show();
  m_info->raise();
  // Without any process the database is not opened, and Expliquer receives a null pointer. It
  // receives one as well when OuvrirBase yields none.
  const std::shared_ptr<Base> base = Principale::NbProcessus == 0 ? nullptr : OuvrirBase();
  const Processus::Explication explication = Processus::Expliquer(Principale::NbProcessus, base.get());
  QFont police = m_info->font();
  police.setPointSize(explication.points);
  m_info->setFont(police);
  m_info->setPlainText(QString(explication.texte).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Without a selected row the action window still opens, with the number 0. The company's number
// likewise becomes 0 when it is empty.
void PanneauProcessus::ListeOpportunites_DblClick() {
  const QListWidgetItem* ligne = m_liste->currentItem();
  const int numero = ligne && ligne->isSelected() ? Processus::NumeroItem(ligne->data(kRoleItem).toString()) : 0;
  Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, numero,
                    m_societe.num().toInt());
}

// GuideDemande is emitted even if the welcome window then cannot be brought forward; in that case
// only the request for the guide is dropped.
void PanneauProcessus::InfoProcess_Click() {
  // The card's panes come back and the process panel's frame goes before
  // the guide opens over the company screen.
  if (m_societe.afficherVoletsCarte) m_societe.afficherVoletsCarte();
  Q_EMIT GuideDemande();
  window()->raise();
  if (!Fenetres::AuPremierPlan(NomsShell::FormAccueil::Nom)) return;
  Fenetres::Appeler(NomsShell::FormAccueil::Nom, NomsShell::FormAccueil::MontrerGuide, QStringLiteral("rG"));
}

// Without the administration right a message is shown and the settings window stays closed.
void PanneauProcessus::Label2_Click() {
  if (!Habilitation(Droit::Administration)) {
    AfficherMessage(QStringLiteral("Contacter votre administrateur pour\r\nconfigurer les processus automatiques."), 0);
    return;
  }
  Fenetres::AuPremierPlan(NomsAutomation::FormProcessus::Nom);
}

// A cancelled box and an empty answer are treated alike: nothing runs and no message appears. The
// validity flag is tested before the trigger is converted, so a rejected number never reaches
// DeclencherProcessus.
void PanneauProcessus::ExecProcessManuel_Click() {
  const QString reponse = DemanderSaisie(QStringLiteral("Numéro de processus à exécuter ?"), QStringLiteral("Exécution manuelle"));
  if (reponse.isEmpty()) return;
  const Processus::ExecutionManuelle execution = Processus::PreparerExecutionManuelle(reponse, m_societe.num().toLongLong());
  if (!execution.valide) {
    AfficherMessage(QStringLiteral("Numéro de processus incorrect"), 0);
    return;
  }
  // The typed number is the trigger, as the process table stores it; the
  // run is about the company shown, addressed to no contact.
  DeclencherProcessus(static_cast<Declencheur>(execution.declencheur), {execution.numSoc, 0});
}

// The release of any mouse button on the box counts as a click. The event is still passed on to
// the base class and not consumed here.
bool PanneauProcessus::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == m_info->viewport() && evenement->type() == QEvent::MouseButtonRelease) InfoProcess_Click();
  return QGroupBox::eventFilter(objet, evenement);
}
