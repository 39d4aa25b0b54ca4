// Pages 19 and 20 of the settings dialog: the Internet synchronisation (its
// settings, a manual run, the workstation list, the resets) and the choice
// between it and a merge of two local databases. The runs are
// Synchronisation's; this file wires them to the widgets.

#include "settings/FormParametres.h"

#include "companies/NomsSocietes.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Ecrans.h"
#include "core/Fichiers.h"
#include "core/MessageBox.h"
#include "settings/Synchronisation.h"
#include "sync/NomsSync.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel* EnteteSynchro(const QString& texte, QWidget* parent) {
  auto* titre = new QLabel(texte, parent);
  QFont police = titre->font();
  police.setBold(true);
  titre->setFont(police);
  return titre;
}

void AfficherInfoSynchro(const QString& texte) {
  Ecrans::Appeler(Ecrans::FormBasDePage::Nom, Ecrans::FormBasDePage::AfficherInfo, texte);
}

}  // namespace

QWidget* FormParametres::ConstruirePage19() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  colonne->addWidget(EnteteSynchro(QStringLiteral("Synchronisation avec une base de référence CLOUD"), cadre));
  colonne->addWidget(new QLabel(QStringLiteral("Synchronisation automatique de bases distantes via Internet."), cadre));
  QWidget* mode = BoiteChamp("ModeSynchro", cadre);
  mode->setToolTip(QStringLiteral("Afin de maintenir à jour des bases distantes géographiquement"));
  // The database page draws the synchronisation paths from it.
  connect(static_cast<QCheckBox*>(mode), &QCheckBox::clicked, this, &FormParametres::ModeSynchro_Click);
  colonne->addWidget(mode);
  auto* formulaire = new QFormLayout;
  formulaire->addRow(QStringLiteral("Identifiant de synchronisation"), BoiteChamp("SN", cadre));
  formulaire->addRow(QStringLiteral("Fréquence :        mn   "), BoiteChamp("FrequenceSynchro", cadre));
  formulaire->addRow(QStringLiteral("Serveur de synchronisation"), BoiteChamp("ServeurSynchro", cadre));
  m_profondeur = new QLineEdit(QStringLiteral("30"), cadre);
  m_profondeur->setObjectName(QStringLiteral("Profondeur"));
  formulaire->addRow(QStringLiteral("   Profondeur :        jours"), m_profondeur);
  colonne->addLayout(formulaire);
  colonne->addWidget(LienSysteme("SynchroNow", QStringLiteral("Synchroniser maintenant"), cadre));
  colonne->addWidget(new QLabel(QStringLiteral("Vos postes synchronisés"), cadre));
  m_listeSynchro = new QListWidget(cadre);
  m_listeSynchro->setObjectName(QStringLiteral("ListeSynchro"));
  m_listeSynchro->setMaximumHeight(100);
  colonne->addWidget(m_listeSynchro);
  colonne->addWidget(LienSysteme("Image13", QStringLiteral("Actualiser la liste"), cadre));
  colonne->addWidget(LienSysteme("Label23", QStringLiteral("Réinitialiser toute la synchronisation"), cadre));
  colonne->addWidget(LienSysteme("Label26", QStringLiteral("Effacer les données de synchronisation"), cadre));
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
  m_choixSynchroInternet = new QRadioButton(QStringLiteral("Synchroniser via Internet"), cadre);
  m_choixSynchroInternet->setObjectName(QStringLiteral("ChoixSynchro4"));
  colonne->addWidget(m_choixSynchroInternet);
  colonne->addWidget(
      new QLabel(QStringLiteral("Stratégie de synchronisation permanente de bases de données distantes via Internet"), cadre));
  auto* local = new QRadioButton(QStringLiteral("Synchroniser deux bases localement"), cadre);
  local->setObjectName(QStringLiteral("ChoixSynchro5"));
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
    AfficherParam(19);
    return;
  }
  // The merge of two local databases has its own window.
  Fenetres::AuPremierPlan(NomsSync::FormSynchronisation::Nom);
}

void FormParametres::LancerSynchro(int mode) {
  const QString compte = static_cast<QLineEdit*>(m_boites.value(QStringLiteral("SN")))->text();
  const std::optional<QString> resultat = Synchronisation::Executer(mode, compte, [this] {
    m_resSynchro->setPlainText(Synchronisation::kEnCours + QStringLiteral("\r\n"));
  });
  if (resultat) m_resSynchro->setPlainText(*resultat);
}

void FormParametres::SynchroNow_Click() {
  setCursor(Qt::WaitCursor);
  m_resSynchro->show();
  AfficherInfoSynchro(QStringLiteral("Synchronisation en cours"));
  LancerSynchro(m_profondeur->text().trimmed().toInt());
  Fichiers::ViderCache();
  Ecrans::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::InitListe);
  AfficherInfoSynchro(QString());
  unsetCursor();
}

void FormParametres::Image13_Click() {
  m_listeSynchro->clear();
  setCursor(Qt::WaitCursor);
  LancerSynchro(-3);
  m_listeSynchro->addItems(Synchronisation::Postes(m_resSynchro->toPlainText().replace(u'\n', QStringLiteral("\r\n"))));
  m_resSynchro->hide();
  unsetCursor();
}

void FormParametres::Label23_Click() {
  if (!Habilitation(Droit::ConsultationAutrui)) {
    AfficherMessage(Synchronisation::kHabilitationsReinit, 0);
    return;
  }
  if (AfficherMessage(Synchronisation::kQuestionReinit, 1) == 1) LancerSynchro(-1);
}

void FormParametres::Label26_Click() {
  if (!Habilitation(Droit::ConsultationAutrui)) {
    AfficherMessage(Synchronisation::kHabilitationsEffacer, 0);
    return;
  }
  if (AfficherMessage(Synchronisation::kQuestionEffacer, 1) == 1) LancerSynchro(-2);
}
