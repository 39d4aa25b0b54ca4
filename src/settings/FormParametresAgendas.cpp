// Page 13 of the settings dialog: the Outlook options and the Google
// calendar chosen for the synchronisation. The requests and the Google
// state belong to the synchronisation layer; AgendasExternes holds the
// page's rules.

#include "settings/FormParametres.h"

#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/MessageBox.h"
#include "settings/AgendasExternes.h"
#include "settings/ServeurAgenda.h"
#include "sync/TableSyncGCal.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Builds the page's widgets and keeps them in step with the settings object returned by
// Contexte::Parametres(). OuvrirPageAgendas loads that state; after that, each change of the
// account text goes through GoogleAccount_Change, which either offers the sign-in link or drops
// the Google state. Signing in fetches the calendars, and a click in the list checks the chosen
// one again before storing it. A row of the list stands for the entry of the same rank in
// listeAgendasIds, so both must keep the same order. ConstruirePage13 has to run first, since the
// other methods use its widgets without testing them.
QLabel* EnteteAgendas(const QString& texte, QWidget* parent) {
  auto* titre = new QLabel(texte, parent);
  QFont police = titre->font();
  police.setBold(true);
  titre->setFont(police);
  return titre;
}

// QLabel has no click signal, so filtre receives the label's events instead. The object name is
// what distinguishes one link from another there, so it must not change on its own.
QLabel* LienAgendas(const char* nom, const QString& texte, QWidget* parent, QObject* filtre) {
  auto* lien = new QLabel(texte, parent);
  lien->setObjectName(QString::fromLatin1(nom));
  lien->setCursor(Qt::PointingHandCursor);
  lien->setStyleSheet(QStringLiteral("color: #0000C0; text-decoration: underline;"));
  lien->installEventFilter(filtre);
  return lien;
}

}  // namespace

// The frame is returned without a parent, so the caller must place it. OuvrirPageAgendas looks for
// BlocServeurAgenda among the dialog's children, which works only once this frame is inside the
// dialog.
QWidget* FormParametres::ConstruirePage13() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  colonne->addWidget(EnteteAgendas(QStringLiteral("Synchroniser les évènements avec le calendrier de MS Outlook"), cadre));
  colonne->addWidget(BoiteChamp("MAJOutlook", cadre));
  auto* note = new QLabel(QStringLiteral("Reporter en temps réel les évènements programmés dans le calendrier de MS Outlook"),
                          cadre);
  note->setStyleSheet(QStringLiteral("color: #505050;"));
  colonne->addWidget(note);
  m_syncContMSO = new QCheckBox(QStringLiteral("Exporter les contacts vers MS Outlook"), cadre);
  m_syncContMSO->setObjectName(QStringLiteral("SyncContMSO"));
  // clicked answers the user but not setChecked, so loading the stored value in OuvrirPageAgendas
  // does not write it back.
  connect(m_syncContMSO, &QCheckBox::clicked, this, &FormParametres::SyncContMSO_Click);
  colonne->addWidget(m_syncContMSO);
  colonne->addWidget(LienAgendas("ResetLastSyncContOtl", QStringLiteral("Remettre dernier export des contact vers Outlook à 0"),
                                 cadre, this));
  // The function passed lets ServeurAgenda create its fields through this dialog's own BoiteChamp.
  colonne->addWidget(ServeurAgenda::Construire(cadre, [this](const char* nom, QWidget* parent) { return BoiteChamp(nom, parent); }));
  colonne->addSpacing(16);

  colonne->addWidget(EnteteAgendas(QStringLiteral("Synchroniser les évènements avec Google Calendar"), cadre));
  QWidget* utiliser = BoiteChamp("UseGoogleAccount", cadre);
  connect(static_cast<QCheckBox*>(utiliser), &QCheckBox::clicked, this, &FormParametres::UseGoogleAccount_Click);
  colonne->addWidget(utiliser);
  auto* formulaire = new QFormLayout;
  auto* compte = new QHBoxLayout;
  auto* boiteCompte = static_cast<QLineEdit*>(BoiteChamp("GoogleAccount", cadre));
  compte->addWidget(boiteCompte, 1);
  m_seConnecter = LienAgendas("Label11", QStringLiteral("Se connecter"), cadre, this);
  compte->addWidget(m_seConnecter);
  formulaire->addRow(QStringLiteral("Compte Google"), compte);
  m_libelleAgenda = new QLabel(QStringLiteral("Agenda à consulter"), cadre);
  m_libelleAgenda->setObjectName(QStringLiteral("Label5_81"));
  auto* agenda = new QHBoxLayout;
  m_googleAgenda = new QLineEdit(cadre);
  m_googleAgenda->setObjectName(QStringLiteral("GoogleAgenda"));
  m_googleAgenda->setReadOnly(true);
  agenda->addWidget(m_googleAgenda, 1);
  m_image15 = LienAgendas("Image15", QStringLiteral("▼"), cadre, this);
  // Removes the blue underlined look that LienAgendas gives, as this link is an arrow and not a
  // text.
  m_image15->setStyleSheet(QString());
  m_image15->setToolTip(QStringLiteral("Agendas du compte"));
  agenda->addWidget(m_image15);
  formulaire->addRow(m_libelleAgenda, agenda);
  m_listeAgenda = new QListWidget(cadre);
  m_listeAgenda->setObjectName(QStringLiteral("ListeAgenda"));
  m_listeAgenda->setMaximumHeight(120);
  formulaire->addRow(QString(), m_listeAgenda);
  colonne->addLayout(formulaire);
  colonne->addStretch(1);
  // Connected after the widgets below the account exist, because GoogleAccount_Change uses them.
  // textChanged also fires when code fills the box, so loading an account runs the same rule as
  // typing one.
  connect(boiteCompte, &QLineEdit::textChanged, this, &FormParametres::GoogleAccount_Change);
  connect(m_listeAgenda, &QListWidget::itemClicked, this, &FormParametres::ListeAgenda_Click);
  // Hidden explicitly, so showing the page does not reveal them; the opening or a sign-in decides
  // which ones appear.
  for (QWidget* champ : std::initializer_list<QWidget*>{m_libelleAgenda, m_googleAgenda, m_image15, m_listeAgenda, m_seConnecter})
    champ->hide();
  return cadre;
}

// At the opening: the stored calendar and the account's link.
void FormParametres::OuvrirPageAgendas() {
  const EtatParametres& etat = Contexte::Parametres();
  m_syncContMSO->setChecked(etat.syncContMSO != 0);
  ServeurAgenda::Charger(findChild<QWidget*>(QStringLiteral("BlocServeurAgenda")));
  RemplirListeAgenda();
  m_googleAgenda->setText(etat.googleAgenda);
  const bool choisi = !etat.googleAgenda.isEmpty();
  for (QWidget* champ : std::initializer_list<QWidget*>{m_libelleAgenda, m_googleAgenda, m_image15}) champ->setVisible(choisi);
  // Comes last because it can undo the lines above: with an account that CompteValide refuses, the
  // calendar just shown is cleared and hidden again. The direct call is needed since textChanged
  // stays silent when the text has not changed.
  GoogleAccount_Change();
}

// Rows follow the order of listeAgenda, and ListeAgenda_Click relies on it. Without the clear,
// each refill would add the same names again.
void FormParametres::RemplirListeAgenda() {
  m_listeAgenda->clear();
  m_listeAgenda->addItems(Contexte::Parametres().listeAgenda);
}

// Runs at each change of the text, so a single refused intermediate text is enough to drop the
// Google state. An accepted account only brings back the sign-in link; the calendar fields wait
// for a sign-in.
void FormParametres::GoogleAccount_Change() {
  const QString compte = static_cast<QLineEdit*>(m_boites.value(QStringLiteral("GoogleAccount")))->text();
  if (AgendasExternes::CompteValide(compte)) {
    m_seConnecter->show();
    return;
  }
  m_seConnecter->hide();
  m_googleAgenda->clear();
  for (QWidget* champ : std::initializer_list<QWidget*>{m_googleAgenda, m_libelleAgenda, m_image15, m_listeAgenda})
    champ->hide();
  // The state is forgotten before the list is refilled, because RemplirListeAgenda copies what the
  // settings hold at that moment.
  AgendasExternes::OublierGoogle();
  RemplirListeAgenda();
}

// Signs in, reads the calendars, then shows the chosen one. The wait cursor is set on the whole
// dialog, so each of the three ways out must restore it.
void FormParametres::Label11_Click() {
  const QString compte = static_cast<QLineEdit*>(m_boites.value(QStringLiteral("GoogleAccount")))->text();
  setCursor(Qt::WaitCursor);
  // A sign-in that did not succeed has said why: no calendar is shown.
  if (!AgendasExternes::SeConnecter(compte)) {
    unsetCursor();
    return;
  }
  // When the calendars cannot be filled in, the list is still redrawn from the settings, but the
  // calendar field and its label keep their present visibility.
  if (!AgendasExternes::RemplirAgendas(AgendasExternes::LireListe())) {
    RemplirListeAgenda();
    unsetCursor();
    return;
  }
  AfficherAgendaChoisi();
  unsetCursor();
}

// The second half of Label11_Click without the sign-in, used when the chosen calendar is no longer
// found.
void FormParametres::RechargerAgendas() {
  if (!AgendasExternes::RemplirAgendas(AgendasExternes::LireListe())) {
    RemplirListeAgenda();
    return;
  }
  AfficherAgendaChoisi();
}

// Leaves the list itself as it is: Image15_Click opens it, and a choice closes it.
void FormParametres::AfficherAgendaChoisi() {
  const EtatParametres& etat = Contexte::Parametres();
  RemplirListeAgenda();
  m_googleAgenda->setText(etat.googleAgenda);
  for (QWidget* champ : std::initializer_list<QWidget*>{m_googleAgenda, m_libelleAgenda, m_image15}) champ->show();
}

void FormParametres::ListeAgenda_Click() {
  const int rang = m_listeAgenda->currentRow();
  EtatParametres& etat = Contexte::Parametres();
  // currentRow is -1 when nothing is selected. The upper bound is the number of identifiers, not
  // of rows: with 3 identifiers, ranks 0 to 2 pass.
  if (rang < 0 || rang >= etat.listeAgendasIds.size()) return;
  const QString id = etat.listeAgendasIds.at(rang);
  const QString nom = m_listeAgenda->item(rang)->text();
  // The list asked again; the identifier looked for among its calendars
  // exactly (a part of another identifier does not count).
  if (!AgendasExternes::AgendaPresent(AgendasExternes::LireListe(), id)) {
    AfficherMessage(AgendasExternes::kAgendaDisparu, 0);
    m_listeAgenda->hide();
    RechargerAgendas();
    return;
  }
  // Identifier and name are written together, and only after the check, so they describe the same
  // calendar. A calendar that has disappeared leaves through the branch above without storing the
  // choice.
  etat.agendaId = id;
  etat.googleAgenda = nom;
  m_googleAgenda->setText(nom);
  m_listeAgenda->hide();
}

// isHidden tells whether the list itself was hidden, whatever the state of the page around it, so
// each click reverses the last one.
void FormParametres::Image15_Click() { m_listeAgenda->setVisible(m_listeAgenda->isHidden()); }

void FormParametres::UseGoogleAccount_Click() {
  auto* boite = CaseChamp("UseGoogleAccount");
  // Unticking needs no table and returns before the database is asked; an existing table needs no
  // creation.
  if (!boite->isChecked() || TableExiste(QStringLiteral("SyncGCal"))) return;
  // The table's creation says itself when it failed.
  const bool creee = CreerTableSyncGCal();
  if (creee && TableExiste(QStringLiteral("SyncGCal"))) return;
  // Reached with creee true only if the creation reported success and the table is still not
  // found. With creee false a message has already been shown, and a second one would repeat it.
  if (creee) AfficherMessage(QStringLiteral("Echec de la création de la table 'SyncGCal'."), 0);
  // Both failures untick the box, so it does not stay on without its table. setChecked does not
  // emit clicked, hence no second pass here.
  boite->setChecked(false);
}

void FormParametres::SyncContMSO_Click() { Contexte::Parametres().syncContMSO = m_syncContMSO->isChecked() ? 1 : 0; }

void FormParametres::ResetLastSyncContOtl_Click() {
  // 1 January 1900 at midnight stands for "never exported": a valid date, earlier than any real
  // export.
  Contexte::Parametres().lastSyncContMSO = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}
